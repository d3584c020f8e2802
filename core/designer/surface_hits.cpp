// Hit tests and the drag outline of the design surface (see surface_hits.h).
#include "designer/surface_hits.h"

#include "designer/designer_state.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/selection_marks.h"
#include "win16.h"

namespace plt::designer {

// Converts between client and form coordinates of the design surface and finds what lies under the
// mouse. The hit tests first shift the mouse point by the scroll offset, because object rectangles
// are kept in form coordinates; toSurface goes the other way. HITTESTHANDLES looks at the current
// object alone, OBJECTATPOINT at the whole table. The drag outline takes its points in client
// coordinates, unconverted.
POINT toForm(HWND surface, POINT point) {
  POINT offset = formScrollOffset(surfaceForm(surface));
  return POINT{static_cast<int16_t>(point.x + offset.x), static_cast<int16_t>(point.y + offset.y)};
}

RECT toSurface(HWND surface, RECT rect) { return formToClient(surfaceForm(surface), rect); }

}  // namespace plt::designer

using namespace plt;
using namespace plt::designer;

namespace {

// Half open, so neighbouring squares do not share an edge: x = 100 covers 96 to 103.
bool inSquare(POINT p, int x, int y) { return p.x >= x - 4 && p.x < x + 4 && p.y >= y - 4 && p.y < y + 4; }

}  // namespace

int HITTESTHANDLES(HWND surface, POINT point) {
  int index = currentObject(surface);
  if (index < 0) return 0;
  RECT r;
  {
    FormView form(surfaceForm(surface));
    if (!form.valid() || !form.inUse(index)) return 0;
    r = form.object(index).rect();
  }
  POINT p = toForm(surface, point);
  int middleX = r.left + (r.right - r.left) / 2, middleY = r.top + (r.bottom - r.top) / 2;
  struct Handle {
    int code, x, y;
  };
  // The first match wins. On a 6 by 6 object at 0,0 the point 3,3 lies in all eight squares and
  // gives 8.
  const Handle order[8] = {{8, r.right, middleY}, {7, r.left, middleY},  {6, middleX, r.bottom}, {5, middleX, r.top},
                           {1, r.left, r.top},    {2, r.right, r.top},   {3, r.left, r.bottom},  {4, r.right, r.bottom}};
  for (const Handle& h : order)
    if (inSquare(p, h.x, h.y)) return h.code;
  return 0;
}

void SETHANDLECURSOR(int code) {
  // Stays for the left and right middle handles, 7 and 8.
  LPCSTR shape = IDC_SIZEWE;
  if (code == 1 || code == 4) shape = IDC_SIZENWSE;
  else if (code == 2 || code == 3) shape = IDC_SIZENESW;
  else if (code == 5 || code == 6) shape = IDC_SIZENS;
  SetCursor(LoadCursor(0, shape));
}

int16_t OBJECTATPOINT(HWND surface, POINT point) {
  FormView form(surfaceForm(surface));
  if (!form.valid()) return -1;
  POINT p = toForm(surface, point);
  // Later records are drawn over earlier ones, so the search starts at the end.
  for (int i = form.count() - 1; i >= 0; --i) {
    RECT r = form.object(i).rect();
    // PtInRect finds nothing in a rectangle without height: 10,20,50,20 becomes 8,18,52,22.
    if (IsRectEmpty(&r)) InflateRect(&r, 2, 2);
    if (PtInRect(&r, p)) return static_cast<int16_t>(i);
  }
  return -1;
}

void DRAWDRAGOUTLINE(HWND surface, WORD kind, WORD direction, POINT p1, POINT p2) {
  if (p1.x == p2.x && p1.y == p2.y) return;
  HDC dc = GetDC(surface);
  if (kind == kKindLine) {
    int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    if (direction == 0) {
      MoveTo(dc, p1.x, p1.y);
      LineTo(dc, p2.x, p2.y);
    } else {
      MoveTo(dc, p2.x, p1.y);
      LineTo(dc, p1.x, p2.y);
    }
    // The pen must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
    SetROP2(dc, oldRop);
  } else {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // A drag up or left gives p2 before p1, so the edges are sorted first.
    int left = p1.x < p2.x ? p1.x : p2.x, right = p1.x < p2.x ? p2.x : p1.x;
    int top = p1.y < p2.y ? p1.y : p2.y, bottom = p1.y < p2.y ? p2.y : p1.y;
    invertBorder(dc, left, top, right, bottom);
    SelectObject(dc, old);
  }
  ReleaseDC(surface, dc);
}
