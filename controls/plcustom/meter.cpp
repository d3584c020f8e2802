// "PltMeter": a value shown as a percentage bar, with a text that changes colour where the bar ends.
#include <cstdio>
#include <string>

#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Window words.
constexpr int kWordMaximum = 0;
// Each value takes one 16-bit window word, so the offsets go up by two bytes.
constexpr int kWordPosition = 2;
constexpr int kWordFont = 4;
constexpr int kWordPreview = 6;

constexpr WORD kDefaultMaximum = 100;
constexpr WORD kPreviewPosition = 50;

// One-pixel strips along the rectangle's edges: left and top in `first`, right and bottom in `second`.
void bevel(HDC dc, const RECT& r, COLORREF first, COLORREF second) {
  // The second brush is drawn last, so the top right and bottom left corner pixels take the
  // `second` colour. The old brush goes back into the DC before the two are deleted, because GDI
  // must not delete a selected object.
  HBRUSH a = CreateSolidBrush(first);
  HBRUSH b = CreateSolidBrush(second);
  HGDIOBJ old = SelectObject(dc, a);
  PatBlt(dc, r.left, r.top, 1, r.bottom - r.top, PATCOPY);
  PatBlt(dc, r.left, r.top, r.right - r.left, 1, PATCOPY);
  SelectObject(dc, b);
  PatBlt(dc, r.right - 1, r.top, 1, r.bottom - r.top, PATCOPY);
  PatBlt(dc, r.left, r.bottom - 1, r.right - r.left, 1, PATCOPY);
  SelectObject(dc, old);
  DeleteObject(a);
  DeleteObject(b);
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  // In a design host the words are overwritten at every paint, so the bar shows 50 of 100 whatever
  // MTM_SETPOS or MTM_SETMAX stored before.
  if (GetWindowWord(window, kWordPreview) != 0) {
    SetWindowWord(window, kWordMaximum, kDefaultMaximum);
    SetWindowWord(window, kWordPosition, kPreviewPosition);
  }
  const DWORD maximum = GetWindowWord(window, kWordMaximum);
  // A maximum of 0 would divide by zero below. EndPaint is still needed on this way out, because
  // BeginPaint must be paired with it.
  if (maximum == 0) {
    EndPaint(window, &ps);
    return;
  }
  const WORD style = classStyle(window);
  COLORREF background = sharedColour(slot::kMeterBackground);
  COLORREF bar = sharedColour(slot::kMeterBar);
  // When the parent answers the colour query, its text colour becomes the bar colour in any case,
  // but its background colour is taken only with CUST_COLOR.
  if (askParentColour(window, dc, CTLCOLOR_PLTMETER) != 0) {
    bar = GetTextColor(dc);
    if ((style & CUST_COLOR) != 0) background = GetBkColor(dc);
  }
  HFONT font = GetWindowWord(window, kWordFont);
  HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
  RECT work;
  GetClientRect(window, &work);
  if ((style & (MTS_LOWERED | MTS_RAISED)) != 0) {
    const bool lowered = (style & MTS_LOWERED) != 0;
    // With both bits set, lowered wins: grey at the left and top, white at the right and bottom.
    // Each edge drawn shrinks `work` by one pixel, so the bar and text stay inside it.
    bevel(dc, work, sharedColour(lowered ? slot::kGrey : slot::kWhite), sharedColour(lowered ? slot::kWhite : slot::kGrey));
    InflateRect(&work, -1, -1);
  }
  if ((style & MTS_FRAMED) != 0) {
    FrameRect(dc, &work, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&work, -1, -1);
  }
  const DWORD position = GetWindowWord(window, kWordPosition);
  // The product is 32 bits wide, so a position of 65535 does not overflow. Position 30 of maximum
  // 40 gives 75; a position above the maximum is cut to 100.
  DWORD percent = position * 100 / maximum;
  if (percent > 100) percent = 100;
  std::string text;
  if ((style & MTS_USERTEXT) != 0) {
    char caption[256] = {};
    GetWindowText(window, caption, sizeof caption);
    text = caption;
  } else {
    char number[8];
    std::snprintf(number, sizeof number, "%d%%", static_cast<int>(percent));
    text = number;
  }
  const int width = work.right - work.left;
  const int height = work.bottom - work.top;
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // The text is centred in the whole work area, not in either part, so both drawings below put it
  // at the same place and its two halves meet at the bar's end.
  const int x = work.left + (width - extent.cx) / 2;
  const int y = work.top + (height - extent.cy) / 2;
  RECT filled = work;
  RECT rest = work;
  if ((style & MTS_VERT) != 0) {
    // A vertical bar grows from the bottom: with a height of 50 and 30 percent, the filled part is
    // the lowest 15 pixels and `rest` ends where it starts.
    filled.top = static_cast<int16_t>(work.bottom - static_cast<LONG>(height) * static_cast<LONG>(percent) / 100);
    rest.bottom = filled.top;
  } else {
    filled.right = static_cast<int16_t>(work.left + static_cast<LONG>(width) * static_cast<LONG>(percent) / 100);
    rest.left = filled.right;
  }
  const UINT options = ETO_OPAQUE | ETO_CLIPPED;
  // Each call fills its own rectangle with the background colour and clips the text to it. The
  // second call swaps the colours, so a letter cut by the bar's end changes colour there. Together
  // the two rectangles cover the work area, which is why WM_ERASEBKGND has nothing to do.
  SetBkColor(dc, bar);
  SetTextColor(dc, background);
  ExtTextOut(dc, x, y, options, &filled, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SetBkColor(dc, background);
  SetTextColor(dc, bar);
  ExtTextOut(dc, x, y, options, &rest, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // The font is only selected out, not deleted, since it came from the sender of WM_SETFONT.
  if (oldFont != 0) SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

}  // namespace

PLT_API LRESULT PLTMETERWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetWindowWord(window, kWordMaximum, kDefaultMaximum);
      SetWindowWord(window, kWordPosition, 0);
      SetWindowWord(window, kWordFont, 0);
      SetWindowWord(window, kWordPreview, ISFORMDESIGNERHOST(window) != 0 || ISRWSHOST(window) != 0 ? 1 : 0);
      CTLATTRCREATE(window);
      return 0;
    case WM_DESTROY:
      CTLATTRDESTROY(window);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      SetWindowWord(window, kWordFont, static_cast<WORD>(wParam));
      return 0;
    case WM_GETFONT:
      return GetWindowWord(window, kWordFont);
    case MTM_SETMAX:
      // This does not repaint. A maximum sent before MTM_SETPOS is shown by the repaint that the
      // position causes.
      SetWindowWord(window, kWordMaximum, static_cast<WORD>(wParam));
      return 0;
    case MTM_GETMAX:
      return GetWindowWord(window, kWordMaximum);
    case MTM_SETPOS:
      SetWindowWord(window, kWordPosition, static_cast<WORD>(wParam));
      // No erase is asked for, because paint() covers the old bar and text itself.
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case MTM_GETPOS:
      return GetWindowWord(window, kWordPosition);
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
