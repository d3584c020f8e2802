// Formulas of cells, rows and columns: setting and removing them, the dependents of every cell,
// row and column, and recalculation in an order in which each formula follows what it reads (the
// sheet's order made when the dependencies are built, a position's when it first changes).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "attributes.h"
#include "cell_data.h"
#include "cell_types.h"
#include "formula.h"
#include "formula_eval.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// The record whose list holds the readers of a position; null for the sheet's own list.
RecordAttributes* holderOf(Sheet& sheet, int col, int row) { return targetRecord(sheet, col, row); }

// The dependents of a position's record; null when it has no direct ones.
Dependents* dependentsOf(Sheet& sheet, int col, int row) {
  RecordAttributes* record = holderOf(sheet, col, row);
  return record == nullptr || !record->dependents || record->dependents->direct.empty() ? nullptr
                                                                                         : record->dependents.get();
}

// The formulas that read a position directly; null when none.
const std::vector<CellRef>* directDependentsOf(Sheet& sheet, int col, int row) {
  if (col == -1 && row == -1) return sheet.sheetDependents.empty() ? nullptr : &sheet.sheetDependents;
  Dependents* dependents = dependentsOf(sheet, col, row);
  return dependents != nullptr ? &dependents->direct : nullptr;
}

// The formula joins the lists of everything it reads. A position past the sheet's
// limits (left behind when the limits shrank) can never change and gets no list; a record that
// cannot be made fails the formula but not its other references.
bool FORMULAREGISTER(Sheet& sheet, const Formula& formula) {
  bool registered = true;
  for (CellRef ref : formula.references) {
    int c = ref.col, r = ref.row;
    if (!(c == -1 && r == -1)) {
      if (c == -1 && formula.col != -1) c = formula.col;
      if (r == -1 && formula.row != -1) r = formula.row;
    }
    if (c >= sheet.colLimit() || r >= sheet.rowLimit()) continue;
    std::vector<CellRef>* list = &sheet.sheetDependents;
    if (!(c == -1 && r == -1)) {
      RecordAttributes* record = SHEETENSURE(sheet, c, r) ? holderOf(sheet, c, r) : nullptr;
      if (record == nullptr) {
        registered = false;
        continue;
      }
      if (!record->dependents) record->dependents = std::make_unique<Dependents>();
      list = &record->dependents->direct;
    }
    list->push_back(CellRef{formula.col, formula.row});
  }
  return registered;
}

// Marks a position as reached by the current walk; false when it was reached before.
bool markWalked(Sheet& sheet, CellRef p, bool* sheetMark) {
  if (p.col == -1 && p.row == -1) {
    bool first = !*sheetMark;
    *sheetMark = true;
    return first;
  }
  RecordAttributes* record = holderOf(sheet, p.col, p.row);
  if (record == nullptr) return true;  // a position without a record holds no formula to walk twice
  if (record->walkMark == sheet.walkMark) return false;
  record->walkMark = sheet.walkMark;
  return true;
}

// Every formula that depends on the start list, directly or through other formulas, each after
// the formulas it reads; the owner itself is left out, so a cycle ends where it returns to it.
std::vector<CellRef> closure(Sheet& sheet, CellRef owner, const std::vector<CellRef>& start) {
  std::vector<CellRef> postorder;
  ++sheet.walkMark;
  bool sheetMark = false;
  markWalked(sheet, owner, &sheetMark);
  // A position being walked: the lists of the formulas that read it (its row's, its column's,
  // its own), and where the walk stands in them.
  struct Frame {
    CellRef node;
    const std::vector<CellRef>* lists[3];
    size_t count = 0, list = 0, item = 0;
  };
  std::vector<Frame> stack;
  auto enter = [&](CellRef d) {
    if (!markWalked(sheet, d, &sheetMark)) return;
    Frame frame{d, {}};
    auto add = [&](const std::vector<CellRef>* list) {
      if (list != nullptr) frame.lists[frame.count++] = list;
    };
    if (d.row != -1 && !(d.row == owner.row && d.col == -1)) add(directDependentsOf(sheet, -1, d.row));
    if (d.col != -1 && !(d.col == owner.col && d.row == -1)) add(directDependentsOf(sheet, d.col, -1));
    if (d.col != -1 && d.row != -1 && !(d == owner)) add(directDependentsOf(sheet, d.col, d.row));
    stack.push_back(frame);
  };
  for (auto it = start.rbegin(); it != start.rend(); ++it) {
    enter(*it);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.list == top.count) {
        postorder.push_back(top.node);
        stack.pop_back();
        continue;
      }
      const std::vector<CellRef>& list = *top.lists[top.list];
      if (top.item == list.size()) {
        ++top.list;
        top.item = 0;
        continue;
      }
      CellRef next = list[list.size() - 1 - top.item++];
      enter(next);
    }
  }
  std::reverse(postorder.begin(), postorder.end());
  return postorder;
}

// The most pairs the positions' orders keep between two builds (32 MB, and 64 MB of their cells'
// records); past it an order is walked
// again for every recalculation that needs it, so that changing every cell of a long chain in turn
// cannot keep a chain's length of pairs for each of them.
constexpr size_t kOrderedPairsKept = size_t{1} << 23;

// Every formula that depends on a position with direct dependents, in recalculation order: walked
// once after a build and kept with the position's record.
const std::vector<CellRef>& orderOf(Sheet& sheet, CellRef position, Dependents& dependents,
                                    std::vector<CellRef>* unkept) {
  if (dependents.ordered) return dependents.order;
  std::vector<CellRef> order = closure(sheet, position, dependents.direct);
  if (sheet.orderedPairs + order.size() > kOrderedPairsKept) {
    *unkept = std::move(order);
    return *unkept;
  }
  sheet.orderedPairs += order.size();
  dependents.order = std::move(order);
  dependents.ordered = true;
  return dependents.order;
}

// The records of the cells of a kept order, looked up again once records have moved or gone.
const std::vector<CellRecord*>& cellsOf(Sheet& sheet, Dependents& dependents) {
  if (dependents.cells.size() == dependents.order.size() && dependents.cellsGeneration == sheet.recordGeneration)
    return dependents.cells;
  dependents.cells.clear();
  dependents.cells.reserve(dependents.order.size());
  for (CellRef p : dependents.order)
    dependents.cells.push_back(p.col == -1 || p.row == -1 ? nullptr : findCell(sheet, p.col, p.row));
  dependents.cellsGeneration = sheet.recordGeneration;
  return dependents.cells;
}

// The value as "%.0lf" writes it; the length. A whole number that a double holds exactly is
// written directly, the rest (halves rounded to even, huge values, infinities) by the format.
size_t formatWhole(double value, char* text, size_t size) {
  if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0 && !(value == 0.0 && std::signbit(value))) {
    char* end = std::to_chars(text, text + size - 1, static_cast<long long>(value)).ptr;
    *end = '\0';
    return static_cast<size_t>(end - text);
  }
  std::snprintf(text, size, "%.0lf", value);
  return std::strlen(text);
}

// Evaluates one position and stores the result by the cell's type; known, when not null, is the
// position's cell record.
bool SHEETRECALCFORMULA(Sheet& sheet, CellRef position, CellRecord* known = nullptr) {
  int c = position.col, r = position.row;
  if (known != nullptr) rememberCell(sheet, c, r, known);
  Formula* formula = nullptr;
  if (c == -1) {
    c = sheet.recalcCol;
    if (RowRecord* row = SHEETFINDROW(sheet, r)) formula = row->formula;
  } else if (r == -1) {
    r = sheet.recalcRow;
    if (ColumnRecord* col = SHEETFINDCOL(sheet, c)) formula = col->formula;
  }
  if (c >= sheet.colLimit() || r >= sheet.rowLimit() || c < 0 || r < 0) return true;
  if (formula == nullptr)
    if (CellRecord* cell = findCell(sheet, c, r)) formula = cell->formula;
  if (formula == nullptr || formula->text.empty()) return true;
  const CellTypeRecord type = CELLTYPEOF(sheet, c, r);
  sheet.evalCol = static_cast<int16_t>(c);
  sheet.evalRow = static_cast<int16_t>(r);
  CellValue result = makeStatus(kEmptyValue);
  FORMULAVALUE(sheet, *formula, &result);
  if (result.status == kError) return false;
  char text[kScratchSize];  // only its start is cleared: clearing 1 KB cost more than the formula
  text[0] = '\0';
  bool number = result.kind != kTextValue;
  if (result.status == kEmptyValue) {
    SHEETSETCELLTEXT(sheet, c, r, "", 0);
  } else if (typeCode(type) == kTypeInteger) {
    if (number) {
      double value = valueAsReal(result);
      SHEETSETCELLTEXT(sheet, c, r, text, formatWhole(value, text, sizeof text));
      if (value < typeI32(type, kIntMin) || value > typeI32(type, kIntMax)) {
        std::snprintf(text, sizeof text, "Extended Table (col %d, row %d): %ld is out of min-max range", c, r,
                      static_cast<long>(value));
        sheet.display().warning(text);
      }
    }
  } else if (typeCode(type) == kTypeFloat) {
    double value = number ? valueAsReal(result) : 0.0;
    if (number) {
      int decimals = typeI16(type, kFloatDecimals);
      std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals == 0 ? 1 : decimals, 0, 30), value);
      if (decimals == 0) text[std::max<size_t>(std::strlen(text), 2) - 2] = '\0';
    }
    SHEETSETCELLTEXT(sheet, c, r, text, std::strlen(text));
    if (number && (value < typeDouble(type, kFloatMin) || value > typeDouble(type, kFloatMax))) {
      std::snprintf(text, sizeof text, "Extended Table (col %d, row %d) is out of min-max range", c, r);
      sheet.display().warning(text);
    }
  } else if (!number) {
    const ValueText resultText(result);
    SHEETSETCELLTEXT(sheet, c, r, resultText.text(), std::strlen(resultText.text()));
  }
  sheet.display().invalidateCell(c, r);
  CELLVALUEFREE(&result);
  return true;
}

// How far ahead of the formula being computed the recalculation starts bringing in what later
// formulas read, in steps, each once the step before has had time to arrive: the slot of the
// formula's row in the row table, then the cell's record and the row's type, then the formula
// and the cell's text that the records point to, then the formula's tokens. A formula whose
// records miss would otherwise wait for each of them in turn. The helpers are inlined because
// the compiler takes a function that only prefetches for one without effect and drops its calls.
constexpr size_t kFetchRowSlot = 32, kFetchRecords = 16, kFetchFormula = 8, kFetchTokens = 4;

// The cache lines of an object of `size` bytes at start.
[[gnu::always_inline]] inline void fetchLines(const void* start, size_t size) {
  if (size == 0) return;
  const char* first = static_cast<const char*>(start);
  for (size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(first + offset);
  __builtin_prefetch(first + size - 1);
}

[[gnu::always_inline]] inline void fetchRowSlot(Sheet& sheet, CellRef p) {
  if (p.row != -1) __builtin_prefetch(sheet.rowTable.slotOf(p.row, sheet.rowLimit()));
}

[[gnu::always_inline]] inline void fetchRecords(Sheet& sheet, CellRef p, const CellRecord* cell) {
  if (cell != nullptr) fetchLines(cell, sizeof *cell);
  if (p.row != -1)
    if (const RowRecord* row = sheet.rowTable.lookup(p.row, sheet.rowLimit())) __builtin_prefetch(&row->cellType);
}

[[gnu::always_inline]] inline void fetchFormula(const CellRecord* cell) {
  if (cell == nullptr) return;
  __builtin_prefetch(cell->value.text());
  if (cell->formula != nullptr) fetchLines(cell->formula, sizeof *cell->formula);
}

[[gnu::always_inline]] inline void fetchTokens(const CellRecord* cell) {
  if (cell == nullptr || cell->formula == nullptr) return;
  const std::vector<FormulaToken>& tokens = cell->formula->program.tokens;
  fetchLines(tokens.data(), std::min<size_t>(tokens.size(), 8) * sizeof(FormulaToken));
}

// Starts the fetches of the formulas that lie the steps' distances past position i of a kept order.
[[gnu::always_inline]] inline void fetchAhead(Sheet& sheet, const std::vector<CellRef>& list,
                                              const std::vector<CellRecord*>& cells, size_t i) {
  if (i + kFetchRowSlot < list.size()) fetchRowSlot(sheet, list[i + kFetchRowSlot]);
  if (i + kFetchRecords < list.size()) fetchRecords(sheet, list[i + kFetchRecords], cells[i + kFetchRecords]);
  if (i + kFetchFormula < list.size()) fetchFormula(cells[i + kFetchFormula]);
  if (i + kFetchTokens < list.size()) fetchTokens(cells[i + kFetchTokens]);
}

// With expand, row and column formulas are computed over the data extent. cells, when not null,
// holds the positions' records as they stood at generation; they are used while it lasts.
bool SHEETRECALCLIST(Sheet& sheet, const std::vector<CellRef>& list, bool expand,
                     const std::vector<CellRecord*>* cells = nullptr, uint64_t generation = 0) {
  for (size_t i = 0; i < list.size(); ++i) {
    const CellRef p = list[i];
    const bool known = cells != nullptr && generation == sheet.recordGeneration;
    if (known) fetchAhead(sheet, list, *cells, i);
    if (expand && p.col == -1) {
      for (int c = sheet.headerCols; c < sheet.dataCols; ++c) {
        sheet.recalcCol = static_cast<int16_t>(c);
        if (!SHEETRECALCFORMULA(sheet, p)) return false;
      }
    } else if (expand && p.row == -1) {
      for (int r = sheet.headerRows; r < sheet.dataRows; ++r) {
        sheet.recalcRow = static_cast<int16_t>(r);
        if (!SHEETRECALCFORMULA(sheet, p)) return false;
      }
    } else if (!SHEETRECALCFORMULA(sheet, p, known ? (*cells)[i] : nullptr)) {
      return false;
    }
  }
  return true;
}

bool removeFormula(Sheet& sheet, int col, int row) {
  if (col == -1 && row == -1) return true;
  if (row == -1 && col >= sheet.colLimit()) return false;
  if (col == -1 && row >= sheet.rowLimit()) return false;
  RecordAttributes* record = holderOf(sheet, col, row);
  if (record == nullptr) return !(col != -1 && row != -1);
  releaseFormula(sheet, record->formula);
  record->formula = nullptr;
  return true;
}

}  // namespace

// FORMULASETCELL.
bool FORMULASETCELL(Sheet& sheet, int col, int row, const char* text) {
  if (col >= sheet.colLimit() || row >= sheet.rowLimit()) return true;
  if (text == nullptr || *text == '\0') return removeFormula(sheet, col, row);
  auto formula = std::make_unique<Formula>();
  if (!FORMULACHECK(sheet, text, formula.get())) return false;
  if (!SHEETENSURE(sheet, col, row) || !removeFormula(sheet, col, row)) return false;
  formula->col = static_cast<int16_t>(col);
  formula->row = static_cast<int16_t>(row);
  formula->text = text;
  if (row == -1) {
    sheet.rowTable.forEach([&](int r, RowRecord* rowRecord) {
      if (r < 1) return;
      if (CellRecord* cell = rowRecord->cells.lookup(col, sheet.colLimit())) {
        releaseFormula(sheet, cell->formula);
        cell->formula = nullptr;
      }
    });
  } else if (col == -1) {
    if (RowRecord* rowRecord = SHEETFINDROW(sheet, row))
      rowRecord->cells.forEach([&](int c, CellRecord* cell) {
        if (c < 1) return;
        releaseFormula(sheet, cell->formula);
        cell->formula = nullptr;
      });
  }
  RecordAttributes* record = holderOf(sheet, col, row);
  if (record == nullptr) return false;
  record->formula = addFormula(sheet, std::move(formula));
  return true;
}

bool buildDependencies(Sheet& sheet) {
  sheet.sheetDependents.clear();
  sheet.sheetOrder.clear();
  auto clear = [](RecordAttributes& record) { record.dependents.reset(); };
  sheet.rowTable.forEach([&](int, RowRecord* row) {
    clear(*row);
    row->cells.forEach([&](int, CellRecord* cell) { clear(*cell); });
  });
  sheet.colTable.forEach([&](int, ColumnRecord* col) { clear(*col); });
  // Every formula is registered even after one fails, so one lost record costs only its own lists.
  bool built = true;
  for (size_t i = 0; i < sheet.formulas.size(); ++i)
    if (!FORMULAREGISTER(sheet, *sheet.formulas[i])) built = false;
  sheet.sheetOrder = closure(sheet, CellRef{-1, -1}, sheet.sheetDependents);
  sheet.orderedPairs = 0;
  return built;
}

bool SHEETRECALCCELL(Sheet& sheet, int col, int row) {
  sheet.recalcCol = static_cast<int16_t>(col);
  sheet.recalcRow = static_cast<int16_t>(row);
  int16_t busy = sheet.busy;
  CellRef owner{static_cast<int16_t>(col), static_cast<int16_t>(row)};
  for (CellRef list : {CellRef{owner.col, -1}, CellRef{-1, owner.row}, owner}) {
    if ((list.col == -1 && col == -1) || (list.row == -1 && row == -1)) continue;
    Dependents* dependents = dependentsOf(sheet, list.col, list.row);
    if (dependents == nullptr) continue;
    sheet.busy = 1;
    std::vector<CellRef> unkept;
    const std::vector<CellRef>& order = orderOf(sheet, list, *dependents, &unkept);
    bool ok = unkept.empty() ? SHEETRECALCLIST(sheet, order, false, &cellsOf(sheet, *dependents), sheet.recordGeneration)
                             : SHEETRECALCLIST(sheet, order, false);
    sheet.busy = busy;
    if (!ok) return false;
  }
  return true;
}

bool SHEETRECALCALL(Sheet& sheet) {
  return sheet.sheetOrder.empty() || SHEETRECALCLIST(sheet, sheet.sheetOrder, true);
}

void recalcAfterStore(Sheet& sheet, int col, int row) {
  int c1 = col == -1 ? sheet.headerCols : col, c2 = col == -1 ? sheet.dataCols - 1 : col;
  int r1 = row == -1 ? sheet.headerRows : row, r2 = row == -1 ? sheet.dataRows - 1 : row;
  int16_t activeCol = sheet.activeCol, activeRow = sheet.activeRow, busy = sheet.busy;
  sheet.busy = 1;
  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r) {
      sheet.activeCol = static_cast<int16_t>(c);
      sheet.activeRow = static_cast<int16_t>(r);
      SHEETRECALCCELL(sheet, c, r);
    }
  sheet.busy = busy;
  sheet.activeCol = activeCol;
  sheet.activeRow = activeRow;
}

const char* FORMULAGET(Sheet& sheet, int col, int row) {
  if (col != -1 && row != -1)
    if (CellRecord* cell = findCell(sheet, col, row); cell != nullptr && cell->formula && !cell->formula->text.empty())
      return cell->formula->text.c_str();
  if (row != -1)
    if (RowRecord* record = SHEETFINDROW(sheet, row);
        record != nullptr && record->formula && !record->formula->text.empty())
      return record->formula->text.c_str();
  if (col != -1)
    if (ColumnRecord* record = SHEETFINDCOL(sheet, col); record != nullptr && record->formula)
      return record->formula->text.c_str();
  return nullptr;
}

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSSETFORMULARANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text,
                               BOOL buildDependenciesToo) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || (col1 == -1 && row1 == -1)) return FALSE;
  int c1 = col1, r1 = row1, c2 = col2, r2 = row2;
  normalizeRange(*s, &c1, &r1, &c2, &r2);
  bool several = c1 != c2 || r1 != r2;
  int16_t redraw = s->redraw;
  if (several) s->redraw = 0;
  bool result = true;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      if (!(result = FORMULASETCELL(*s, c, r, text))) break;
  if (result && buildDependenciesToo) {
    result = buildDependencies(*s);
    if (s->autoRecalc) {
      int fc1 = c1 == -1 ? s->headerCols : c1, fc2 = c1 == -1 ? s->dataCols - 1 : c2;
      int fr1 = r1 == -1 ? s->headerRows : r1, fr2 = r1 == -1 ? s->dataRows - 1 : r2;
      for (int c = fc1; c <= fc2; ++c)
        for (int r = fr1; r <= fr2; ++r) {
          s->recalcCol = static_cast<int16_t>(c);
          s->recalcRow = static_cast<int16_t>(r);
          CellRef pair{static_cast<int16_t>(c1 == -1 ? -1 : c), static_cast<int16_t>(r1 == -1 ? -1 : r)};
          SHEETRECALCFORMULA(*s, pair);
          SHEETRECALCCELL(*s, c, r);
        }
    }
  }
  if (several) setBoolOption(*s, 8, redraw);
  return result;
}

PLT_API BOOL SSSETFORMULA(HWND h, SHORT col, SHORT row, LPCSTR text, BOOL buildDependenciesToo) {
  return SSSETFORMULARANGE(h, col, row, col, row, text, buildDependenciesToo);
}

PLT_API SHORT SSGETFORMULALEN(HWND h, SHORT col, SHORT row) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return 0;
  int c = col == -1 ? -1 : normalizeCol(*s, col), r = row == -1 ? -1 : normalizeRow(*s, row);
  const char* text = FORMULAGET(*s, c, r);
  return text != nullptr ? static_cast<SHORT>(std::strlen(text)) : 0;
}

PLT_API SHORT SSGETFORMULA(HWND h, SHORT col, SHORT row, LPSTR buffer) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || buffer == nullptr) return 0;
  int c = col == -1 ? -1 : normalizeCol(*s, col), r = row == -1 ? -1 : normalizeRow(*s, row);
  const char* text = FORMULAGET(*s, c, r);
  if (text == nullptr) return 0;
  std::strcpy(buffer, text);
  return static_cast<SHORT>(std::strlen(text));
}

PLT_API BOOL SSBUILDDEPENDENCIES(HWND h) {
  Sheet* s = sheetOf(h);
  return s != nullptr && buildDependencies(*s);
}

PLT_API BOOL SSRECALC(HWND h) {
  Sheet* s = sheetOf(h);
  return s != nullptr && SHEETRECALCALL(*s);
}

PLT_API BOOL SSVALIDATEFORMULA(HWND h, LPCSTR text) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || text == nullptr) return FALSE;
  Formula scratch;
  return FORMULACHECK(*s, text, &scratch);
}
