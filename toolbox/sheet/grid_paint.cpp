// Painting a sheet window as a whole: the background and the gray area past the last row and
// column, grid lines by kind, the cells with the text that flows over empty neighbours, borders,
// the active-cell frame and the inverted selection.
#include <algorithm>

#include "attributes.h"
#include "gdi.h"
#include "pools.h"
#include "sheet_window.h"

namespace sheet {

namespace {

// Repaints the window from paintSheet: background first, then grid lines, cells with their borders
// and the gray area, and last the inversions for the selection and the active cell. SHEETPAINTGRID
// stores the last row and column shown in the sheet, and SHEETRANGERECT needs them to place the
// selection, so the grid comes before the inversions. Frame and selection are drawn by inverting
// pixels, so doing it twice removes them, and activeCellShown and selectionShown record which
// state the screen is in. Painting a cell can destroy the sheet, hence the SHEETDESTROYED checks
// before it is touched again.
RECT makeRect(int left, int top, int right, int bottom) {
  // RECT's fields are 16 bits wide here, and brace initialization rejects an implicit narrowing
  // from int, so the casts are required.
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

// The columns (rows) shown, in painting order, with their grid line positions: fixed ones first,
// then from the first scrolling one shown, while inside the area and below the limit.
struct Line {
  // The number in the sheet, not the place in the vector: with two fixed columns and leftCol 10
  // the lines hold 0, 1, 10, 11.
  int index;
  int pos;   // the grid line before it
  int size;  // its width or height including its own grid line
};

std::vector<Line> shownLines(Sheet& sheet, bool cols, int extent, std::vector<int16_t>* sizes) {
  std::vector<Line> lines;
  int fixed = cols ? firstScrollCol(sheet) : firstScrollRow(sheet);
  int first = cols ? sheet.leftCol : sheet.topRow;
  int limit = cols ? sheet.colLimit() : sheet.rowLimit();
  // The line before the first column lies just outside the area. With widths of 57 the positions
  // are -1, 56, 113, and the first interior covers pixels 0 to 55.
  int pos = -1;
  sizes->clear();
  auto add = [&](int i) {
    int size = cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i);
    lines.push_back({i, pos, size});
    sizes->push_back(static_cast<int16_t>(size));
    pos += size;
  };
  for (int i = 0; i < fixed && i < limit && pos < extent; ++i) add(i);
  // Skips what the fixed loop has added when the scroll position lies among the fixed lines. The
  // test looks at the line's start, so the last one added may be cut off by the edge.
  for (int i = std::max(first, fixed); i < limit && pos < extent; ++i) add(i);
  return lines;
}

struct Pens {
  HPEN solid = 0, grid = 0;
};

// One grid line segment of a kind (0 always drawn, 1 between data lines, 2 never).
void drawSegment(HDC hdc, Sheet& sheet, const Pens& pens, int kind, bool horizontal, int x, int y, int length) {
  if (kind == 2 || length <= 0) return;
  // Bit 1 of gridType turns on horizontal lines, bit 2 vertical ones, and bit 4 draws them with
  // the pen instead of the pattern brush. Kind 0 ignores these bits.
  if (kind == 1 && (sheet.gridType & (horizontal ? 1 : 2)) == 0) return;
  if (kind == 0 || (sheet.gridType & 4)) {
    SelectObject(hdc, kind == 0 ? pens.solid : pens.grid);
    MoveTo(hdc, x, y);
    if (horizontal) LineTo(hdc, x + length, y);
    else LineTo(hdc, x, y + length);
    return;
  }
  SheetWindow* w = windowOf(sheet);
  HBRUSH dots = w != nullptr ? w->patternBrush1 : 0;
  if (dots == 0) return;
  // GDI takes up a new brush origin when the brush is next realized, so the brush is reset and the
  // origin set before it is selected.
  UnrealizeObject(dots);
  SetBrushOrg(hdc, w->scrollFlagH, w->scrollFlagV);
  HGDIOBJ previous = SelectObject(hdc, dots);
  if (horizontal) PatBlt(hdc, x, y, length, 1, PATCOPY);
  else PatBlt(hdc, x, y, 1, length, PATCOPY);
  SelectObject(hdc, previous);
}

// The kind of the grid line after a column or row.
int lineKind(Sheet& sheet, int index, bool cols) {
  int headers = cols ? sheet.headerCols : sheet.headerRows;
  int limit = cols ? sheet.colLimit() : sheet.rowLimit();
  if (index < headers) return 0;
  if (index < limit - 1) return 1;
  // With lastGridLine set, the line after the last column or row is left out. For a limit of 10
  // and one header, index 0 gives 0, 1 to 8 give 1, and 9 gives 2 or 0.
  return sheet.lastGridLine ? 2 : 0;
}

const int kPenStyles[] = {PS_NULL, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_SOLID};

void SHEETDRAWEDGES(HDC hdc, Sheet& sheet, const RECT& interior, int col, int row) {
  if (!sheet.hasBorders) return;
  WORD edges = 0, style = 0;
  COLORREF colour = 0;
  // Styles 1 to 6 pass, which also keeps the index into kPenStyles in range. Style 6 is a solid
  // line in the background colour, so it blots out the grid line below it.
  if (!BORDEROF(sheet, col, row, &edges, &style, &colour) || style == 0 || style > 6) return;
  COLORREF back = 0;
  COLORPOOLGET(sheet.backColorIndex, &back);
  HPEN pen = CreatePen(kPenStyles[style], 1, style == 6 ? back : colour);
  HGDIOBJ previous = SelectObject(hdc, pen);
  // Opaque mode fills the gaps of dashed and dotted pens with the background colour, so the grid
  // line drawn earlier does not show through them.
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, back);
  // The interior excludes its grid lines, so the border lies one pixel outside it on the left and
  // top, and exactly on right and bottom, which are exclusive. An interior from 0 to 56 has its
  // lines at -1 and 56.
  RECT b = makeRect(interior.left - 1, interior.top - 1, interior.right, interior.bottom);
  auto line = [&](int x1, int y1, int x2, int y2) {
    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
  };
  if ((edges & 1) && col > sheet.leftCol + sheet.frozenCols) line(b.left, b.top, b.left, b.bottom + 1);
  // LineTo leaves out its end point, so the extra pixel makes the edge reach the corner.
  if ((edges & 2)) line(b.right, b.top, b.right, b.bottom + 1);
  if ((edges & 4) && row > sheet.topRow + sheet.frozenRows) line(b.left, b.top, b.right + 1, b.top);
  if ((edges & 8)) line(b.left, b.bottom, b.right + 1, b.bottom);
  SetBkMode(hdc, TRANSPARENT);
  SelectObject(hdc, previous);
  DeleteObject(pen);
}

uint8_t marksOf(Sheet& sheet, int col, int row) {
  CellRecord* cell = findCell(sheet, col, row);
  // Bit 1 marks a cell covered by text coming from its left, bit 2 one covered by text coming from
  // its right. A cell without a record has no marks and ends a run.
  return cell != nullptr ? cell->value.overflowMarks : 0;
}

// The rectangles a cell's text may SHEETCOVERCELL: to the right over the following cells marked 1, to
// the left over the preceding cells marked 2 (each including the cell itself).
void overflowExtensions(Sheet& sheet, const std::vector<Line>& cols, size_t at, const RECT& interior, int row,
                        RECT* left, RECT* right, bool* hasLeft, bool* hasRight) {
  int rightEdge = interior.right;
  for (size_t k = at + 1; k < cols.size() && (marksOf(sheet, cols[k].index, row) & 1); ++k)
    rightEdge = cols[k].pos + cols[k].size;
  int leftEdge = interior.left;
  // Leftward text stops at the first scrolling column, so it does not run into headers or frozen
  // columns.
  for (size_t k = at; k > 0 && cols[k - 1].index >= firstScrollCol(sheet) && (marksOf(sheet, cols[k - 1].index, row) & 2); --k)
    leftEdge = cols[k - 1].pos + 1;
  *right = makeRect(interior.left, interior.top, rightEdge, interior.bottom);
  *left = makeRect(leftEdge, interior.top, interior.right, interior.bottom);
  *hasRight = rightEdge != interior.right;
  *hasLeft = leftEdge != interior.left;
}

bool holdsData(Sheet& sheet, int col, int row) {
  CellRecord* cell = findCell(sheet, col, row);
  return cell != nullptr && !cell->value.empty();
}

// Paints a source cell scrolled out of view into the shown cells its text covers: its interior at
// the position it would have, its text widened to `reach`, all clipped to `clip`.
void paintSourceInto(HDC hdc, Sheet& sheet, int col, int row, int left, const RECT& reach, bool leftward, RECT clip,
                     const RECT& paint) {
  // Leaves before the device context is saved when nothing of the covered part needs painting. The
  // clip is a copy, so narrowing it does not reach the caller.
  if (!IntersectRect(&clip, &clip, &paint)) return;
  RECT interior = makeRect(left + 1, reach.top, left + SHEETCOLWIDTHPX(sheet, col), reach.bottom);
  PaintExtensions ext;
  (leftward ? ext.left : ext.right) = &reach;
  int saved = SaveDC(hdc);
  // PAINTCELL is given the source cell's whole interior, most or all of it out of view, and the
  // clip keeps the drawing inside the covered cells.
  IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
  PAINTCELL(hdc, sheet, interior, col, row, false, paint, ext);
  RestoreDC(hdc, saved);
}

// SHEETPAINTSOURCELEFT and SHEETPAINTSOURCERIGHT: the text of a cell left of the view that flows
// into the first scrolling column shown, and of a cell right of the view that flows leftwards into
// the last column shown.
void paintScrolledSources(HDC hdc, Sheet& sheet, const std::vector<Line>& cols, const Line& r, const RECT& paint) {
  int fixed = firstScrollCol(sheet), top = r.pos + 1, bottom = r.pos + r.size;
  size_t first = 0;
  while (first < cols.size() && cols[first].index < fixed) ++first;
  if (first < cols.size() && (marksOf(sheet, cols[first].index, r.index) & 1)) {
    int src = cols[first].index - 1, shift = 0;
    // Walks over the hidden covered cells to the one that owns the text, adding up their widths.
    // If the first shown column starts at 30, a hidden covered one is 50 wide and the source 60,
    // the source's left line lies at 30 - 50 - 60 = -80.
    for (; src >= fixed && (marksOf(sheet, src, r.index) & 1); --src) shift += SHEETCOLWIDTHPX(sheet, src);
    size_t end = first;
    while (end + 1 < cols.size() && (marksOf(sheet, cols[end + 1].index, r.index) & 1)) ++end;
    int runRight = cols[end].pos + cols[end].size;
    if (src >= fixed && holdsData(sheet, src, r.index)) {
      int left = cols[first].pos - shift - SHEETCOLWIDTHPX(sheet, src);
      paintSourceInto(hdc, sheet, src, r.index, left, makeRect(left + 1, top, runRight, bottom), false,
                      makeRect(cols[first].pos + 1, top, runRight, bottom), paint);
    }
  }
  // The same from the other side: a mark 2 in the last column shown means that its text belongs to
  // a column further right.
  if (cols.empty() || cols.back().index < fixed || !(marksOf(sheet, cols.back().index, r.index) & 2)) return;
  const Line& lastShown = cols.back();
  int src = lastShown.index + 1, left = lastShown.pos + lastShown.size;
  for (; src < sheet.colLimit() && (marksOf(sheet, src, r.index) & 2); ++src) left += SHEETCOLWIDTHPX(sheet, src);
  if (src >= sheet.colLimit() || !holdsData(sheet, src, r.index)) return;
  size_t start = cols.size() - 1;
  while (start > 0 && cols[start - 1].index >= fixed && (marksOf(sheet, cols[start - 1].index, r.index) & 2)) --start;
  int runLeft = cols[start].pos + 1;
  paintSourceInto(hdc, sheet, src, r.index, left, makeRect(runLeft, top, left + SHEETCOLWIDTHPX(sheet, src), bottom),
                  true, makeRect(runLeft, top, lastShown.pos + lastShown.size + 1, bottom), paint);
}

void SHEETPAINTGRID(HDC hdc, Sheet& sheet, const RECT& area, const RECT& paint) {
  SheetWindow& w = *windowOf(sheet);
  std::vector<Line> cols = shownLines(sheet, true, area.right, &w.visibleColWidths);
  std::vector<Line> rows = shownLines(sheet, false, area.bottom, &w.visibleRowHeights);
  COLORREF fore = 0, back = 0;
  COLORPOOLGET(sheet.foreColorIndex, &fore);
  COLORPOOLGET(sheet.backColorIndex, &back);
  // A device with two colours gets black grid lines in place of gridColor.
  Pens pens{CreatePen(PS_SOLID, 1, fore), CreatePen(PS_SOLID, 1, GetDeviceCaps(hdc, NUMCOLORS) == 2 ? 0 : sheet.gridColor)};
  HGDIOBJ previousPen = SelectObject(hdc, pens.solid);
  COLORREF previousBack = SetBkColor(hdc, back), previousText = SetTextColor(hdc, sheet.gridColor);
  SetBkMode(hdc, TRANSPARENT);
  int headerWidth = 0, headerHeight = 0;
  for (const Line& c : cols)
    if (c.index < sheet.headerCols) headerWidth = c.pos + c.size;
  for (const Line& r : rows)
    if (r.index < sheet.headerRows) headerHeight = r.pos + r.size;
  // One past the closing grid line of the last column, where the gray area begins, held within the
  // area.
  int right = cols.empty() ? area.left : std::min<int>(area.right, cols.back().pos + cols.back().size + 1);
  int bottom = rows.empty() ? area.top : std::min<int>(area.bottom, rows.back().pos + rows.back().size + 1);
  bool colLimitShown = !cols.empty() && cols.back().index == sheet.colLimit() - 1;
  bool rowLimitShown = !rows.empty() && rows.back().index == sheet.rowLimit() - 1;
  // Lines end at the last column when it is shown, and otherwise run on to the edge of the area.
  int lineRight = colLimitShown ? right : area.right;
  int lineBottom = rowLimitShown ? bottom : area.bottom;
  // Grid lines: the header part of each line solid, the rest by its kind.
  for (const Line& r : rows) {
    int y = r.pos + r.size;
    if (y < paint.top || y >= paint.bottom) continue;
    drawSegment(hdc, sheet, pens, 0, true, area.left, y, std::min(headerWidth, lineRight) - area.left);
    int kind = r.index < sheet.headerRows ? 0 : lineKind(sheet, r.index, false);
    drawSegment(hdc, sheet, pens, kind, true, headerWidth, y, lineRight - headerWidth);
  }
  for (const Line& c : cols) {
    int x = c.pos + c.size;
    if (x < paint.left || x >= paint.right) continue;
    drawSegment(hdc, sheet, pens, 0, false, x, area.top, std::min(headerHeight, lineBottom) - area.top);
    int kind = c.index < sheet.headerCols ? 0 : lineKind(sheet, c.index, true);
    drawSegment(hdc, sheet, pens, kind, false, x, headerHeight, lineBottom - headerHeight);
  }
  // Cells.
  int bottomFull = -1, rightFull = -1;
  for (const Line& r : rows)
    if (r.pos + r.size <= area.bottom) bottomFull = r.index;
  for (const Line& c : cols)
    if (c.pos + c.size <= area.right) rightFull = c.index;
  // Partly shown lines count here, while bottomFull and rightFull require the closing grid line to
  // be within the area and stay -1 when none is. These fields are set before the cells are
  // painted.
  sheet.bottomRow = static_cast<int16_t>(rows.empty() ? sheet.topRow : rows.back().index);
  sheet.rightCol = static_cast<int16_t>(cols.empty() ? sheet.leftCol : cols.back().index);
  w.bottomFullRow = static_cast<int16_t>(bottomFull);
  w.rightFullCol = static_cast<int16_t>(rightFull);
  for (const Line& r : rows) {
    if (r.pos + r.size < paint.top || r.pos + 1 >= paint.bottom) continue;
    bool noLeftEdge = false;
    for (size_t k = 0; k < cols.size(); ++k) {
      const Line& c = cols[k];
      RECT interior = makeRect(c.pos + 1, r.pos + 1, c.pos + c.size, r.pos + r.size);
      RECT overlap;
      // With text overflow on, a cell outside the painted part is still handed on, since its text
      // may reach into it.
      if (!IntersectRect(&overlap, &interior, &paint) && !sheet.textOverflow) continue;
      PaintExtensions ext;
      RECT left, rightExt;
      bool hasLeft = false, hasRight = false;
      if (sheet.textOverflow && r.index >= sheet.headerRows && c.index >= sheet.headerCols)
        overflowExtensions(sheet, cols, k, interior, r.index, &left, &rightExt, &hasLeft, &hasRight);
      ext.left = hasLeft ? &left : nullptr;
      ext.right = hasRight ? &rightExt : nullptr;
      ext.noLeftEdge = noLeftEdge && c.index < sheet.headerCols;
      PAINTCELL(hdc, sheet, interior, c.index, r.index, false, paint, ext);
      // The sheet may be gone now, so nothing of it is read after this test succeeds.
      if (SHEETDESTROYED(sheet.window)) return;
      SHEETDRAWEDGES(hdc, sheet, interior, c.index, r.index);
    }
    if (sheet.textOverflow && r.index >= sheet.headerRows) paintScrolledSources(hdc, sheet, cols, r, paint);
    if (SHEETDESTROYED(sheet.window)) return;
  }
  // The gray area past the last column and row.
  HBRUSH gray = CreateSolidBrush(sheet.grayAreaBack);
  if (colLimitShown && right < area.right) {
    RECT g = makeRect(std::max<int>(right, paint.left), area.top, area.right, area.bottom);
    FillRect(hdc, &g, gray);
  }
  if (rowLimitShown && bottom < area.bottom) {
    RECT g = makeRect(area.left, std::max<int>(bottom, paint.top), area.right, area.bottom);
    FillRect(hdc, &g, gray);
  }
  DeleteObject(gray);
  SetBkColor(hdc, previousBack);
  SetTextColor(hdc, previousText);
  SelectObject(hdc, previousPen);
  DeleteObject(pens.solid);
  DeleteObject(pens.grid);
}

void SHEETPAINTBACKGROUND(HDC hdc, Sheet& sheet, const RECT& area) {
  SheetWindow& w = *windowOf(sheet);
  FillRect(hdc, &area, colorPoolBrush(sheet.backColorIndex));
  // When both scroll bars are shown, the square where they meet belongs to neither and is filled
  // here in the scroll bar colour.
  if (w.vScrollShown && w.hScrollShown) {
    RECT client;
    GetClientRect(w.hwnd, &client);
    RECT corner = makeRect(area.right, area.bottom, client.right, client.bottom);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
    FillRect(hdc, &corner, brush);
    DeleteObject(brush);
  }
}

// A region of the block's shown rectangle, or 0.
HRGN blockRegion(Sheet& sheet, int col1, int row1, int col2, int row2) {
  RECT r;
  if (!SHEETRANGERECT(sheet, &r, col1, row1, col2, row2)) return 0;
  // The caller owns the region and must delete it.
  return CreateRectRgnIndirect(&r);
}

}  // namespace

bool SHEETRANGERECT(Sheet& sheet, RECT* out, int col1, int row1, int col2, int row2) {
  RECT area = SHEETCLIENTRECT(sheet);
  auto span = [&](bool cols, int first, int last, int16_t* low, int16_t* high) {
    int headers = cols ? sheet.headerCols : sheet.headerRows;
    int fixed = cols ? firstScrollCol(sheet) : firstScrollRow(sheet);
    int view = cols ? sheet.leftCol : sheet.topRow;
    int shownLast = cols ? sheet.rightCol : sheet.bottomRow;
    int limitLow = cols ? area.left : area.top, limitHigh = cols ? area.right : area.bottom;
    auto pos = [&](int i) { return cols ? SHEETCOLPOS(sheet, view, i) : SHEETROWPOS(sheet, view, i); };
    auto size = [&](int i) { return cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i); };
    // -1 stands for the whole extent: from the first line after the headers to the last one shown.
    if (first == -1) {
      first = headers;
      last = shownLast;
    }
    if (last >= fixed && last < view) return false;  // entirely scrolled off before the view
    if (first > shownLast) return false;
    // A start among the fixed lines is kept, one scrolled off is moved to the view: with one fixed
    // column and leftCol 10, a block from 3 to 12 starts at 10.
    int start = first < fixed ? first : std::max(first, view);
    int end = std::min(last, shownLast);
    *low = static_cast<int16_t>(std::max(limitLow, pos(start)));
    *high = static_cast<int16_t>(std::min(limitHigh, pos(end) + size(end) + 1));
    return *low < *high;
  };
  // When the columns fail, top and bottom are not written, so the rectangle is meaningful just
  // after a true result.
  return span(true, col1, col2, &out->left, &out->right) && span(false, row1, row2, &out->top, &out->bottom);
}

namespace {

// The active cell (in the row modes its row) is shown.
bool activeShown(Sheet& sheet) {
  return rowModes(sheet) ? SHEETISROWVISIBLE(sheet, sheet.activeRow, 0)
                         : cellShown(sheet, sheet.activeCol, sheet.activeRow);
}

// The four inverted bars of the active-cell frame, on a DC clipped to the client area; in the row
// modes the frame runs from the header columns to the area's right edge.
void invertFrame(Sheet& sheet, HDC dc) {
  int x, y, width, height;
  SHEETCELLRECT(sheet, sheet.activeCol, sheet.activeRow, &x, &y, &width, &height);
  if (rowModes(sheet)) {
    x = SHEETCOLPOS(sheet, sheet.leftCol, sheet.headerCols);
    width = SHEETCLIENTRECT(sheet).right - x;
  }
  // The bars meet without overlapping, as a pixel inverted twice would look untouched. For x 10
  // and width 50 the left bar covers 9 to 11, the top and bottom ones 12 to 58, and the right one
  // 59 to 61.
  RECT bars[] = {makeRect(x + 2, y - 1, x + width - 1, y + 2), makeRect(x - 1, y - 1, x + 2, y + height + 2),
                 makeRect(x + 2, y + height - 1, x + width - 1, y + height + 2),
                 makeRect(x + width - 1, y - 1, x + width + 2, y + height + 2)};
  for (const RECT& bar : bars) InvertRect(dc, &bar);
}

// The shown blocks less the active cell, inverted once each.
void invertSelection(Sheet& sheet, HDC dc) {
  // The blocks are merged into one region before inverting, because inverting overlapping blocks
  // one by one would restore the pixels they share.
  HRGN region = blockRegion(sheet, sheet.blockCol1, sheet.blockRow1, sheet.blockCol2, sheet.blockRow2);
  if (sheet.multiBlockMode)
    for (size_t i = 0; i + 3 < sheet.multiBlocks.size(); i += 4) {
      HRGN other = blockRegion(sheet, sheet.multiBlocks[i], sheet.multiBlocks[i + 1], sheet.multiBlocks[i + 2],
                               sheet.multiBlocks[i + 3]);
      if (other == 0) continue;
      if (region == 0) {
        // The first block shown becomes the collecting region and is deleted at the end, while
        // later ones are deleted once merged.
        region = other;
        continue;
      }
      CombineRgn(region, region, other, RGN_OR);
      DeleteObject(other);
    }
  if (region == 0) return;
  RECT active;
  if (SHEETRANGERECT(sheet, &active, sheet.activeCol, sheet.activeRow, sheet.activeCol, sheet.activeRow)) {
    HRGN cell = CreateRectRgnIndirect(&active);
    CombineRgn(region, region, cell, RGN_DIFF);
    DeleteObject(cell);
  }
  InvertRgn(dc, region);
  DeleteObject(region);
}

// A block counts as absent when both starts are -1. A -1 in one of them alone selects whole rows
// or whole columns.
bool hasBlock(const Sheet& sheet) { return !(sheet.blockCol1 == -1 && sheet.blockRow1 == -1); }

// The caller must release the context. The clip keeps inversions out of the scroll bars.
HDC clippedWindowDC(Sheet& sheet) {
  HDC dc = GetDC(sheet.window);
  RECT clip = SHEETCLIENTRECT(sheet);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  return dc;
}

}  // namespace

bool SHEETDRAWACTIVECELL(Sheet& sheet, bool on) {
  SheetWindow* w = windowOf(sheet);
  // Asking for the state already on screen must do nothing, since another inversion would flip the
  // frame back.
  if (w == nullptr || sheet.busy || sheet.leavingEdit || (on ? 1 : 0) == sheet.activeCellShown) return false;
  if (on && !w->hasFocus() && !sheet.highlightWithoutFocus && !listRowMode(sheet)) return false;
  if (sheet.maxRows == 0 || sheet.maxCols == 0 || sheet.operationMode == 1 || !w->windowVisible()) return false;
  // A frame out of view has no pixels to invert, so hiding it just clears the flag and showing it
  // leaves the flag as it was.
  if (!activeShown(sheet)) {
    if (!on) sheet.activeCellShown = 0;
    return false;
  }
  HDC dc = clippedWindowDC(sheet);
  invertFrame(sheet, dc);
  ReleaseDC(sheet.window, dc);
  sheet.activeCellShown = on ? 1 : 0;
  return true;
}

void SHEETTOGGLESELECTION(Sheet& sheet, HDC given) {
  SheetWindow* w = windowOf(sheet);
  // With the selection still shown the call goes on even without a block, so that selectionShown
  // can be cleared.
  if (w == nullptr || sheet.settingBlock || (!hasBlock(sheet) && !w->selectionShown)) return;
  // A given context receives the selection as it stands, and selectionShown is left alone because
  // the window itself has not changed.
  if (given != 0) {
    if (w->selectionShown) invertSelection(sheet, given);
    return;
  }
  HDC dc = clippedWindowDC(sheet);
  invertSelection(sheet, dc);
  ReleaseDC(sheet.window, dc);
  w->selectionShown = !w->selectionShown;
}

void showSelection(Sheet& sheet, bool shown) {
  SheetWindow* w = windowOf(sheet);
  if (w != nullptr && w->selectionShown != shown && (hasBlock(sheet) || !shown)) SHEETTOGGLESELECTION(sheet, 0);
}

LRESULT paintSheet(Sheet& sheet, HDC given) {
  SheetWindow& w = *windowOf(sheet);
  HWND hwnd = w.hwnd;
  RECT area = SHEETCLIENTRECT(sheet);
  PAINTSTRUCT ps{};
  HDC hdc = given;
  RECT paint;
  if (given != 0) {
    // A given context gets the whole client area, without selection or frame.
    GetClientRect(hwnd, &paint);
  } else {
    hdc = BeginPaint(hwnd, &ps);
    paint = ps.rcPaint;
  }
  if (!IsWindowVisible(hwnd)) {
    // BeginPaint has to be matched by EndPaint on each way out, also when nothing is drawn.
    if (given == 0) EndPaint(hwnd, &ps);
    return 0;
  }
  sheet.invalidPending = 0;
  if (virtualRowsNeeded(sheet)) {
    SHEETVIRTUALREFILL(sheet);
    if (SHEETDESTROYED(hwnd)) {
      if (given == 0) EndPaint(hwnd, &ps);
      return 0;
    }
  }
  int saved = SaveDC(hdc);
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  SHEETPAINTBACKGROUND(hdc, sheet, area);
  SHEETPAINTGRID(hdc, sheet, area, paint);
  if (SHEETDESTROYED(hwnd)) {
    // An owner-draw handler destroyed the sheet: the context is still given back.
    RestoreDC(hdc, saved);
    if (given == 0) EndPaint(hwnd, &ps);
    return 0;
  }
  // BeginPaint clips the context to the invalid part, so these inversions hit freshly painted
  // pixels and leave the rest of the window, still inverted, as it is.
  if (given == 0) {
    // What was shown stays shown: the repainted part gets its inversion again.
    if (w.selectionShown) invertSelection(sheet, hdc);
    invertMarkedRows(sheet, hdc);
    if (sheet.activeCellShown && activeShown(sheet)) invertFrame(sheet, hdc);
  }
  RestoreDC(hdc, saved);
  if (given != 0) return 0;
  EndPaint(hwnd, &ps);
  bool focus = GetFocus() == hwnd || sheet.highlightWithoutFocus;
  // These calls act when the frame or selection was not yet on screen. If it was, the flags make
  // them do nothing, and the inversion above stands.
  if ((focus || listRowMode(sheet)) && !sheet.editing) SHEETDRAWACTIVECELL(sheet, true);
  if (focus || !w.focusLost) showSelection(sheet, true);
  return 0;
}

}  // namespace sheet
