// The row edit of row mode (operation mode 2): it begins when the first cell of a row enters edit
// (notice 1294), spans the cell edits of that row and ends when the active cell leaves the row
// with the owner's consent (the leave-row record of notice 1292) or when data is cleared. While it
// lasts, the button and combo box cells of that row show their buttons; the repaint after a move
// brings the buttons of the cells a move leaves or enters up to date.
#include <cstdint>

#include "cell_types.h"
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {


int external(int index, int headers) { return index - headers + 1; }

bool hasButton(Sheet& sheet, int col, int row) {
  uint8_t code = typeCode(CELLTYPEOF(sheet, col, row));
  return code == kTypeButton || code == kTypeComboBox;
}

// The buttons of the cells of one row shown, the frozen columns and leftCol to rightCol,
// relative to the given view.
void invalidateRowButtons(Sheet& sheet, int left, int top, int row) {
  SHEETINVALIDATEBUTTONS(sheet, left, top, sheet.headerCols, row, firstScrollCol(sheet) - 1, row);
  SHEETINVALIDATEBUTTONS(sheet, left, top, sheet.leftCol, row, sheet.rightCol, row);
}

}  // namespace

void SHEETINVALIDATEBUTTONS(Sheet& sheet, int left, int top, int col1, int row1, int col2, int row2) {
  SheetWindow* w = windowOf(sheet);
  if (w == nullptr || !w->windowVisible()) return;
  for (int col = col1; col <= col2; ++col) {
    int x = SHEETCOLPOS(sheet, left, col), width = SHEETCOLWIDTHPX(sheet, col);
    for (int row = row1; row <= row2; ++row) {
      if (!hasButton(sheet, col, row)) continue;
      int y = SHEETROWPOS(sheet, top, row);
      RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width + 1),
             static_cast<int16_t>(y + SHEETROWHEIGHTPX(sheet, row) + 1)};
      InvalidateRect(sheet.window, &r, TRUE);
    }
  }
}

void SHEETREPAINTMARKS(Sheet& sheet, int prevCol, int prevLeft, int prevRow, int prevTop) {
  int col = prevCol == -1 ? sheet.activeCol : prevCol, row = prevRow == -1 ? sheet.activeRow : prevRow;
  int left = prevLeft == -1 ? sheet.leftCol : prevLeft, top = prevTop == -1 ? sheet.topRow : prevTop;
  auto cell = [&](int c, int r) { SHEETINVALIDATEBUTTONS(sheet, left, top, c, r, c, r); };
  if (sheet.buttonDrawMode & 1) {
    cell(col, row);
    cell(sheet.activeCol, sheet.activeRow);
  }
  if ((sheet.buttonDrawMode & 2) && col != sheet.activeCol) {
    SHEETINVALIDATEBUTTONS(sheet, left, top, col, sheet.topRow, col, sheet.bottomRow);
    SHEETINVALIDATEBUTTONS(sheet, left, top, sheet.activeCol, sheet.topRow, sheet.activeCol, sheet.bottomRow);
  }
  if ((sheet.buttonDrawMode & 4) && row != sheet.activeRow) {
    invalidateRowButtons(sheet, left, top, row);
    invalidateRowButtons(sheet, left, top, sheet.activeRow);
  }
}

void SHEETREPAINTROWMARKS(Sheet& sheet, int prevLeft, int prevRow, int prevTop) {
  if (prevRow == -1 || prevRow == sheet.activeRow) return;
  invalidateRowButtons(sheet, prevLeft == -1 ? sheet.leftCol : prevLeft, prevTop == -1 ? sheet.topRow : prevTop,
                       prevRow);
}

bool SHEETROWCOMPLETE(Sheet& sheet, int row) {
  // The limit itself is the last column looked at, as with one header column.
  for (int col = sheet.headerCols; col <= sheet.maxCols; ++col) {
    uint8_t code = typeCode(CELLTYPEOF(sheet, col, row));
    if (code == kTypeStaticText || code == kTypeOwnerDraw || code == kTypePicture || code == kTypeButton ||
        code == kTypeCheckBox)
      continue;
    const CellRecord* cell = findCell(sheet, col, row);
    if (cell == nullptr || cell->value.empty()) return false;
  }
  return true;
}

bool beginRowEdit(Sheet& sheet) {
  if (sheet.operationMode != 2 || sheet.rowEditActive) return true;
  HWND hwnd = sheet.window;
  int row = sheet.activeRow;
  sheet.rowEditActive = 1;
  sheet.rowDataChanged = 0;
  sheet.dataRowsAtRowEdit = sheet.dataRows;
  SHEETNOTIFY(sheet, kRowEditBegins, controlIdOf(hwnd), MAKELPARAM(row, row >= sheet.dataRows ? 1 : 0));
  if (SHEETDESTROYED(hwnd)) return false;
  invalidateRowButtons(sheet, sheet.leftCol, sheet.topRow, sheet.activeRow);
  return true;
}

void fillLeaveRowRecord(Sheet& sheet, int prevRow, int16_t record[8]) {
  for (int i = 0; i < 8; ++i) record[i] = 0;
  record[0] = static_cast<int16_t>(external(prevRow, sheet.headerRows));
  record[1] = static_cast<int16_t>(external(sheet.activeRow, sheet.headerRows));
  record[4] = sheet.activeRow > sheet.dataRows ? 1 : 0;
  if (!sheet.rowEditActive) return;
  record[2] = 1;
  record[3] = sheet.rowDataChanged ? 1 : 0;
  record[5] = SHEETROWCOMPLETE(sheet, prevRow) ? 1 : 0;
  record[6] = sheet.dataRowsAtRowEdit < sheet.dataRows ? 1 : 0;
}

void endRowEditAfterClear(Sheet& sheet, int editedRow, int left, int top) {
  if (sheet.operationMode != 2) return;
  if (sheet.rowEditActive) {
    sheet.rowEditActive = 0;
    invalidateRowButtons(sheet, left, top, editedRow);
  }
  SHEETDRAWACTIVECELL(sheet, true);
}

}  // namespace sheet
