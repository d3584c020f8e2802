// Unit conversions of widths and heights, and the visibility of columns and rows in the client
// area as the scroll position and the view's client size give it.
#include "geometry.h"

#include <cmath>

#include "pools.h"

namespace sheet {

namespace {

int rounded(double v) { return static_cast<int>(static_cast<int32_t>(v + 0.5)); }

// Line height and height units of the row's tallest font, else of the default font.
void rowFontMetrics(Sheet& sheet, int row, double* lineHeight, double* units) {
  const FontEntry* entry = fontPoolGet(sheet.defaultFont);
  if (RowRecord* record = findRow(sheet, row))
    if (const FontEntry* tallest = fontPoolGet(record->tallestFont); tallest != nullptr && tallest->lineHeight != -1)
      entry = tallest;
  *lineHeight = entry != nullptr ? entry->lineHeight : 18;
  *units = entry != nullptr && entry->heightUnits > 0 ? entry->heightUnits : 12.75;
}

// Last column (row) that fits completely from the first scrolling one.
int lastFull(Sheet& sheet, bool cols) {
  int size = cols ? sheet.display().clientWidth() : sheet.display().clientHeight();
  int fixed = cols ? sheet.headerCols + sheet.frozenCols : sheet.headerRows + sheet.frozenRows;
  int sum = -1;
  for (int i = 0; i < fixed; ++i) sum += cols ? colWidthPx(sheet, i) : rowHeightPx(sheet, i);
  int first = cols ? sheet.leftCol : sheet.topRow;
  int limit = cols ? sheet.colLimit() : sheet.rowLimit();
  int last = first - 1;
  for (int i = first; i < limit; ++i) {
    sum += cols ? colWidthPx(sheet, i) : rowHeightPx(sheet, i);
    if (sum > size) break;
    last = i;
  }
  return last;
}

}  // namespace

int colUnitsToPx(const Sheet& sheet, double w) {
  int px = 0;
  switch (sheet.unitType) {
    case 0:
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
  if (px > 0) px += 1 + (sheet.logPixelsX == 120 && sheet.unitType != 2 ? 1 : 0);
  return px;
}

double pxToColUnits(const Sheet& sheet, int px) {
  if (px <= 0) return 0.0;
  double p = px - 1;
  switch (sheet.unitType) {
    case 0: return p / sheet.charWidth;
    case 1: return p * 96.0 / (sheet.logPixelsX * 8.0);
    case 2: return p * 1440.0 / sheet.logPixelsX;
    default: return 0.0;
  }
}

int colWidthPx(Sheet& sheet, int col) {
  double w = sheet.defaultColWidth;
  if (ColumnRecord* record = findCol(sheet, col); record != nullptr && record->width != -1.0) w = record->width;
  return colUnitsToPx(sheet, w);
}

int rowUnitsToPx(Sheet& sheet, int row, double h) {
  double lineHeight, units;
  rowFontMetrics(sheet, row, &lineHeight, &units);
  int px = 0;
  if (h == -1.0) {
    px = static_cast<int>(lineHeight);
  } else {
    switch (sheet.unitType) {
      case 0: px = static_cast<int>(std::trunc(std::trunc(h * lineHeight) / units)); break;
      case 1: px = static_cast<int>(h * lineHeight / units * sheet.logPixelsY / 96.0); break;
      case 2: px = rounded(static_cast<int32_t>(std::trunc(h)) * sheet.logPixelsY / 1440.0); break;
      default: break;
    }
  }
  return px > 0 ? px + 1 : px;
}

double pxToRowUnits(Sheet& sheet, int row, int px) {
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

int rowHeightPx(Sheet& sheet, int row) {
  double h = sheet.defaultRowHeight;
  if (RowRecord* record = findRow(sheet, row); record != nullptr && record->height != -1.0) h = record->height;
  return rowUnitsToPx(sheet, row, h);
}

bool colVisible(Sheet& sheet, int col, int mode) {
  if (mode != 0 && mode != 1) return false;
  if (col < sheet.headerCols + sheet.frozenCols) return true;
  int last = lastFull(sheet, true);
  if (mode == 0) last += 1;  // the next column is partly shown
  return col >= sheet.leftCol && col <= last;
}

bool rowVisible(Sheet& sheet, int row, int mode) {
  if (mode != 0 && mode != 1) return false;
  if (row < sheet.headerRows + sheet.frozenRows) return true;
  int last = lastFull(sheet, false);
  if (mode == 0) last += 1;
  return row >= sheet.topRow && row <= last;
}

}  // namespace sheet
