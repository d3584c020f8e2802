// The sheet record: the whole state of one spreadsheet, its record tables and one-entry caches,
// and the translation of the SS* exports' column and row numbers into internal indexes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <deque>

#include "pltdll/cell_value.h"
#include "formula_program.h"
#include "gdi.h"
#include "records.h"
#include "sheet_view.h"
#include "wintypes.h"

namespace sheet {

constexpr int kNoLimit = 32000;
// The work block for number texts: the longest double with 30 decimals and separators.
constexpr int kScratchSize = 1024;


// A formula held by a cell, a row (col -1) or a column (row -1).
struct Formula {
  int16_t col = 0;
  int16_t row = 0;
  std::string text;
  std::vector<CellRef> references;  // collected from the text; (-1, -1) first
  size_t tableIndex = 0;             // its place in the sheet's formula table
  FormulaProgram program;            // the text as read, for evaluation
};

// A function a formula can call: the built-ins and the sheet's custom functions.
struct FunctionEntry {
  const char* name;
  int count;  // -1: 1 to 20 arguments
  CustomFunctionProc proc;
};

struct CustomFunction {
  std::string name;
  FunctionEntry entry;
};

struct Sheet {
  HWND window = 0;
  std::unique_ptr<SheetView> view;

  // Options and state words.
  int16_t lockEnforced = 1, sheetLocked = 0, editing = 0, leavingEdit = 0, activeCellShown = 0, busy = 0;
  int16_t keepInDataRows = 0, keepInDataCols = 0, autoRecalc = 1, redraw = 1, hScrollBar = 1, vScrollBar = 1;
  int16_t formulaEntry = 0, editModePermanent = 0, autoSize = 0, autoHideScrollBars = 0, moveAfterEdit = 0;
  int16_t scrollRangeToMax = 1, scrollStopsAtLast = 1, arrowsLeaveEdit = 0, firstClickActs = 1;
  int16_t highlightWithoutFocus = 0, selectTextOnEdit = 0, lastGridLine = 0, noBeep = 0, clipboardKeys = 1;
  int16_t allowMultiBlocks = 0, multiBlockMode = 0, textOverflow = 0, rangeUpdate = 0, activeSetByCall = 0;
  int16_t virtualMode = 0, blockDragDrop = 0, dataChanged = 0, vScrollSpecial = 0, hasBorders = 0, loading = 0;
  int16_t settingBlock = 0, notifyDepth = 0, rowEditActive = 0, blockSetByKeyOrMouse = 0, invalidPending = 0;
  // Row mode: a cell of the edited row was changed; dataRows when its edit began.
  int16_t rowDataChanged = 0, dataRowsAtRowEdit = 0;
  uint16_t selStartMessage = 0;

  // Modes, colours, drawing settings.
  int16_t buttonDrawMode = 0, editEnterAction = 0, operationMode = 0;
  uint16_t gridType = 3, userResize = 3, selBlockOptions = 0x000F, vScrollSpecialFlags = 0;
  COLORREF gridColor = 0;
  int16_t backColorIndex = 0, foreColorIndex = 0, shadowColorIndex = 0, shadowTextIndex = 0, shadowDarkIndex = 0,
          shadowLightIndex = 0;
  COLORREF grayAreaBack = 0x00C0C0C0, grayAreaFore = 0;
  int16_t lockBackIndex = 0, lockForeIndex = 0, defaultFont = 0;
  CellTypeRecord defaultEditType{}, longEditType{};
  int16_t unitType = 1, logPixelsX = 96, logPixelsY = 96, charWidth = 8;
  StoredValue sheetValue;
  double defaultRowHeight = -1.0, defaultColWidth = -1.0;

  // Geometry, position, extents and limits (internal indexes).
  int16_t headerRows = 1, headerCols = 1, frozenRows = 0, frozenCols = 0;
  int16_t activeRow = 1, activeCol = 1, topRow = 1, leftCol = 1, bottomRow = 0, rightCol = 0;
  int16_t recalcRow = 0, recalcCol = 0;
  int16_t allocRows = 1, allocCols = 1, dataRows = 1, dataCols = 1;
  int16_t maxRows = 500, maxCols = 500;
  int16_t prevLeftCol = 0, prevTopRow = 0, startColNumber = 1, startRowNumber = 1;

  // Tables and caches.
  std::vector<std::unique_ptr<Formula>> formulas;  // through addFormula and releaseFormula
  std::deque<CustomFunction> customFunctions;
  // Every formula with at least one reference (the list of position (-1, -1)) and, made when
  // the dependencies are built, the same formulas in recalculation order; the pairs the
  // positions' orders kept since then; the mark of the current walk.
  std::vector<CellRef> sheetDependents;
  std::vector<CellRef> sheetOrder;
  size_t orderedPairs = 0;
  uint32_t walkMark = 0;
  SparseTable<RowRecord> rowTable;
  SparseTable<ColumnRecord> colTable;
  BYTE defaultDateFormat[7] = {}, defaultTimeFormat[7] = {};
  char defaultFloatFormat[3] = {'$', '.', ','};
  int16_t sendingCol = 0, sendingRow = 0, lastTypeCol = 0, lastTypeRow = 0, evalCol = 0, evalRow = 0;
  std::unique_ptr<char[]> scratch{new char[kScratchSize]()};
  std::map<std::string, HGLOBAL> typeBlocks;  // texts and lists of cell type records by their bytes,
                                              // shared and freed with the sheet
  std::vector<HBITMAP> typeBitmaps;  // pictures a load made for cell types, deleted with the sheet

  int16_t cursorByKind[8] = {0, -2, -3, -1, -1, 0, 0, 0};
  int16_t autoSizeVisibleCols = 0, autoSizeVisibleRows = 0;

  // Selection.
  int16_t blockCol1 = -1, blockRow1 = -1, blockCol2 = 0, blockRow2 = 0;
  int16_t blockAnchorCol = 0, blockAnchorRow = 0;
  std::vector<int16_t> multiBlocks;  // 4 values per block
  int16_t selectedRowCount = 0;       // rows marked selected in operation mode 4

  // One-entry caches for rows and columns; the cell cache keeps the two latest cells, so that a
  // formula reading the cell computed just before it finds both. recordGeneration grows whenever
  // records may have moved or gone (emptyCaches), which drops pointers kept elsewhere.
  int rowCacheIndex = -1, colCacheIndex = -1, cellCacheRow = -1, cellCacheCol = -1;
  int previousCellRow = -1, previousCellCol = -1;
  RowRecord* rowCacheRecord = nullptr;
  ColumnRecord* colCacheRecord = nullptr;
  CellRecord* cellCacheRecord = nullptr;
  CellRecord* previousCellRecord = nullptr;
  uint64_t recordGeneration = 0;

  // Notification targets and virtual mode.
  FARPROC callback = nullptr;
  HWND owner = 0;
  LONG userData = 0;
  DWORD vStyle = 0;
  int16_t vMax = -1, vPhysTop = 0, vBufferSize = 0, vBufferOverlap = 0, vPhysSize = 0;
  int16_t colHeaderDisplay = 2, rowHeaderDisplay = 1;

  // Limits of the two axes: an internal index must lie below them.
  int colLimit() const { return maxCols < 0 ? kNoLimit : maxCols + headerCols; }
  int rowLimit() const { return maxRows < 0 ? kNoLimit : maxRows + headerRows; }
  SheetView& display() { return *view; }
};

// Sheets by window handle. A sheet is made when its window is created (or, without a window, by a
// program that gives it a handle of its own) and destroyed with it.
Sheet* createSheet(HWND window, DWORD style, std::unique_ptr<SheetView> view);
void destroySheet(HWND window);
// SHEETLOCK: the sheet of a window, null when the window has none.
Sheet* sheetOf(HWND window);

// Held while a notification of any sheet is out. A sheet whose window a receiver destroys is
// kept (unreachable by its handle) until no notification is out, so that its sender, which
// stops at once, never touches freed memory.
class NotificationScope {
 public:
  NotificationScope();
  ~NotificationScope();
  NotificationScope(const NotificationScope&) = delete;
  NotificationScope& operator=(const NotificationScope&) = delete;
};

// SHEETNORMALIZECOORDS: external numbers to internal indexes (negative n -> n + 32767, else
// n + headers - 1), capped at limit - 1. Null pointers are skipped.
void normalizeCoords(const Sheet& sheet, int* col, int* row);
int normalizeCol(const Sheet& sheet, int col);
int normalizeRow(const Sheet& sheet, int row);
// Range pairs: -1 in either member makes both -1; the others are converted.
void normalizeRange(const Sheet& sheet, int* col1, int* row1, int* col2, int* row2);

// Finding records (caches kept up to date); null when the record does not exist.
ColumnRecord* SHEETFINDCOL(Sheet& sheet, int col);
RowRecord* SHEETFINDROW(Sheet& sheet, int row);
CellRecord* findCell(Sheet& sheet, int col, int row, RowRecord* rowRecord = nullptr);
// Makes a cell record known to be at col, row the latest in the cell cache.
void rememberCell(Sheet& sheet, int col, int row, CellRecord* cell);
// Making sure a record exists; null at the limit or without memory.
ColumnRecord* ensureCol(Sheet& sheet, int col);
RowRecord* SHEETENSUREROW(Sheet& sheet, int row);
CellRecord* ensureCell(Sheet& sheet, int col, int row);
// The cell, the column (row -1), the row (col -1); both -1 creates nothing (true).
bool SHEETENSURE(Sheet& sheet, int col, int row);
// The record of a target: a cell, a column (row -1), a row (col -1), or null for both -1.
RecordAttributes* targetRecord(Sheet& sheet, int col, int row);

// Deleting records with everything they own; false for indexes at or past allocCols/allocRows.
bool deleteCell(Sheet& sheet, int col, int row);
bool deleteCol(Sheet& sheet, int col);
bool deleteRow(Sheet& sheet, int row);
// Releases what a record owns besides its table slot (formula, type copy, value).
void releaseAttributes(Sheet& sheet, RecordAttributes& record);
// Forgets every cached record (and every pointer kept against recordGeneration).
void emptyCaches(Sheet& sheet);
// Every record, formula and value goes; the extents become 0.
void SHEETFREESTORAGE(Sheet& sheet);

// Calls f(col, row, cell) for every existing cell of row records up to allocRows.
template <class F>
void forEachCell(Sheet& sheet, F&& f) {
  sheet.rowTable.forEach([&](int row, RowRecord* record) {
    record->cells.forEach([&](int col, CellRecord* cell) { f(col, row, *cell); });
  });
}

}  // namespace sheet
