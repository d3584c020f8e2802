// The notification chain of a sheet window: the window itself, then, while nobody answered, its
// owner and its callback, with the nesting count that the focus and selection code reads.
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {
}

LRESULT SHEETSENDNOTIFY(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = sheet.window;
  if (message == kDataChanged) sheet.dataChanged = 1;
  NotificationScope scope;
  LRESULT answer = SendMessage(hwnd, message, wParam, lParam);
  if (SHEETDESTROYED(hwnd) || answer != 0) return answer;
  if (sheet.owner != 0) {
    answer = SendMessage(sheet.owner, message, wParam, lParam);
    if (SHEETDESTROYED(hwnd)) return answer;
  }
  if (sheet.callback != nullptr)
    answer = CallWindowProc(reinterpret_cast<WNDPROC>(reinterpret_cast<void*>(sheet.callback)), hwnd, message, wParam, lParam);
  return answer;
}

LRESULT SHEETNOTIFY(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = sheet.window;
  ++sheet.notifyDepth;
  LRESULT answer = SHEETSENDNOTIFY(sheet, message, wParam, lParam);
  if (!SHEETDESTROYED(hwnd)) --sheet.notifyDepth;
  return answer;
}

LRESULT sheetNotifyCommand(Sheet& sheet, WORD code) {
  return SHEETNOTIFY(sheet, WM_COMMAND, controlIdOf(sheet.window), MAKELPARAM(sheet.window, code));
}

LRESULT SheetWindow::notify(UINT message, WPARAM wParam, LPARAM lParam) {
  return sheet != nullptr ? SHEETNOTIFY(*sheet, message, wParam, lParam) : 0;
}

}  // namespace sheet
