// "PltShade": a three-dimensional or black frame, or a 3D line, that lets the mouse through to the
// windows under it and never paints over the siblings above it.
#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Keeps the fill off every visible sibling above the shade in the z-order.
void excludeSiblingsAbove(HWND window, HDC dc) {
  for (HWND above = GetWindow(window, GW_HWNDPREV); above != 0; above = GetWindow(above, GW_HWNDPREV)) {
    if (!IsWindowVisible(above)) continue;
    RECT r;
    GetWindowRect(above, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(window, &corners[0]);
    ScreenToClient(window, &corners[1]);
    ExcludeClipRect(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  }
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const WORD style = classStyle(window);
  RECT client;
  GetClientRect(window, &client);
  const bool isLine = (style & (CVS_HORIZ | CVS_VERT)) != 0;
  const bool vertical = (style & CVS_HORIZ) == 0;
  if (!isLine) {
    HBRUSH answer = askParentColour(window, dc, CTLCOLOR_PLTSHADE);
    HBRUSH brush = backgroundBrush(window, answer, static_cast<HBRUSH>(sharedHandle(slot::kShadeBrush)));
    const int saved = SaveDC(dc);
    excludeSiblingsAbove(window, dc);
    alignBrushTo(dc, window);
    FillRect(dc, &client, brush);
    RestoreDC(dc, saved);
  }
  if ((style & (CVS_LOWERED | CVS_RAISED)) != 0) {
    const bool lowered = (style & CVS_LOWERED) != 0;
    if (isLine) CTLDRAW3DLINE(window, dc, &client, vertical, lowered, 1);
    else CTLDRAW3DFRAME(window, dc, &client, !lowered, 1);
  } else if ((style & CVS_FRAMED) != 0) {
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  EndPaint(window, &ps);
}

}  // namespace

PLT_API LRESULT PLTSHADEWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CTLATTRCREATE(window);
      return 0;
    case WM_DESTROY:
      CTLATTRDESTROY(window);
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(window);
      return 1;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
