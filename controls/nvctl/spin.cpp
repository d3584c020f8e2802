// "Spin": two black ellipses, the upper one stepping the value up and the lower one down within a
// range, with auto-repeat while the button is held.
#include "nvctl.h"

namespace {

// Window words.
constexpr int kWordRange = 0;
// The range before it takes four bytes, the minimum in the low word and the maximum in the high
// word.
constexpr int kWordValue = 4;
constexpr int kWordPressed = 6;

constexpr WORD kUpper = 1;
constexpr WORD kLower = 2;
constexpr DWORD kRepeatMs = 150;
constexpr WORD kValueChanged = 1;

// The two button ellipses in client coordinates.
struct Buttons {
  RECT upper;
  RECT lower;
};

Buttons buttonsOf(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = client.right;
  const int height = client.bottom;
  Buttons b;
  // In a client area 20 wide and 40 high the upper button spans 2, 2 to 18, 18 and the lower one
  // 2, 22 to 18, 38, with a gap of four pixels between them.
  SetRect(&b.upper, 2, 2, width - 2, height / 2 - 2);
  SetRect(&b.lower, 2, height / 2 + 2, width - 2, height - 2);
  return b;
}

bool inEllipse(const RECT& r, int x, int y) {
  HRGN region = CreateEllipticRgnIndirect(&r);
  const bool inside = region != 0 && PtInRegion(region, x, y);
  if (region != 0) DeleteObject(region);
  return inside;
}

// Inverting the same ellipse twice restores it, which onStep relies on when the pressed button
// changes.
void invertEllipse(HWND hwnd, const RECT& r) {
  HDC dc = GetDC(hwnd);
  HRGN region = CreateEllipticRgnIndirect(&r);
  if (region != 0) {
    InvertRgn(dc, region);
    DeleteObject(region);
  }
  ReleaseDC(hwnd, dc);
}

void onPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  const Buttons b = buttonsOf(hwnd);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Ellipse(dc, b.upper.left, b.upper.top, b.upper.right, b.upper.bottom);
  Ellipse(dc, b.lower.left, b.lower.top, b.lower.right, b.lower.bottom);
  FloodFill(dc, client.right / 2, client.bottom / 2 - 3, RGB(0, 0, 0));
  FloodFill(dc, client.right / 2, client.bottom / 2 + 3, RGB(0, 0, 0));
  SelectObject(dc, oldBrush);
  EndPaint(hwnd, &ps);
}

// The half (upper or lower) of a point on one of the buttons; 0 off both.
WORD buttonAt(HWND hwnd, int x, int y) {
  const Buttons b = buttonsOf(hwnd);
  if (!inEllipse(b.upper, x, y) && !inEllipse(b.lower, x, y)) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  return y < client.bottom / 2 ? kUpper : kLower;
}

// The press loop: steps at once, then every 150 ms until the left button goes up. No message is
// dispatched; only the mouse input is taken in (so the button state and the cursor are current).
void onButtonDown(HWND hwnd, int x, int y) {
  const WORD half = buttonAt(hwnd, x, y);
  if (half == 0) return;
  // Set before the first step, or onStep would take the press for a change of button and invert
  // both.
  SetWindowWord(hwnd, kWordPressed, half);
  const Buttons b = buttonsOf(hwnd);
  invertEllipse(hwnd, half == kUpper ? b.upper : b.lower);
  SetCapture(hwnd);
  SendMessage(hwnd, SPINM_STEP, 0, 0);
  DWORD last = GetTickCount();
  for (;;) {
    MSG pending;
    PeekMessage(&pending, 0, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE);
    if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) break;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x90 it is
    // 0xA0 = 160, so a step is due.
    if (GetTickCount() - last >= kRepeatMs) {
      SendMessage(hwnd, SPINM_STEP, 0, 0);
      last = GetTickCount();
    }
    PltSleep(10);
  }
  ReleaseCapture();
  // The repaint turns the inverted button black again.
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Steps by the button under the cursor now, not the one first pressed, so dragging to the other
// button reverses the direction. Off both buttons nothing changes until the cursor comes back.
void onStep(HWND hwnd) {
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(hwnd, &cursor);
  const WORD half = buttonAt(hwnd, cursor.x, cursor.y);
  if (half == 0) return;
  const int16_t value = static_cast<int16_t>(GetWindowWord(hwnd, kWordValue));
  const DWORD range = static_cast<DWORD>(GetWindowLong(hwnd, kWordRange));
  const int16_t minimum = static_cast<int16_t>(LOWORD(range));
  const int16_t maximum = static_cast<int16_t>(HIWORD(range));
  const bool wrap = (GetWindowLong(hwnd, GWL_STYLE) & SPINS_WRAP) != 0;
  if (half != GetWindowWord(hwnd, kWordPressed)) {
    const Buttons b = buttonsOf(hwnd);
    // During a press one button is inverted and the other is not, so inverting both swaps them.
    invertEllipse(hwnd, b.upper);
    invertEllipse(hwnd, b.lower);
  }
  int16_t next = value;
  if (half == kUpper) {
    // With the range -5 to 10, stepping up from 10 stays there, or goes to -5 with SPINS_WRAP. The
    // ends are signed 16-bit values, so -5 is held as 0xFFFB.
    if (value < maximum) next = static_cast<int16_t>(value + 1);
    else if (wrap) next = minimum;
  } else {
    if (minimum < value) next = static_cast<int16_t>(value - 1);
    else if (wrap) next = maximum;
  }
  // At an end without wrapping the value is unchanged and the parent gets no message.
  if (next != value) SendMessage(hwnd, SPINM_SETVALUE, static_cast<WORD>(next), 0);
  SetWindowWord(hwnd, kWordPressed, half);
}

}  // namespace

PLT_API LRESULT SPINWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The range starts as 0 to 0, so stepping from 0 does nothing until a range is set. The
      // SPINM_SETVALUE that follows already notifies the parent, before CreateWindow has returned.
      SendMessage(hwnd, SPINM_SETRANGE, 0, 0);
      SendMessage(hwnd, SPINM_SETVALUE, 0, 0);
      return 0;
    case WM_PAINT:
      onPaint(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      onButtonDown(hwnd, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case SPINM_SETRANGE:
      SetWindowLong(hwnd, kWordRange, static_cast<LONG>(lParam));
      return 0;
    case SPINM_GETRANGE:
      return static_cast<DWORD>(GetWindowLong(hwnd, kWordRange));
    case SPINM_SETVALUE:
      SetWindowWord(hwnd, kWordValue, static_cast<WORD>(wParam));
      SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELPARAM(hwnd, kValueChanged));
      return 0;
    case SPINM_GETVALUE:
      // A negative value comes back as an unsigned word, -1 as 65535, so the caller must cast it.
      return GetWindowWord(hwnd, kWordValue);
    case SPINM_STEP:
      onStep(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
