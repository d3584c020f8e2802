// What the form model needs of running form windows before those exist: the running form's file
// name. Until running windows keep a RunFormRecord, no window has one.
#pragma once

#include "wintypes.h"

namespace plt {
// Copies the file name of the running form window into `buffer` (an empty text for a window that
// is no running form).
void runningFormFileName(HWND formWindow, char* buffer, size_t size);
}  // namespace plt
