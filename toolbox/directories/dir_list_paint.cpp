// The directory list's metrics and painting: item geometry, the folder pictures, the mark sign,
// connecting lines and the items in their three modes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/drawing.h"
#include "base/window_block.h"
#include "directories/dir_list_internal.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/colour_objects.h"
#include "user.h"

namespace pltdll::dirlist {

using namespace pltdll::disk;

// ---- Metrics ----

int textWidth(HWND hwnd, const DirListRecord& r, const std::string& text) {
  // The text must be measured with the font drawItem selects, with the system font standing in
  // when the record has none, or the item box would not fit its text.
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, r.font != 0 ? HGDIOBJ(r.font) : GetStockObject(SYSTEM_FONT));
  // GetTextExtent packs the width in the low word and the height in the high word, so only the low
  // word is kept.
  int width = LOWORD(GetTextExtent(dc, text.c_str(), int(text.size())));
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return width;
}

// Fills in the line height and character width that every later division and position depends on,
// so it has to run before pageSizes, recount and any drawing.
void measureFont(HWND hwnd, DirListRecord& r) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, r.font != 0 ? HGDIOBJ(r.font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // Both sizes are kept at 1 or more because pageSizes and recount divide by them.
  r.lineHeight = WORD(std::max<int>(tm.tmHeight, 1));
  r.charWidth = WORD(std::max<int>(tm.tmAveCharWidth, 1));
}

// Counts only whole lines and columns: a client area 100 pixels high with 16-pixel lines gives 6.
// The partly visible seventh line is left to paint, which draws one line more than the page.
void pageSizes(HWND hwnd, DirListRecord& r) {
  RECT c;
  GetClientRect(hwnd, &c);
  r.pageLines = WORD(c.bottom / r.lineHeight);
  r.pageColumns = WORD(c.right / r.charWidth);
}

// The last scroll position is the one that puts the final item at the bottom of the page: 30
// visible items on a page of 10 give the range 0 to 20. When everything fits, the range is 0 to 0.
// The ranges are set without redrawing, since the position calls that follow redraw the bars.
void setRanges(HWND hwnd, const DirListRecord& r) {
  SetScrollRange(hwnd, SB_VERT, 0, std::max(r.visibleCount - r.pageLines, 0), FALSE);
  SetScrollPos(hwnd, SB_VERT, r.topIndex, TRUE);
  SetScrollRange(hwnd, SB_HORZ, 0, std::max(r.widest - r.pageColumns, 0), FALSE);
  SetScrollPos(hwnd, SB_HORZ, r.horizontal, TRUE);
}

// The visible count and the widest item over the visible lines, and both scroll ranges.
void recount(HWND hwnd, DirListRecord& r) {
  int count = 0, widest = 0;
  for (HGLOBAL n = r.root; n != 0; n = after(n, false), ++count) {
    // This is the right edge geometry computes at scroll position 0, where 34 is its 18 before the
    // connecting column plus its 16 around the text. The two must change together.
    int right = depthOf(n) * kIndent + textWidth(hwnd, r, itemName(n)) + 34;
    // Rounds up to whole character columns, so that the last pixels can still be scrolled to: 101
    // pixels at 8 per character give 13 columns, not 12.
    widest = std::max(widest, (right + r.charWidth - 1) / r.charWidth);
  }
  // The record must hold the new counts before setRanges, which reads them from there.
  r.visibleCount = WORD(count);
  r.widest = WORD(widest);
  setRanges(hwnd, r);
}

// ---- Drawing ----

void line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// Turns a node and its visible index into client coordinates, taking off both scroll positions.
// The result can be negative or beyond the window when the item is scrolled out of view.
Geometry geometry(HWND hwnd, const DirListRecord& r, HGLOBAL node, int index) {
  Geometry g;
  g.depth = depthOf(node);
  int h = r.horizontal * r.charWidth;
  // x0 is the column where the stem to the item's children starts. The folder, sign, mark and text
  // are all placed relative to it.
  g.x0 = g.depth * kIndent - h + 18;
  g.y = (index - r.topIndex) * r.lineHeight;
  g.left = g.depth * kIndent - h;
  // The text starts 12 pixels right of x0, so 16 leaves 4 pixels of the box behind it.
  g.right = g.x0 + textWidth(hwnd, r, itemName(node)) + 16;
  g.mid = g.y + r.lineHeight / 2;
  return g;
}

// Draws the picture from polygons that stretch with the line height h while the width stays fixed.
// Each point list repeats its first point at the end, because FILLPOLYGON outlines with Polyline,
// which does not close a figure.
void folder(HDC dc, const DirListRecord& r, int x, int y, int h, bool open) {
  // With x and y at 0 and h at 18, the tab ends at t = 8, the right edge rr is 21, the bottom b is
  // 16 and the top of the open flap f is 2 + int(12 * 0.40) = 6.
  const int w = 24, t = x + int((w - 5) * 0.43), rr = x + w - 3, b = y + h - 2, f = y + 2 + int((h - 6) * 0.40);
  HPEN outline = r.outline;
  if (!open) {
    POINT tab[] = {pointAt(x + 1, y + 2), pointAt(t - 1, y + 2), pointAt(t - 1, y + 3),
                   pointAt(t, y + 3),     pointAt(t, y + 5),     pointAt(x, y + 5),
                   pointAt(x, y + 3),     pointAt(x + 1, y + 3), pointAt(x + 1, y + 2)};
    POINT body[] = {pointAt(x, y + 5),      pointAt(t, y + 5),      pointAt(t, y + 4), pointAt(rr - 4, y + 4),
                    pointAt(rr - 3, y + 5), pointAt(rr - 3, b - 3), pointAt(x, b - 3), pointAt(x, y + 5)};
    // The shadow is a strip one pixel wide along the bottom and right of the body. It is filled
    // with no outline, so the outline pen does not cover it.
    POINT shadow[] = {pointAt(x + 2, b - 2),  pointAt(rr - 2, b - 2), pointAt(rr - 2, y + 6), pointAt(rr - 1, y + 6),
                      pointAt(rr - 1, b - 1), pointAt(x + 2, b - 1),  pointAt(x + 2, b - 2)};
    FILLPOLYGON(dc, tab, 9, r.face, outline);
    FILLPOLYGON(dc, body, 8, r.face, outline);
    FILLPOLYGON(dc, shadow, 7, r.shadow, 0);
    return;
  }
  POINT back[] = {pointAt(x, b - 3),      pointAt(x, y + 3),      pointAt(x + 1, y + 2), pointAt(t - 1, y + 2),
                  pointAt(t - 1, y + 3),  pointAt(t, y + 3),      pointAt(t, y + 4),     pointAt(rr - 4, y + 4),
                  pointAt(rr - 4, y + 5), pointAt(rr - 3, y + 5), pointAt(rr - 3, f),    pointAt(x + 3, f),
                  pointAt(x, b - 3)};
  POINT flap[] = {pointAt(x, b - 3), pointAt(x + 3, f), pointAt(rr, f), pointAt(rr - 3, b - 3), pointAt(x, b - 3)};
  POINT shadow[] = {pointAt(x + 2, b - 2),  pointAt(rr - 2, b - 2), pointAt(rr + 1, f),   pointAt(rr + 2, f),
                    pointAt(rr - 2, b - 1), pointAt(x + 2, b - 1),  pointAt(x + 2, b - 2)};
  // The back goes first because the slanted flap has to cover its lower part.
  FILLPOLYGON(dc, back, 13, r.face, outline);
  FILLPOLYGON(dc, flap, 5, r.face, outline);
  FILLPOLYGON(dc, shadow, 7, r.shadow, 0);
}

// Draws one item and puts back the font, colours, background mode and pen it changed, so paint can
// call it repeatedly on one device context. Only kNormal and kSelected fill the item's box; kPlain
// draws over what is already there.
void drawItem(HWND hwnd, HDC dc, const DirListRecord& r, HGLOBAL node, int index, Mode mode) {
  if (node == 0) return;
  Geometry g = geometry(hwnd, r, node, index);
  RECT box = {int16_t(g.left), int16_t(g.y), int16_t(g.right), int16_t(g.y + r.lineHeight)};
  HGDIOBJ oldFont = SelectObject(dc, r.font != 0 ? HGDIOBJ(r.font) : GetStockObject(SYSTEM_FONT));
  COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  if (mode == Mode::kNormal) {
    HBRUSH brush = r.background != 0 ? r.background : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &box, brush);
    // Only the brush made here is deleted; the record's own brush is used again for later items.
    if (brush != r.background) DeleteObject(brush);
  }
  if (mode == Mode::kSelected) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (marked(node)) {
    // The highlight colour wins over the mark colour, and the mark colour wins over the list's own
    // text colour. With none of them the text keeps the colour already set in the device context.
    SetTextColor(dc, kMarkColour);
  } else if (r.colours.colours[kText] != kDefaultColour) {
    SetTextColor(dc, r.colours.colours[kText]);
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  std::string text = itemName(node);
  TextOut(dc, g.x0 + 12, g.y, text.c_str(), int(text.size()));
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  HGDIOBJ oldPen = r.linePen != 0 ? SelectObject(dc, r.linePen) : 0;
  int state = stateOf(node);
  if (g.depth > 0) line(dc, g.left, g.mid, g.x0, g.mid);
  // An open node starts the stem that leads down to its first child on the next line.
  if (state == 1) line(dc, g.x0, g.mid, g.x0, g.y + r.lineHeight);
  // With the style bit set the picture follows the node's state; without it only the selected item
  // shows an open folder.
  bool open = (GetWindowLong(hwnd, GWL_STYLE) & kDirListOpenExpanded) ? state == 1 : mode == Mode::kSelected;
  folder(dc, r, g.x0 - 11, g.y, r.lineHeight, open);
  if (marked(node)) DRAWCHECKMARK(dc, 0, kMarkColour, g.x0 - 17, g.y, 6, r.lineHeight - 2);
  if (state != 0) {
    // LineTo leaves out its end point, so this covers the five pixels from x0 - 2 to x0 + 2. It is
    // the minus sign of an open node; a closed node gets the upright stroke as well, which makes a
    // plus. State 0 has no children and no sign.
    line(dc, g.x0 - 2, g.mid, g.x0 + 3, g.mid);
    if (state == 2) line(dc, g.x0, g.mid - 2, g.x0, g.mid + 3);
  }
  if (oldPen != 0) SelectObject(dc, oldPen);
  // DrawFocusRect inverts pixels, so it has to come after the fill and the text.
  if (mode == Mode::kSelected && GetFocus() == hwnd) DrawFocusRect(dc, &box);
  SelectObject(dc, oldFont);
}

void redrawItem(HWND hwnd, const DirListRecord& r, HGLOBAL node, int index, Mode mode) {
  HDC dc = GetDC(hwnd);
  drawItem(hwnd, dc, r, node, index, mode);
  ReleaseDC(hwnd, dc);
}

// BeginPaint and EndPaint run even without a tree, since the window would otherwise stay invalid
// and keep receiving WM_PAINT.
void paint(HWND hwnd, DirListRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (r.tree != 0) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldPen = r.linePen != 0 ? SelectObject(dc, r.linePen) : 0;
    HGLOBAL node = r.top;
    const int h = r.horizontal * r.charWidth;
    // The comparison with pageLines is inclusive so that a partly visible line at the bottom is
    // drawn too.
    for (int i = 0; i <= r.pageLines && node != 0 && r.topIndex + i < r.visibleCount; ++i, node = after(node, false)) {
      int y = i * r.lineHeight;
      // Lines outside the update rectangle are skipped, but the loop step still moves on to the
      // next node, so node and line number stay together.
      if (y >= ps.rcPaint.bottom || y + r.lineHeight <= ps.rcPaint.top) continue;
      int d = depthOf(node), mid = y + r.lineHeight / 2;
      // Indexed by depth: slot 0 is the root and slot d the node itself.
      std::vector<HGLOBAL> ancestors(size_t(d + 1), 0);
      for (HGLOBAL a = node; a != 0; a = parentOf(a)) {
        int ad = depthOf(a);
        if (ad <= d) ancestors[size_t(ad)] = a;
      }
      // An ancestor with a later sibling needs its parent's stem to pass through this line. For a
      // node at depth 3 whose depth 2 ancestor has a following sibling, that stem stands in the
      // column of depth 1. The root has no stem, so k starts at 1.
      for (int k = 1; k < d; ++k)
        if (ancestors[size_t(k)] != 0 && next(ancestors[size_t(k)]) != 0) line(dc, (k - 1) * kIndent - h + 18, y, (k - 1) * kIndent - h + 18, y + r.lineHeight);
      int x0 = d * kIndent - h + 18;
      if (d > 0) {
        int x = (d - 1) * kIndent - h + 18;
        // The stem runs on to the next line when a sibling follows; for a last child it stops at
        // mid height and forms a corner.
        line(dc, x, y, x, next(node) != 0 ? y + r.lineHeight : mid);
        line(dc, x, mid, x0, mid);
      }
      if (stateOf(node) == 1) line(dc, x0, mid, x0, y + r.lineHeight);
      drawItem(hwnd, dc, r, node, r.topIndex + i, Mode::kPlain);
    }
    if (oldPen != 0) SelectObject(dc, oldPen);
    // The current item is drawn last, over its plain version, so that its highlight is on top.
    // This works when it lies within the lines on view, with a margin of one.
    if (r.currentIndex >= r.topIndex && r.currentIndex <= r.topIndex + r.pageLines + 1)
      drawItem(hwnd, dc, r, r.current, r.currentIndex, Mode::kSelected);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace pltdll::dirlist

// A given pen takes precedence over the colour; without one a pen is made for this call.
PLT_API void DRAWCHECKMARK(HDC dc, HPEN pen, COLORREF colour, int x, int y, int width, int height) {
  HPEN made = pen == 0 ? CreatePen(PS_SOLID, 1, colour) : 0;
  HGDIOBJ old = SelectObject(dc, pen != 0 ? pen : made);
  int h = height - 4;
  // The mark goes down to a low point a third of the way across and then up to the right. Width 6
  // and height 14 give h = 10 and the points (x, y + 8), (x + 2, y + 12) and (x + 6, y + 2). The
  // second line, shifted by a pixel, thickens it.
  POINT first[] = {{int16_t(x), int16_t(y + 2 + 2 * h / 3)}, {int16_t(x + width / 3), int16_t(y + 2 + h)}, {int16_t(x + width), int16_t(y + 2)}};
  POINT second[] = {{int16_t(x + 1), int16_t(y + 2 + 2 * h / 3)}, {int16_t(x + width / 3 + 1), int16_t(y + 2 + h)}, {int16_t(x + width), int16_t(y + 3)}};
  Polyline(dc, first, 3);
  Polyline(dc, second, 3);
  SelectObject(dc, old);
  // A pen must not be deleted while it is selected, so the old one goes back first.
  if (made != 0) DeleteObject(made);
}

// Either part can be left out: a zero brush gives only the outline, a zero pen only the fill.
PLT_API void FILLPOLYGON(HDC dc, const POINT* points, int count, HBRUSH fill, HPEN outline) {
  if (points == nullptr || count < 2) return;
  HRGN region = CreatePolygonRgn(points, count, WINDING);
  if (region != 0) {
    if (fill != 0) FillRgn(dc, region, fill);
    // FillRgn does not take over the region, so it is freed here whether or not it was filled.
    DeleteObject(region);
  }
  if (outline == 0) return;
  HGDIOBJ old = SelectObject(dc, outline);
  Polyline(dc, points, count);
  SelectObject(dc, old);
}

