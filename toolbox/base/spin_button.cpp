// The spin button: hit test, the press-and-repeat loop on the layer clock, keys and painting.
#include "base/spin_button.h"

#include <algorithm>
#include <initializer_list>

#include "base/button_hold.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace {

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);

enum Arrow { kNone = -1, kFirst = 0, kSecond = 1 };

LONG styleOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }
bool horizontal(HWND hwnd) { return (styleOf(hwnd) & kSpinHorizontal) != 0; }
int arrows(HWND hwnd) { return styleOf(hwnd) & 3; }  // 1 first only, 2 second only, 0 or 3 both
bool hasArrow(HWND hwnd, Arrow arrow) { return arrows(hwnd) == 0 || arrows(hwnd) == 3 || arrows(hwnd) == arrow + 1; }

// The half of the client rectangle (shrunk by one pixel) that an arrow occupies.
RECT arrowRect(HWND hwnd, Arrow arrow) {
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -1, -1);
  if (arrows(hwnd) == 1 || arrows(hwnd) == 2) return r;
  if (horizontal(hwnd)) {
    int middle = (r.left + r.right) / 2;
    if (arrow == kFirst) r.right = middle;
    else r.left = middle;
  } else {
    int middle = (r.top + r.bottom) / 2;
    if (arrow == kFirst) r.bottom = middle;
    else r.top = middle;
  }
  return r;
}

Arrow arrowAt(HWND hwnd, POINT point) {
  if (arrows(hwnd) == 1) return kFirst;
  if (arrows(hwnd) == 2) return kSecond;
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -1, -1);
  if (horizontal(hwnd)) return point.x < (r.left + r.right) / 2 ? kFirst : kSecond;
  return point.y < (r.top + r.bottom) / 2 ? kFirst : kSecond;
}

void sendStep(HWND hwnd, Arrow arrow) {
  UINT message = horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL;
  WPARAM code = arrow == kFirst ? SB_LINEUP : SB_LINEDOWN;
  pltdll::SENDTOSELFANDPARENT(hwnd, message, code, MAKELONG(0, hwnd));
}

void pressAndRepeat(HWND hwnd, POINT point) {
  DWORD pressed = GetTickCount();
  Arrow arrow = arrowAt(hwnd, point);
  RECT half = arrowRect(hwnd, arrow);
  HDC dc = GetDC(hwnd);
  InvertRect(dc, &half);
  ReleaseDC(hwnd, dc);
  SetCapture(hwnd);
  SetWindowWord(hwnd, 0, 1);
  pltdll::waitSince(pressed, pltdll::kHoldFirstDelay);
  DWORD last = GetTickCount();
  sendStep(hwnd, arrow);
  while (IsWindow(hwnd) && pltdll::mouseButtonHeld()) {
    if (GetTickCount() - last >= pltdll::kHoldRepeat) {
      last = GetTickCount();
      sendStep(hwnd, arrow);
    } else {
      PltSleep(1);
    }
  }
  if (!IsWindow(hwnd)) return;
  ReleaseCapture();
  SetWindowWord(hwnd, 0, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// A triangle pointing up, down, left or right inside the rectangle (2 pixels from its top and left
// edges, 3 from its bottom and right ones): as deep as half its width, with 45-degree sides, centred,
// so that the two arrows of a small button stay apart. An enabled arrow is solid black, drawn row by
// row; a disabled one is outlined in dark grey with one edge in white.
void drawArrow(HDC dc, RECT r, bool isHorizontal, Arrow arrow, bool enabled) {
  int left = r.left + 2, top = r.top + 2, right = r.right - 3, bottom = r.bottom - 3;  // inclusive
  int across = isHorizontal ? bottom - top + 1 : right - left + 1;  // room for the base
  int along = isHorizontal ? right - left + 1 : bottom - top + 1;   // room for the depth
  int depth = std::min(along, (across + 1) / 2);
  if (depth < 1) return;
  int midX = (left + right) / 2, midY = (top + bottom) / 2;
  // The tip and the base's two ends.
  int tipAt = isHorizontal ? left + (along - depth) / 2 : top + (along - depth) / 2;
  int baseAt = tipAt + depth - 1;
  bool tipFirst = arrow == kFirst;  // up and left arrows have their tip on the near side
  int tip = tipFirst ? tipAt : baseAt, base = tipFirst ? baseAt : tipAt;
  int spread = depth - 1;
  POINT p[3];
  if (isHorizontal) {
    p[0] = {SHORT(tip), SHORT(midY)};
    p[1] = {SHORT(base), SHORT(midY - spread)};
    p[2] = {SHORT(base), SHORT(midY + spread)};
  } else {
    p[0] = {SHORT(midX), SHORT(tip)};
    p[1] = {SHORT(midX - spread), SHORT(base)};
    p[2] = {SHORT(midX + spread), SHORT(base)};
  }
  if (enabled) {
    for (int step = 0; step < depth; ++step) {
      int at = tip + (tipFirst ? step : -step);
      RECT row = isHorizontal ? RECT{SHORT(at), SHORT(midY - step), SHORT(at + 1), SHORT(midY + step + 1)}
                              : RECT{SHORT(midX - step), SHORT(at), SHORT(midX + step + 1), SHORT(at + 1)};
      FillRect(dc, &row, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, 1, kDarkGrey);
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Polygon(dc, p, 3);
  // The white edge: the up arrow's base, the down arrow's right slope, the right arrow's lower
  // slope, the left arrow's upper slope.
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  SelectObject(dc, white);
  POINT from = p[1], to = p[2];
  if (!isHorizontal && arrow == kSecond) from = p[0];
  if (isHorizontal && arrow == kSecond) from = p[0];
  if (isHorizontal && arrow == kFirst) to = p[0];
  line(dc, from.x, from.y, to.x, to.y);
  SetPixel(dc, to.x, to.y, RGB(255, 255, 255));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(white);
  DeleteObject(pen);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(hwnd, &ps);
  if (GetWindowWord(hwnd, 0) != 0) {  // the inverted half stays until the release
    EndPaint(hwnd, &ps);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  int width = client.right, height = client.bottom;
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH grey = CreateSolidBrush(kLightGrey);
  FillRect(dc, &client, grey);
  DeleteObject(grey);
  LONG style = styleOf(hwnd);
  RECT r = client;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  if ((style & 0x01F0) == 0) {
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    InflateRect(&r, -1, -1);
  } else {
    if (style & kSpinLineLeft) line(dc, r.left, r.top, r.left, r.bottom), ++r.left;
    if (style & kSpinLineRight) line(dc, r.right - 1, r.top, r.right - 1, r.bottom), --r.right;
    if (style & kSpinLineTop) line(dc, r.left, r.top, r.right, r.top), ++r.top;
    if (style & kSpinLineBottom) line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1), --r.bottom;
  }
  SelectObject(dc, oldPen);
  pltdll::DRAW3DFRAME(dc, &r, 1, RGB(255, 255, 255), kDarkGrey, true, false);
  bool isHorizontal = horizontal(hwnd), both = arrows(hwnd) == 0 || arrows(hwnd) == 3;
  if (both) {
    HPEN dark = CreatePen(PS_SOLID, 1, kDarkGrey);
    oldPen = SelectObject(dc, dark);
    if (isHorizontal) line(dc, (r.left + r.right) / 2, r.top + 1, (r.left + r.right) / 2, r.bottom - 1);
    else line(dc, r.left + 1, (r.top + r.bottom) / 2, r.right - 1, (r.top + r.bottom) / 2);
    SelectObject(dc, oldPen);
    DeleteObject(dark);
  }
  bool enabled = IsWindowEnabled(hwnd);
  for (Arrow arrow : {kFirst, kSecond}) {
    if (!hasArrow(hwnd, arrow)) continue;
    RECT half = r;
    if (both && isHorizontal) (arrow == kFirst ? half.right : half.left) = SHORT((r.left + r.right) / 2);
    if (both && !isHorizontal) (arrow == kFirst ? half.bottom : half.top) = SHORT((r.top + r.bottom) / 2);
    drawArrow(dc, half, isHorizontal, arrow, enabled);
  }
  BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
         dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(hwnd, &ps);
}

}  // namespace

PLT_API LRESULT KXSPINBTNWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetWindowWord(hwnd, 0, 0);
      return 0;
    case WM_GETDLGCODE:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressAndRepeat(hwnd, POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
      return 0;
    case WM_KEYDOWN: {
      Arrow arrow = (wParam == VK_LEFT || wParam == VK_UP) ? kFirst : (wParam == VK_RIGHT || wParam == VK_DOWN) ? kSecond : kNone;
      if (arrow != kNone && hasArrow(hwnd, arrow)) sendStep(hwnd, arrow);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

namespace pltdll {
HWND createSpinButton(HWND parent, LONG style, int x, int y, int width, int height) {
  return CreateWindow("KXSpinBtn", "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, 0,
                      libraryInstance(), nullptr);
}
}  // namespace pltdll
