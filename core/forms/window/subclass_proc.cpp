// The common subclass procedure of object controls (see subclass_proc.h).
#include "forms/window/subclass_proc.h"

#include "forms/objects/field_checking.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "forms/objects/object_drag.h"
#include "forms/panels/panels.h"
#include "forms/window/running_forms.h"

#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/sheet_object.h"
#include "model/task_state.h"
#include "script/interpreter.h"
#include "win16.h"

namespace plt::forms {

constexpr WORD kSuppressNextClick = 0x8000;
constexpr int16_t kKeyEventProcedure = static_cast<int16_t>(0x810D);
// Lifts key-downs clear of the character codes that WM_CHAR reports unshifted: F1 (0x70) is
// reported as 112 + 1024 = 1136, the character "p" as plain 112.
constexpr WORD kKeyEventBase = 1024;

ObjectControlState& objectControls() { return task().objectControls.get<ObjectControlState>(); }

// The saved procedure belongs to the class, not the window: the first call stores what it replaced
// and later calls leave that alone. Overwriting it could store the subclass procedure itself, and
// CallWindowProc would then recurse without end.
void subclassControl(HWND control, SubclassedClass cls, WNDPROC procedure) {
  LONG previous = SetWindowLong(control, GWL_WNDPROC, WndProcToLong(procedure));
  LONG& saved = objectControls().savedProc[cls];
  if (saved == 0) saved = previous;
}

WNDPROC savedProcedure(SubclassedClass cls) {
  LONG saved = objectControls().savedProc[cls];
  // Before the class has a saved procedure the answer is DefWindowProc, so the result can go to
  // CallWindowProc without a null test.
  return saved != 0 ? LongToWndProc(saved) : DefWindowProc;
}

namespace {

void changeEventMask(HWND formWindow, int index, WORD clear) {
  FormView form(formOfWindow(formWindow));
  if (!form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  object.setEventMask(static_cast<WORD>(object.eventMask() & ~clear));
}

}  // namespace

void reportKey(HWND formWindow, WORD eventNumber) {
  if (!objectControls().reportKeys) return;
  RUNSCRIPT(formWindow, kKeyEventProcedure, eventNumber, "", "", nullptr, 1, nullptr, 0, nullptr, nullptr);
}

void reportKeyDown(HWND formWindow, WPARAM key) {
  // A key outside the range that also yields a character is reported twice: Enter (0x0D) gives
  // 1037 here and 13 from WM_CHAR.
  if (key < 0x30 || key > 0x6F) reportKey(formWindow, static_cast<WORD>(key + kKeyEventBase));
}

void notifyForm(HWND formWindow, HWND control, WORD code) {
  PostMessage(formWindow, WM_COMMAND, GetWindowWord(control, GWW_ID), MAKELPARAM(control, code));
}

// Tab or Shift+Tab leaves the control for its neighbour in tab order.
LRESULT tabAway(HWND formWindow, HWND control, int index) {
  bool backwards = GetKeyState(VK_SHIFT) < 0;
  // Only queued, so the focus move below starts before the form handles the notification.
  notifyForm(formWindow, control, backwards ? kNotifyBackTab : kNotifyTab);
  moveFocusByTab(formWindow, index, !backwards);
  return 0;
}

namespace {

// The mouse message's point moved from the control's client area to the form's.
LPARAM pointToForm(HWND control, HWND formWindow, LPARAM lParam) {
  // The words are taken as signed because a captured mouse can lie left of or above the control:
  // 0xFFFB must become -5, not 65531.
  POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(control, &point);
  ScreenToClient(formWindow, &point);
  return MAKELPARAM(point.x, point.y);
}

bool isDesignMouseMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

}  // namespace

LRESULT designModeMessage(HWND control, HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  // Nonclient messages carry screen coordinates, so one conversion is enough. The class procedure
  // does not get them, which keeps a captioned control from starting its own move loop.
  if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP || message == WM_NCLBUTTONDBLCLK) &&
      wParam == HTCAPTION) {
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ScreenToClient(formWindow, &point);
    // The three button messages stand in the same order in both groups: 0x00A2 - 0x00A1 + 0x0201 =
    // 0x0202, WM_LBUTTONUP. The hit-test code in wParam is no set of key flags, so 0 is sent
    // instead.
    UINT clientMessage = message - WM_NCLBUTTONDOWN + WM_LBUTTONDOWN;
    SendMessage(formWindow, clientMessage, 0, MAKELPARAM(point.x, point.y));
    return 0;
  }
  if (isDesignMouseMessage(message) &&
      SendMessage(formWindow, message, wParam, pointToForm(control, formWindow, lParam)) != 0) {
    return 0;
  }
  return CallWindowProc(classProcedure, control, message, wParam, lParam);
}

namespace {

// A list box or spreadsheet moved by its own means keeps its stored rectangle in step.
void followMove(HWND formWindow, HWND control, int index) {
  RECT placed;
  GetWindowRect(control, &placed);
  POINT topLeft{placed.left, placed.top};
  ScreenToClient(formWindow, &topLeft);
  HGLOBAL record = formOfWindow(formWindow);
  POINT offset = formScrollOffset(record);
  FormView form(record);
  ObjectSlot object = form.object(index);
  RECT stored = object.rect();
  // The stored rectangle does not move with scrolling, so the scroll offset is added to the client
  // position: client top 20 with offset 100 against a stored top of 110 gives dy = 10. Both edges
  // shift alike, so the stored size stays.
  int dx = topLeft.x + offset.x - stored.left;
  int dy = topLeft.y + offset.y - stored.top;
  object.setRect(RECT{static_cast<int16_t>(stored.left + dx), static_cast<int16_t>(stored.top + dy),
                      static_cast<int16_t>(stored.right + dx), static_cast<int16_t>(stored.bottom + dy)});
}

}  // namespace

bool hasFocus(HWND control, WORD kind) {
  HWND focus = GetFocus();
  // The focus of a combo box can sit in its child window; without the parent test, a click in an
  // already focused combo box would run the focus check again.
  return focus == control || (kind == kKindComboBox && focus != 0 && GetParent(focus) == control);
}

LRESULT clickAfterFocusCheck(HWND formWindow, HWND control, int index, bool focused, WPARAM wParam, LPARAM lParam,
                             WNDPROC classProcedure, WORD dragKind) {
  // CHECKFOCUSMOVE also gives the focus when the move is allowed, so focusing comes before the
  // class procedure sees the press.
  if (!focused && CHECKFOCUSMOVE(formWindow, index) == 0) return 0;
  LRESULT result = CallWindowProc(classProcedure, control, WM_LBUTTONDOWN, wParam, lParam);
  if (dragKind != 0) armDrag(formWindow, control, index, dragKind);
  if (!focused) {
    POINT click{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    // GetCursorPos answers in screen coordinates, so the click is converted before the comparison:
    // (5, 5) in a client area at screen (100, 200) becomes (105, 205).
    ClientToScreen(control, &click);
    POINT now;
    GetCursorPos(&now);
    // A message box of a focus event took the mouse away: the button is up by now.
    if (now.x != click.x || now.y != click.y) PostMessage(control, WM_LBUTTONUP, wParam, lParam);
  }
  return result;
}

namespace {

LRESULT runModeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  HWND formWindow = GetParent(control);
  WORD kind = 0;
  int index = FINDOBJECTBYWINDOW(formWindow, control, &kind);
  if (index < 0) return CallWindowProc(classProcedure, control, message, wParam, lParam);
  // In this switch `break` hands the message to the class procedure at the end, while `return 0`
  // swallows it.
  switch (message) {
    case WM_MOVE:
      if (kind != kKindListBox && kind != kKindSpreadsheet) break;
      followMove(formWindow, control, index);
      return 0;
    case WM_SETFOCUS:
      changeEventMask(formWindow, index, kSuppressNextClick);
      break;
    case WM_KEYDOWN:
      changeEventMask(formWindow, index, kSuppressNextClick);
      reportKeyDown(formWindow, wParam);
      if (wParam == VK_RETURN) {
        // On Enter a failed check only holds back the notification; for kinds other than the input
        // box the key still reaches the class procedure.
        if (FIELDCHECKONEXIT(formWindow, formOfWindow(formWindow), control) != 0) {
          notifyForm(formWindow, control, kNotifyEnter);
        }
        if (kind == kKindInputBox) return 0;
        break;
      }
      if (wParam == VK_TAB) {
        // Plain Tab stays with the spreadsheet; Ctrl+Tab leaves it. GetKeyState is negative while
        // the key is down.
        if (kind == kKindSpreadsheet && GetKeyState(VK_CONTROL) >= 0) break;
        // A field whose check fails keeps the focus.
        if (FIELDCHECKONEXIT(formWindow, formOfWindow(formWindow), control) == 0) return 0;
        return tabAway(formWindow, control, index);
      }
      break;
    case WM_KEYUP:
      // The key-down may have moved the focus, in which case the release arrives at the newly
      // focused control.
      if (wParam == VK_TAB) return 0;
      // Windows delivers no key-down for Print Screen, so it is reported on release, as 44 + 1024
      // = 1068.
      if (wParam == VK_SNAPSHOT) reportKey(formWindow, VK_SNAPSHOT + kKeyEventBase);
      break;
    case WM_CHAR:
      reportKey(formWindow, static_cast<WORD>(wParam));
      if (wParam == '\t') {
        if (kind == kKindSpreadsheet) break;
        return 0;
      }
      if (wParam == '\r' && kind == kKindInputBox) return 0;
      break;
    case WM_LBUTTONDOWN:
      changeEventMask(formWindow, index, kSuppressNextClick);
      if (kind == kKindScrollBar || kind == kKindCustomControl) {
        CallWindowProc(classProcedure, control, message, wParam, lParam);
        return 0;
      }
      // The focus is sampled before the call, because the check inside may change it.
      return clickAfterFocusCheck(formWindow, control, index, hasFocus(control, kind), wParam, lParam, classProcedure,
                                  kind);
    case WM_MOUSEMOVE:
      if (dragMouseMove(control, wParam, lParam, classProcedure)) return 0;
      break;
    case WM_LBUTTONUP:
      if (dragButtonUp(control, wParam, lParam, classProcedure)) return 0;
      break;
    case WM_LBUTTONDBLCLK:
      if (kind != kKindButton) break;
      notifyForm(formWindow, control, BN_DOUBLECLICKED);
      return 0;
    default:
      break;
  }
  return CallWindowProc(classProcedure, control, message, wParam, lParam);
}

}  // namespace
}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

LRESULT CONTROLSUBCLASSPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  // Destruction releases the font and then goes on through the mode dispatch, so the class
  // procedure still gets WM_DESTROY; both WM_SETFONT paths return early.
  if (message == WM_DESTROY) {
    RELEASECACHEDGDIOBJECT(static_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)), kCacheFont);
  } else if (message == WM_SETFONT) {
    // A font for a spreadsheet's selected block or active cell.
    if (HIWORD(lParam) != 0) return XTABLESETFONT(control, static_cast<HFONT>(wParam));
    // This must precede the class procedure: once that has stored the new font, WM_GETFONT no
    // longer returns the old one.
    RELEASECACHEDGDIOBJECT(static_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)), kCacheFont);
    LRESULT result = CallWindowProc(classProcedure, control, message, wParam, lParam);
    InvalidateRect(control, nullptr, TRUE);
    return result;
  }
  if (task().run.runMode != 0) return runModeMessage(control, message, wParam, lParam, classProcedure);
  if (task().run.editMode != 0) return designModeMessage(control, GetParent(control), message, wParam, lParam, classProcedure);
  // Neither running nor designing: the control behaves as a plain control.
  return CallWindowProc(classProcedure, control, message, wParam, lParam);
}

WORD CHECKFOCUSMOVE(HWND formWindow, int index) {
  int32_t id = OBJECTIDATINDEX(formOfWindow(formWindow), index);
  if (id < 0) return 0;
  // The panels may keep the focus where it is: it goes back to the object that has it.
  char focused[kObjectTextSize] = {};
  // Read before the hook, since a script run there can move the focus. Handing the focus back goes
  // through SETFOCUSTOOBJECT, which can ask the panels again, this time about the old object.
  objectBuiltinFocusedName(formWindow, focused);
  int answer = panels::panelFocusHook(formWindow, index);
  if (answer == 0) {
    if (focused[0] != '\0') SETFOCUSTOOBJECT(formWindow, focused);
    return 0;
  }
  giveFocus(formWindow, index);
  return static_cast<WORD>(answer);
}

int16_t FINDOBJECTBYWINDOW(HWND formWindow, HWND child, WORD* kind) {
  if (kind != nullptr) *kind = 0;
  FormView form(formOfWindow(formWindow));
  // Objects without a window hold 0 there, so a null child would match the first of them.
  if (!form.valid() || child == 0) return -1;
  for (int i = 0; i < form.count(); ++i) {
    if (form.object(i).window() != child) continue;
    if (kind != nullptr) *kind = form.object(i).kind();
    return static_cast<int16_t>(i);
  }
  return -1;
}
