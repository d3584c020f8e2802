// The table of running form hooks (see running_form_hooks.h).
#include "model/running_form_hooks.h"

namespace plt {

// Keeps one table of function pointers for the process and forwards calls to it, testing each
// pointer first so that calls made before registration are harmless.
RunningFormHooks& runningFormHooks() {
  // Built on first use, so code that registers while the library loads finds it ready.
  static RunningFormHooks hooks;
  return hooks;
}

void runningFormFileName(HWND formWindow, char* buffer, size_t size) {
  if (size == 0) return;
  // Ended first, so the caller has a valid empty text without a hook.
  buffer[0] = '\0';
  if (runningFormHooks().fileName != nullptr) runningFormHooks().fileName(formWindow, buffer, size);
}

void executeFormCommand(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2) {
  if (runningFormHooks().executeCommand != nullptr) {
    runningFormHooks().executeCommand(formWindow, objectIndex, code, eventCode, text1, text2);
  }
}

HWND openPopupFormWindow(HWND formWindow, int16_t objectIndex, const char* file, WORD mode) {
  auto open = runningFormHooks().openPopupForm;
  return open != nullptr ? open(formWindow, objectIndex, file, mode) : 0;
}

}  // namespace plt
