// The table of running form hooks (see running_form_hooks.h).
#include "model/running_form_hooks.h"

namespace plt {

RunningFormHooks& runningFormHooks() {
  static RunningFormHooks hooks;
  return hooks;
}

void runningFormFileName(HWND formWindow, char* buffer, size_t size) {
  if (size == 0) return;
  buffer[0] = '\0';
  if (runningFormHooks().fileName != nullptr) runningFormHooks().fileName(formWindow, buffer, size);
}

}  // namespace plt
