// Sheet storage: the window-to-sheet table, coordinates, and finding, creating and deleting the
// column, row and cell records with the one-entry caches.
#include <algorithm>
#include <cstring>
#include <map>

#include "formula.h"
#include "pools.h"
#include "sheet.h"
#include "typed_cell_types.h"

namespace sheet {

// The block holds size bytes with the terminator, so size must be at least 1 and longer text is
// cut: length 10 with size 8 copies 7 bytes and the zero fill ends them. The bytes must not lie in
// this value's own text, which is wiped or freed before the copy.
bool StoredValue::setText(const char* bytes, size_t length, size_t size) {
  if (kind == kText && text_ != nullptr && textSize_ == size) {  // the same size: the block is reused
    std::memset(text_, 0, size);
    if (length > 0) std::memcpy(text_, bytes, std::min(length, size - 1));
    return true;
  }
  // The new block is obtained before the old value is dropped, so a failed allocation returns
  // false and leaves the value as it was.
  char* block = new (std::nothrow) char[size]();
  if (block == nullptr) return false;
  clear();
  if (length > 0) std::memcpy(block, bytes, std::min(length, size - 1));
  text_ = block;
  textSize_ = static_cast<uint32_t>(size);
  kind = kText;
  return true;
}

// Only kind tells which member counts, so the number members may keep stale contents.
void StoredValue::clear() {
  delete[] text_;
  text_ = nullptr;
  textSize_ = 0;
  kind = kEmpty;
}

// Text gets a block of its own of the same size, so the two values never share memory; passing
// textSize_ - 1 as the length carries over everything before the last byte.
StoredValue StoredValue::copy() const {
  StoredValue out;
  if (kind == kText) {
    out.setText(text_, textSize_ - 1, textSize_);
  } else {
    out.kind = kind;
    out.number_ = number_;
    out.integer_ = integer_;
  }
  return out;
}

// The table owns the formula and records hold the plain pointer. That pointer stays valid while
// the vector grows, because only the owning pointers move.
Formula* addFormula(Sheet& sheet, std::unique_ptr<Formula> formula) {
  formula->tableIndex = sheet.formulas.size();
  sheet.formulas.push_back(std::move(formula));
  return sheet.formulas.back().get();
}

// Removes a formula without shifting the table: the last entry fills the gap and takes over its
// index. With five formulas, releasing index 1 moves the one at 4 to 1. Null, or a formula that
// its tableIndex does not lead back to, is ignored.
void releaseFormula(Sheet& sheet, Formula* formula) {
  if (formula == nullptr || formula->tableIndex >= sheet.formulas.size() ||
      sheet.formulas[formula->tableIndex].get() != formula)
    return;
  size_t index = formula->tableIndex;
  if (index + 1 != sheet.formulas.size()) {
    // This assignment deletes the released formula, which is why its index was copied out
    // beforehand.
    sheet.formulas[index] = std::move(sheet.formulas.back());
    sheet.formulas[index]->tableIndex = index;
  }
  sheet.formulas.pop_back();
}

namespace {

std::map<HWND, std::unique_ptr<Sheet>>& sheets() {
  static std::map<HWND, std::unique_ptr<Sheet>> table;
  return table;
}

// Turns an outside number, where 1 is the first data line, into an internal index that counts
// headers from 0: with one header, 0 gives 0 and 1 gives 1. Negative numbers land near 32767 and
// are then cut to the last index, so -1 with a limit of 501 gives 500.
int normalizeOne(int n, int headers, int limit) {
  int index = n < 0 ? n + 32767 : n + headers - 1;
  return std::min(index, limit - 1);
}

}  // namespace

Sheet* sheetOf(HWND window) {
  auto found = sheets().find(window);
  return found == sheets().end() ? nullptr : found->second.get();
}

namespace {

// The number of NotificationScope objects alive; a count rather than a flag, since notifications
// can nest.
int notificationsOut = 0;

// Holds sheets whose window went while a notification was running, so that callers further up the
// stack still have a valid object to return to.
std::vector<std::unique_ptr<Sheet>>& destroyedDuringNotification() {
  static std::vector<std::unique_ptr<Sheet>> sheets;
  return sheets;
}

}  // namespace

NotificationScope::NotificationScope() { ++notificationsOut; }

NotificationScope::~NotificationScope() { --notificationsOut; }

// The sheets destroyed during a notification go at the next creation or destruction after it.
void releaseDestroyedSheets() {
  if (notificationsOut == 0) destroyedDuringNotification().clear();
}

// The sheet leaves the table first, so sheetOf no longer finds it while its storage is freed.
// During a notification the object outlives this call, but already emptied by SHEETFREESTORAGE. An
// unknown window is ignored.
void destroySheet(HWND window) {
  releaseDestroyedSheets();
  auto found = sheets().find(window);
  if (found == sheets().end()) return;
  std::unique_ptr<Sheet> sheet = std::move(found->second);
  sheets().erase(found);
  SHEETFREESTORAGE(*sheet);
  if (notificationsOut > 0) destroyedDuringNotification().push_back(std::move(sheet));
  // Counted after the erase, so the last sheet to go passes 0.
  releasePoolsWhenUnused(static_cast<int>(sheets().size()));
}

// Registers the sheet before the creation steps run, so the option setters can find it.
Sheet* registerSheet(HWND window, std::unique_ptr<Sheet> sheet) {
  releaseDestroyedSheets();
  // Taken before the move, which leaves the unique_ptr empty.
  Sheet* raw = sheet.get();
  sheets()[window] = std::move(sheet);
  return raw;
}

// Either pointer may be null, which skips that axis.
void normalizeCoords(const Sheet& sheet, int* col, int* row) {
  if (row != nullptr) *row = normalizeOne(*row, sheet.headerRows, sheet.rowLimit());
  if (col != nullptr) *col = normalizeOne(*col, sheet.headerCols, sheet.colLimit());
}
int normalizeCol(const Sheet& sheet, int col) { return normalizeOne(col, sheet.headerCols, sheet.colLimit()); }
int normalizeRow(const Sheet& sheet, int row) { return normalizeOne(row, sheet.headerRows, sheet.rowLimit()); }

// A -1 at either end means the whole extent of that axis, so both ends become -1: columns -1 and 3
// give -1 and -1. This has to come before the conversion, which would turn -1 into the last index.
// The ends are not put in order.
void normalizeRange(const Sheet& sheet, int* col1, int* row1, int* col2, int* row2) {
  if (*col1 == -1 || *col2 == -1) *col1 = *col2 = -1;
  if (*row1 == -1 || *row2 == -1) *row1 = *row2 = -1;
  if (*col1 != -1) {
    *col1 = normalizeCol(sheet, *col1);
    *col2 = normalizeCol(sheet, *col2);
  }
  if (*row1 != -1) {
    *row1 = normalizeRow(sheet, *row1);
    *row2 = normalizeRow(sheet, *row2);
  }
}

// Only hits are cached. A miss leaves the cache alone, so a record created later is not hidden by
// a remembered null. After emptyCaches the index -1 is paired with a null record.
ColumnRecord* SHEETFINDCOL(Sheet& sheet, int col) {
  if (col == sheet.colCacheIndex) return sheet.colCacheRecord;
  ColumnRecord* record = sheet.colTable.lookup(col, sheet.colLimit());
  if (record != nullptr) {
    sheet.colCacheIndex = col;
    sheet.colCacheRecord = record;
  }
  return record;
}

RowRecord* SHEETFINDROW(Sheet& sheet, int row) {
  if (row == sheet.rowCacheIndex) return sheet.rowCacheRecord;
  RowRecord* record = sheet.rowTable.lookup(row, sheet.rowLimit());
  if (record != nullptr) {
    sheet.rowCacheIndex = row;
    sheet.rowCacheRecord = record;
  }
  return record;
}

// Keeps the two latest cells, so work alternating between two cells finds both without a table
// lookup. A cell that is already the newest is skipped; otherwise it would fill both entries and
// push the other cell out.
void rememberCell(Sheet& sheet, int col, int row, CellRecord* cell) {
  if (col == sheet.cellCacheCol && row == sheet.cellCacheRow) return;
  sheet.previousCellCol = sheet.cellCacheCol;
  sheet.previousCellRow = sheet.cellCacheRow;
  sheet.previousCellRecord = sheet.cellCacheRecord;
  sheet.cellCacheCol = col;
  sheet.cellCacheRow = row;
  sheet.cellCacheRecord = cell;
}

namespace {

// The cached record of a cell, or null when neither cache entry holds it.
CellRecord* cachedCell(const Sheet& sheet, int col, int row) {
  if (col == sheet.cellCacheCol && row == sheet.cellCacheRow) return sheet.cellCacheRecord;
  if (col == sheet.previousCellCol && row == sheet.previousCellRow) return sheet.previousCellRecord;
  return nullptr;
}

}  // namespace

// A caller that has the row record can pass it to save the lookup. It must be the record of this
// very row, because the result is cached under (col, row). Nothing is created: a missing row or
// cell gives null.
CellRecord* findCell(Sheet& sheet, int col, int row, RowRecord* rowRecord) {
  if (CellRecord* cached = cachedCell(sheet, col, row)) return cached;
  if (rowRecord == nullptr) rowRecord = SHEETFINDROW(sheet, row);
  if (rowRecord == nullptr) return nullptr;
  CellRecord* cell = rowRecord->cells.lookup(col, sheet.colLimit());
  if (cell != nullptr) rememberCell(sheet, col, row, cell);
  return cell;
}

// Null when the column is at or past the limit or memory runs out. Creating records needs no
// emptying of the caches, since a growing table moves its slots and not the records they point to.
ColumnRecord* ensureCol(Sheet& sheet, int col) {
  ColumnRecord* record = nullptr;
  auto result = sheet.colTable.ensure(col, sheet.colLimit(), nullptr, &record);
  if (result == SparseTable<ColumnRecord>::Ensure::kFailed) return nullptr;
  if (result == SparseTable<ColumnRecord>::Ensure::kCreated) {
    sheet.colCacheIndex = col;
    sheet.colCacheRecord = record;
  }
  // allocCols is one more than the highest column in use; the delete functions refuse anything at
  // or past it, and deleting does not lower it.
  if (col >= sheet.allocCols) sheet.allocCols = static_cast<int16_t>(col + 1);
  return record;
}

RowRecord* SHEETENSUREROW(Sheet& sheet, int row) {
  RowRecord* record = nullptr;
  auto result = sheet.rowTable.ensure(row, sheet.rowLimit(), nullptr, &record);
  if (result == SparseTable<RowRecord>::Ensure::kFailed) return nullptr;
  if (result == SparseTable<RowRecord>::Ensure::kCreated) {
    sheet.rowCacheIndex = row;
    sheet.rowCacheRecord = record;
  }
  if (row >= sheet.allocRows) sheet.allocRows = static_cast<int16_t>(row + 1);
  return record;
}

// Creates the row record on the way, and that stays even if the cell then fails. No column record
// is made; only allocCols rises to cover the cell.
CellRecord* ensureCell(Sheet& sheet, int col, int row) {
  if (CellRecord* cached = cachedCell(sheet, col, row)) return cached;
  RowRecord* rowRecord = SHEETENSUREROW(sheet, row);
  if (rowRecord == nullptr) return nullptr;
  CellRecord* cell = nullptr;
  auto result = rowRecord->cells.ensure(col, sheet.colLimit(), nullptr, &cell);
  if (result == SparseTable<CellRecord>::Ensure::kFailed) return nullptr;
  rememberCell(sheet, col, row, cell);
  if (col >= sheet.allocCols) sheet.allocCols = static_cast<int16_t>(col + 1);
  return cell;
}

// Here -1 stands for a whole line: row -1 addresses the column record, col -1 the row record. Both
// -1 mean the sheet itself, which has no record to create.
bool SHEETENSURE(Sheet& sheet, int col, int row) {
  if (col == -1 && row == -1) return true;
  if (row == -1) return ensureCol(sheet, col) != nullptr;
  if (col == -1) return SHEETENSUREROW(sheet, row) != nullptr;
  return ensureCell(sheet, col, row) != nullptr;
}

// Null means either that the record does not exist or, with both at -1, that the sheet itself is
// addressed; callers have to tell these apart.
RecordAttributes* targetRecord(Sheet& sheet, int col, int row) {
  if (col == -1 && row == -1) return nullptr;
  if (row == -1) return SHEETFINDCOL(sheet, col);
  if (col == -1) return SHEETFINDROW(sheet, row);
  return findCell(sheet, col, row);
}

// Must run before a record is deleted: the formula belongs to the sheet's table, so deleting the
// record alone would leave it there.
void releaseAttributes(Sheet& sheet, RecordAttributes& record) {
  releaseFormula(sheet, record.formula);
  record.formula = nullptr;
  record.cellType.reset();
  record.value.clear();
}

// Every deletion of a record has to end here, or the caches would hand out a freed pointer.
// recordGeneration goes up each time.
void emptyCaches(Sheet& sheet) {
  sheet.rowCacheIndex = sheet.colCacheIndex = sheet.cellCacheCol = sheet.cellCacheRow = -1;
  sheet.previousCellCol = sheet.previousCellRow = -1;
  sheet.rowCacheRecord = nullptr;
  sheet.colCacheRecord = nullptr;
  sheet.cellCacheRecord = nullptr;
  sheet.previousCellRecord = nullptr;
  ++sheet.recordGeneration;
}

namespace {

// Can be called while forEach walks the same table, because erase only nulls the slot and leaves
// the chunks in place.
void deleteCellInRow(Sheet& sheet, RowRecord& rowRecord, int col, int row) {
  CellRecord* cell = rowRecord.cells.lookup(col, sheet.colLimit());
  if (cell == nullptr) return;
  releaseAttributes(sheet, *cell);
  sheet.display().invalidateCell(col, row);
  rowRecord.cells.erase(col, sheet.colLimit());
  emptyCaches(sheet);
}

}  // namespace

// False only past the allocated extent; a cell that was never created still gives true.
bool deleteCell(Sheet& sheet, int col, int row) {
  if (row >= sheet.allocRows || col >= sheet.allocCols) return false;
  if (RowRecord* rowRecord = SHEETFINDROW(sheet, row)) deleteCellInRow(sheet, *rowRecord, col, row);
  return true;
}

bool deleteCol(Sheet& sheet, int col) {
  if (col >= sheet.allocCols) return false;
  // Cells are stored by row, so every row is visited to remove the column's cells; the column
  // record itself may not exist.
  sheet.rowTable.forEach([&](int row, RowRecord* record) { deleteCellInRow(sheet, *record, col, row); });
  if (ColumnRecord* record = sheet.colTable.lookup(col, sheet.colLimit())) {
    releaseAttributes(sheet, *record);
    sheet.colTable.erase(col, sheet.colLimit());
    emptyCaches(sheet);
  }
  return true;
}

bool deleteRow(Sheet& sheet, int row) {
  if (row >= sheet.allocRows) return false;
  if (RowRecord* record = sheet.rowTable.lookup(row, sheet.rowLimit())) {
    // Erasing the row would delete its cells too, but not their formulas, so each cell is released
    // on its own first.
    record->cells.forEach([&](int col, CellRecord*) { deleteCellInRow(sheet, *record, col, row); });
    releaseAttributes(sheet, *record);
    sheet.rowTable.erase(row, sheet.rowLimit());
    emptyCaches(sheet);
  }
  return true;
}

// Empties the sheet but leaves the object usable, as destroySheet may keep it for a while. All
// formulas go at once, so no record needs releaseAttributes. The caches are emptied after the
// tables, and the positions and extents return to 0 to match a sheet without records.
void SHEETFREESTORAGE(Sheet& sheet) {
  sheet.rowTable.clear();
  sheet.colTable.clear();
  sheet.formulas.clear();
  sheet.sheetValue.clear();
  freeTypeBlocks(sheet);
  emptyCaches(sheet);
  sheet.editing = sheet.leavingEdit = sheet.activeCellShown = sheet.busy = 0;
  sheet.activeCol = sheet.activeRow = sheet.topRow = sheet.leftCol = sheet.bottomRow = sheet.rightCol = 0;
  sheet.allocRows = sheet.allocCols = sheet.dataRows = sheet.dataCols = 0;
  sheet.lastTypeCol = sheet.lastTypeRow = sheet.evalCol = sheet.evalRow = 0;
  sheet.blockCol1 = sheet.blockRow1 = sheet.blockCol2 = sheet.blockRow2 = 0;
  sheet.blockAnchorCol = sheet.blockAnchorRow = 0;
}

}  // namespace sheet
