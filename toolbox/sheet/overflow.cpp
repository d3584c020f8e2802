// Text that flows over empty neighbours: the marks on the cells a text covers (1 covered from
// the left, 2 from the right), their upkeep when cells change, and the area they widen.
#include <algorithm>

#include "cell_types.h"
#include "sheet_window.h"

namespace sheet {

namespace {

bool holdsData(const CellRecord& cell) { return !cell.value.empty(); }

// Marks the cell unless it holds data (the record is made when needed).
bool SHEETCOVERCELL(Sheet& sheet, int mark, int col, int row) {
  CellRecord* cell = ensureCell(sheet, col, row);
  // Text stops at the first cell with data, and the false ends the caller's walk there. It also
  // ends when no record can be had.
  if (cell == nullptr || holdsData(*cell)) return false;
  // The marks are combined, since texts from both sides can reach the same empty cell, which then
  // carries 3.
  cell->value.overflowMarks |= static_cast<uint8_t>(mark);
  return true;
}

// True when the mark had been set.
bool SHEETUNCOVERCELL(Sheet& sheet, int mark, int col, int row) {
  CellRecord* cell = findCell(sheet, col, row);
  if (cell == nullptr || (cell->value.overflowMarks & mark) == 0) return false;
  cell->value.overflowMarks &= static_cast<uint8_t>(~mark);
  return true;
}

bool marked(Sheet& sheet, int mark, int col, int row) {
  CellRecord* cell = findCell(sheet, col, row);
  return cell != nullptr && (cell->value.overflowMarks & mark) != 0;
}

// The widths of the consecutive cells left of the cell carrying mark 2 and right of it carrying
// mark 1; with clear set the marks are removed on the way.
void SHEETOVERFLOWEXTENT(Sheet& sheet, int col, int row, bool clear, int* left, int* right) {
  *left = *right = 0;
  // With clear set, the loop test itself removes the mark. Both walks end at the first cell
  // without the mark, so marks beyond a gap are not counted. If the two cells to the right are 40
  // and 50 pixels wide and carry mark 1 and the third does not, right becomes 90.
  for (int k = col - 1;
       k >= firstScrollCol(sheet) && (clear ? SHEETUNCOVERCELL(sheet, 2, k, row) : marked(sheet, 2, k, row)); --k)
    *left += SHEETCOLWIDTHPX(sheet, k);
  // Internal column indexes run below the column limit (data columns plus headers).
  for (int k = col + 1; k < sheet.colLimit() && (clear ? SHEETUNCOVERCELL(sheet, 1, k, row) : marked(sheet, 1, k, row));
       ++k)
    *right += SHEETCOLWIDTHPX(sheet, k);
}

void invalidateErasing(Sheet& sheet, int left, int top, int right, int bottom) {
  // Clipping by the callers can leave nothing between left and right.
  if (left >= right) return;
  RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
  InvalidateRect(sheet.window, &r, TRUE);
}

bool neverOverflows(const CellTypeRecord& type) {
  return (typeCode(type) == kTypeStaticText && (typeStyle(type) & 0x40)) ||
         (typeCode(type) == kTypeEdit && (typeStyle(type) & 4));
}

void SHEETINVALIDATEOVERFLOW(Sheet& sheet, int col, int row) {
  int left, right;
  SHEETOVERFLOWEXTENT(sheet, col, row, false, &left, &right);
  // The marks are read here, so they must be up to date before this is called; SHEETCELLCLEARED
  // therefore marks first and invalidates second.
  if (left == 0 && right == 0) return;
  RECT client = SHEETCLIENTRECT(sheet);
  int x, y, width, height;
  SHEETCELLRECT(sheet, col, row, &x, &y, &width, &height);
  invalidateErasing(sheet, std::max<int>(client.left, x - left), y + 1, std::min<int>(client.right, x + width + right),
                    y + height);
}

}  // namespace

bool clearOverflowAround(Sheet& sheet, int col, int row) {
  if (!sheet.textOverflow || col < 0 || row < 0 || col >= sheet.colLimit() || row >= sheet.rowLimit()) return false;
  CellRecord* own = findCell(sheet, col, row);
  // The cell may itself lie under a neighbour's text. Its own marks are not cleared here, but they
  // make the cell's area be repainted too.
  bool self = own != nullptr && own->value.overflowMarks != 0;
  int left, right;
  SHEETOVERFLOWEXTENT(sheet, col, row, true, &left, &right);
  // The marks are already gone at this point; without a window there is just nothing to repaint,
  // so the answer is still true.
  if (sheet.window == 0 || windowOf(sheet) == nullptr) return true;
  RECT area = SHEETSCROLLAREA(sheet, 3);
  int x, y, width, height;
  SHEETCELLRECT(sheet, col, row, &x, &y, &width, &height);
  if (left > 0) invalidateErasing(sheet, std::max<int>(area.left, x - left), y, std::min<int>(area.right, x), y + height);
  if (right > 0)
    invalidateErasing(sheet, x + width - 1, y, std::min<int>(area.right, x + width + right), y + height);
  if (self) invalidateErasing(sheet, x, y + 1, x + width, y + height);
  return true;
}

void SHEETMARKOVERFLOW(Sheet& sheet, int col, int row) {
  if (!sheet.textOverflow || col >= sheet.colLimit() || row >= sheet.rowLimit() || col < sheet.headerCols ||
      row < sheet.headerRows)
    return;
  if (neverOverflows(CELLTYPEOF(sheet, col, row))) return;
  // Old marks go before the data test, so a cell that has become empty or holds a shorter text
  // leaves none behind.
  clearOverflowAround(sheet, col, row);
  CellRecord* own = findCell(sheet, col, row);
  if (own == nullptr || !holdsData(*own)) return;
  int width = SHEETCOLWIDTHPX(sheet, col), t = 0, flags = 0;
  RECT rect{0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(SHEETROWHEIGHTPX(sheet, row) - 1)};
  HDC dc = GetDC(sheet.window);
  CELLTEXTLAYOUT(dc, sheet, col, row, &rect, &t, nullptr, &flags);
  ReleaseDC(sheet.window, dc);
  int l = width - 1;
  // The text is measured against the width less one pixel. A text that reaches exactly that edge
  // goes on and covers a neighbour.
  if (t < l) return;
  auto walkLeft = [&](int reach) {
    int sum = l;
    // The reach is tested before the cell is covered, so no cell past the text's end gets a mark
    // or a record. With l 59, a reach of 120 and neighbours 40 wide, sum runs 59, 99, 139 and two
    // cells are covered.
    for (int k = col - 1; k >= firstScrollCol(sheet) && reach >= sum && SHEETCOVERCELL(sheet, 2, k, row); --k)
      sum += SHEETCOLWIDTHPX(sheet, k);
  };
  auto walkRight = [&](int reach) {
    int sum = l;
    for (int k = col + 1; k < sheet.colLimit() && reach >= sum && SHEETCOVERCELL(sheet, 1, k, row); ++k)
      sum += SHEETCOLWIDTHPX(sheet, k);
  };
  if (flags & DT_RIGHT) {
    walkLeft(t);
  } else if (flags & DT_CENTER) {
    // A centred text sticks out by half of its excess on each side: t 119 and l 59 give 30 + 59 =
    // 89 as the reach for both walks.
    int half = static_cast<int>(static_cast<unsigned>(t - l) / 2) + l;
    walkLeft(half);
    walkRight(half);
  } else {
    walkRight(t);
  }
}

void SHEETCELLCLEARED(Sheet& sheet, int col, int row) {
  auto walk = [&](int step, int passMark, int end) {
    for (int k = col + step; step < 0 ? k >= end : k < end; k += step) {
      CellRecord* cell = findCell(sheet, k, row);
      if (cell == nullptr) return;
      // A cell covered by text coming from further along the walk is passed to find the cell that
      // owns the text. Say column 3 covers 4 and was stopped by data in 5: once 5 is emptied, the
      // walk passes 4, finds 3 and marks it afresh, so its text can now flow into 5.
      if (cell->value.overflowMarks & passMark) continue;
      if (holdsData(*cell)) {
        SHEETMARKOVERFLOW(sheet, k, row);
        SHEETINVALIDATEOVERFLOW(sheet, k, row);
      }
      return;
    }
  };
  walk(-1, 1, firstScrollCol(sheet));
  walk(1, 2, sheet.colLimit());
}

bool SHEETOVERFLOWRECT(Sheet& sheet, int col, int row, const RECT& cell, RECT* out) {
  int left, right;
  SHEETOVERFLOWEXTENT(sheet, col, row, false, &left, &right);
  // Without overflow *out is left untouched, so the caller must go on using the cell's own
  // rectangle.
  if (left == 0 && right == 0) return false;
  RECT client = SHEETCLIENTRECT(sheet);
  *out = cell;
  out->left = static_cast<int16_t>(std::max<int>(client.left, cell.left - left));
  out->right = static_cast<int16_t>(std::min<int>(client.right, cell.right + right));
  return true;
}

void SheetWindow::cellChanged(int col, int row) {
  if (sheet != nullptr) clearOverflowAround(*sheet, col, row);
}

void SheetWindow::cellStored(int col, int row) {
  if (sheet == nullptr || !sheet->textOverflow) return;
  SHEETMARKOVERFLOW(*sheet, col, row);
  CellRecord* cell = findCell(*sheet, col, row);
  // For an empty cell the call above has just removed old marks; now the nearest texts on both
  // sides may spread into the room it left.
  if (cell == nullptr || cell->value.empty()) SHEETCELLCLEARED(*sheet, col, row);
}

}  // namespace sheet
