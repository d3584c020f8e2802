// The table's keys while forms run: moving the current cell by the table's kind of movement,
// scrolling it into view, new rows at the end of editable tables, Space as a click, typing into
// the in-place editor (see table_window.h).
#include <algorithm>

#include "forms/window/running_forms.h"
#include "forms/objects/table_window.h"
#include "model/form_record.h"
#include "model/table_cells.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Turns key messages into moves of the current cell, clicks and edits. keyDownMessage loads the
// current cell and its limits into a Cursor, applyKey moves it, and later steps wrap it, add a
// row, clamp it, scroll to it and select it. applyKey may leave the cursor outside the limits on
// purpose: the wrap and new-row steps read that as their signal, so they must run before the
// clamp. charMessage handles typed characters, which mostly open the editor.
constexpr WORD kCtrlModifier = VK_CONTROL;
constexpr int kPageRows = 8;
// Bounds the scrolling loops even if steps keep reporting a change.
constexpr int kScrollPassLimit = 1000;

// Names the directions in which the table is free to move beyond what is on show.
enum class Movement { kBoth, kColumnsOnly, kRowsOnly, kNeither };

bool keyDown(int key) { return GetKeyState(key) < 0; }

// The last row and column fully or partly shown, from the grid's geometry (as painting records).
void lastVisible(HWND window, const TablePropsView& view, int* row, int* column) {
  TableGeometry g = tableGeometry(window, view);
  *row = view.firstRow();
  // With y0 20, row height 16, first row 1 and client bottom 60, the rows end at 36, 52 and 68, so
  // row 3 is the last one, partly shown. A row height of 0 would count all rows as shown, hence
  // the guard.
  while (g.rowHeight > 0 && *row < view.rows() && g.y0 + (*row + 1 - view.firstRow()) * g.rowHeight < g.client.bottom) {
    ++*row;
  }
  *column = view.firstColumn();
  int left = g.x0;
  for (int c = view.firstColumn(); c <= view.columns() && left < g.client.right; ++c) {
    *column = c;
    left += view.columnWidth(c);
  }
}

// r and c are the cell being worked out, counted from 1; R and C are the largest row and column,
// set by keyDownMessage.
struct Cursor {
  int r;
  int c;
  int R;
  int C;
};

void scrollBy(HWND window, int bar, int code) { tableScroll(window, bar, code, 0); }

// With R 5 and C 3, (2,3) goes to (3,1), and (5,3) stays where it is.
void wrapForward(Cursor* k) {
  if (k->c < k->C) {
    ++k->c;
  } else if (k->r < k->R) {
    ++k->r;
    k->c = 1;
  }
}

// The reverse: with C 3, (3,1) goes to (2,3), and (1,1) stays.
void wrapBack(Cursor* k) {
  if (k->c > 1) {
    --k->c;
  } else if (k->r > 1) {
    --k->r;
    k->c = k->C;
  }
}

// The steps of one key; false when the key moved the focus away (result 0).
bool applyKey(HWND window, WPARAM key, Movement kind, bool editable, Cursor* k, bool* newRowKey, bool* wrappedBack) {
  bool ctrl = keyDown(VK_CONTROL), shift = keyDown(VK_SHIFT);
  bool both = kind == Movement::kBoth;
  bool freeRows = kind == Movement::kBoth || kind == Movement::kRowsOnly;
  bool freeColumns = kind == Movement::kBoth || kind == Movement::kColumnsOnly;
  bool lastCell = k->r == k->R && k->c == k->C;
  int before = k->r;
  switch (key) {
    case VK_TAB:
      if (ctrl) {
        HWND form = GetParent(window);
        moveFocusByTab(form, TABLEOBJECTINDEX(window), !shift);
        return false;
      }
      // With both directions free the column may become 0 or C + 1; keyDownMessage then wraps it
      // to the neighbouring row.
      if (shift) both ? void(--k->c) : wrapBack(k);
      else both ? void(++k->c) : wrapForward(k);
      break;
    case VK_RETURN:
      *newRowKey = true;
      if (ctrl) {
        // With free rows this may reach R + 1, which newRowRule turns into a new row or takes
        // back.
        if (freeRows || k->r < k->R) ++k->r;
      } else if (both) {
        // Enter in the last cell asks for a new row by stepping to R + 1, column 1; in a table
        // that cannot be edited the cursor stays.
        if (lastCell && editable) {
          ++k->r;
          k->c = 1;
          scrollBy(window, SB_HORZ, SB_TOP);
        } else if (!lastCell) {
          ++k->c;
        }
      } else if (kind == Movement::kRowsOnly && lastCell && editable) {
        ++k->r;
        k->c = 1;
      } else {
        wrapForward(k);
      }
      break;
    case VK_PRIOR:
      if (freeRows) scrollBy(window, SB_VERT, SB_PAGEUP);
      // From row 3 this gives -5, which the clamp in keyDownMessage raises to 1.
      k->r = freeRows ? k->r - kPageRows : std::max(k->r - kPageRows, 1);
      break;
    case VK_NEXT:
      if (freeRows) scrollBy(window, SB_VERT, SB_PAGEDOWN);
      // A result past R adds no row, since only Enter sets newRowKey; the clamp brings it back to
      // R.
      k->r = freeRows ? k->r + kPageRows : std::min(k->r + kPageRows, k->R);
      break;
    case VK_HOME:
      scrollBy(window, SB_HORZ, SB_TOP);
      k->c = 1;
      if (ctrl) {
        scrollBy(window, SB_VERT, SB_TOP);
        k->r = 1;
      }
      break;
    case VK_END:
      if (freeColumns) scrollBy(window, SB_HORZ, SB_BOTTOM);
      k->c = k->C;
      if (ctrl) {
        if (freeRows) scrollBy(window, SB_VERT, SB_BOTTOM);
        k->r = k->R;
      }
      break;
    case VK_LEFT:
      both ? void(--k->c) : wrapBack(k);
      break;
    case VK_RIGHT:
      both ? void(++k->c) : wrapForward(k);
      break;
    case VK_UP:
      if (k->r > 1) --k->r;
      break;
    case VK_DOWN:
      // Stops at R, so Down adds no row.
      if (k->r < k->R) ++k->r;
      break;
    default:
      break;
  }
  *wrappedBack = k->r == before - 1;
  return true;
}

// A new row past the last one of an editable table with free rows (Enter and Ctrl+Enter).
void newRowRule(HWND window, bool editable, Cursor* k) {
  if (k->r <= k->R) return;
  if (!editable) {
    k->r = k->R;
    return;
  }
  HWND form = GetParent(window);
  int index = TABLEOBJECTINDEX(window);
  // Storing an empty text past the end makes the row. The row count is then read again into R, or
  // the clamp would pull the cursor back.
  TABLEEDITTEXT(form, index, k->r, std::max(k->c, 1), "");
  TablePropsView view(tablePropsOfWindow(window));
  k->R = view.rows();
  TableGeometry g = tableGeometry(window, view);
  // Repaints from the row above the new one: with y0 20, row height 16, first row 1 and new row 4,
  // top is 20 + 2 * 16 = 52, where row 3 starts.
  int top = g.y0 + (k->r - 1 - view.firstRow()) * g.rowHeight;
  RECT below = tableRect(0, std::max(top, g.y0), g.client.right, g.client.bottom);
  InvalidateRect(window, &below, TRUE);
  UpdateWindow(window);
}

// Makes the cell current unless it is already (the marks follow).
void selectCell(HWND window, int row, int column) {
  TablePropsView view(tablePropsOfWindow(window));
  if (view.currentRow() == row && view.currentColumn() == column) return;
  // The marks are drawn by inversion, so the old ones must be inverted off while the old cell is
  // still current.
  TABLEHIDESELECTION(window);
  view.set(table::kCurrentRow, row);
  view.set(table::kCurrentColumn, column);
  TABLEHIDESELECTION(window);  // inverting again shows the new marks
}

// One scroll step; false when it changed nothing (a window too small to show the cell).
bool scrollStep(HWND window, int bar, int code) {
  size_t field = bar == SB_VERT ? table::kFirstRow : table::kFirstColumn;
  int before = TablePropsView(tablePropsOfWindow(window)).get(field);
  scrollBy(window, bar, code);
  return TablePropsView(tablePropsOfWindow(window)).get(field) != before;
}

// Scrolls until the cell is among the visible ones, then until it is wholly inside the client
// area where the table moves freely; each loop stops when a step changes nothing.
void scrollIntoView(HWND window, int row, int column, bool freeRows, bool freeColumns) {
  // Each pass scrolls one step in one direction, columns before rows, and reads the view again
  // because the step changes its first row or column.
  for (int pass = 0; pass < kScrollPassLimit; ++pass) {
    TablePropsView view(tablePropsOfWindow(window));
    int lastRow, lastColumn;
    lastVisible(window, view, &lastRow, &lastColumn);
    bool moved = false;
    if (column > lastColumn) moved = scrollStep(window, SB_HORZ, SB_LINEDOWN);
    else if (column < view.firstColumn()) moved = scrollStep(window, SB_HORZ, SB_LINEUP);
    else if (row > lastRow) moved = scrollStep(window, SB_VERT, SB_LINEDOWN);
    else if (row < view.firstRow()) moved = scrollStep(window, SB_VERT, SB_LINEUP);
    if (!moved) break;
  }
  selectCell(window, row, column);
  for (int pass = 0; pass < kScrollPassLimit; ++pass) {
    TablePropsView view(tablePropsOfWindow(window));
    TableGeometry g = tableGeometry(window, view);
    RECT cell;
    if (!tableCellRect(window, view, g, row, column, &cell)) break;
    bool moved = false;
    // A cell larger than the window never fits, so scrolling stops once its column or row is the
    // first one shown.
    if (freeColumns && cell.right > g.client.right && column > view.firstColumn()) {
      moved = scrollStep(window, SB_HORZ, SB_LINEDOWN);
    } else if (freeRows && cell.bottom > g.client.bottom && row > view.firstRow()) {
      moved = scrollStep(window, SB_VERT, SB_LINEDOWN);
    }
    if (!moved) break;
    selectCell(window, row, column);
  }
}

LRESULT keyDownMessage(HWND window, WPARAM key) {
  int index = TABLEOBJECTINDEX(window);
  HWND form = GetParent(window);
  Cursor k{};
  Movement kind;
  bool freeRows, freeColumns;
  {
    TablePropsView view(tablePropsOfWindow(window));
    if (!view.valid()) return 0;
    k.r = view.currentRow();
    k.c = view.currentColumn();
    // Without a current cell the key starts from the first cell on show; a table with no rows or
    // columns ignores it.
    if (k.r == 0 || k.c == 0) {
      if (view.rows() <= 0 || view.columns() <= 0) return 0;
      k.r = view.firstRow();
      k.c = view.firstColumn();
    }
    freeRows = view.freeRows();
    freeColumns = view.freeColumns();
    int lastRow, lastColumn;
    lastVisible(window, view, &lastRow, &lastColumn);
    // In a direction that is not free the limit is the last row or column on show, so the cursor
    // stays in the visible part.
    k.R = freeRows ? view.rows() : lastRow;
    k.C = freeColumns ? view.columns() : lastColumn;
  }
  kind = freeRows && freeColumns ? Movement::kBoth
         : freeColumns           ? Movement::kColumnsOnly
         : freeRows              ? Movement::kRowsOnly
                                 : Movement::kNeither;
  bool editable = objectEditsCells(form, index) != 0;
  bool newRowKey = false, wrappedBack = false;
  int columnBefore = k.c;
  if (!applyKey(window, key, kind, editable, &k, &newRowKey, &wrappedBack)) return 0;
  if (kind == Movement::kBoth) {
    // With C 3, (2,4) becomes (3,1) and (3,0) becomes (2,3). In the last or first row nothing
    // wraps and the clamp holds the cursor at the edge.
    if (k.c > k.C && k.r < k.R) {
      ++k.r;
      k.c = 1;
      scrollBy(window, SB_HORZ, SB_TOP);
    } else if (k.c < 1 && k.r > 1) {
      --k.r;
      k.c = k.C;
      scrollBy(window, SB_HORZ, SB_BOTTOM);
    }
  } else if (kind == Movement::kColumnsOnly) {
    // Wrapping back raises the column while the row drops by one; Up also drops the row but leaves
    // the column, so it does not scroll sideways.
    if (k.c == 1) scrollBy(window, SB_HORZ, SB_TOP);
    else if (k.c == k.C && wrappedBack && columnBefore < k.c) scrollBy(window, SB_HORZ, SB_BOTTOM);
  }
  if (freeRows && newRowKey) newRowRule(window, editable, &k);
  // The inner max keeps the result at 1 when the limit is 0.
  k.r = std::min(std::max(k.r, 1), std::max(k.R, 1));
  k.c = std::min(std::max(k.c, 1), std::max(k.C, 1));
  scrollIntoView(window, k.r, k.c, freeRows, freeColumns);
  // Both keys leave the cursor in place, but the cell has been scrolled into view by now, so the
  // editor has a rectangle. Insert opens it with the cell's text, Delete without.
  if (key == VK_INSERT) TABLEBEGINEDIT(window, 0);
  if (key == VK_DELETE) TABLEBEGINEDIT(window, '\b');
  return 1;
}

LRESULT charMessage(HWND window, WPARAM key) {
  HWND form = GetParent(window);
  if (key < 32 && key != '\b' && key != '\t') {
    // Ctrl with a letter arrives as codes 1 to 26: code 3 gives 'A' + 3 - 1, which is 'C'. If an
    // object of the form has that accelerator, it gets the click.
    int hit = key >= 1 && key <= 26 ? FINDACCELERATOROBJECT(formOfWindow(form), static_cast<WORD>('A' + key - 1), kCtrlModifier) : -1;
    if (hit >= 0) {
      PostMessage(form, kMsgFormEvent, static_cast<WPARAM>(hit), kEventClick);
      return 1;
    }
  }
  {
    TablePropsView view(tablePropsOfWindow(window));
    if (view.currentRow() <= 0 || view.currentColumn() <= 0) return 0;
  }
  if (key > 32 || key == '\b') {
    TABLEBEGINEDIT(window, static_cast<int>(key & 0xFF));
  } else if (key == ' ') {
    // Inverting twice restores the mark, so it looks changed only while the event is fired.
    invertTableFocusMark(window);
    TABLEFIREEVENT(window, kEventClick);
    invertTableFocusMark(window);
  }
  return 1;
}

}  // namespace

LRESULT TABLEKEYS(HWND window, UINT message, WPARAM key) {
  if (message == WM_KEYDOWN) return keyDownMessage(window, key);
  if (message == WM_CHAR) return charMessage(window, key);
  return 1;
}

}  // namespace plt::forms
