// The table's answers to the object built-ins of scripts (object_builtin_support.h): cell texts,
// lines, columns, the current cell, counts, searches, widths and the row height, each repainting
// what it changed in a visible table window.
#include <algorithm>
#include <string>

#include "forms/builtins/object_builtin_support.h"
#include "forms/objects/table_window.h"
#include "model/form_record.h"
#include "model/table_cells.h"
#include "model/table_props.h"
#include "script/builtins.h"
#include "win16.h"

namespace plt::forms {
namespace {

using namespace script;

// Both limits are the upper ends of clamps in sizeCall: a larger script value is cut down to them,
// not refused.
constexpr int kMaxColumnWidth = 3000;
constexpr int kMaxRowHeight = 2000;

// Yields 0 when the table's slot can't be read, which is why the callers that write through a view
// test valid() first.
HGLOBAL propsOf(const ObjectRef& object) {
  TableSlot slot;
  return readTableSlot(formOfWindow(object.formWindow), object.index, &slot) ? slot.props : 0;
}

// The current cell for row -1; false when the row is -1 and nothing is current.
bool resolveRow(const ObjectRef& object, int32_t* row, int32_t* column) {
  // A row other than -1 passes with its column as given; for -1 the caller's column is replaced
  // too.
  if (*row != -1) return true;
  int r, c;
  if (!TABLEGETCURCELL(object.formWindow, object.index, &r, &c)) return false;
  *row = r;
  *column = c;
  return true;
}

// Invalidates from the row's top, one row high or down to the bottom (TABLECELLRECT's use).
void invalidateFrom(const ObjectRef& object, int row, bool oneRow) {
  // Only the painting is skipped here; the caller has already stored its change.
  if (object.window == 0 || object.hidden()) return;
  TablePropsView view(propsOf(object));
  TableGeometry g = tableGeometry(object.window, view);
  // Row 0 or less starts at the window's top and so takes in the title area. Other rows count from
  // the first visible one: with firstRow 5 and rowHeight 20, row 8 starts at y0 + 60. The max
  // keeps a row scrolled off above from landing over y0.
  int top = row <= 0 ? 0 : g.y0 + std::max(row - view.firstRow(), 0) * g.rowHeight;
  if (row > 0 && row < view.firstRow()) top = g.y0;
  RECT r = tableRect(0, top, g.client.right, oneRow ? top + g.rowHeight : g.client.bottom);
  InvalidateRect(object.window, &r, TRUE);
}

void repaint(const ObjectRef& object) {
  if (object.window != 0) InvalidateRect(object.window, nullptr, TRUE);
}

// Works on the resolved row, so that the repaint hits the current row and not -1. A negative edit
// result becomes 0 for the script, with nothing repainted.
int32_t setText(const ObjectRef& object, int32_t row, int32_t column, const char* text) {
  if (!resolveRow(object, &row, &column)) return 0;
  int result = TABLEEDITTEXT(object.formWindow, object.index, row, column, text);
  if (result < 0) return 0;
  invalidateFrom(object, row, true);
  return result;
}

// The row count is read before any edit, since the range checks and the append position depend on
// the old count.
int32_t lineCall(const ObjectRef& object, WORD code, int32_t line, const char* text) {
  int rows = TablePropsView(propsOf(object)).rows();
  HWND form = object.formWindow;
  int result = -1;
  switch (code) {
    case kBiAddLine:
      line = rows + 1;
      result = TABLEEDITTEXT(form, object.index, line, 1, text);
      break;
    case kBiInsertLine:
      if (line < 1) return 0;
      if (line <= rows && TABLEEDITTEXT(form, object.index, line, 1, "\r\n") < 0) return 0;
      result = TABLEEDITTEXT(form, object.index, line, 1, text);
      break;
    case kBiDeleteLine:
      if (line < 1 || line > rows) return 0;
      result = TABLEEDITTEXT(form, object.index, line, 1, "\b");
      if (line >= 2) --line;
      break;
    default:
      return 0;
  }
  if (result < 0) return 0;
  // Adding or deleting a line shifts those below it, so the repaint runs to the bottom.
  invalidateFrom(object, line, false);
  return result;
}

// Row 0 addresses the column titles. A code matching no branch leaves result at -1 and so answers
// 0.
int32_t columnCall(const ObjectRef& object, WORD code, int32_t column, const char* title) {
  int columns = TablePropsView(propsOf(object)).columns();
  HWND form = object.formWindow;
  int result = -1;
  if (code == kBiAddCol) {
    result = TABLEEDITTEXT(form, object.index, 0, columns + 1, title);
  } else if (code == kBiInsertCol) {
    if (column < 1) return 0;
    // Past the last column there is nothing to shift, so writing the title is enough: with 3
    // columns, column 2 is inserted and column 5 is written directly.
    result = column > columns ? TABLEEDITTEXT(form, object.index, 0, column, title)
                              : TABLEINSERTCOL(form, object.index, 0, column, title);
  } else if (code == kBiDeleteCol) {
    if (column < 1 || column > columns) return 0;
    result = TABLEDELETECOL(form, object.index, 0, column);
  }
  if (result < 0) return 0;
  repaint(object);
  return result;
}

// Without a window the properties are still updated and the answer is 1.
int32_t setCurrentPosition(const ObjectRef& object, int32_t row, int32_t column) {
  HGLOBAL props = propsOf(object);
  TablePropsView view(props);
  if (!view.valid()) return 0;
  // Must come before the writes below, while the properties still hold the old cell.
  if (object.window != 0) TABLEHIDESELECTION(object.window);
  // 0, 0 clears the current cell and leaves the scroll position alone.
  if (row == 0 && column == 0) {
    view.set(table::kCurrentRow, 0);
    view.set(table::kCurrentColumn, 0);
  } else {
    row = std::min(row, static_cast<int32_t>(view.rows()));
    if (row < 1) row = 0;
    // With 10 rows and 4 columns, a request for 50, 9 ends at 10, 4. The inner max keeps the
    // clamp's bounds in order when the table has no columns.
    column = std::clamp<int32_t>(column, 1, std::max(view.columns(), 1));
    view.set(table::kCurrentRow, row);
    view.set(table::kCurrentColumn, column);
    // Scrolls only when the row is out of view: with rows 5 to 12 showing, row 20 becomes the
    // first row and row 8 moves nothing. Row 0 doesn't scroll.
    if (row > 0 && (row < view.firstRow() || row > view.get(table::kLastRow))) view.set(table::kFirstRow, row);
    if (column < view.firstColumn() || column > view.get(table::kLastColumn)) view.set(table::kFirstColumn, column);
  }
  if (object.window != 0) {
    TABLESETSCROLLRANGES(object.window, TRUE);
    repaint(object);
  }
  return 1;
}

// The setters answer the value kept after clamping, which may differ from the one passed.
int32_t sizeCall(const ObjectRef& object, WORD code, int32_t which, int32_t value) {
  TablePropsView view(propsOf(object));
  if (!view.valid()) return 0;
  switch (code) {
    case kBiSetColWidth:
      if (which < 0 || which > table::kMaxColumns || which > view.columns()) return 0;
      value = std::clamp<int32_t>(value, 0, kMaxColumnWidth);
      view.setColumnWidth(which, value);
      repaint(object);
      return value;
    case kBiGetColWidth:
      return which > table::kMaxColumns ? 0 : view.columnWidth(which);
    case kBiSetRowHeight:
      // A height is at least 1, whereas a column width may be 0.
      value = std::clamp<int32_t>(value, 1, kMaxRowHeight);
      view.set(table::kRowHeight, value);
      repaint(object);
      return value;
    case kBiGetRowHeight:
      return view.get(table::kRowHeight);
    default:
      return 0;
  }
}

// True means the code is one the table handles, even if the call itself failed; false is left for
// codes it doesn't know.
bool answerTable(const ObjectRef& object, const KindCall& call, KindAnswer& answer) {
  HWND form = object.formWindow;
  switch (call.code) {
    case kBiGetText:
    case kBiGetCurText: {
      int32_t row = call.first, column = call.second;
      // With no current cell the answer stays as the caller prepared it.
      if (!resolveRow(object, &row, &column)) return true;
      // Row travels in the low word and column in the high word, so each is cut to 16 bits.
      TABLEGETCELLTEXT(form, object.index, MAKELONG(row, column), answer.text, kObjectTextSize);
      return true;
    }
    case kBiSetText:
    case kBiSetCurText:
      answer.number = setText(object, call.first, call.second, call.text);
      return true;
    case kBiAddLine:
    case kBiInsertLine:
    case kBiDeleteLine:
      answer.number = lineCall(object, call.code, call.first, call.text);
      return true;
    case kBiAddCol:
    case kBiInsertCol:
    case kBiDeleteCol:
      answer.number = columnCall(object, call.code, call.first, call.text);
      return true;
    case kBiGetCurRow:
    case kBiGetCurCol: {
      int row, column;
      TABLEGETCURCELL(form, object.index, &row, &column);
      answer.number = call.code == kBiGetCurRow ? row : column;
      return true;
    }
    case kBiGetNbRow:
      answer.number = TablePropsView(propsOf(object)).rows();
      return true;
    case kBiGetNbCol:
      answer.number = TablePropsView(propsOf(object)).columns();
      return true;
    case kBiSetCurPos:
      answer.number = setCurrentPosition(object, call.first, call.second);
      return true;
    case kBiSetColWidth:
    case kBiGetColWidth:
    case kBiSetRowHeight:
    case kBiGetRowHeight:
      answer.number = sizeCall(object, call.code, call.first, call.second);
      return true;
    case kBiScanRow:
      answer.number = TABLESCANROW(form, object.index, call.first, call.second, call.text);
      return true;
    case kBiScanCol:
      // The script's two numbers go in swapped here, unlike in the row scan above.
      answer.number = TABLESCANCOL(form, object.index, call.second, call.first, call.text);
      return true;
    case kKindLongCellText:
      answer.handle = TABLECELLPTR(form, object.index, call.first, call.second, TRUE);
      return true;
    default:
      return false;
  }
}

// The constant exists for its initialiser, which registers the handler during static
// initialisation, without a call from elsewhere.
const bool kRegistered = [] {
  registerKindBuiltins(kKindTable, answerTable);
  return true;
}();

}  // namespace
}  // namespace plt::forms
