// The input focus of a sheet window: the focus arriving and leaving, and the work each posts (or,
// while a notification is out, sends) to the sheet, which ends an edit, hides or shows the
// selection and the highlight and tells the owner (0x33, 0x34).
#include "sheet_window.h"

namespace sheet {

namespace {

constexpr UINT kFocusLossWork = 1570, kFocusGainWork = 1571;

// An editor taking or giving back the focus, or an edit ending: no focus change of the sheet.
bool focusMoving(const Sheet& s, const SheetWindow& w) { return w.editorBusy || w.entering || s.leavingEdit; }

bool hasBlock(const Sheet& s) { return !(s.blockCol1 == -1 && s.blockRow1 == -1); }

bool cursorInWindow(HWND hwnd) {
  POINT p;
  GetCursorPos(&p);
  RECT r;
  GetWindowRect(hwnd, &r);
  return PtInRect(&r, p) != 0;
}

}  // namespace

void focusArrives(Sheet& s) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  LPARAM self = MAKELPARAM(hwnd, 0);
  if (!focusMoving(s, w) && s.notifyDepth == 0 && !w.buttonDown) {
    if (!s.highlightWithoutFocus) w.focusLost = false;
    PostMessage(hwnd, kFocusGainWork, controlIdOf(hwnd), self);
  } else if (w.buttonDown) {
    SendMessage(hwnd, kFocusGainWork, controlIdOf(hwnd), self);  // the click that brought it reads its flags
  } else if (s.notifyDepth != 0) {
    PostMessage(hwnd, kFocusGainWork, controlIdOf(hwnd), self);
  }
}

void focusLeaves(Sheet& s, WPARAM next) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  if (!focusMoving(s, w) && s.notifyDepth == 0) {
    if (!rowModes(s) && !s.highlightWithoutFocus) {
      SHEETTOGGLESELECTION(s, 0);
      w.focusLost = true;
      if (!s.editModePermanent) SHEETDRAWACTIVECELL(s, false);
    }
    PostMessage(hwnd, kFocusLossWork, next, MAKELPARAM(hwnd, 0));
  } else if (s.notifyDepth != 0) {
    SendMessage(hwnd, kFocusLossWork, next, MAKELPARAM(hwnd, 0));
  }
  w.rowHighlightStale = true;
}

void focusLossWork(Sheet& s, WPARAM next) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  if (focusMoving(s, w)) return;
  UpdateWindow(hwnd);
  HWND focus = static_cast<HWND>(next);
  if (focus == GetParent(hwnd) && GetFocus() != focus) focus = GetFocus();
  if (GetFocus() == hwnd || (GetFocus() != 0 && GetParent(GetFocus()) == hwnd)) return;  // it came back
  leaveEdit(s, focus == 0 ? kKeepFocus : focus);
  if (SHEETDESTROYED(hwnd)) return;
  // A list of rows keeps showing its current row; the other modes show it only with the focus.
  if (!listRowMode(s) && !s.highlightWithoutFocus) SHEETDRAWACTIVECELL(s, false);
  sheetNotifyCommand(s, 0x34);
  if (!SHEETDESTROYED(hwnd)) w.focusNotified = false;
}

void focusGainWork(Sheet& s) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  if (focusMoving(s, w) || s.notifyDepth != 0 || GetFocus() != hwnd) return;
  bool byMouse = w.buttonDown && cursorInWindow(hwnd);
  bool leftToClick = false;
  if (!w.focusNotified && byMouse) {
    if (!s.firstClickActs) w.swallowClick = true;
    else leftToClick = true;
  }
  w.focusLost = false;
  if (hasBlock(s)) {
    if (!s.highlightWithoutFocus) {
      showSelection(s, true);
      SHEETDRAWACTIVECELL(s, true);
    }
  } else if (!leftToClick) {
    if (s.invalidPending) UpdateWindow(hwnd);
    if (!rowModes(s) || w.rowHighlightStale) SHEETDRAWACTIVECELL(s, true);
    w.rowHighlightStale = false;
  }
  if (SHEETDESTROYED(hwnd)) return;
  sheetNotifyCommand(s, 0x33);
  if (!SHEETDESTROYED(hwnd)) w.focusNotified = true;
}

}  // namespace sheet
