// The rulers of the design surface (see rulers.h).
#include "designer/rulers.h"

#include <algorithm>
#include <cstdio>

#include "designer/designer_state.h"
#include "model/host_interface.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Paints the horizontal, vertical and corner rulers of the design surface and moves a marker along
// the first two. All of them share state().ruler: scroll position, marker places, brush and the
// tracking switch, which a click on the corner toggles. The surface side drives them by messages:
// WM_USER sets the scroll position and WM_USER + 1 moves the marker. The marker is drawn by
// inversion, so each drawing must be matched by exactly one erasing, and -1 stands for no marker.
// The arrays hold tick lengths in twips over one unit, beginning with the unit's own tick.
constexpr int kInchTicks[16] = {320, 56, 56, 56, 136, 56, 56, 56, 192, 56, 56, 56, 136, 56, 56, 56};
constexpr int kCentimetreTicks[10] = {320, 56, 56, 56, 56, 144, 56, 56, 56, 56};
constexpr int kTwipsPerInch = 1440;
// Logical coordinate of the ruler's outer edge: the ticks start 240 twips inside, 16 pixels at 96
// dpi, and grow towards it. A unit tick of 320 therefore runs past the edge and is clipped.
constexpr int kOppositeEdge = -240;

int rulerId(HWND ruler) { return static_cast<int16_t>(GetWindowWord(ruler, GWW_ID)); }

// Inverts the marker's column (horizontal ruler) or row (vertical ruler) across the ruler.
void invertMarker(HWND ruler, int at) {
  HDC dc = GetDC(ruler);
  RECT client;
  GetClientRect(ruler, &client);
  HGDIOBJ old = SelectObject(dc, state().ruler.markerBrush);
  // PATINVERT combines the brush with the screen by exclusive or, so the same call a second time
  // restores the picture.
  if (rulerId(ruler) == kHorizontalRuler) PatBlt(dc, at, 0, 1, client.bottom, PATINVERT);
  else PatBlt(dc, 0, at, client.right, 1, PATINVERT);
  SelectObject(dc, old);
  ReleaseDC(ruler, dc);
}

void drawEdges(HDC dc, HWND ruler, const RECT& client) {
  int id = rulerId(ruler);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), gray = CreateSolidBrush(RGB(128, 128, 128));
  RECT line;
  // The corner ruler passes both tests and gets all four edges.
  if (id != kVerticalRuler) {
    SetRect(&line, 0, 0, client.right, 1);
    FillRect(dc, &line, white);
    SetRect(&line, 0, client.bottom - 1, client.right, client.bottom);
    FillRect(dc, &line, gray);
  }
  if (id != kHorizontalRuler) {
    SetRect(&line, 0, 0, 1, client.bottom);
    FillRect(dc, &line, white);
    SetRect(&line, client.right - 1, 0, client.right, client.bottom);
    FillRect(dc, &line, gray);
  }
  DeleteObject(white);
  DeleteObject(gray);
}

HFONT RULERFONT(int dpiY) {
  LOGFONT font{};
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
  // Ten points in pixels, 13 at 96 dpi, which is then converted for the twips mapping in
  // PAINTRULER. The caller deletes the font.
  font.lfHeight = static_cast<int16_t>(dpiY * 10 / 72);
  font.lfWidth = 0;
  TWIPSFROMDEVICEFONTHEIGHT(&font, dpiY);
  return CreateFontIndirect(&font);
}

}  // namespace

namespace plt::designer {

RulerScale rulerScale(bool inCentimetres) {
  return inCentimetres ? RulerScale{10, 566, kCentimetreTicks} : RulerScale{16, kTwipsPerInch, kInchTicks};
}

}  // namespace plt::designer

void PAINTRULER(HWND ruler) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(ruler, &ps);
  RECT client;
  GetClientRect(ruler, &client);
  drawEdges(dc, ruler, client);
  int id = rulerId(ruler);
  RulerState& r = state().ruler;
  if (id == kCornerRuler) {
    EndPaint(ruler, &ps);
    return;
  }
  bool horizontal = id == kHorizontalRuler;
  // A resolution of 0 would divide by zero in the next line.
  int dpiX = std::max<int>(1, task().screen.dpiX), dpiY = std::max<int>(1, task().screen.dpiY);
  // The size of one pixel in twips, 15 at 96 dpi, so that tick lines are one pixel wide.
  int pixelX = kTwipsPerInch / dpiX, pixelY = kTwipsPerInch / dpiY;
  RulerScale scale = rulerScale(rulerInCentimetres());
  int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, kTwipsPerInch, kTwipsPerInch);
  SetViewportExt(dc, dpiX, dpiY);
  SetViewportOrg(dc, 0, 0);
  // The scroll positions count whole inches: position 2 puts twip 2880 at the ruler's start.
  if (horizontal) SetWindowOrg(dc, r.hPosition * kTwipsPerInch, kOppositeEdge);
  else SetWindowOrg(dc, kOppositeEdge, r.vPosition * kTwipsPerInch);
  POINT far{client.right, client.bottom};
  DPtoLP(dc, &far, 1);
  int end = std::min<int>(horizontal ? far.x : far.y, kDesignArea * kTwipsPerInch);
  HFONT font = RULERFONT(dpiY);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int step = scale.unitTwips / scale.ticks;
  // Starts at 0 even when scrolled, so that i stays the true tick number; ticks before the visible
  // part are clipped. In inches the step is 1440 / 16 = 90.
  for (int p = 0, i = 0; p <= end; p += step, ++i) {
    int length = scale.lengths[i % scale.ticks];
    if (horizontal) {
      PatBlt(dc, p, -length, pixelX, length, BLACKNESS);
      // A white line beside each black one gives the tick an engraved look.
      PatBlt(dc, p + pixelX, -length, pixelX, length, WHITENESS);
    } else {
      PatBlt(dc, -length, p, length, pixelY, BLACKNESS);
      PatBlt(dc, -length, p + pixelY, length, pixelY, WHITENESS);
    }
    // The number is written at the tick after the unit's, moved back 40, to stand just beside the
    // long tick. For i = 17 in inches, p is 1530 and "1" starts at 1490, right of the tick at
    // 1440.
    if (i % scale.ticks == 1) {
      char number[8];
      int n = std::snprintf(number, sizeof number, "%d", i / scale.ticks);
      if (horizontal) TextOut(dc, p - 40, kOppositeEdge, number, n);
      else TextOut(dc, kOppositeEdge, p - 40, number, n);
    }
  }
  // The font must be out of the device context before it is deleted.
  SelectObject(dc, oldFont);
  RestoreDC(dc, saved);
  DeleteObject(font);
  int marker = horizontal ? r.markerX : r.markerY;
  // Painting erased the marker only inside the update rectangle. Inverting one outside it would
  // remove a marker that is still visible.
  bool inPaint = horizontal ? marker >= ps.rcPaint.left && marker < ps.rcPaint.right
                            : marker >= ps.rcPaint.top && marker < ps.rcPaint.bottom;
  // invertMarker gets its own device context, which is not clipped to the update region, so
  // painting is ended first.
  EndPaint(ruler, &ps);
  if (marker != -1 && inPaint && r.tracking) invertMarker(ruler, marker);
}

void HIDERULERMARKER(HWND ruler) {
  RulerState& r = state().ruler;
  // Nothing happens once tracking is off, so callers must hide the markers before they clear the
  // flag.
  if (!r.tracking) return;
  int id = rulerId(ruler);
  if (id == kHorizontalRuler) {
    if (r.markerX != -1) invertMarker(ruler, r.markerX);
    r.markerX = r.previousX = -1;
  } else if (id == kVerticalRuler) {
    if (r.markerY != -1) invertMarker(ruler, r.markerY);
    r.markerY = r.previousY = -1;
  }
}

void MOVERULERMARKER(HWND ruler, int x, int y) {
  RulerState& r = state().ruler;
  if (!r.tracking) return;
  int id = rulerId(ruler);
  if (id != kHorizontalRuler && id != kVerticalRuler) return;
  int& marker = id == kHorizontalRuler ? r.markerX : r.markerY;
  int& previous = id == kHorizontalRuler ? r.previousX : r.previousY;
  previous = marker;
  marker = id == kHorizontalRuler ? x : y;
  // At an unchanged place the marker is already drawn, and inverting it again would erase it.
  if (marker == previous) return;
  if (previous != -1) invertMarker(ruler, previous);
  invertMarker(ruler, marker);
}

PLT_API LRESULT RULERSWNDPROC(HWND ruler, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  RulerState& r = state().ruler;
  switch (message) {
    case WM_CREATE:
      r.hPosition = r.vPosition = 0;
      r.markerX = r.previousX = r.markerY = r.previousY = -1;
      // The rulers share one brush, made by whichever is created first.
      if (r.markerBrush == 0) r.markerBrush = CreateSolidBrush(RGB(255, 255, 0));
      return 0;
    case WM_DESTROY:
      if (r.markerBrush != 0) DeleteObject(r.markerBrush);
      r.markerBrush = 0;
      return 0;
    case WM_PAINT:
      PAINTRULER(ruler);
      return 0;
    case WM_LBUTTONDOWN:
      if (rulerId(ruler) == kCornerRuler) {
        // The capture brings the button release here even when the mouse has left the corner.
        SetCapture(ruler);
        RECT client;
        GetClientRect(ruler, &client);
        HDC dc = GetDC(ruler);
        InvertRect(dc, &client);
        ReleaseDC(ruler, dc);
      }
      return 0;
    case WM_LBUTTONUP:
      // Without the capture there was no press here, and inverting would leave the corner
      // reversed.
      if (rulerId(ruler) == kCornerRuler && GetCapture() == ruler) {
        RECT client;
        GetClientRect(ruler, &client);
        HDC dc = GetDC(ruler);
        InvertRect(dc, &client);
        ReleaseDC(ruler, dc);
        ReleaseCapture();
        if (r.tracking) {
          // Both markers are erased while tracking is still true, since HIDERULERMARKER does
          // nothing afterwards.
          for (int i = 0; i < 2; ++i)
            if (state().rulers[i] != 0) HIDERULERMARKER(state().rulers[i]);
          r.tracking = false;
        } else {
          r.tracking = true;
        }
      }
      return 0;
    case WM_USER:
      // The marker is erased before the position changes; the low word is the horizontal and the
      // high word the vertical position.
      HIDERULERMARKER(ruler);
      r.hPosition = static_cast<int16_t>(LOWORD(lParam));
      r.vPosition = static_cast<int16_t>(HIWORD(lParam));
      return 0;
    case WM_USER + 1:
      // The casts keep the sign, so a mouse left of or above the surface gives a negative place
      // rather than a large one.
      MOVERULERMARKER(ruler, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    default:
      return DefWindowProc(ruler, message, wParam, lParam);
  }
}
