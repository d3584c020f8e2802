// The object built-ins on tables (kind 56): cell texts, rows as lines, columns, the current cell,
// counts, searches, column widths and the row height, through the table's contents API
// (model/table_cells.h) and its TableProps; a changed table with a window is repainted where it
// changed (TABLECELLRECT). Registered as the table kind's procedure of object_builtin_support.h.
#include <algorithm>

#include "forms/object_builtin_support.h"
#include "forms/object_builtins.h"
#include "model/table_cells.h"
#include "model/table_props.h"
#include "model/task_state.h"
#include "script/builtins.h"

using namespace plt;
using namespace plt::script;

namespace {

// Answers the object built-ins for tables. tableBuiltin picks a helper by the call's code; the
// helper checks its arguments against the table's properties, changes cells or properties, and
// invalidates what changed. Lines and columns count from 1, row 0 holds the column titles, and in
// the text calls row -1 means the current cell. The contents functions report failure as -1, which
// the changing helpers turn into 0. TABLECELLRECT works out the area to repaint from the first
// visible row and the row height.
constexpr int kMaxColumnWidth = 3000;
constexpr int kMaxRowHeight = 2000;

TablePropsView propsOf(const ObjectRef& table) { return TablePropsView(table.props); }

bool visibleWindow(const ObjectRef& table) { return table.window != 0 && !table.hidden(); }

// With oneRow only that row is repainted; otherwise everything from it down, since an added or
// removed line shifts the rows below. A row outside the visible area gives no rectangle and
// nothing is invalidated.
void repaintFromRow(const ObjectRef& table, int row, bool oneRow) {
  if (!visibleWindow(table)) return;
  RECT r{};
  if (TABLECELLRECT(table.window, row, 1, &r, oneRow ? TRUE : FALSE)) InvalidateRect(table.window, &r, TRUE);
}

void repaintAll(const ObjectRef& table) {
  if (table.window != 0) InvalidateRect(table.window, nullptr, TRUE);
}

bool currentCell(const ObjectRef& table, int* row, int* column) {
  return TABLEGETCURCELL(table.formWindow, table.index, row, column) != 0;
}

int32_t setCellText(const ObjectRef& table, int row, int column, const char* text) {
  // Row -1 replaces the column as well, so the caller's column is ignored then; without a current
  // cell the call answers 0.
  if (row == -1 && !currentCell(table, &row, &column)) return 0;
  if (TABLEEDITTEXT(table.formWindow, table.index, row, column, text) == -1) return 0;
  repaintFromRow(table, row, true);
  return 1;
}

// Lines are handled as text written from column 1 on; adding one is a write to the row after the
// last.
int32_t tableLine(const ObjectRef& table, WORD code, int line, const char* text) {
  int rows = propsOf(table).rows();
  int changed = line;
  int result = 0;
  if (code == kBiAddLine) {
    changed = rows + 1;
    result = TABLEEDITTEXT(table.formWindow, table.index, changed, 1, text);
  } else if (code == kBiInsertLine) {
    if (line < 1) return 0;
    if (line <= rows) result = TABLEEDITTEXT(table.formWindow, table.index, line, 1, "\r\n");
    if (result != -1) result = TABLEEDITTEXT(table.formWindow, table.index, line, 1, text);
  } else {
    if (line < 1 || line > rows) return 0;
    result = TABLEEDITTEXT(table.formWindow, table.index, line, 1, "\b");
    if (line >= 2) changed = line - 1;
  }
  if (result == -1) return 0;
  repaintFromRow(table, changed, false);
  return 1;
}

// Columns are handled through their title cell in row 0. Unlike tableLine, success hands back the
// contents function's own result, not 1.
int32_t tableColumn(const ObjectRef& table, WORD code, int column, const char* title) {
  int columns = propsOf(table).columns();
  int result;
  if (code == kBiAddCol) {
    result = TABLEEDITTEXT(table.formWindow, table.index, 0, columns + 1, title);
  } else if (code == kBiInsertCol) {
    if (column < 1) return 0;
    // Beyond the last column there is nothing to shift, so writing the title is enough to make the
    // column.
    result = column > columns ? TABLEEDITTEXT(table.formWindow, table.index, 0, column, title)
                              : TABLEINSERTCOL(table.formWindow, table.index, 0, column, title);
  } else {
    if (column < 1 || column > columns) return 0;
    result = TABLEDELETECOL(table.formWindow, table.index, 0, column);
  }
  if (result == -1) return 0;
  repaintAll(table);
  return result;
}

int32_t tablePosition(const ObjectRef& table, WORD code) {
  // Both start at 0 so that the answer is defined even when there is no current cell.
  int row = 0, column = 0;
  currentCell(table, &row, &column);
  TablePropsView props = propsOf(table);
  switch (code) {
    case kBiGetCurRow: return row;
    case kBiGetCurCol: return column;
    case kBiGetNbRow: return props.rows();
    default: return props.columns();
  }
}

// Brings `value` into the visible range [first, last] by making it the first visible one.
void scrollInto(const TablePropsView& props, size_t first, size_t last, int value, HWND window) {
  // Zero means no position and scrolls nothing. With rows 5 to 10 visible, 7 changes nothing,
  // while 3 or 12 becomes the first visible row.
  if (value <= 0 || (value >= props.get(first) && value <= props.get(last))) return;
  props.set(first, value);
  if (window != 0) TABLESETSCROLLRANGES(window, TRUE);
}

// Row 0 with column 0 clears the current cell without scrolling. Otherwise both are brought into
// range: in a table of 20 rows, row 50 becomes 20, a row below 1 becomes 0 and a column below 1
// becomes 1.
int32_t setCurrentCell(const ObjectRef& table, int row, int column) {
  {
    TablePropsView props = propsOf(table);
    if (!props.valid()) return 0;
    if (row == 0 && column == 0) {
      props.set(table::kCurrentRow, 0);
      props.set(table::kCurrentColumn, 0);
    } else {
      row = row < 1 ? 0 : std::min(row, props.rows());
      column = column < 1 ? 1 : std::min(column, std::max(1, props.columns()));
      props.set(table::kCurrentRow, row);
      props.set(table::kCurrentColumn, column);
      scrollInto(props, table::kFirstRow, table::kLastRow, row, table.window);
      scrollInto(props, table::kFirstColumn, table::kLastColumn, column, table.window);
    }
  }
  repaintAll(table);
  return 1;
}

// The setters answer the value really stored: a width of 5000 is kept and returned as 3000. A
// width may be 0, a row height is at least 1. The getters return early and so cause no repaint.
int32_t cellSize(const ObjectRef& table, WORD code, int which, int value) {
  int32_t result = 0;
  {
    TablePropsView props = propsOf(table);
    if (!props.valid()) return 0;
    switch (code) {
      case kBiSetColWidth:
        if (which > table::kMaxColumns || which > props.columns() || which < 0) return 0;
        result = std::clamp(value, 0, kMaxColumnWidth);
        props.setColumnWidth(which, result);
        break;
      case kBiGetColWidth:
        return which > table::kMaxColumns || which > props.columns() || which < 0 ? 0 : props.columnWidth(which);
      case kBiSetRowHeight:
        result = std::clamp(value, 1, kMaxRowHeight);
        props.set(table::kRowHeight, result);
        break;
      default: return props.get(table::kRowHeight);
    }
  }
  repaintAll(table);
  return result;
}

bool tableBuiltin(const ObjectRef& table, const KindCall& call, KindAnswer& answer) {
  int32_t& r = answer.number;
  switch (call.code) {
    case kBiGetText: {
      int row = call.first, column = call.second;
      if (row == -1) currentCell(table, &row, &column);
      // The row travels in the low word and the column in the high word.
      TABLEGETCELLTEXT(table.formWindow, table.index, MAKELONG(row, column), answer.text, kObjectTextSize);
      return true;
    }
    case kBiSetText: r = setCellText(table, call.first, call.second, call.text); return true;
    case kBiAddLine:
    case kBiInsertLine:
    case kBiDeleteLine: r = tableLine(table, call.code, call.first, call.text); return true;
    case kBiAddCol:
    case kBiInsertCol:
    case kBiDeleteCol: r = tableColumn(table, call.code, call.first, call.text); return true;
    case kBiGetCurRow:
    case kBiGetCurCol:
    case kBiGetNbRow:
    case kBiGetNbCol: r = tablePosition(table, call.code); return true;
    case kBiSetCurPos: r = setCurrentCell(table, call.first, call.second); return true;
    case kBiSetColWidth:
    case kBiGetColWidth:
    case kBiSetRowHeight:
    case kBiGetRowHeight: r = cellSize(table, call.code, call.first, call.second); return true;
    case kBiScanRow: r = TABLESCANROW(table.formWindow, table.index, call.first, call.second, call.text); return true;
    // The two numbers are passed on in the opposite order to the row scan above.
    case kBiScanCol: r = TABLESCANCOL(table.formWindow, table.index, call.second, call.first, call.text); return true;
    case kKindLongCellText:
      answer.handle = TABLECELLPTR(table.formWindow, table.index, call.first, call.second, FALSE);
      return true;
    default: return false;
  }
}

// The comma expression registers the procedure while static objects are initialised; the constant
// exists only to make that happen.
const bool kRegistered = (registerKindBuiltins(kKindTable, tableBuiltin), true);

}  // namespace

// The rectangle spans the full client width whatever the column; the column only matters for the
// title row, which has a rectangle only while titles are shown.
BOOL TABLECELLRECT(HWND tableWindow, int row, int column, RECT* rect, BOOL oneRow) {
  int index = tableObjectIndex(tableWindow);
  HWND formWindow = GetParent(tableWindow);
  ObjectRef table = objectAtIndex(formWindow, index);
  if (!table) return FALSE;
  TablePropsView props = propsOf(table);
  if (!props.valid()) return FALSE;
  // The height is stored in points, 72 to the inch: 12 points at 96 dpi give 16 pixels. At least 1
  // pixel is needed, or the loop below would not move down.
  int height = task().screen.dpiY * props.get(table::kRowHeight) / 72;
  if (height < 1) height = 1;
  RECT client{};
  GetClientRect(tableWindow, &client);
  bool titles = props.get(table::kShowTitles) != 0;
  if (row == 0 && column > 0) {
    if (!titles) return FALSE;
    *rect = RECT{client.left, 0, client.right, static_cast<LONG>(height)};
    return TRUE;
  }
  int first = props.firstRow();
  int top = titles ? height : 0;
  for (int at = first; top < client.bottom; ++at, top += height) {
    bool past = at > props.rows();
    // The row just above the first visible one gets the first row's place. Past the last row the
    // rest of the window is returned, even for oneRow: with 3 rows, asking for row 5 gives all the
    // space below row 3.
    if (at == row || (at == first && row == first - 1) || past) {
      int bottom = oneRow && !past ? top + height : client.bottom;
      *rect = RECT{client.left, static_cast<LONG>(top), client.right, static_cast<LONG>(bottom)};
      return TRUE;
    }
  }
  return FALSE;
}
