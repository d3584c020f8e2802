// Unit conversions of widths and heights, and the visibility of columns and rows in the client
// area as the scroll position and the view's client size give it.
#include "geometry.h"

#include <algorithm>
#include <cmath>

#include "pools.h"

namespace sheet {

namespace {

// Turns stored widths and heights into pixels and back, and adds them up to place columns and rows
// in the client area. COLUNITSTOPX and ROWUNITSTOPX work by the sheet's unitType and include the
// closing grid line in a positive result, so sums of sizes step from grid line to grid line. The
// shared adder, position, starts at -1 so that the first cell begins at pixel 0. The last-column,
// last-row and visibility tests build on it and keep no state of their own.
int rounded(double v) { return static_cast<int>(static_cast<int32_t>(v + 0.5)); }

// Line height and height units of the row's tallest font, else of the default font.
void rowFontMetrics(Sheet& sheet, int row, double* lineHeight, double* units) {
  // The default font is the fallback, also when the row's tallest font has a line height of -1.
  // Without an entry, 18 and 12.75 stand in, and units stays above zero for the divisions in
  // ROWUNITSTOPX.
  const FontEntry* entry = FONTPOOLGET(sheet.defaultFont);
  if (RowRecord* record = SHEETFINDROW(sheet, row))
    if (const FontEntry* tallest = FONTPOOLGET(record->tallestFont); tallest != nullptr && tallest->lineHeight != -1)
      entry = tallest;
  *lineHeight = entry != nullptr ? entry->lineHeight : 18;
  *units = entry != nullptr && entry->heightUnits > 0 ? entry->heightUnits : 12.75;
}

// The sum of the widths (heights) of the fixed columns (rows) below `end`, then of the scrolling
// ones from max(first, fixed) to end - 1, from -1 on; stops once it passes `stop`.
int position(Sheet& sheet, bool cols, int first, int end, int stop) {
  int fixed = cols ? sheet.headerCols + sheet.frozenCols : sheet.headerRows + sheet.frozenRows;
  int sum = -1, i = 0;
  for (; i < fixed && i < end; ++i) sum += cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i);
  // Starting from max(first, i) keeps a fixed line from being counted twice when first lies among
  // the fixed ones.
  for (int j = std::max(first, i); j < end && sum <= stop; ++j)
    sum += cols ? SHEETCOLWIDTHPX(sheet, j) : SHEETROWHEIGHTPX(sheet, j);
  return sum;
}

int lastFull(Sheet& sheet, bool cols, int first) {
  int size = cols ? sheet.display().clientWidth() : sheet.display().clientHeight();
  int limit = cols ? sheet.colLimit() : sheet.rowLimit();
  int sum = position(sheet, cols, first, first, size), prev = 0, r = first;
  // r ends on the first line that does not fit. In a height of 100 with rows of 30 and nothing
  // fixed, the sums run -1, 29, 59, 89, the fourth row would reach 119, and the result is first +
  // 2.
  while (r < limit) {
    if (prev + sum > size) break;
    sum += prev;
    prev = cols ? SHEETCOLWIDTHPX(sheet, r) : SHEETROWHEIGHTPX(sheet, r);
    if (sum + prev > size) break;
    ++r;
  }
  --r;
  return r < first ? -1 : r;
}

}  // namespace

int COLUNITSTOPX(const Sheet& sheet, double w) {
  int px = 0;
  switch (sheet.unitType) {
    case 0:
      // -1 means the built-in default of 8 characters, and a value below -1 divides that default:
      // -2 gives 4 characters.
      px = w == -1.0 ? 8 * sheet.charWidth : w < -1.0 ? static_cast<int>(8 * sheet.charWidth / -w)
                                                      : static_cast<int>(sheet.charWidth * w);
      break;
    case 1: {
      double x = w == -1.0 ? 8 : w < -1.0 ? 8 / -w : w;
      px = rounded(x * 8.0 * sheet.logPixelsX / 96.0);
      break;
    }
    case 2: {
      double x = w == -1.0 ? 950 : w < -1.0 ? 950 / -w : w;
      px = rounded(static_cast<int32_t>(std::trunc(x)) * sheet.logPixelsX / 1440.0);
      break;
    }
    default: break;
  }
  // A width of 0 stays 0, without a grid line. With unit type 1 at 96 pixels per inch the default
  // gives 64 + 1 = 65, at 120 it gives 80 + 2 = 82.
  if (px > 0) px += 1 + (sheet.logPixelsX == 120 && sheet.unitType != 2 ? 1 : 0);
  return px;
}

double PXTOCOLUNITS(const Sheet& sheet, int px) {
  if (px <= 0) return 0.0;
  double p = px - 1;
  switch (sheet.unitType) {
    case 0: return p / sheet.charWidth;
    case 1: return p * 96.0 / (sheet.logPixelsX * 8.0);
    case 2: return p * 1440.0 / sheet.logPixelsX;
    default: return 0.0;
  }
}

int SHEETCOLWIDTHPX(Sheet& sheet, int col) {
  double w = sheet.defaultColWidth;
  // A width of -1 in the record defers to the sheet's default, which may itself be -1 and is then
  // resolved in COLUNITSTOPX.
  if (ColumnRecord* record = SHEETFINDCOL(sheet, col); record != nullptr && record->width != -1.0) w = record->width;
  return COLUNITSTOPX(sheet, w);
}

int ROWUNITSTOPX(Sheet& sheet, int row, double h) {
  double lineHeight, units;
  rowFontMetrics(sheet, row, &lineHeight, &units);
  int px = 0;
  if (h == -1.0) {
    px = static_cast<int>(lineHeight);
  } else {
    switch (sheet.unitType) {
      // Scales by the row's font: with line height 18 and 12.75 units, a height of 25.5 gives 459
      // / 12.75 = 36, and 37 with the grid line.
      case 0: px = static_cast<int>(std::trunc(std::trunc(h * lineHeight) / units)); break;
      case 1: px = static_cast<int>(h * lineHeight / units * sheet.logPixelsY / 96.0); break;
      case 2: px = rounded(static_cast<int32_t>(std::trunc(h)) * sheet.logPixelsY / 1440.0); break;
      default: break;
    }
  }
  return px > 0 ? px + 1 : px;
}

double PXTOROWUNITS(Sheet& sheet, int row, int px) {
  if (px <= 0) return 0.0;
  double p = px - 1, lineHeight, units;
  rowFontMetrics(sheet, row, &lineHeight, &units);
  switch (sheet.unitType) {
    case 0: return p * units / lineHeight;
    case 1: return p * units * 96.0 / (lineHeight * sheet.logPixelsY);
    case 2: return p * 1440.0 / sheet.logPixelsY;
    default: return 0.0;
  }
}

int SHEETROWHEIGHTPX(Sheet& sheet, int row) {
  double h = sheet.defaultRowHeight;
  if (RowRecord* record = SHEETFINDROW(sheet, row); record != nullptr && record->height != -1.0) h = record->height;
  return ROWUNITSTOPX(sheet, row, h);
}

int SHEETCOLPOS(Sheet& sheet, int left, int col) { return position(sheet, true, left, col, 1 << 30); }
int SHEETROWPOS(Sheet& sheet, int top, int row) { return position(sheet, false, top, row, 1 << 30); }
int SHEETLASTFULLCOL(Sheet& sheet, int left) { return lastFull(sheet, true, left); }
int SHEETLASTFULLROW(Sheet& sheet, int top) { return lastFull(sheet, false, top); }
int firstScrollCol(const Sheet& sheet) { return sheet.headerCols + sheet.frozenCols; }
int firstScrollRow(const Sheet& sheet) { return sheet.headerRows + sheet.frozenRows; }

int SHEETLASTPARTROW(Sheet& sheet, int top) {
  int height = sheet.display().clientHeight();
  int sum = position(sheet, false, top, top, height), r = top;
  while (r < sheet.rowLimit() && sum <= height) sum += SHEETROWHEIGHTPX(sheet, r++);
  return r - 1 < top ? -1 : r - 1;
}

bool SHEETISCOLVISIBLE(Sheet& sheet, int col, int mode) {
  if (mode != 0 && mode != 1) return false;
  if (col < sheet.headerCols + sheet.frozenCols) return true;
  // When no column fits completely, falling back to leftCol - 1 lets mode 0 still report leftCol
  // itself as partly shown.
  int last = std::max(SHEETLASTFULLCOL(sheet, sheet.leftCol), sheet.leftCol - 1);
  if (mode == 0) last += 1;  // the next column is partly shown
  return col >= sheet.leftCol && col <= last;
}

bool SHEETISROWVISIBLE(Sheet& sheet, int row, int mode) {
  if (mode != 0 && mode != 1) return false;
  if (row < sheet.headerRows + sheet.frozenRows) return true;
  int last = std::max(SHEETLASTFULLROW(sheet, sheet.topRow), sheet.topRow - 1);
  if (mode == 0) last += 1;
  return row >= sheet.topRow && row <= last;
}

}  // namespace sheet
