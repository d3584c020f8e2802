// "PltButton": a push button that shows a face bitmap of the shared table by its state (normal,
// focused, pressed, disabled) in a one-pixel frame, black for the default button. No text.
#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Window words.
constexpr int kWordState = 2;
constexpr int kWordCaptured = 4;
constexpr int kWordInside = 6;

constexpr WORD kPressed = 0x1;
constexpr WORD kFocus = 0x2;
constexpr WORD kDisabled = 0x4;
constexpr WORD kDefault = 0x8;

WORD state(HWND window) { return GetWindowWord(window, kWordState); }

// Bits in `set` go on before those in `clear` come off, so a bit in both ends up off. An unchanged
// state returns early, which spares a repaint on repeated mouse moves.
void setState(HWND window, WORD set, WORD clear) {
  const WORD before = state(window);
  const WORD after = static_cast<WORD>((before | set) & ~clear);
  if (after == before) return;
  SetWindowWord(window, kWordState, after);
  InvalidateRect(window, nullptr, FALSE);
}

void setBit(HWND window, WORD bit, bool on) {
  if (on) setState(window, bit, 0);
  else setState(window, 0, bit);
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HBRUSH answer = askParentColour(window, dc, CTLCOLOR_PLTBUTTON);
  HBRUSH brush = backgroundBrush(window, answer, static_cast<HBRUSH>(sharedHandle(slot::kButtonBrush)));
  const WORD s = state(window);
  WORD face = slot::kButtonNormal;
  // Disabled outranks pressed, and pressed outranks focus: a focused button held down has state
  // 0x3 and shows slot 3 + 2 = 5.
  if ((s & kDisabled) != 0) face = slot::kButtonNormal + 3;
  else if ((s & kPressed) != 0) face = slot::kButtonNormal + 2;
  else if ((s & kFocus) != 0) face = slot::kButtonNormal + 1;
  HBITMAP bitmap = static_cast<HBITMAP>(sharedHandle(face));
  const SIZE size = bitmapSize(bitmap);
  // The window takes its size from the face plus one pixel on each side for the frame, so this
  // must come before GetClientRect. SWP_NOREDRAW keeps the resize from asking for another paint.
  SetWindowPos(window, 0, 0, 0, size.cx + 2, size.cy + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(window, &client);
  HWND parent = GetParent(window);
  alignBrushTo(dc, parent != 0 ? parent : window);
  FrameRect(dc, &client, (s & kDefault) != 0 ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : brush);
  if (bitmap != 0) CTLDRAWBITMAPAT(dc, bitmap, 1, 1);
  EndPaint(window, &ps);
}

bool insideClient(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  // The casts keep the sign: while captured, the mouse can be left of the window, and 0xFFFF must
  // read as -1, not 65535.
  POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  return PtInRect(&client, p) != 0;
}

}  // namespace

PLT_API LRESULT PLTBUTTONWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      CTLATTRCREATE(window);
      WORD s = 0;
      if ((classStyle(window) & 0xFF) == 1) s |= kDefault;
      if ((GetWindowLong(window, GWL_STYLE) & WS_DISABLED) != 0) s |= kDisabled;
      SetWindowWord(window, kWordState, s);
      SetWindowWord(window, kWordCaptured, 0);
      SetWindowWord(window, kWordInside, 0);
      return 0;
    }
    case WM_DESTROY:
      CTLATTRDESTROY(window);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | ((state(window) & kDefault) != 0 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_ENABLE:
      setBit(window, kDisabled, wParam == 0);
      return 0;
    case WM_SETFOCUS:
      setState(window, kFocus, 0);
      return 0;
    case WM_KILLFOCUS:
      // A button that loses the focus while held must not stay drawn as pressed.
      setState(window, 0, kFocus | kPressed);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The capture brings the button-up here even when the mouse is released outside. The second
      // press of a double click arrives as WM_LBUTTONDBLCLK and must act as a press too, or quick
      // clicking would lose clicks.
      SetCapture(window);
      SetWindowWord(window, kWordCaptured, 1);
      SetWindowWord(window, kWordInside, 1);
      SetFocus(window);
      setState(window, kPressed, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (GetWindowWord(window, kWordCaptured) == 0) return 0;
      SetWindowWord(window, kWordInside, insideClient(window, lParam) ? 1 : 0);
      setBit(window, kPressed, insideClient(window, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (GetWindowWord(window, kWordCaptured) == 0) return 0;
      ReleaseCapture();
      setState(window, 0, kPressed);
      // Read before the words are reset. The notification goes last, because the parent handles it
      // inside SendMessage and may destroy this window there.
      const bool inside = GetWindowWord(window, kWordInside) != 0;
      SetWindowWord(window, kWordCaptured, 0);
      SetWindowWord(window, kWordInside, 0);
      if (inside) notifyParent(window, BN_CLICKED);
      return 0;
    }
    case WM_KEYDOWN:
      // Bit 30 of lParam is set when the key was already down, so auto-repeat is ignored.
      if (wParam == VK_SPACE && (lParam & 0x40000000) == 0) setState(window, kPressed, 0);
      return 0;
    case WM_KEYUP:
      if (wParam != VK_SPACE) return 0;
      setState(window, 0, kPressed);
      if (GetFocus() == window) notifyParent(window, BN_CLICKED);
      return 0;
    case BM_GETSTATE:
      return (state(window) & kPressed) != 0 ? 1 : 0;
    // Changes only the look; no BN_CLICKED is sent.
    case BM_SETSTATE:
      setBit(window, kPressed, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      setBit(window, kDefault, wParam == 1);
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
