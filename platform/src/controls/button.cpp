// BUTTON: push buttons, check boxes, radio buttons, 3-state boxes, group boxes and owner-drawn
// buttons, drawn as Windows 3.1 drew them.
#include "controls/control_util.h"
#include "user/kept_state.h"

namespace controls {

namespace {

// Runs the BUTTON window class from a small state record kept per window. Mouse, keyboard and
// focus messages reach buttonProc, which changes the state through setHighlight and setCheck;
// these repaint at once, and paint picks the drawing by the low four style bits. A completed press
// ends in clickButton, which moves the check mark of the automatic kinds and then sends BN_CLICKED
// to be handled outside. Code reached by such notifications may destroy the window, so several
// paths test IsWindow before going on.
constexpr WORD kHighlighted = 0x0004;
constexpr WORD kFocused = 0x0008;

struct ButtonState {
  WORD check = 0;  // 0, 1 or 2 (indeterminate)
  // The pressed look. A mouse press turns it on and off as the pointer enters and leaves, and its
  // value at release decides whether there was a click.
  bool highlighted = false;
  bool focused = false;
  bool tracking = false;  // the left button went down on it and is still down
  // Set by the space key going down and cleared on its release or on loss of focus, so a key
  // release without its press here doesn't click.
  bool spaceDown = false;
};

ButtonState& State(HWND hwnd) { return user::stateOf<ButtonState>(hwnd); }

// The kind is read from the style each time, not stored, so a BM_SETSTYLE takes effect with the
// next message.
int Kind(HWND hwnd) { return static_cast<int>(windowStyle(hwnd) & 0x0F); }

bool isCheckKind(int k) {
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool isRadioKind(int k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

// UpdateWindow paints before returning, so a changed look is on screen before a notification sent
// afterwards is handled. No erase is asked for, as the paint routines fill their own background.
void repaintControl(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The parent draws the button during this call, so the structure can live on the stack. State
// changes arrive as full redraws too, because they go through repaintControl and WM_PAINT.
void paintOwnerDraw(HWND hwnd, HDC hdc, UINT action) {
  const ButtonState& s = State(hwnd);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = controlId(hwnd);
  dis.itemAction = action;
  dis.itemState = (s.highlighted ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  GetClientRect(hwnd, &dis.rcItem);
  SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void paintPush(HWND hwnd, HDC hdc, const RECT& rc, const ButtonState& s, const std::string& text) {
  bool isDefault = Kind(hwnd) == BS_DEFPUSHBUTTON;
  // The black outline with its corners cut, one pixel wider for the default button.
  HBRUSH frame = PltSysColorBrush(COLOR_WINDOWFRAME);
  controlBrush(hwnd, hdc, CTLCOLOR_BTN);
  HBRUSH back = PltSysColorBrush(COLOR_WINDOW);
  FillRect(hdc, &rc, back);
  int b = isDefault ? 2 : 1;
  HGDIOBJ old = SelectObject(hdc, frame);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // Each bar stops one pixel short at both ends, which leaves the corners in the window colour: on
  // a button 60 wide the top bar covers x 1 to 58. With b at 2 the bars grow inwards, and still
  // just the outermost corner pixel is missing.
  PatBlt(hdc, rc.left + 1, rc.top, w - 2, b, PATCOPY);
  PatBlt(hdc, rc.left + 1, rc.bottom - b, w - 2, b, PATCOPY);
  PatBlt(hdc, rc.left, rc.top + 1, b, h - 2, PATCOPY);
  PatBlt(hdc, rc.right - b, rc.top + 1, b, h - 2, PATCOPY);
  SelectObject(hdc, old);
  RECT face = makeRect(rc.left + b, rc.top + b, rc.right - b, rc.bottom - b);
  fillSys(hdc, face, COLOR_BTNFACE);
  drawRaised(hdc, face, s.highlighted);
  RECT textRect = face;
  // The label shifts by two pixels when pressed; the focus rectangle below is taken from the face
  // and stays put.
  if (s.highlighted) {
    textRect.left += 2;
    textRect.top += 2;
  }
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  drawLabel(hdc, text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
  if (s.focused) {
    RECT f = makeRect(face.left + 3, face.top + 3, face.right - 3, face.bottom - 3);
    DrawFocusRect(hdc, &f);
  }
}

// Check boxes, radio buttons: the 13-pixel mark and the text beside it.
void paintMark(HWND hwnd, HDC hdc, const RECT& rc, const ButtonState& s, const std::string& text, bool radio) {
  HBRUSH back = controlBrush(hwnd, hdc, CTLCOLOR_BTN);
  FillRect(hdc, &rc, back);
  int size = 13;
  bool leftText = windowStyle(hwnd) & BS_LEFTTEXT;
  // Centres the mark in the height: in a control 20 high it starts (20 - 13) / 2 = 3 pixels down.
  int top = rc.top + (rc.bottom - rc.top - size) / 2;
  int left = leftText ? rc.right - size : rc.left;
  RECT box = makeRect(left, top, left + size, top + size);
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(hdc, s.highlighted ? PltSysColorBrush(COLOR_BTNSHADOW) : GetStockObject(WHITE_BRUSH));
  if (radio) {
    // Ellipse leaves out its right and bottom edge, so from a box at 0 the ring covers pixels 0 to
    // 11 and the dot below 3 to 8, with three pixels free on both sides.
    Ellipse(hdc, box.left, box.top, box.right - 1, box.bottom - 1);
    if (s.check) {
      // The brush this call returns is dropped on purpose: oldBrush already holds the one the
      // device context came with, and that is what gets restored.
      SelectObject(hdc, GetStockObject(BLACK_BRUSH));
      Ellipse(hdc, box.left + 3, box.top + 3, box.right - 4, box.bottom - 4);
    }
  } else {
    Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    // The indeterminate state fills the inside grey and leaves the outline, which is one pixel
    // wide, intact.
    if (s.check == 2) {
      RECT in = makeRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
      fillSys(hdc, in, COLOR_BTNSHADOW);
    } else if (s.check == 1) {
      MoveTo(hdc, box.left, box.top);
      // LineTo doesn't draw its end point, so both diagonals aim one pixel past the box: from 0 to
      // 13 draws pixels 0 to 12.
      LineTo(hdc, box.right, box.bottom);
      MoveTo(hdc, box.right - 1, box.top);
      LineTo(hdc, box.left - 1, box.bottom);
    }
  }
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  RECT t = leftText ? makeRect(rc.left, rc.top, box.left - 4, rc.bottom) : makeRect(box.right + 4, rc.top, rc.right, rc.bottom);
  drawLabel(hdc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
  if (s.focused && !text.empty()) {
    RECT calc = t;
    // Only measures the text. The rectangle comes back at the top of the area, so the focus frame
    // is centred again by hand: for text 16 high in an area 20 high it runs from 1 to 19.
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    RECT f = makeRect(calc.left - 1, t.top + (t.bottom - t.top - h) / 2 - 1, calc.right + 1, t.top + (t.bottom - t.top + h) / 2 + 1);
    DrawFocusRect(hdc, &f);
  }
}

void paintGroup(HWND hwnd, HDC hdc, const RECT& rc, const std::string& text) {
  controlBrush(hwnd, hdc, CTLCOLOR_BTN);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  // The frame's top edge runs through the middle of the caption line, so for text 16 high it lies
  // 8 pixels down.
  int mid = rc.top + tm.tmHeight / 2;
  RECT frame = makeRect(rc.left, mid, rc.right, rc.bottom);
  frameSys(hdc, frame, COLOR_WINDOWFRAME);
  if (text.empty()) return;
  RECT calc = makeRect(rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight);
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
  // The caption's background is painted over the frame already drawn, two pixels wider on either
  // side, which makes the break in the line. An empty caption returned earlier and keeps the line
  // whole.
  RECT gap = makeRect(calc.left - 2, rc.top, calc.right + 2, rc.top + tm.tmHeight);
  FillRect(hdc, &gap, controlBrush(hwnd, hdc, CTLCOLOR_BTN));
  drawLabel(hdc, text, calc, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd));
}

void paint(HWND hwnd, HDC hdc) {
  const ButtonState& s = State(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  // The font has to be selected before the paint routines run, since they measure text with it; it
  // is put back at the end.
  HGDIOBJ oldFont = selectFont(hwnd, hdc);
  std::string text = windowText(hwnd);
  int k = Kind(hwnd);
  if (k == BS_OWNERDRAW) paintOwnerDraw(hwnd, hdc, ODA_DRAWENTIRE);
  else if (k == BS_GROUPBOX) paintGroup(hwnd, hdc, rc, text);
  else if (isCheckKind(k)) paintMark(hwnd, hdc, rc, s, text, false);
  else if (isRadioKind(k)) paintMark(hwnd, hdc, rc, s, text, true);
  else paintPush(hwnd, hdc, rc, s, text);
  SelectObject(hdc, oldFont);
}

void setHighlight(HWND hwnd, bool on) {
  ButtonState& s = State(hwnd);
  // Mouse moves call this again and again; leaving when nothing changes avoids flicker and
  // repeated BN_HILITE notifications.
  if (s.highlighted == on) return;
  s.highlighted = on;
  if (Kind(hwnd) == BS_USERBUTTON) notify(hwnd, on ? BN_HILITE : BN_UNHILITE);
  repaintControl(hwnd);
}

void setCheck(HWND hwnd, WORD check) {
  int k = Kind(hwnd);
  if (!isCheckKind(k) && !isRadioKind(k)) return;
  // Two-state kinds treat a value above 1 as checked, so the indeterminate value 2 is stored as 1
  // for them.
  if (k != BS_3STATE && k != BS_AUTO3STATE && check > 1) check = 1;
  ButtonState& s = State(hwnd);
  if (s.check == check) return;
  s.check = check;
  repaintControl(hwnd);
}

// An auto radio button unchecks the other auto radio buttons of its group.
void checkInGroup(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  HWND first = hwnd;
  // Walks back to the window that starts the group, which may be this one, or to the first sibling
  // if none has WS_GROUP. With A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A,
  // unchecks A and B, and stops at D.
  while (!(windowStyle(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (windowStyle(h) & WS_GROUP)) break;
    // The change goes as a message and not through setCheck, so a window procedure placed over the
    // other button sees it too.
    if (h != hwnd && GetParent(h) == parent && (windowStyle(h) & 0x0F) == BS_AUTORADIOBUTTON) SendMessage(h, BM_SETCHECK, 0, 0);
  }
  SendMessage(hwnd, BM_SETCHECK, 1, 0);
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult;
  if (handleFontMessage(hwnd, message, wParam, lParam, &fontResult)) return fontResult;
  int k = Kind(hwnd);
  switch (message) {
    case WM_CREATE:
      // Overwrites any state stored for this handle, so the button starts unchecked, released and
      // without focus.
      State(hwnd) = ButtonState{};
      return 0;
    case WM_NCDESTROY:
      user::dropState(hwnd);
      break;
    case WM_NCHITTEST:
      // Lets mouse input pass through to the windows that the group box surrounds.
      if (k == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      // Tells the dialog manager how to treat the button: which one is the default, and which are
      // radio buttons for the arrow keys.
      switch (k) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: case BS_OWNERDRAW: case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_PAINT:
      return paintWith(hwnd, paint);
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default procedure must store the new text or enabled state first, as painting reads it
      // back from the window.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      repaintControl(hwnd);
      return r;
    }
    case WM_SETFOCUS:
      State(hwnd).focused = true;
      repaintControl(hwnd);
      return 0;
    case WM_KILLFOCUS: {
      ButtonState& s = State(hwnd);
      s.focused = false;
      s.spaceDown = false;
      // A highlight left by the space key is taken away, while one that belongs to a mouse press
      // still in progress stays until the release.
      if (s.highlighted && !s.tracking) setHighlight(hwnd, false);
      repaintControl(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // These kinds report the second press as a double click and start no new press; the others
      // treat it as an ordinary one, so fast clicking toggles a check box each time.
      if (k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON || k == BS_OWNERDRAW || k == BS_USERBUTTON) {
        notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (k == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // The focus change sends messages to other windows, and their handlers may have destroyed
      // this one.
      if (!IsWindow(hwnd)) return 0;
      State(hwnd).tracking = true;
      setHighlight(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      if (State(hwnd).tracking) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Under capture the pointer can be left of or above the button, so the halves are read as
        // signed: 0xFFFE means -2, not 65534.
        setHighlight(hwnd, ptIn(rc, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))));
      }
      return 0;
    case WM_LBUTTONUP: {
      ButtonState& s = State(hwnd);
      if (!s.tracking) return 0;
      s.tracking = false;
      // Must be read before setHighlight clears it. Releasing outside the button leaves it false,
      // which gives up the click.
      bool click = s.highlighted;
      ReleaseCapture();
      setHighlight(hwnd, false);
      if (click) clickButton(hwnd);
      return 0;
    }
    case WM_CANCELMODE:
      if (State(hwnd).tracking) {
        State(hwnd).tracking = false;
        ReleaseCapture();
        // The press ends here without clickButton, so neither the check mark changes nor
        // BN_CLICKED is sent.
        setHighlight(hwnd, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && k != BS_GROUPBOX) {
        State(hwnd).spaceDown = true;
        setHighlight(hwnd, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && State(hwnd).spaceDown) {
        State(hwnd).spaceDown = false;
        setHighlight(hwnd, false);
        clickButton(hwnd);
        return 0;
      }
      break;
    case WM_CHAR:
      // Plus and minus check and uncheck a check box, as in Windows 3.1.
      if ((wParam == '+' || wParam == '=') && (k == BS_AUTOCHECKBOX || k == BS_AUTO3STATE)) {
        // An indeterminate box also becomes checked here. One that is already checked sends no
        // notification.
        if (State(hwnd).check != 1) {
          setCheck(hwnd, 1);
          notify(hwnd, BN_CLICKED);
        }
        return 0;
      }
      if (wParam == '-' && (k == BS_AUTOCHECKBOX || k == BS_AUTO3STATE)) {
        if (State(hwnd).check != 0) {
          setCheck(hwnd, 0);
          notify(hwnd, BN_CLICKED);
        }
        return 0;
      }
      break;
    case BM_GETCHECK:
      return (isCheckKind(k) || isRadioKind(k)) ? State(hwnd).check : 0;
    case BM_SETCHECK:
      setCheck(hwnd, static_cast<WORD>(wParam));
      return 0;
    case BM_GETSTATE: {
      const ButtonState& s = State(hwnd);
      // Packs everything into one word, with the check value in the low bits: checked, pressed and
      // focused gives 1 + 4 + 8 = 13.
      return s.check | (s.highlighted ? kHighlighted : 0) | (s.focused ? kFocused : 0);
    }
    case BM_SETSTATE:
      setHighlight(hwnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the low four bits, the kind, are replaced; the other style bits such as WS_GROUP or
      // WS_VISIBLE stay.
      DWORD style = (windowStyle(hwnd) & ~0x0FUL) | (wParam & 0x0F);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
      if (LOWORD(lParam)) repaintControl(hwnd);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void clickButton(HWND hwnd) {
  // Only the automatic kinds change their own mark; for plain check boxes and radio buttons the
  // receiver of BN_CLICKED does it with BM_SETCHECK. The mark moves before the notification, so a
  // handler that asks for the state gets the new one.
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
      setCheck(hwnd, State(hwnd).check ? 0 : 1);
      break;
    case BS_AUTO3STATE:
      // Cycles through unchecked, checked and indeterminate: 0 to 1, 1 to 2, 2 back to 0.
      setCheck(hwnd, static_cast<WORD>((State(hwnd).check + 1) % 3));
      break;
    case BS_AUTORADIOBUTTON:
      checkInGroup(hwnd);
      break;
    default:
      break;
  }
  if (IsWindow(hwnd)) notify(hwnd, BN_CLICKED);
}

void registerButton() { registerControlClass("BUTTON", buttonProc, IDC_ARROW); }

}  // namespace controls
