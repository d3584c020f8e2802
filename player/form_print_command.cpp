// The player's File, Print (see form_print_command.h).
#include "form_print_command.h"

#include <cstring>

#include "plt.h"
#include "win16.h"

namespace {
constexpr UINT kStringRunClass = 22;
// Byte offset of the window word in which a running form keeps the global handle of its record.
constexpr int kFormRecordWord = 0;
}  // namespace

HWND currentRunningForm(HINSTANCE host) {
  char runClass[32] = {}, activeClass[32] = {};
  LoadString(host, kStringRunClass, runClass, sizeof runClass);
  HWND active = GetActiveWindow();
  // Another active window, such as the player's main window, fails the class comparison and leads
  // to the fall-back below.
  if (active != 0 && GetClassName(active, activeClass, sizeof activeClass) > 0 && lstrcmpi(activeClass, runClass) == 0) {
    return active;
  }
  return _GETTSTWIN();
}

WORD printCurrentForm(HINSTANCE host, HWND mainWindow) {
  HWND form = currentRunningForm(host);
  if (form == 0) return 1;
  HGLOBAL record = static_cast<HGLOBAL>(GetWindowWord(form, kFormRecordWord));
  // A form without a record gets the same answer as no form at all.
  if (record == 0) return 1;
  return PRINTFORM(host, mainWindow, record, "");
}
