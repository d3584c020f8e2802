// Repainting what the engine changed: a cell at once through a memory bitmap, rows, columns and
// blocks by invalidation; the scroll areas of the client rectangle.
#include <algorithm>

#include "sheet_window.h"

namespace sheet {

namespace {

// Coordinates are cut to 16 bits, so a value past 32767 wraps: 40000 becomes -25536.
RECT makeRect(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

// Invalidates (erasing), then paints at once when painting is on, else notes the repaint.
void invalidateAndEnd(Sheet& sheet, const RECT& rect) {
  HWND hwnd = sheet.window;
  InvalidateRect(hwnd, &rect, TRUE);
  // UpdateWindow sends WM_PAINT directly instead of leaving it to the message queue, so painting
  // runs before this returns and the sheet is not touched afterwards.
  if (sheet.redraw) UpdateWindow(hwnd);
  else sheet.invalidPending = 1;
}

// A sheet without a SheetWindow counts as not visible, which turns the free invalidation functions
// below into no-ops for it.
bool visible(Sheet& sheet) {
  SheetWindow* w = windowOf(sheet);
  return w != nullptr && w->windowVisible();
}

// A cell painted off screen and copied, so a changed cell does not flicker.
void SHEETPAINTCELLNOW(HDC hdc, Sheet& sheet, const RECT& interior, int col, int row) {
  int width = interior.right - interior.left, height = interior.bottom - interior.top;
  // Leaves before any GDI object is made, so there is nothing to free on this path.
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(hdc);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // The cell is painted at the bitmap's own origin, with the same rectangle as interior and clip;
  // BitBlt then moves it to its place in the window.
  RECT local = makeRect(0, 0, width, height);
  PAINTCELL(memory, sheet, local, col, row, true, local, PaintExtensions{});
  BitBlt(hdc, interior.left, interior.top, width, height, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before it is deleted, because GDI does not delete a
  // bitmap that is still selected.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// The fixed rows or columns, or the band that meets the view.
bool bandShown(int first, int last, int fixedEnd, int viewFirst, int viewLast) {
  // A -1 leaves that end of the band open. With fixedEnd 1 and a view of 10..20, band 0..0 passes
  // as fixed, 5..12 passes by overlap, and 5..9 fails because it ends before the view.
  return (first != -1 && first < fixedEnd) ||
         ((first == -1 || first <= viewLast) && (last == -1 || last >= viewFirst));
}

// Narrows [low, high) of the client rectangle to the band first..last.
void narrowBand(Sheet& sheet, bool cols, int first, int last, int16_t* low, int16_t* high) {
  // An edge moves only when the band's end is on screen. If first is scrolled off between the
  // fixed part and the view, low stays at the client edge, so more than the band is repainted but
  // nothing of it is missed.
  int view = cols ? sheet.leftCol : sheet.topRow;
  int fixedEnd = cols ? firstScrollCol(sheet) : firstScrollRow(sheet);
  int viewLast = cols ? sheet.rightCol : sheet.bottomRow;
  auto pos = [&](int i) { return cols ? SHEETCOLPOS(sheet, sheet.leftCol, i) : SHEETROWPOS(sheet, sheet.topRow, i); };
  auto size = [&](int i) { return cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i); };
  // The extra pixel skips the grid line at the position itself, as the cell interior in
  // invalidateCell does.
  if (first != -1 && (first >= view || first < fixedEnd)) {
    *low = static_cast<int16_t>(pos(first) + 1);
    if (first == last) *high = static_cast<int16_t>(pos(first) + size(first));
  }
  // A band to the last column (row) keeps the rest of the client area: the gray area follows it.
  int limit = cols ? sheet.colLimit() : sheet.rowLimit();
  // With maxCols 500 and one header column the limit is 501: a band ending at 499 is cut there,
  // one ending at 500 keeps the old edge. A single column or row was already cut above.
  if (last != -1 && last != first && last <= viewLast && last < limit - 1)
    *high = static_cast<int16_t>(pos(last) + size(last));
}

}  // namespace

// The position is that of the grid line before the cell, measured with the current leftCol and
// topRow; callers add 1 to reach the interior.
void SHEETCELLRECT(Sheet& sheet, int col, int row, int* x, int* y, int* width, int* height) {
  *x = SHEETCOLPOS(sheet, sheet.leftCol, col);
  *y = SHEETROWPOS(sheet, sheet.topRow, row);
  *width = SHEETCOLWIDTHPX(sheet, col);
  *height = SHEETROWHEIGHTPX(sheet, row);
}

// Bit 1 moves the left edge past the fixed columns, bit 2 the top edge past the fixed rows; 0
// keeps the whole client rectangle. Passing the first scrolling index as both start and target
// gives the place where scrolling begins, whatever the current scroll position.
RECT SHEETSCROLLAREA(Sheet& sheet, int part) {
  RECT r = SHEETCLIENTRECT(sheet);
  if (part & 1)
    r.left = static_cast<int16_t>(r.left + SHEETCOLPOS(sheet, firstScrollCol(sheet), firstScrollCol(sheet)) + 1);
  if (part & 2)
    r.top = static_cast<int16_t>(r.top + SHEETROWPOS(sheet, firstScrollRow(sheet), firstScrollRow(sheet)) + 1);
  return r;
}

bool cellShown(Sheet& sheet, int col, int row) {
  return SHEETISCOLVISIBLE(sheet, col, 0) && SHEETISROWVISIBLE(sheet, row, 0);
}

void invalidateArea(Sheet& sheet, int part) {
  if (!visible(sheet)) return;
  invalidateAndEnd(sheet, SHEETSCROLLAREA(sheet, part));
}

// Only top and bottom are narrowed, so the repaint spans the full client width, header columns
// included.
void SHEETINVALIDATEROWS(Sheet& sheet, int first, int last) {
  if (!visible(sheet) || !bandShown(first, last, firstScrollRow(sheet), sheet.topRow, sheet.bottomRow)) return;
  RECT r = SHEETCLIENTRECT(sheet);
  narrowBand(sheet, false, first, last, &r.top, &r.bottom);
  invalidateAndEnd(sheet, r);
}

void SHEETINVALIDATECOLS(Sheet& sheet, int first, int last) {
  if (!visible(sheet) || !bandShown(first, last, firstScrollCol(sheet), sheet.leftCol, sheet.rightCol)) return;
  RECT r = SHEETCLIENTRECT(sheet);
  narrowBand(sheet, true, first, last, &r.left, &r.right);
  invalidateAndEnd(sheet, r);
}

// Both axes must meet the view, since a block whose rows show but whose columns are scrolled off
// has nothing to repaint. The two axes are then narrowed independently.
void SHEETINVALIDATECELLS(Sheet& sheet, int col1, int row1, int col2, int row2) {
  if (!visible(sheet) || !bandShown(col1, col2, firstScrollCol(sheet), sheet.leftCol, sheet.rightCol) ||
      !bandShown(row1, row2, firstScrollRow(sheet), sheet.topRow, sheet.bottomRow))
    return;
  RECT r = SHEETCLIENTRECT(sheet);
  narrowBand(sheet, true, col1, col2, &r.left, &r.right);
  narrowBand(sheet, false, row1, row2, &r.top, &r.bottom);
  invalidateAndEnd(sheet, r);
}

// Paints directly through a bitmap when it can, and falls back to invalidation for overflowing
// text, borders or switched-off painting. During a rangeUpdate the call is dropped without setting
// invalidPending.
void SheetWindow::invalidateCell(int col, int row) {
  if (sheet == nullptr || sheet->rangeUpdate || !windowVisible() || !cellShown(*sheet, col, row)) return;
  Sheet& s = *sheet;
  int x, y, width, height;
  SHEETCELLRECT(s, col, row, &x, &y, &width, &height);
  // For x 64 and width 64 this spans 65 to 128 with the right edge exclusive, leaving out the grid
  // lines at 64 and 128.
  RECT interior = makeRect(x + 1, y + 1, x + width, y + height);
  RECT client = SHEETCLIENTRECT(s);
  RECT covered;
  // Overflowing text reaches outside its cell, so the whole covered rectangle is invalidated
  // instead of painting this cell alone.
  if (s.textOverflow && SHEETOVERFLOWRECT(s, col, row, interior, &covered)) {
    invalidateAndEnd(s, covered);
    return;
  }
  if (!s.redraw || s.hasBorders) {  // borders lie on the grid lines, outside the interior
    RECT grown = makeRect(interior.left - 1, interior.top - 1, interior.right + 1, interior.bottom + 1);
    if (s.redraw) {
      invalidateAndEnd(s, grown);
      return;
    }
    InvalidateRect(hwnd, &grown, TRUE);
    s.invalidPending = 1;
    return;
  }
  // The active cell's marking is taken off before painting a cell at most one column and one row
  // away, and put back only if it was really removed. With the active cell at column 5, this
  // concerns columns 4 to 6.
  bool nearActive = std::abs(col - s.activeCol) <= 1 && std::abs(row - s.activeRow) <= 1;
  bool removed = nearActive && SHEETDRAWACTIVECELL(s, false);
  HDC dc = GetDC(hwnd);
  // Keeps a partly shown cell from being copied past the edge of the client rectangle.
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  SHEETPAINTCELLNOW(dc, s, interior, col, row);
  ReleaseDC(hwnd, dc);
  if (removed) SHEETDRAWACTIVECELL(s, true);
}

// Covers the grid lines on both sides of the row: for y 20 and height 15 the pixels 20 to 35 are
// invalidated, the bottom of 36 being exclusive.
void SheetWindow::invalidateRow(int row) {
  if (sheet == nullptr || sheet->rangeUpdate || !windowVisible() || !SHEETISROWVISIBLE(*sheet, row, 0)) return;
  RECT r = SHEETCLIENTRECT(*sheet);
  int y = SHEETROWPOS(*sheet, sheet->topRow, row);
  r.top = static_cast<int16_t>(y);
  r.bottom = static_cast<int16_t>(y + SHEETROWHEIGHTPX(*sheet, row) + 1);
  invalidateAndEnd(*sheet, r);
}

void SheetWindow::invalidateCol(int col) {
  if (sheet == nullptr || sheet->rangeUpdate || !windowVisible() || !SHEETISCOLVISIBLE(*sheet, col, 0)) return;
  RECT r = SHEETCLIENTRECT(*sheet);
  int x = SHEETCOLPOS(*sheet, sheet->leftCol, col);
  r.left = static_cast<int16_t>(x);
  r.right = static_cast<int16_t>(x + SHEETCOLWIDTHPX(*sheet, col) + 1);
  invalidateAndEnd(*sheet, r);
}

// The first column and row choose the shape: col1 -1 means whole rows, row1 -1 whole columns. With
// both -1 nothing is repainted; invalidateAll serves for the whole sheet.
void SheetWindow::invalidateBlock(int col1, int row1, int col2, int row2) {
  if (sheet == nullptr) return;
  if (col1 != -1 && row1 != -1) SHEETINVALIDATECELLS(*sheet, col1, row1, col2, row2);
  else if (col1 != -1) SHEETINVALIDATECOLS(*sheet, col1, col2);
  else if (row1 != -1) SHEETINVALIDATEROWS(*sheet, row1, row2);
}

void SheetWindow::invalidateAll() {
  if (sheet != nullptr) invalidateArea(*sheet, 0);
}

}  // namespace sheet
