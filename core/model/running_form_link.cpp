// The running form's file name (see running_form_link.h).
#include "model/running_form_link.h"

namespace plt {
void runningFormFileName(HWND, char* buffer, size_t size) {
  if (size > 0) buffer[0] = '\0';
}
}  // namespace plt
