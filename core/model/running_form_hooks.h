// What the form model and the script engine ask of running form windows. Running forms are the
// layer above both (core/forms), so it registers its functions here when the library is loaded;
// the callers below never include its headers.
#pragma once

#include "wintypes.h"

namespace plt {

struct RunningFormHooks {
  // Copies the file name of a running form window into `buffer` (empty for any other window).
  void (*fileName)(HWND formWindow, char* buffer, size_t size) = nullptr;
};

// The one table of the hooks, filled by core/forms at load time.
RunningFormHooks& runningFormHooks();

// The running form's file name, an empty text for a window that is no running form.
void runningFormFileName(HWND formWindow, char* buffer, size_t size);

}  // namespace plt
