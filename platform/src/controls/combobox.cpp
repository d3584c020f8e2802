// COMBOBOX: simple, drop-down and drop-down list combo boxes, built from an EDIT child (except for
// the drop-down list) and a LISTBOX, a child for the simple style and a popup for the others.
// CB_ messages go to the two parts; their notifications come back as CBN_ codes.
#include <algorithm>
#include "controls/control_util.h"
#include "user/kept_state.h"

namespace controls {

namespace {

// Joins an edit field and a list box into one control. create builds and subclasses the parts,
// whose replaced procedures find their combo through comboOf; keys go to comboKey, and WM_COMMAND
// codes from the parts go to partCommand, which passes them on as CBN_ codes. The list holds the
// items and the selection, and showSelection copies that to the visible field. drop and closeUp
// show and hide the popup list and keep the dropped flag. Notifications can run code that destroys
// the combo, so many steps check IsWindow or look the state up again afterwards.
constexpr WORD kEditId = 1001;
constexpr WORD kListId = 1000;

struct ComboState {
  HWND edit = 0;
  HWND list = 0;
  // The window procedures that the parts had before subclassing; editSubclass and listSubclass
  // pass messages on to them.
  LONG editProc = 0;
  LONG listProc = 0;
  // Stays false for the simple style, whose list is always visible, since drop returns early for
  // it.
  bool dropped = false;
  bool extendedUI = false;
  // Used by the drop-down list style alone: with an edit field, WM_SETFOCUS hands the focus on
  // before this is set.
  bool focused = false;
  bool settingText = false;  // the combo itself is changing the edit text: no CBN_EDITCHANGE
  int editHeight = 20;
  int dropHeight = 100;
};

ComboState& State(HWND hwnd) { return user::stateOf<ComboState>(hwnd); }

int Kind(HWND hwnd) { return static_cast<int>(windowStyle(hwnd) & 3); }

// The combo box that a part (its edit field or its list) belongs to.
HWND comboOf(HWND part) {
  // The edit field is the combo's child; the drop-down list names the combo as its notify target.
  for (HWND combo : {GetParent(part), notifyTarget(part)}) {
    const ComboState* s = user::findState<ComboState>(combo);
    // Having state isn't enough: the window must also name this one as its part, so a parent that
    // is some other window is not taken for the combo.
    if (s != nullptr && (s->edit == part || s->list == part)) return combo;
  }
  return 0;
}

RECT buttonRect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const ComboState& s = State(hwnd);
  return makeRect(rc.right - GetSystemMetrics(SM_CXVSCROLL), 0, rc.right, s.editHeight);
}

LRESULT list(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(State(hwnd).list, message, wParam, lParam);
}

std::string itemText(HWND hwnd, int index) {
  int n = static_cast<int>(list(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
  // A negative length means there is no such item. An owner-drawn list without CBS_HASSTRINGS
  // keeps application values in place of strings, so there is no text to fetch.
  if (n < 0 || !(windowStyle(hwnd) & CBS_HASSTRINGS || !(windowStyle(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))) return "";
  // One byte more than the length, because LB_GETTEXT also writes the terminating zero; the resize
  // below drops it again.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  list(hwnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// Shows the list's selection in the edit field (selected there) or the drop-down list's display.
void showSelection(HWND hwnd) {
  ComboState& s = State(hwnd);
  int sel = static_cast<int>(list(hwnd, LB_GETCURSEL, 0, 0));
  if (s.edit) {
    s.settingText = true;
    SetWindowText(s.edit, sel >= 0 ? itemText(hwnd, sel).c_str() : "");
    // Start 0 and end 0xFFFF select the whole text, so typing replaces it.
    SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    // Changing the edit text sends messages that may end in the combo's destruction, so the flag
    // is cleared through a fresh lookup that may find nothing.
    if (ComboState* kept = user::findState<ComboState>(hwnd)) kept->settingText = false;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void selectByKeyboard(HWND hwnd, int index) {
  int count = static_cast<int>(list(hwnd, LB_GETCOUNT, 0, 0));
  if (count == 0) return;
  // Callers may pass an index beyond either end: in a list of 5, page down from item 2 asks for 10
  // and gets 4. An empty list has returned already, so the upper limit is never below 0.
  index = std::clamp(index, 0, count - 1);
  // At the end of the list a further key press changes nothing and so sends no CBN_SELCHANGE.
  if (index == static_cast<int>(list(hwnd, LB_GETCURSEL, 0, 0))) return;
  list(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  showSelection(hwnd);
  notify(hwnd, CBN_SELCHANGE);
}

void drop(HWND hwnd) {
  ComboState& s = State(hwnd);
  if (Kind(hwnd) == CBS_SIMPLE || s.dropped) return;
  // Sent before the list appears, so that the parent can still fill it; the parent may also
  // destroy the combo here.
  notify(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  State(hwnd).dropped = true;
  // The list is a popup, so it is placed in screen coordinates, right below the combo. Without
  // SWP_NOACTIVATE it would take the activation, and the focus loss would close it again.
  SetWindowPos(s.list, HWND_TOP, wr.left, wr.bottom, wr.right - wr.left, s.dropHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(s.list);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void closeUp(HWND hwnd, bool accept) {
  ComboState& s = State(hwnd);
  if (!s.dropped) return;
  // Cleared before anything is sent, so that a nested call, for instance from a focus change in a
  // handler, finds the list closed and returns.
  s.dropped = false;
  ShowWindow(s.list, SW_HIDE);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (accept) showSelection(hwnd);
  // CBN_SELENDOK or CBN_SELENDCANCEL comes first, then CBN_CLOSEUP. With accept the field already
  // shows the chosen item by then.
  notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (IsWindow(hwnd)) notify(hwnd, CBN_CLOSEUP);
}

// Keys common to the edit field and the drop-down list: true when the combo box used the key.
bool comboKey(HWND hwnd, UINT message, WPARAM key) {
  ComboState& s = State(hwnd);
  bool alt = message == WM_SYSKEYDOWN;
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    // The simple style has nothing to open, so the key is left to the part that received it.
    if (Kind(hwnd) == CBS_SIMPLE) return false;
    if (s.dropped) closeUp(hwnd, true);
    else drop(hwnd);
    return true;
  }
  // Taken only while the list is open; otherwise Enter and Escape go on, for example to a dialog's
  // default and cancel buttons.
  if (s.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    closeUp(hwnd, key == VK_RETURN);
    return true;
  }
  if (alt) return false;
  int sel = static_cast<int>(list(hwnd, LB_GETCURSEL, 0, 0));
  int count = static_cast<int>(list(hwnd, LB_GETCOUNT, 0, 0));
  switch (key) {
    // With nothing selected, sel is -1: up picks the first item explicitly, while down gets there
    // through -1 + 1 = 0. Paging moves by a fixed 8 items, whatever the height of the list.
    case VK_UP: selectByKeyboard(hwnd, sel < 0 ? 0 : sel - 1); return true;
    case VK_DOWN: selectByKeyboard(hwnd, sel + 1); return true;
    case VK_PRIOR: selectByKeyboard(hwnd, sel - 8); return true;
    case VK_NEXT: selectByKeyboard(hwnd, sel + 8); return true;
    // In an edit field Home and End move the caret, so they are left to it.
    case VK_HOME: if (s.edit) return false; selectByKeyboard(hwnd, 0); return true;
    case VK_END: if (s.edit) return false; selectByKeyboard(hwnd, count - 1); return true;
    default: return false;
  }
}

LRESULT editSubclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = comboOf(edit);
  LONG proc = combo ? State(combo).editProc : 0;
  if (combo) {
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && comboKey(combo, message, wParam)) return 0;
    if (message == WM_GETDLGCODE) {
      LRESULT code = CallWindowProc(LongToWndProc(proc), edit, message, wParam, lParam);
      // While the list is open the dialog manager must not take Enter and Escape for itself, since
      // comboKey needs them to close the list.
      return State(combo).dropped ? code | DLGC_WANTALLKEYS : code;
    }
  }
  return CallWindowProc(LongToWndProc(proc), edit, message, wParam, lParam);
}

LRESULT listSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = comboOf(list);
  LONG proc = combo ? State(combo).listProc : 0;
  if (combo && Kind(combo) != CBS_SIMPLE) {
    // Keeps the focus where it was when the popup list is clicked; losing it would close the list
    // before the click is complete.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message == WM_LBUTTONUP) {
      // The list handles the release first, so its selection is final when closeUp copies it. Its
      // notifications may have destroyed the combo, hence the test that follows.
      LRESULT r = CallWindowProc(LongToWndProc(proc), list, message, wParam, lParam);
      if (IsWindow(combo)) closeUp(combo, true);
      return r;
    }
  }
  return CallWindowProc(LongToWndProc(proc), list, message, wParam, lParam);
}

// Owner-draw messages of the list reach the combo's parent as the combo box's own.
LRESULT forwardOwnerDraw(HWND hwnd, UINT message, LPARAM lParam) {
  HWND parent = GetParent(hwnd);
  WORD id = controlId(hwnd);
  switch (message) {
    case WM_DRAWITEM: {
      // The list's structure is copied, so the changed type and id are seen by the parent and not
      // by the list.
      DRAWITEMSTRUCT d = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      d.CtlType = ODT_COMBOBOX;
      d.CtlID = id;
      return SendMessage(parent, message, id, reinterpret_cast<LPARAM>(&d));
    }
    case WM_MEASUREITEM: {
      // Changed in place, unlike the others: the parent writes the item height into this structure
      // and the list has to read it back.
      MEASUREITEMSTRUCT* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      m->CtlType = ODT_COMBOBOX;
      m->CtlID = id;
      return SendMessage(parent, message, id, lParam);
    }
    case WM_DELETEITEM: {
      DELETEITEMSTRUCT d = *reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      d.CtlType = ODT_COMBOBOX;
      d.CtlID = id;
      d.hwndItem = hwnd;
      return SendMessage(parent, message, id, reinterpret_cast<LPARAM>(&d));
    }
    // comboProc sends four messages here, so this case is WM_COMPAREITEM. The returned order
    // matters to the list, which sorts by it.
    default: {
      COMPAREITEMSTRUCT c = *reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      c.CtlType = ODT_COMBOBOX;
      c.CtlID = id;
      c.hwndItem = hwnd;
      return SendMessage(parent, message, id, reinterpret_cast<LPARAM>(&c));
    }
  }
}

void create(HWND hwnd, const CREATESTRUCT* cs) {
  ComboState& s = State(hwnd);
  s = ComboState{};
  DWORD style = windowStyle(hwnd);
  s.editHeight = lineHeight(hwnd) + 6;
  // The height given at creation covers the opened list too: with cy 120 and a line height of 16
  // the field takes 22 and the list 98. With cy 20 the difference is negative, and the list gets
  // the field's height, 22.
  s.dropHeight = std::max(s.editHeight, static_cast<int>(cs->cy) - s.editHeight);
  int width = cs->cx;
  HINSTANCE inst = cs->hInstance;
  if (Kind(hwnd) != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | WS_BORDER | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    // The drop-down style leaves room at the right for the button, which is as wide as a vertical
    // scroll bar.
    int ew = Kind(hwnd) == CBS_SIMPLE ? width : width - GetSystemMetrics(SM_CXVSCROLL);
    HWND edit = CreateWindow("EDIT", "", es, 0, 0, ew, s.editHeight, hwnd, kEditId, inst, nullptr);
    // Stored before the subclassing, because editSubclass recognises its combo by this field.
    State(hwnd).edit = edit;
    State(hwnd).editProc = SetWindowLong(edit, GWL_WNDPROC, WndProcToLong(editSubclass));
  }
  // The two owner-draw bits have the same values for both classes and are copied as they are; the
  // sort, string and height styles differ and are translated one by one.
  DWORD ls = WS_VSCROLL | WS_BORDER | LBS_NOTIFY | (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) |
             ((style & CBS_SORT) ? LBS_SORT : 0) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
             ((style & CBS_NOINTEGRALHEIGHT) ? LBS_NOINTEGRALHEIGHT : 0);
  HWND list;
  // The simple style gets a child below the field, in what is left of the height. The others get a
  // hidden popup, which is not clipped to the combo; a popup has no child id, so 0 is passed
  // there.
  if (Kind(hwnd) == CBS_SIMPLE)
    list = CreateWindow("LISTBOX", "", ls | WS_CHILD | WS_VISIBLE, 0, s.editHeight, width, cs->cy - s.editHeight,
                        hwnd, kListId, inst, nullptr);
  else
    list = CreateWindow("LISTBOX", "", ls | WS_POPUP, 0, 0, width, State(hwnd).dropHeight, hwnd, 0, inst, nullptr);
  State(hwnd).list = list;
  setNotifyTarget(list, hwnd);
  State(hwnd).listProc = SetWindowLong(list, GWL_WNDPROC, WndProcToLong(listSubclass));
  // Until now the window has the full height asked for. With the list in a popup, only the field's
  // height remains.
  if (Kind(hwnd) != CBS_SIMPLE)
    SetWindowPos(hwnd, 0, 0, 0, width, State(hwnd).editHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void drawDropButton(HWND hwnd, HDC hdc) {
  RECT b = buttonRect(hwnd);
  fillSys(hdc, b, COLOR_BTNFACE);
  frameSys(hdc, b, COLOR_WINDOWFRAME);
  RECT in = makeRect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
  drawRaised(hdc, in, State(hwnd).dropped);
  int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2 - 1;
  HBRUSH text = PltSysColorBrush(COLOR_BTNTEXT);
  // Draws the arrow as four rows of 7, 5, 3 and 1 pixels, each starting one pixel further in; the
  // bar under it is 7 wide again.
  for (int row = 0; row < 4; ++row) {
    RECT r = makeRect(cx - 3 + row, cy - 2 + row, cx + 4 - row, cy - 1 + row);
    FillRect(hdc, &r, text);
  }
  RECT line = makeRect(cx - 3, cy + 3, cx + 4, cy + 4);
  FillRect(hdc, &line, text);
}

void paint(HWND hwnd, HDC hdc) {
  ComboState& s = State(hwnd);
  // The simple style is covered by its two parts, which paint themselves; the drop-down style
  // needs just the button from here.
  if (Kind(hwnd) == CBS_SIMPLE) return;
  drawDropButton(hwnd, hdc);
  if (Kind(hwnd) != CBS_DROPDOWNLIST) return;
  RECT b = buttonRect(hwnd);
  // Reaches one pixel into the button, so that the two frames share a line instead of making a
  // double one.
  RECT field = makeRect(0, 0, b.left + 1, s.editHeight);
  FillRect(hdc, &field, controlBrush(hwnd, hdc, CTLCOLOR_EDIT));
  frameSys(hdc, field, COLOR_WINDOWFRAME);
  RECT in = makeRect(2, 2, field.right - 2, field.bottom - 2);
  int sel = static_cast<int>(list(hwnd, LB_GETCURSEL, 0, 0));
  if (s.focused) {
    fillSys(hdc, in, COLOR_HIGHLIGHT);
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  if (windowStyle(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    // Without a selection there is no item to hand to the parent, so the field stays with the
    // background filled above.
    if (sel < 0) return;
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = controlId(hwnd);
    d.itemID = static_cast<UINT>(sel);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = s.focused ? (ODS_SELECTED | ODS_FOCUS) : 0;
    d.hwndItem = hwnd;
    d.hDC = hdc;
    d.rcItem = in;
    d.itemData = static_cast<DWORD>(list(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    SendMessage(GetParent(hwnd), WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    return;
  }
  HGDIOBJ old = selectFont(hwnd, hdc);
  // DT_NOPREFIX makes an ampersand in an item appear as it is rather than underline the next
  // letter.
  if (sel >= 0) drawLabel(hdc, itemText(hwnd, sel), in, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, IsWindowEnabled(hwnd));
  if (s.focused) DrawFocusRect(hdc, &in);
  SelectObject(hdc, old);
}

void partCommand(HWND hwnd, WPARAM, LPARAM lParam) {
  ComboState& s = State(hwnd);
  HWND from = static_cast<HWND>(LOWORD(lParam));
  // Some codes are negative: LBN_ERRSPACE is -2 and would arrive as 65534 without the signed cast.
  int code = static_cast<int16_t>(HIWORD(lParam));
  if (from == s.list) {
    if (code == LBN_SELCHANGE) {
      // An open list leaves the field alone while the selection moves; closeUp copies the result
      // when the choice is accepted. In the simple style each change shows at once.
      if (!s.dropped) showSelection(hwnd);
      notify(hwnd, CBN_SELCHANGE);
    } else if (code == LBN_DBLCLK) {
      notify(hwnd, CBN_DBLCLK);
    } else if (code == LBN_ERRSPACE) {
      notify(hwnd, CBN_ERRSPACE);
    }
  } else if (from == s.edit && s.edit) {
    switch (code) {
      case EN_CHANGE: if (!s.settingText) notify(hwnd, CBN_EDITCHANGE); break;
      case EN_UPDATE: if (!s.settingText) notify(hwnd, CBN_EDITUPDATE); break;
      case EN_SETFOCUS: notify(hwnd, CBN_SETFOCUS); break;
      case EN_KILLFOCUS:
        // Leaving the field accepts the selection of an open list. CBN_KILLFOCUS therefore comes
        // after the closing notifications.
        closeUp(hwnd, true);
        if (IsWindow(hwnd)) notify(hwnd, CBN_KILLFOCUS);
        break;
      case EN_ERRSPACE: notify(hwnd, CBN_ERRSPACE); break;
      default: break;
    }
  }
}

LRESULT comboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // The scroll bar styles belong to the list, not to the combo box's own frame.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(windowStyle(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
      break;
    case WM_CREATE:
      create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY: {
      ComboState& s = State(hwnd);
      // The popup isn't a child of the combo, so it is destroyed here explicitly; child parts go
      // together with their parent.
      if (s.list && Kind(hwnd) != CBS_SIMPLE) DestroyWindow(s.list);
      break;
    }
    case WM_NCDESTROY:
      user::dropState(hwnd);
      break;
    case WM_SETFONT: {
      ComboState& s = State(hwnd);
      // The combo keeps the font itself as well, because it draws the drop-down list's field, and
      // both parts get the same one.
      setFont(hwnd, static_cast<HFONT>(wParam));
      if (s.edit) SendMessage(s.edit, WM_SETFONT, wParam, lParam);
      SendMessage(s.list, WM_SETFONT, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT:
      return Font(hwnd);
    case WM_PAINT:
      return paintWith(hwnd, paint);
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(static_cast<HDC>(wParam), &rc, controlBrush(hwnd, static_cast<HDC>(wParam), CTLCOLOR_BTN));
      return 1;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (State(hwnd).dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: {
      ComboState& s = State(hwnd);
      if (s.edit) {
        SetFocus(s.edit);
        SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        return 0;
      }
      s.focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, CBN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      ComboState& s = State(hwnd);
      // The edit field reports its own loss of focus through EN_KILLFOCUS. Here the focus is
      // merely moving on to it, so nothing is closed or notified.
      if (s.edit) return 0;
      s.focused = false;
      closeUp(hwnd, true);
      if (!IsWindow(hwnd)) return 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, CBN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE: {
      ComboState& s = State(hwnd);
      if (s.edit) EnableWindow(s.edit, static_cast<BOOL>(wParam));
      EnableWindow(s.list, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ComboState& s = State(hwnd);
      int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
      if (Kind(hwnd) == CBS_SIMPLE) return 0;
      bool onButton = ptIn(buttonRect(hwnd), x, y);
      // With an edit field only the button opens the list; in the drop-down list style the whole
      // field does.
      if (!onButton && Kind(hwnd) != CBS_DROPDOWNLIST) return 0;
      HWND focus = s.edit ? s.edit : hwnd;
      if (GetFocus() != focus) SetFocus(focus);
      if (!IsWindow(hwnd)) return 0;
      // Read again after the focus change, whose handlers may have opened or closed the list.
      if (State(hwnd).dropped) closeUp(hwnd, true);
      else drop(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (comboKey(hwnd, message, wParam)) return 0;
      break;
    case WM_CHAR:
      if (Kind(hwnd) == CBS_DROPDOWNLIST) {
        char key[2] = {static_cast<char>(wParam), 0};
        int sel = static_cast<int>(list(hwnd, LB_GETCURSEL, 0, 0));
        // The search begins after the selected item and wraps round, so pressing the same letter
        // again steps through the items that start with it. With nothing selected, -1 starts it at
        // the top.
        int found = static_cast<int>(list(hwnd, LB_FINDSTRING, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(key)));
        if (found >= 0) selectByKeyboard(hwnd, found);
        return 0;
      }
      break;
    case WM_COMMAND:
      partCommand(hwnd, wParam, lParam);
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      return forwardOwnerDraw(hwnd, message, lParam);
    case WM_CTLCOLOR: {
      // The parts take the colours the combo's parent gives the combo box.
      HWND parent = GetParent(hwnd);
      return parent ? SendMessage(parent, WM_CTLCOLOR, wParam, MAKELPARAM(hwnd, HIWORD(lParam))) : 0;
    }
    case WM_SETTEXT: {
      ComboState& s = State(hwnd);
      if (s.edit) return SendMessage(s.edit, WM_SETTEXT, wParam, lParam);
      // Without an edit field the text is the selected item, so setting it means selecting an item
      // that matches in full. No match gives CB_ERR and leaves the selection as it is.
      int found = static_cast<int>(list(hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
      if (found < 0) return CB_ERR;
      list(hwnd, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      showSelection(hwnd);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      ComboState& s = State(hwnd);
      if (s.edit) return SendMessage(s.edit, message, wParam, lParam);
      int sel = static_cast<int>(list(hwnd, LB_GETCURSEL, 0, 0));
      std::string text = sel >= 0 ? itemText(hwnd, sel) : "";
      if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      if (!lParam || wParam == 0) return 0;
      // wParam counts the terminating zero: a buffer of 5 takes four characters of a longer text
      // and then the zero, and 4 is returned. A size of 0 has returned above, so the subtraction
      // can't wrap.
      size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::copy_n(text.data(), n, reinterpret_cast<char*>(lParam));
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    // The list's results go back unchanged, which works because LB_ERR and CB_ERR are both -1 and
    // LB_ERRSPACE and CB_ERRSPACE both -2.
    case CB_ADDSTRING: return list(hwnd, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return list(hwnd, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return list(hwnd, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT: return list(hwnd, LB_GETCOUNT, 0, 0);
    case CB_GETLBTEXT: return list(hwnd, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return list(hwnd, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING: return list(hwnd, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return list(hwnd, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return list(hwnd, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return list(hwnd, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT: return list(hwnd, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT: return list(hwnd, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_DIR: return list(hwnd, LB_DIR, wParam, lParam);
    case CB_GETCURSEL: return list(hwnd, LB_GETCURSEL, 0, 0);
    case CB_RESETCONTENT:
      list(hwnd, LB_RESETCONTENT, 0, 0);
      // No item is selected now, so this empties the edit field as well.
      showSelection(hwnd);
      return CB_OKAY;
    case CB_SETCURSEL: {
      LRESULT r = list(hwnd, LB_SETCURSEL, wParam, 0);
      showSelection(hwnd);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = list(hwnd, LB_SELECTSTRING, wParam, lParam);
      // When nothing matches, the field keeps what it shows.
      if (r >= 0) showSelection(hwnd);
      return r;
    }
    case CB_GETEDITSEL: {
      ComboState& s = State(hwnd);
      return s.edit ? SendMessage(s.edit, EM_GETSEL, 0, 0) : CB_ERR;
    }
    case CB_SETEDITSEL: {
      ComboState& s = State(hwnd);
      // The start and end come packed in lParam, in the same order that EM_SETSEL expects. Without
      // an edit field the answer is CB_ERR.
      return s.edit ? (SendMessage(s.edit, EM_SETSEL, 0, lParam), TRUE) : CB_ERR;
    }
    case CB_LIMITTEXT: {
      ComboState& s = State(hwnd);
      return s.edit ? (SendMessage(s.edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) drop(hwnd);
      else closeUp(hwnd, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return State(hwnd).dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT wr;
      GetWindowRect(hwnd, &wr);
      // The simple style's window already contains its list. For the others the popup's height is
      // added below the field, whether or not the list is open.
      const ComboState& s = State(hwnd);
      *reinterpret_cast<RECT*>(lParam) =
          Kind(hwnd) == CBS_SIMPLE ? wr : makeRect(wr.left, wr.top, wr.right, wr.bottom + s.dropHeight);
      return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
      State(hwnd).extendedUI = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return State(hwnd).extendedUI;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void registerComboBox() { registerControlClass("COMBOBOX", comboProc, IDC_ARROW); }

}  // namespace controls
