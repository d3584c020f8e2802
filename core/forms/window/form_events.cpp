// Object and form events: control notifications, menu commands, scroll bars and the mouse on the
// form turned into events, posted to the form window (1034) or run at once.
#include <cstdio>

#include "forms/panels/panels.h"
#include "forms/window/running_forms.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Translates what controls, menus, scroll bars and the mouse report into an object index and an
// event code. The object's event mask decides whether an event goes out; it is then either posted
// to the form window, sent to it, or run directly as the object's action after the event text has
// been set. Values needed from the record are copied out of a short-lived view before an action
// runs. CONTROLNOTIFY is the hub for controls, with FORMCOMMAND in front of it separating them
// from menu commands.
constexpr WORD kOneShotMask = 0x8000;
constexpr int kSelectedTextWidth = 120;

struct NotifiedObject {
  // Stays -1 when no object has the control id, which CONTROLNOTIFY takes as not handled.
  int index = -1;
  WORD kind = 0;
  WORD mask = 0;
  bool hasAction = false;
};

// Finds the object of the control id and consumes its one-shot mask bit.
NotifiedObject notifiedObject(HWND formWindow, WORD controlId) {
  NotifiedObject found;
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return found;
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (object.id() != controlId) continue;
    found.index = i;
    found.kind = object.kind();
    found.mask = object.eventMask();
    found.hasAction = object.actionBlock() != 0;
    if ((found.mask & kOneShotMask) != 0) {
      object.setEventMask(found.mask & ~kOneShotMask);
      // The click bit is dropped from the returned copy only and stays in the record. The first
      // notification of whatever kind therefore uses up the one-shot bit and cannot raise a
      // click-gated event, while the next one can.
      found.mask &= static_cast<WORD>(~(kOneShotMask | kEventClick));
    }
    break;
  }
  return found;
}

// The gate and the reported code are separate: Enter in an edit box needs the double-click bit but
// is posted as kEventEnter.
void postIf(HWND formWindow, const NotifiedObject& object, WORD bit, WORD code) {
  if ((object.mask & bit) != 0) postObjectEvent(formWindow, object.index, code);
}

// Change events run at once, with the executor free so that their script may run commands.
void runChangeEvent(HWND formWindow, const NotifiedObject& object) {
  if ((object.mask & kEventChanged) == 0) return;
  CLEARFORMCMDBUSY();
  // Sent, not posted, so the change script has finished before the caller goes on, for example to
  // a combo box's click event.
  SendMessage(formWindow, kMsgFormEvent, static_cast<WPARAM>(object.index), kEventChanged);
}

// The selected item's text becomes the event text and the action runs at once.
void runSelectionEvent(HWND formWindow, HWND control, const NotifiedObject& object, WORD code, bool combo) {
  if ((object.mask & code) == 0) return;
  LRESULT selection = SendMessage(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  // A negative answer is the list's error value, as when nothing is selected, and then no action
  // runs.
  if (selection < 0) return;
  LRESULT length = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(selection), 0);
  if (length < 0) return;
  char text[512] = {};
  // Up to 511 characters fit with their terminator. A longer item is not fetched, and its action
  // runs with an empty event text.
  if (length < static_cast<LRESULT>(sizeof text)) {
    SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(text));
  }
  // Cuts the event text to 120 characters; a shorter text keeps its own earlier terminator.
  text[kSelectedTextWidth] = '\0';
  SETEVENTTEXT(text);
  RUNOBJECTACTION(formWindow, static_cast<int16_t>(object.index), code);
}

// A data field's editor shows while it has the focus; without it the field paints its value.
void showFieldEditor(HWND formWindow, HWND control, const NotifiedObject& object, bool focused) {
  if (object.kind != kKindDataField || control != static_cast<HWND>(runField(formWindow, run::kFieldEditor))) return;
  // ShowWindow is called only when the visible state differs from the wanted one.
  if ((IsWindowVisible(control) != 0) != focused) ShowWindow(control, focused ? SW_SHOW : SW_HIDE);
}

void notifyEdit(HWND formWindow, HWND control, const NotifiedObject& object, WORD code) {
  switch (code) {
    case kNotifyEnter:
      postIf(formWindow, object, kEventDoubleClick, kEventEnter);
      if (object.kind == kKindInputBox) {
        // The modify flag tells whether the user typed since it was last reset. Clearing it
        // afterwards means a second Enter without typing does not call the change hook again.
        if (SendMessage(control, EM_GETMODIFY, 0, 0) != 0) panels::panelChangeHook(formWindow, object.index);
        SendMessage(control, EM_SETMODIFY, 0, 0);
        SendMessage(control, EM_SETSEL, 0, 0);
      }
      break;
    case kNotifyTab: case kNotifyBackTab:
      postIf(formWindow, object, kEventClick, code == kNotifyTab ? kEventTab : kEventBackTab);
      // The event above is only queued, so the focus has already moved when its script runs.
      if (object.kind == kKindDataField) moveFocusByTab(formWindow, object.index, code == kNotifyTab);
      break;
    case kNotifyRefocus:
      if (object.kind == kKindInputBox) SendMessage(control, EM_SETMODIFY, 0, 0);
      break;
    case EN_SETFOCUS:
      SendMessage(control, EM_SETMODIFY, 0, 0);
      showFieldEditor(formWindow, control, object, true);
      postIf(formWindow, object, kEventGotFocus, kEventGotFocus);
      break;
    case EN_KILLFOCUS:
      SendMessage(control, EM_SETMODIFY, 0, 0);
      showFieldEditor(formWindow, control, object, false);
      postIf(formWindow, object, kEventLostFocus, kEventLostFocus);
      break;
    case EN_CHANGE:
      // Typing in a data field's editor raises neither the panel hook nor a change event.
      if (object.kind == kKindDataField) break;
      panels::panelChangeHook(formWindow, object.index);
      runChangeEvent(formWindow, object);
      break;
    default:
      break;
  }
}

}  // namespace

void postObjectEvent(HWND formWindow, int index, WORD code) {
  PostMessage(formWindow, kMsgFormEvent, static_cast<WPARAM>(static_cast<int16_t>(index)), code);
}

// Works on the form's main object. The mask is the permission and the code is what the script
// sees, so MENUSELECTEVENT can report kFormMenuClosed under the kFormUnload bit. With post equal
// to 1 the event is queued; otherwise the action has run by the time this returns, which
// closeRunningForm relies on for the unload event.
void FORMEVENT(HWND formWindow, WORD mask, WORD code, WORD post) {
  int index = mainObjectIndex(formWindow);
  if (index < 0) return;
  WORD eventMask;
  {
    FormView form(formOfWindow(formWindow));
    eventMask = form.object(index).eventMask();
  }
  if ((eventMask & mask) == 0) return;
  if (post == 1) {
    postObjectEvent(formWindow, index, code);
  } else {
    RUNOBJECTACTION(formWindow, static_cast<int16_t>(index), code);
  }
}

void USERMESSAGEEVENT(HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = mainObjectIndex(formWindow);
  if (index < 0) return;
  {
    FormView form(formOfWindow(formWindow));
    ObjectSlot object = form.object(index);
    if ((object.eventMask() & kFormUserMessage) == 0 || object.actionBlock() == 0) return;
  }
  // The longest text is three 10-digit numbers, an 11-character signed one and three tabs, 44
  // characters in all, so 80 are enough.
  char text[80];
  wsprintf(text, "%u\t%u\t%u\t%ld", static_cast<unsigned>(formWindow), static_cast<unsigned>(message),
           static_cast<unsigned>(wParam), static_cast<long>(lParam));
  SETEVENTTEXT(text);
  RUNOBJECTACTION(formWindow, static_cast<int16_t>(index), kFormUserMessage);
}

// Answers 1 when the notification counts as handled, also for a window without a record, and 0
// when no object has the id or its kind is not served here. The control's handle is in the low
// word of lParam and the notification code in the high word.
WORD CONTROLNOTIFY(HWND formWindow, WORD controlId, LPARAM lParam) {
  if (formOfWindow(formWindow) == 0) return 1;
  auto control = static_cast<HWND>(LOWORD(lParam));
  WORD code = HIWORD(lParam);
  NotifiedObject object = notifiedObject(formWindow, controlId);
  if (object.index < 0) return 0;
  switch (object.kind) {
    case kKindButton:
      if (code == BN_CLICKED && GetFocus() == control) {
        ObjectControlState& controls = objectControls();
        // A click that arrives with this flag set is swallowed, and the flag is reset so that the
        // following click counts.
        if (controls.radioJustFocused) {
          controls.radioJustFocused = false;
        } else {
          panels::panelChangeHook(formWindow, object.index);
          postIf(formWindow, object, kEventClick, kEventClick);
        }
      }
      if (code == BN_DOUBLECLICKED) postIf(formWindow, object, kEventDoubleClick, kEventDoubleClick);
      return 1;
    case kKindEditBox: case kKindInputBox: case kKindDataField:
      notifyEdit(formWindow, control, object, code);
      return 1;
    case kKindListBox: case kKindOptionList:
      if (code == LBN_SELCHANGE) {
        panels::panelChangeHook(formWindow, object.index);
        runSelectionEvent(formWindow, control, object, kEventClick, false);
      }
      if (code == LBN_DBLCLK) runSelectionEvent(formWindow, control, object, kEventDoubleClick, false);
      if (code == LBN_SETFOCUS) postIf(formWindow, object, kEventGotFocus, kEventGotFocus);
      if (code == LBN_KILLFOCUS) postIf(formWindow, object, kEventLostFocus, kEventLostFocus);
      return 1;
    case kKindComboBox:
      if (code == CBN_SELCHANGE) {
        // The order matters to scripts: the panel hook first, then the change event, then the
        // click action with the selected text, each finished before the next starts.
        panels::panelChangeHook(formWindow, object.index);
        runChangeEvent(formWindow, object);
        runSelectionEvent(formWindow, control, object, kEventClick, true);
      }
      if (code == CBN_EDITCHANGE) {
        panels::panelChangeHook(formWindow, object.index);
        runChangeEvent(formWindow, object);
      }
      if (code == CBN_SETFOCUS) postIf(formWindow, object, kEventGotFocus, kEventGotFocus);
      if (code == CBN_KILLFOCUS) postIf(formWindow, object, kEventLostFocus, kEventLostFocus);
      if (code >= kNotifyEnter && code <= kNotifyBackTab) {
        // Keeps the distance from kNotifyEnter: that code becomes kEventEnter and the one after it
        // kEventEnter + 1. Both groups of constants must therefore stay in the same order without
        // gaps.
        postIf(formWindow, object, kEventDoubleClick, static_cast<WORD>(kEventEnter + code - kNotifyEnter));
      }
      return 1;
    case kKindSpreadsheet:
      if (code == 51) postIf(formWindow, object, kEventGotFocus, kEventGotFocus);
      if (code == 52) postIf(formWindow, object, kEventLostFocus, kEventLostFocus);
      return 1;
    case kKindCustomControl:
      if (code >= kNotifyEnter && code <= kNotifyBackTab) {
        // A custom control's code goes to the script unchanged; its value only chooses which mask
        // bit has to be set.
        postIf(formWindow, object, kEventDoubleClick, code);
      } else {
        postIf(formWindow, object, kEventClick, code);
      }
      return 1;
    default:
      return 0;
  }
}

LRESULT FORMCOMMAND(HWND formWindow, WPARAM wParam, LPARAM lParam) {
  // A control puts its window handle in the low word of lParam, while a menu command leaves it 0.
  if (LOWORD(lParam) != 0) return CONTROLNOTIFY(formWindow, static_cast<WORD>(wParam), lParam);
  // Ids from 32001 up bypass the form's objects and go to the MDI frame's default handling, or are
  // dropped when the form has no MDI client.
  if (wParam >= 32001) {
    HWND client = static_cast<HWND>(runField(formWindow, run::kMdiClient));
    return client != 0 ? DefFrameProc(formWindow, client, WM_COMMAND, wParam, lParam) : 0;
  }
  HGLOBAL record = formOfWindow(formWindow);
  int index = OBJECTINDEXFROMID(record, static_cast<WORD>(wParam));
  if (index < 0) return 0;
  bool fires;
  {
    FormView form(record);
    ObjectSlot object = form.object(index);
    fires = (object.eventMask() & kEventClick) != 0 && object.actionBlock() != 0;
  }
  if (fires) postObjectEvent(formWindow, index, kEventClick);
  return 0;
}

void SCROLLBAREVENT(HWND formWindow, WORD code, int16_t position, HWND scrollBar) {
  int index = objectIndexOfWindow(formWindow, scrollBar);
  if (index < 0) return;
  WORD kind, mask;
  bool hasAction;
  {
    FormView form(formOfWindow(formWindow));
    ObjectSlot object = form.object(index);
    kind = object.kind();
    mask = object.eventMask();
    hasAction = object.actionBlock() != 0;
  }
  bool runs;
  if (kind == kKindScrollBar) {
    // A scroll bar control does not keep its thumb where it was dropped by itself, so the position
    // is set here.
    if (code == SB_THUMBPOSITION) SetScrollPos(scrollBar, SB_CTL, position, TRUE);
    // Dragging reports continuously and needs the double-click bit; every other scroll code needs
    // the click bit.
    runs = code == SB_THUMBTRACK ? (mask & kEventDoubleClick) != 0 : (mask & kEventClick) != 0;
  } else if (kind == kKindCustomControl) {
    runs = (mask & kEventClick) != 0;
  } else {
    return;
  }
  if (!runs || !hasAction) return;
  char text[16];
  wsprintf(text, "%d", position);
  SETEVENTTEXT(text);
  RUNOBJECTACTION(formWindow, static_cast<int16_t>(index), code);
}

// Takes a point in window coordinates and adds the scroll offsets, so x = 120 with an offset of 30
// is tested as 150. Objects are tried from the last index down, so where two overlap the later one
// wins. Answers -1 when nothing suits.
int HITTEST(HWND formWindow, POINT point, int mode) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return -1;
  int x = point.x + form.scrollOffset(FormAxis::across);
  int y = point.y + form.scrollOffset(FormAxis::down);
  for (int i = form.count() - 1; i >= 0; --i) {
    ObjectSlot object = form.object(i);
    RECT r = object.rect();
    HWND control = object.window();
    // A combo box with a drop-down list is measured by its window's current client size instead of
    // the size in the record.
    if (object.kind() == kKindComboBox && control != 0 && (GetWindowLong(control, GWL_STYLE) & 3) != CBS_SIMPLE) {
      RECT client;
      GetClientRect(control, &client);
      r.right = static_cast<int16_t>(r.left + client.right);
      r.bottom = static_cast<int16_t>(r.top + client.bottom);
    }
    // An object without width or height could not be hit, so it grows by 2 on each side: a
    // vertical line at x = 100 accepts 98 to 101.
    if (r.left == r.right || r.top == r.bottom) {
      r.left -= 2; r.top -= 2; r.right += 2; r.bottom += 2;
    }
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
    if ((object.flags() & kObjectHidden) != 0) continue;
    if (control != 0 && !IsWindowEnabled(control)) continue;
    // Mode 2 takes any object, mode 0 those with the hand cursor flag, and mode 1 those with
    // events or a data field. An unsuitable object does not block the search; the ones below it
    // are still tried.
    bool suits = mode == 2 || (mode == 0 && (object.flags() & kObjectHandCursor) != 0) ||
                 (mode == 1 && (object.eventMask() != 0 || object.kind() == kKindDataField));
    if (suits) return i;
  }
  return -1;
}


bool MENUSELECTEVENT(HWND formWindow, WORD itemId, WORD flags, HMENU menu) {
  // Windows sends this pair of values when a menu has closed.
  if (flags == 0xFFFF && menu == 0) {
    FORMEVENT(formWindow, kFormUnload, kFormMenuClosed, 1);
    return true;
  }
  if (flags == 0xFFFF || (flags & (MF_POPUP | MF_SYSMENU | MF_SEPARATOR)) != 0 || itemId > kLastMenuCommandId) {
    return false;
  }
  HGLOBAL record = formOfWindow(formWindow);
  int index = OBJECTINDEXFROMID(record, itemId);
  // An id without an object still answers true; false is kept for the popups, separators, system
  // items and high ids sorted out above.
  if (index < 0) return true;
  bool fires;
  {
    FormView form(record);
    ObjectSlot object = form.object(index);
    // Moving onto an item is reported under the double-click bit; choosing it arrives in
    // FORMCOMMAND under the click bit.
    fires = (object.eventMask() & kEventDoubleClick) != 0 && object.actionBlock() != 0;
  }
  if (!fires) return true;
  if (task().run.debugMode != 0 && task().host.compilerWindow != 0) BringWindowToTop(task().host.compilerWindow);
  postObjectEvent(formWindow, index, kEventDoubleClick);
  return true;
}

}  // namespace plt::forms
