// "PltSpin": two arrow buttons (up and down, or left and right) that notify the parent once on a
// press and then every 150 ms while the button is held.
#include <initializer_list>

#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Window words.
constexpr int kWordHeld = 0;
// This word is the spin's whole visible state: the pressed part, kNoPart when nothing is pressed,
// or kDisabledPart. The mouse and enable messages write it, paint chooses the bevels and arrows
// from it, and the timer notifies from it.
constexpr int kWordPart = 2;

// Parts (word 2).
constexpr WORD kUpperOrRight = 0;
constexpr WORD kLowerOrLeft = 1;
constexpr WORD kDisabledPart = 3;
constexpr WORD kNoPart = 255;

constexpr UINT kRepeatTimer = 100;
constexpr UINT kRepeatMs = 150;

bool horizontal(HWND window) { return (classStyle(window) & SPS_HORIZ) != 0; }

// Code 1 for the upper or right part, 0 for the lower or left one.
void notifyPart(HWND window, WORD part) {
  // kNoPart and kDisabledPart fall through silently, so callers can pass whatever word 2 holds.
  // That is how timer ticks stay quiet while the pointer is outside the control.
  if (part == kUpperOrRight || part == kLowerOrLeft) notifyParent(window, part == kUpperOrRight ? 1 : 0);
}

WORD hitTest(HWND window, int x, int y) {
  RECT client;
  GetClientRect(window, &client);
  // The right and bottom edges are exclusive. The half tests below give an odd middle row to the
  // lower part: at height 21 the split is 10, so rows 0 to 9 are upper and 10 to 20 are lower.
  if (x < 0 || y < 0 || x >= client.right || y >= client.bottom) return kNoPart;
  if (horizontal(window)) return x < client.right / 2 ? kLowerOrLeft : kUpperOrRight;
  return y >= client.bottom / 2 ? kLowerOrLeft : kUpperOrRight;
}

void repaintNow(HWND window) {
  // InvalidateRect only marks the area. UpdateWindow then sends WM_PAINT at once, so the new look
  // is on screen before the caller goes on to notify the parent.
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

// A half's bevel: raised (white left and top, two shadow lines bottom and right) or pressed (one
// shadow line left and top). `r` is the half's outline, whose edges the frame pen drew.
void bevelHalf(HDC dc, const RECT& r, bool pressed, HPEN shadow, HPEN white) {
  // These are the innermost usable pixels inside the frame lines. A half {0, 0, 20, 11} has its
  // frame at column 19 and row 10, which gives l = 1, t = 1, rt = 18 and b = 9. LineTo leaves out
  // its end point, hence the + 1 on most ends below.
  const int l = r.left + 1, t = r.top + 1, rt = r.right - 2, b = r.bottom - 2;
  HGDIOBJ old = SelectObject(dc, shadow);
  if (pressed) {
    line(dc, l, t, l, b + 1);
    line(dc, l, t, rt + 1, t);
    SelectObject(dc, old);
    return;
  }
  line(dc, l, b, rt + 1, b);
  // The inner shadow line starts one pixel further right, and the inner vertical one a pixel
  // lower, which mitres the corners.
  line(dc, l + 1, b - 1, rt + 1, b - 1);
  line(dc, rt, t, rt, b + 1);
  line(dc, rt - 1, t + 1, rt - 1, b + 1);
  // White comes last and stops before b and rt, so the bottom left and top right corner pixels
  // keep the shadow colour.
  SelectObject(dc, white);
  line(dc, l, t, l, b);
  line(dc, l, t, rt, t);
  SelectObject(dc, old);
}

// An arrow: filled in the text colour, or engraved (edges facing up or left in the text colour,
// the others in white) when the spin is disabled.
void arrow(HDC dc, POINT tip, POINT baseA, POINT baseB, bool engraved, HPEN textPen, HBRUSH textBrush, HPEN white) {
  POINT points[3] = {tip, baseA, baseB};
  if (!engraved) {
    HGDIOBJ oldPen = SelectObject(dc, textPen);
    HGDIOBJ oldBrush = SelectObject(dc, textBrush);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    return;
  }
  // The centre of the triangle tells which way each edge faces.
  const int cx = (tip.x + baseA.x + baseB.x) / 3, cy = (tip.y + baseA.y + baseB.y) / 3;
  for (int i = 0; i < 3; ++i) {
    const POINT a = points[i], b = points[(i + 1) % 3];
    // The edge's midpoint relative to the centre. For an up arrow with tip (10, 3) and base (7,
    // 6), (13, 6) the centre is (10, 5). The left edge gives (-2, -1) and faces up, while the base
    // gives (0, 1) and is drawn white.
    const int mx = (a.x + b.x) / 2 - cx, my = (a.y + b.y) / 2 - cy;
    // The tie on my decides vertical edges: the base of a right-pointing arrow lies left of the
    // centre and takes the text colour, that of a left-pointing arrow takes white.
    const bool facesUpOrLeft = my < 0 || (my == 0 && mx < 0);
    HGDIOBJ old = SelectObject(dc, facesUpOrLeft ? textPen : white);
    line(dc, a.x, a.y, b.x, b.y);
    // LineTo omits the end pixel, so it is set by hand. GetTextColor matches textPen because paint
    // puts the same colour into the DC before it draws the arrows.
    SetPixel(dc, b.x, b.y, facesUpOrLeft ? GetTextColor(dc) : RGB(255, 255, 255));
    SelectObject(dc, old);
  }
}

POINT at(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  const int w = client.right, h = client.bottom;
  const int hw = w / 2, hh = h / 2, qw = w / 4, qh = h / 4;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  // The parent is asked even without CUST_COLOR, but its answer only counts with that style. Then
  // the face comes from the brush's lbColor and the text from whatever text colour the DC holds
  // after the call.
  HBRUSH answer = askParentColour(window, dc, CTLCOLOR_PLTSPIN);
  if (answer != 0 && (classStyle(window) & CUST_COLOR) != 0) {
    LOGBRUSH lb{};
    if (GetObject(answer, sizeof lb, &lb) != 0) face = lb.lbColor;
    text = GetTextColor(dc);
  }
  // This also overrides a text colour the parent left in the DC when the style ignores it; arrow
  // reads the colour back from here.
  SetTextColor(dc, text);
  HPEN textPen = CreatePen(PS_SOLID, 1, text);
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
  HBRUSH faceBrush = CreateSolidBrush(face);
  HBRUSH textBrush = CreateSolidBrush(text);

  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, faceBrush);
  // Outline and fill in one call cover the entire client area, which is why WM_ERASEBKGND has
  // nothing to do.
  Rectangle(dc, 0, 0, w, h);
  SelectObject(dc, oldBrush);
  const bool horiz = horizontal(window);
  if (horiz) line(dc, hw, 0, hw, h);
  else line(dc, 0, hh, w, hh);
  SelectObject(dc, oldPen);

  const WORD part = GetWindowWord(window, kWordPart);
  // The halves overlap on the dividing line so that each can treat it as its own outline. With h =
  // 20 the divider is row 10: the upper half ends at 11, exclusive, and the lower one starts at
  // 10.
  const RECT first = horiz ? RECT{0, 0, static_cast<int16_t>(hw + 1), static_cast<int16_t>(h)}
                           : RECT{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(hh + 1)};
  const RECT second = horiz ? RECT{static_cast<int16_t>(hw), 0, static_cast<int16_t>(w), static_cast<int16_t>(h)}
                            : RECT{0, static_cast<int16_t>(hh), static_cast<int16_t>(w), static_cast<int16_t>(h)};
  // `first` is the upper half (vertical) or the left half (horizontal).
  const WORD firstPart = horiz ? kLowerOrLeft : kUpperOrRight;
  const WORD secondPart = horiz ? kUpperOrRight : kLowerOrLeft;
  // Neither kNoPart nor kDisabledPart equals a half's part, so both halves are then drawn raised.
  bevelHalf(dc, first, part == firstPart, shadow, white);
  bevelHalf(dc, second, part == secondPart, shadow, white);

  const bool engraved = part == kDisabledPart;
  // The arrow of a pressed half moves one pixel right and down along with its bevel.
  const int d1 = part == firstPart ? 1 : 0, d2 = part == secondPart ? 1 : 0;
  if (horiz) {
    // With w = 40 and h = 20 the left arrow has its tip at (8, 10) and base at (11, 7), (11, 13);
    // the right one has its tip at (31, 10) and base at (28, 7), (28, 13).
    arrow(dc, at(qw - 2 + d1, hh + d1), at(qw + 1 + d1, hh - 3 + d1), at(qw + 1 + d1, hh + 3 + d1), engraved, textPen,
          textBrush, white);
    arrow(dc, at(hw + qw + 1 + d2, hh + d2), at(hw + qw - 2 + d2, hh - 3 + d2), at(hw + qw - 2 + d2, hh + 3 + d2),
          engraved, textPen, textBrush, white);
  } else {
    arrow(dc, at(hw + d1, qh - 2 + d1), at(hw - 3 + d1, qh + 1 + d1), at(hw + 3 + d1, qh + 1 + d1), engraved, textPen,
          textBrush, white);
    arrow(dc, at(hw + d2, hh + qh + 1 + d2), at(hw - 3 + d2, hh + qh - 2 + d2), at(hw + 3 + d2, hh + qh - 2 + d2),
          engraved, textPen, textBrush, white);
  }
  // GDI objects must not be deleted while selected. The frame pen and face brush were swapped out
  // above, and bevelHalf and arrow restore what they replace. The parent's brush is not in the
  // list, as it was not made here.
  for (HGDIOBJ made : {textPen, shadow, white, frame, faceBrush, textBrush}) DeleteObject(made);
  EndPaint(window, &ps);
}

}  // namespace

PLT_API LRESULT PLTSPINWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CTLATTRCREATE(window);
      // A spin created with WS_DISABLED gets its engraved look from the style here, without
      // waiting for a WM_ENABLE.
      SetWindowWord(window, kWordPart, (GetWindowLong(window, GWL_STYLE) & WS_DISABLED) != 0 ? kDisabledPart : kNoPart);
      SetWindowWord(window, kWordHeld, 0);
      return 0;
    case WM_DESTROY:
      CTLATTRDESTROY(window);
      return 0;
    case WM_ENABLE:
      SetWindowWord(window, kWordPart, wParam != 0 ? kNoPart : kDisabledPart);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The capture keeps moves and the release coming here when the pointer leaves the window.
      // Handling the double click the same way makes the second of two quick clicks count as a
      // press too.
      SetCapture(window);
      const WORD part = hitTest(window, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      SetWindowWord(window, kWordPart, part);
      SetWindowWord(window, kWordHeld, 1);
      repaintNow(window);
      notifyPart(window, part);
      SetTimer(window, kRepeatTimer, kRepeatMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (GetWindowWord(window, kWordHeld) == 0) return 0;
      // Under capture the coordinates can be negative, so the words are sign-extended: 65531
      // becomes -5, which hitTest reports as outside.
      const WORD part = hitTest(window, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      const WORD pressed = GetWindowWord(window, kWordPart);
      // Moving only changes the part and repaints; the running timer sends the next notification
      // for the new part. Leaving the window stores kNoPart, which silences the ticks until the
      // pointer returns.
      if (part != kNoPart && part != pressed) {
        SetWindowWord(window, kWordPart, part);
        repaintNow(window);
      } else if (part == kNoPart && pressed != kNoPart) {
        SetWindowWord(window, kWordPart, kNoPart);
        repaintNow(window);
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) notifyPart(window, GetWindowWord(window, kWordPart));
      return 0;
    case WM_LBUTTONUP:
      KillTimer(window, kRepeatTimer);
      ReleaseCapture();
      SetWindowWord(window, kWordPart, kNoPart);
      SetWindowWord(window, kWordHeld, 0);
      repaintNow(window);
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
