// Keyboard navigation of dialogs (IsDialogMessage), the tab and group order, and the dialog filter
// that the layer's message loops offer each message to.
#include "controls/control_util.h"
#include "dialog/dialog_internal.h"

namespace dialog {

namespace {

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
bool usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }
// With a message the control can answer for that very key; with null it tells only its general
// kind.
UINT dialogCode(HWND h, MSG* msg) { return static_cast<UINT>(SendMessage(h, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg))); }

// The direct child of dialog that contains hwnd (hwnd may be a part of a combo box).
HWND itemOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) {
    HWND parent = GetParent(hwnd);
    // Also ends the climb for the dialog itself or a window outside it, which have no item to
    // name.
    if (!parent || !IsChild(dialog, hwnd)) return 0;
    hwnd = parent;
  }
  return hwnd;
}

// Steps through the children in z-order and wraps around at either end, so callers must remember
// where they began in order to stop.
HWND next(HWND dialog, HWND h, bool previous) {
  HWND n = GetWindow(h, previous ? GW_HWNDPREV : GW_HWNDNEXT);
  if (n) return n;
  return GetWindow(GetWindow(dialog, GW_CHILD), previous ? GW_HWNDLAST : GW_HWNDFIRST);
}

// Moves the default-button look: to the push button that has the focus, or back to the default id.
void updateDefaultLook(HWND dialog, HWND focus) {
  DialogState* s = stateOf(dialog);
  if (!s) return;
  HWND def = GetDlgItem(dialog, s->defId);
  bool focusIsPush = focus && isPushButton(focus);
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    // Other kinds of button keep their kind in the same style bits, and setting a push-button
    // style would change what they are.
    if (!isPushButton(h)) continue;
    // A focused push button is the only one to look like the default. When the focus is elsewhere,
    // the look returns to the button with defId, which itself does not change here.
    bool wantDefault = focusIsPush ? h == focus : h == def;
    bool isDefault = (styleOf(h) & 0x0F) == BS_DEFPUSHBUTTON;
    // Sent only on a change, which spares the other buttons a redraw.
    if (wantDefault != isDefault) SendMessage(h, BM_SETSTYLE, wantDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// A disabled button beeps and sends nothing. A missing one still sends its command with a null
// handle, so Escape works in a dialog that has no Cancel button.
void pressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

// What Return presses: the focused push button first, then the id the dialog names, then IDOK. The
// parent check leaves out a button nested deeper, whose id does not belong to this dialog.
int defaultId(HWND dialog, HWND focus) {
  if (focus && (dialogCode(focus, nullptr) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) && GetParent(focus) == dialog)
    return GetDlgCtrlID(focus);
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

// The control whose label has the mnemonic c (a static's mnemonic leads to the next control).
bool mnemonic(HWND dialog, HWND focus, char c) {
  AnsiUpperBuff(&c, 1);
  HWND start = focus ? itemOf(dialog, focus) : 0;
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return false;
  // The search begins after the focused item and goes once around, so pressing a mnemonic shared
  // by several controls moves from one to the next. The focused item itself is tried last.
  HWND h = start ? next(dialog, start, false) : first;
  for (HWND stop = h;;) {
    // A label counts even when it is hidden or disabled, as it only leads to another control.
    if (usable(h) || (dialogCode(h, nullptr) & DLGC_STATIC)) {
      std::string text = controls::windowText(h);
      // With SS_NOPREFIX an ampersand in the text is an ordinary character and marks no mnemonic.
      bool noPrefix = controls::classIs(h, "STATIC") && (styleOf(h) & SS_NOPREFIX);
      if (!noPrefix && controls::mnemonic(text) == c) {
        UINT code = dialogCode(h, nullptr);
        if (code & DLGC_STATIC) {
          // A label: the next control that can take the focus.
          HWND n = h;
          do n = next(dialog, n, false);
          while (n != h && (!usable(n) || (dialogCode(n, nullptr) & DLGC_STATIC)));
          // Back at the label means that no control could take the focus. The key still counts as
          // used.
          if (n != h) setDialogFocus(dialog, n);
          return true;
        }
        if (!usable(h)) return false;
        if (code & DLGC_BUTTON) {
          setDialogFocus(dialog, h);
          controls::clickButton(h);
        } else {
          setDialogFocus(dialog, h);
        }
        return true;
      }
    }
    h = next(dialog, h, false);
    if (h == stop) return false;
  }
}

// Offered each message by the layer's loops: a message for a dialog goes through IsDialogMessage.
BOOL dialogFilter(MSG* msg) {
  // Mouse, paint and other messages skip the search through the parents; only keys can steer a
  // dialog.
  if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  HWND top = msg->hwnd;
  while (top && (styleOf(top) & WS_CHILD)) top = GetParent(top);
  // Nested dialogs are tried from the inside out, so that a key acts in the closest one before the
  // top window gets its turn.
  for (HWND h = msg->hwnd; h && h != top; h = GetParent(h))
    if (stateOf(h) && IsDialogMessage(h, msg)) return TRUE;
  return top && stateOf(top) ? IsDialogMessage(top, msg) : FALSE;
}

// The initializer installs the filter at program start; the value itself carries nothing.
const bool kFilter = (PltSetMessageFilter(dialogFilter), true);

}  // namespace

bool isPushButton(HWND hwnd) {
  DWORD kind = styleOf(hwnd) & 0x0F;
  return (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) && controls::classIs(hwnd, "BUTTON");
}

void setDialogFocus(HWND dialog, HWND control) {
  if (!control) return;
  // The range 0 to 0xFFFF covers the whole text, so that typing replaces it.
  if (dialogCode(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(control);
  // The focus is read back because the control may have handed it on, for example to a part of
  // itself.
  updateDefaultLook(dialog, GetFocus());
}

}  // namespace dialog

using dialog::stateOf;

PLT_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return 0;
  HWND start = control ? dialog::itemOf(dialog, control) : 0;
  // Without a starting control the walk begins one step outside: after the last child going
  // forward, so the first is tried first, and at the first child going back, so the last is.
  if (!start) start = previous ? first : GetWindow(first, GW_HWNDLAST);
  HWND h = start;
  do {
    h = dialog::next(dialog, h, previous);
    // The start is tested too, at the end of the round, so a lone tab stop is its own neighbour.
    // When nothing qualifies, the control passed in comes back.
    if ((dialog::styleOf(h) & WS_TABSTOP) && dialog::usable(h)) return h;
  } while (h != start);
  return control;
}

// Moves within one group and wraps at its ends: in a group of A, B and C, going on from C gives A
// and going back from A gives C. Items that are hidden or disabled are passed over, and the
// starting item comes back when no other is usable.
PLT_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  HWND start = dialog::itemOf(dialog, control);
  if (!start) return 0;
  // The group runs from the item with WS_GROUP up to the next item with WS_GROUP.
  HWND groupStart = start;
  while (!(dialog::styleOf(groupStart) & WS_GROUP)) {
    HWND prev = GetWindow(groupStart, GW_HWNDPREV);
    // The first child opens a group even without WS_GROUP.
    if (!prev) break;
    groupStart = prev;
  }
  HWND h = start;
  for (;;) {
    if (previous) {
      if (h == groupStart) {
        HWND last = groupStart;
        for (HWND n = GetWindow(groupStart, GW_HWNDNEXT); n && !(dialog::styleOf(n) & WS_GROUP); n = GetWindow(n, GW_HWNDNEXT))
          last = n;
        h = last;
      } else {
        h = GetWindow(h, GW_HWNDPREV);
      }
    } else {
      HWND n = GetWindow(h, GW_HWNDNEXT);
      h = (!n || (dialog::styleOf(n) & WS_GROUP)) ? groupStart : n;
    }
    if (h == start) return start;
    if (dialog::usable(h)) return h;
  }
}

// TRUE means the message is finished with, either used as a dialog key or dispatched here, so the
// caller must not dispatch it again. FALSE is for messages that do not belong to this dialog.
PLT_API BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND target = msg->hwnd;
  UINT code = dialog::dialogCode(target, msg);
  // The control wants this message for itself, so it goes there before any key is looked at.
  if (code & DLGC_WANTMESSAGE) {
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
  }
  HWND focus = GetFocus();
  switch (msg->message) {
    case WM_KEYDOWN:
      switch (msg->wParam) {
        case VK_TAB:
          // Leaves the switch for the dispatch at the end, so that the control receives the Tab
          // itself.
          if (code & DLGC_WANTTAB) break;
          // GetKeyState is negative while the key is down, so Shift+Tab goes backwards.
          if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0)) dialog::setDialogFocus(dialog, next);
          return TRUE;
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          HWND item = focus ? dialog::itemOf(dialog, focus) : 0;
          if (!item) return TRUE;
          HWND next = GetNextDlgGroupItem(dialog, item, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
          if (next && next != item) {
            dialog::setDialogFocus(dialog, next);
            UINT nextCode = dialog::dialogCode(next, nullptr);
            // An automatic radio button is also checked as the arrows reach it. Other controls,
            // plain radio buttons included, only get the focus.
            if ((nextCode & DLGC_RADIOBUTTON) && (dialog::styleOf(next) & 0x0F) == BS_AUTORADIOBUTTON)
              controls::clickButton(next);
          }
          return TRUE;
        }
        case VK_RETURN:
          dialog::pressButton(dialog, dialog::defaultId(dialog, focus));
          return TRUE;
        case VK_ESCAPE:
          dialog::pressButton(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    case WM_CHAR:
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) {
        if (!(code & DLGC_WANTCHARS) || msg->wParam != '\t' || (code & DLGC_WANTTAB)) return TRUE;
      }
      // A control that takes no characters lets a letter work as a mnemonic without Alt. The space
      // is left out, so it still reaches the control.
      if (!(code & DLGC_WANTCHARS) && msg->wParam > ' ') {
        if (!dialog::mnemonic(dialog, focus, static_cast<char>(msg->wParam))) MessageBeep(0);
        return TRUE;
      }
      break;
    case WM_SYSCHAR:
      // An Alt key that matches no control is dispatched as usual, which lets it reach the menu.
      if (dialog::mnemonic(dialog, focus, static_cast<char>(msg->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// Searches direct children only, and the first of several with the same id wins. Ids compare as 16
// bits, so -1 finds a control whose id is 0xFFFF.
PLT_API HWND GetDlgItem(HWND dialog, int id) {
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindowWord(h, GWW_ID) == static_cast<WORD>(id)) return h;
  return 0;
}

PLT_API int GetDlgCtrlID(HWND hwnd) { return GetWindowWord(hwnd, GWW_ID); }

PLT_API void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

PLT_API int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  return static_cast<int>(SendMessage(GetDlgItem(dialog, id), WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

PLT_API void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  // The signed form reads the low 16 bits: 65535 is written as "-1", and as "65535" when unsigned.
  wsprintf(text, isSigned ? "%d" : "%u", isSigned ? static_cast<int>(static_cast<int16_t>(value)) : static_cast<int>(value));
  SetDlgItemText(dialog, id, text);
}

// Accepts spaces, an optional minus sign when signed, digits and more spaces; anything else, as in
// "12a", fails. A failure answers 0 with translated at FALSE, which is the only way to tell it
// from a real 0.
PLT_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Stopping here keeps a long row of digits from overflowing value.
    if (value > 65535) return 0;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  // The signed range is narrower: "40000" is good unsigned but fails signed, while "-32768" just
  // fits.
  if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

PLT_API void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

PLT_API UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

PLT_API void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Each id in the range gets a message, so all but checkId are cleared. Gaps in the numbering do
  // no harm, as SendDlgItemMessage does nothing for a missing item.
  for (int id = firstId; id <= lastId; ++id) CheckDlgButton(dialog, id, id == checkId ? 1 : 0);
}

PLT_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(dialog, id);
  return h ? SendMessage(h, message, wParam, lParam) : 0;
}
