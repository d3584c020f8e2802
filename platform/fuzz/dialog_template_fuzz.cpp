// Fuzz target: dialog templates of any bytes are read, created (headless) and destroyed; menu
// templates likewise. Looks for crashes, hangs and leaks only.
#include <cstdint>
#include <cstdlib>

#include "win16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool headless = (setenv("PELTRA_DISPLAY", "headless", 1), true);
  (void)headless;
  if (size > 4096) return 0;  // templates are small; keep each run quick
  HWND dlg = PltCreateDialogFromBytes(0, data, static_cast<DWORD>(size), 0, nullptr, 0);
  if (dlg) DestroyWindow(dlg);
  HMENU menu = PltLoadMenuFromBytes(data, static_cast<DWORD>(size));
  if (menu) DestroyMenu(menu);
  return 0;
}
