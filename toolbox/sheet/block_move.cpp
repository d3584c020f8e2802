// Block copy, move and swap of cells, whole rows and whole columns, walked in an order that is
// safe when the source and the destination overlap.
#include <algorithm>

#include "attributes.h"
#include "block_move.h"
#include "cell_data.h"
#include "formula.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// Copies, moves or swaps a block of cells, whole rows or whole columns. The three exports call
// blockMove, which checks the ranges, has plan list source and destination pairs for each axis,
// and hands each pair of pairs to the cell, column or row worker. A copy duplicates attributes,
// values and formulas into new records; a move or swap detaches the records themselves and puts
// them back at other indexes. Formulas store their own position, so it must be rewritten whenever
// their record changes place. The walk stops at the first failure, and what was already done stays
// done.
Formula* copyFormula(Sheet& sheet, const Formula* source, int col, int row) {
  if (source == nullptr) return nullptr;
  auto formula = std::make_unique<Formula>();
  formula->col = static_cast<int16_t>(col);
  formula->row = static_cast<int16_t>(row);
  // Text and program are taken over unchanged; only the position differs from the source formula.
  formula->text = source->text;
  formula->program = source->program;
  return addFormula(sheet, std::move(formula));
}

// CELLCOPY and its twins: the shared fields with their own copies of value, type and formula.
void copyAttributes(Sheet& sheet, RecordAttributes& to, const RecordAttributes& from, int col, int row) {
  // The target's old contents must go first, because the assignments below overwrite its pointers.
  releaseAttributes(sheet, to);
  to.border = from.border;
  to.lock = from.lock;
  to.font = from.font;
  to.background = from.background;
  to.foreground = from.foreground;
  to.value = from.value.copy();
  if (from.cellType) to.cellType = std::make_unique<CellTypeRecord>(*from.cellType);
  to.formula = copyFormula(sheet, from.formula, col, row);
}

// Row and column records pass -1 for the axis they do not have.
void carryFormula(RecordAttributes* record, int col, int row) {
  if (record != nullptr && record->formula != nullptr) {
    record->formula->col = static_cast<int16_t>(col);
    record->formula->row = static_cast<int16_t>(row);
  }
}

// Puts a detached item at an index of a table; false when it cannot be placed.
template <class T>
bool putAt(SparseTable<T>& table, int index, int limit, T* item) {
  // Nothing to place counts as success, so callers can pass the result of a detach without testing
  // it.
  if (item == nullptr) return true;
  T* stored = nullptr;
  if (table.ensure(index, limit, item, &stored) == SparseTable<T>::Ensure::kCreated) return true;
  delete item;
  return false;
}

// The count is one past the highest index used and never shrinks here: index 7 turns 5 into 8 but
// leaves 10 alone.
void growAlloc(int16_t& alloc, int index) {
  if (index >= alloc) alloc = static_cast<int16_t>(index + 1);
}

bool SHEETBLOCKCELL(Sheet& sheet, int sc, int sr, int dc, int dr, int mode) {
  int limit = sheet.colLimit();
  bool ok = true;
  if (mode == kBlockCopy) {
    // The destination is cleared before the source is looked up, so copying an absent cell leaves
    // the destination empty.
    deleteCell(sheet, dc, dr);
    if (CellRecord* source = findCell(sheet, sc, sr)) {
      CellRecord* target = ensureCell(sheet, dc, dr);
      if (target == nullptr) return false;
      copyAttributes(sheet, *target, *source, dc, dr);
    }
  } else {
    RowRecord* destRow = SHEETFINDROW(sheet, dr);
    CellRecord* taken = nullptr;
    // A swap lifts the old cell out intact to be placed at the source later; a move discards it.
    // Either way the slot is free before the moving cell arrives.
    if (mode == kBlockSwap) taken = destRow != nullptr ? destRow->cells.detach(dc, limit) : nullptr;
    else deleteCell(sheet, dc, dr);
    RowRecord* sourceRow = SHEETFINDROW(sheet, sr);
    CellRecord* moving = sourceRow != nullptr ? sourceRow->cells.detach(sc, limit) : nullptr;
    emptyCaches(sheet);
    if (moving != nullptr) {
      // The row is created only when there is a cell to put in it, so moving an empty cell adds no
      // row record.
      destRow = SHEETENSUREROW(sheet, dr);
      ok = destRow != nullptr && putAt(destRow->cells, dc, limit, moving);
      carryFormula(moving, dc, dr);
      growAlloc(sheet.allocCols, dc);
    }
    if (taken != nullptr) {
      sourceRow = SHEETENSUREROW(sheet, sr);
      // ok stands last so that the displaced cell is placed even when the first placement failed.
      ok = sourceRow != nullptr && putAt(sourceRow->cells, sc, limit, taken) && ok;
      carryFormula(taken, sc, sr);
    }
    // A move or swap changes the source position as well; a copy returns to the shared tail
    // without touching it.
    sheet.display().invalidateCell(sc, sr);
  }
  emptyCaches(sheet);
  sheet.display().invalidateCell(dc, dr);
  return ok;
}

// Column records sit in their own table while the cells belong to the rows, so a column is handled
// in two parts: first its record, then its cell in each row.
bool SHEETBLOCKCOL(Sheet& sheet, int source, int dest, int mode) {
  int limit = sheet.colLimit();
  bool ok = true;
  if (mode == kBlockCopy) {
    deleteCol(sheet, dest);
    if (ColumnRecord* from = SHEETFINDCOL(sheet, source)) {
      ColumnRecord* to = ensureCol(sheet, dest);
      if (to == nullptr) return false;
      copyAttributes(sheet, *to, *from, dest, -1);
      // These fields lie outside the shared attributes, so a field added to ColumnRecord has to be
      // copied here too.
      to->pageBreak = from->pageBreak;
      to->userResize = from->userResize;
      to->width = from->width;
      to->spare2 = from->spare2;
      to->userData = from->userData;
    }
    for (int r = 0; r < sheet.allocRows && ok; ++r)
      if (findCell(sheet, source, r) != nullptr) ok = SHEETBLOCKCELL(sheet, source, r, dest, r, kBlockCopy);
  } else {
    ColumnRecord* taken = nullptr;
    if (mode == kBlockSwap) taken = sheet.colTable.detach(dest, limit);
    else deleteCol(sheet, dest);
    ColumnRecord* moving = sheet.colTable.detach(source, limit);
    ok = putAt(sheet.colTable, dest, limit, moving) && putAt(sheet.colTable, source, limit, taken);
    carryFormula(moving, dest, -1);
    carryFormula(taken, source, -1);
    if (moving != nullptr) growAlloc(sheet.allocCols, dest);
    // Source and destination cells lie in the same row, so the exchange needs only the rows that
    // already exist.
    sheet.rowTable.forEach([&](int r, RowRecord* row) {
      CellRecord* takenCell = mode == kBlockSwap ? row->cells.detach(dest, limit) : nullptr;
      if (mode == kBlockMove) {
        if (CellRecord* old = row->cells.lookup(dest, limit)) {
          // The contents are released while the record still exists; erasing it comes after.
          releaseAttributes(sheet, *old);
          row->cells.erase(dest, limit);
        }
      }
      CellRecord* movingCell = row->cells.detach(source, limit);
      ok = putAt(row->cells, dest, limit, movingCell) && putAt(row->cells, source, limit, takenCell) && ok;
      carryFormula(movingCell, dest, r);
      carryFormula(takenCell, source, r);
    });
    emptyCaches(sheet);
    // The width travels with the record and can shift every column to its right, so the repaint
    // runs to the last column.
    sheet.display().invalidateBlock(source, -1, sheet.colLimit() - 1, -1);
  }
  emptyCaches(sheet);
  sheet.display().invalidateBlock(dest, -1, sheet.colLimit() - 1, -1);
  return ok;
}

// Cells hang on their row record, so moving or swapping a row takes them all along by detaching
// one item, unlike a column. A copy still goes cell by cell.
bool SHEETBLOCKROW(Sheet& sheet, int source, int dest, int mode) {
  int limit = sheet.rowLimit();
  bool ok = true;
  if (mode == kBlockCopy) {
    deleteRow(sheet, dest);
    if (RowRecord* from = SHEETFINDROW(sheet, source)) {
      RowRecord* to = SHEETENSUREROW(sheet, dest);
      if (to == nullptr) return false;
      copyAttributes(sheet, *to, *from, -1, dest);
      to->selected = from->selected;
      to->pageBreak = from->pageBreak;
      to->userResize = from->userResize;
      to->height = from->height;
      to->spare2 = from->spare2;
      to->tallestFont = from->tallestFont;
      to->userData = from->userData;
      from->cells.forEach([&](int c, CellRecord*) {
        // forEach has no early exit, so after a failure the remaining cells are passed over by
        // this test.
        if (ok) ok = SHEETBLOCKCELL(sheet, c, source, c, dest, kBlockCopy);
      });
    }
  } else {
    RowRecord* taken = nullptr;
    if (mode == kBlockSwap) taken = sheet.rowTable.detach(dest, limit);
    else deleteRow(sheet, dest);
    RowRecord* moving = sheet.rowTable.detach(source, limit);
    ok = putAt(sheet.rowTable, dest, limit, moving) && putAt(sheet.rowTable, source, limit, taken);
    for (auto [record, row] : {std::pair{moving, dest}, std::pair{taken, source}}) {
      if (record == nullptr) continue;
      carryFormula(record, -1, row);
      // The cells stay attached to the record, and only their formulas need the new row. The row
      // is captured by name as r because C++17 lambdas cannot capture a structured binding.
      record->cells.forEach([&, r = row](int c, CellRecord* cell) { carryFormula(cell, c, r); });
    }
    if (moving != nullptr) growAlloc(sheet.allocRows, dest);
    sheet.display().invalidateBlock(-1, source, -1, sheet.rowLimit() - 1);
  }
  emptyCaches(sheet);
  sheet.display().invalidateBlock(-1, dest, -1, sheet.rowLimit() - 1);
  return ok;
}

// The order of one axis: pairs (source, destination), backward when the target overlaps the
// source further on; destinations at or past the limit are dropped.
std::vector<std::pair<int, int>> plan(int first, int last, int dest, int limit) {
  std::vector<std::pair<int, int>> pairs;
  // An axis taken whole yields a single pair, so the double loop in blockMove still runs once for
  // it.
  if (first == -1) return {{-1, -1}};
  int offset = dest - first;
  // With rows 2 to 5 going to 4 and a limit of 7, the last destination is min(7, 6) = 6, so source
  // row 5 is dropped.
  int lastDest = std::min(dest + (last - first), limit - 1);
  for (int d = dest; d <= lastDest; ++d) pairs.emplace_back(d - offset, d);
  // Rows 2 to 5 going to 4 run as (5,7), (4,6), (3,5), (2,4): row 4 is read before it is
  // overwritten. A destination before the source is already in the right order going forward.
  if (dest >= first && dest <= last) std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace

bool blockMove(Sheet& sheet, int col1, int row1, int col2, int row2, int destCol, int destRow, int mode) {
  // A -1 at either end takes the axis whole; with both axes whole, no worker is called and the
  // result is true.
  if (col1 == -1 || col2 == -1) col1 = col2 = -1;
  if (row1 == -1 || row2 == -1) row1 = row2 = -1;
  // An axis with a range needs a destination on it.
  if ((row1 != -1 && destRow == -1) || (col1 != -1 && destCol == -1)) return false;
  if (col1 != -1) {
    col1 = normalizeCol(sheet, col1);
    col2 = normalizeCol(sheet, col2);
  }
  if (row1 != -1) {
    row1 = normalizeRow(sheet, row1);
    row2 = normalizeRow(sheet, row2);
  }
  if (destCol != -1) {
    if (destCol >= sheet.colLimit()) return false;
    destCol = normalizeCol(sheet, destCol);
  }
  if (destRow != -1) {
    if (destRow >= sheet.rowLimit()) return false;
    destRow = normalizeRow(sheet, destRow);
  }
  auto rows = plan(row1, row2, destRow, sheet.rowLimit());
  auto cols = plan(col1, col2, destCol, sheet.colLimit());
  emptyCaches(sheet);
  // The old value is kept and put back through the option setter, so a sheet whose redraw was
  // already off stays off.
  int16_t redraw = sheet.redraw;
  sheet.redraw = 0;
  bool ok = true;
  for (auto [sr, dr] : rows)
    for (auto [sc, dc] : cols) {
      if (!ok) break;
      // Copy and move clear the destination first, which here would be the source itself.
      if (sr == dr && sc == dc && mode != kBlockSwap) continue;  // onto itself: keeps every value
      if (sr != -1 && sc != -1) {
        ok = SHEETBLOCKCELL(sheet, sc, sr, dc, dr, mode);
        // The data extent grows to the cells that received data.
        if (CellRecord* cell = findCell(sheet, dc, dr); ok && cell != nullptr && !cell->value.empty())
          growDataExtent(sheet, dc, dr);
      }
      else if (sr == -1 && sc != -1) ok = sc == dc || SHEETBLOCKCOL(sheet, sc, dc, mode);
      else if (sc == -1 && sr != -1) ok = sr == dr || SHEETBLOCKROW(sheet, sr, dr, mode);
    }
  setBoolOption(sheet, 8, redraw);
  return ok;
}

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSCOPYRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, SHORT destCol, SHORT destRow) {
  Sheet* s = sheetOf(h);
  return s != nullptr && blockMove(*s, col1, row1, col2, row2, destCol, destRow, kBlockCopy);
}
PLT_API BOOL SSMOVERANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, SHORT destCol, SHORT destRow) {
  Sheet* s = sheetOf(h);
  return s != nullptr && blockMove(*s, col1, row1, col2, row2, destCol, destRow, kBlockMove);
}
// Overlapping ranges are swapped pair by pair, which rotates them: A B C D with rows 1 to 3
// swapped to 2 ends as D A B C.
PLT_API BOOL SSSWAPRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, SHORT destCol, SHORT destRow) {
  Sheet* s = sheetOf(h);
  return s != nullptr && blockMove(*s, col1, row1, col2, row2, destCol, destRow, kBlockSwap);
}
