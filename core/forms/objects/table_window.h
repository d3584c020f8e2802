// The table control: the child window of class "PltTable" that shows a table object's cells
// (model/table_cells.h) as a grid with an optional title row, row-number column, grid lines and
// scroll bars, a current cell (or a whole current column) moved by mouse and keys, column borders
// dragged to new widths, and one in-place editor per task (a LINEDIT laid over the cell).
//
// The same window serves design and running forms: while the task's run-state flag is clear the
// table only paints, scrolls and lets column borders be dragged, handing other clicks to the form.
// The table runs its events (1 click, 2 double click, 16 changed, 17 editing begins, 32 dragged
// onto another object) at once through the object's action; it sends its form no notifications.
#pragma once

#include "plt.h"

#include <cstdint>
#include <string>

#include "model/table_props.h"
#include "win16.h"

namespace plt::forms {

constexpr UINT kTableSetContents = WM_USER;  // lParam: MAKELONG(text handle, _SETTABLECONTAINS mode)
constexpr WORD kTableEditorId = 31953;
constexpr WORD kEventEditBegins = 17;

// A rectangle from int coordinates (RECT holds 16-bit ones).
inline RECT tableRect(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

// Per task: the open editor, the column being resized and the drag from a table.
struct TableTask {
  HWND editor = 0;
  HFONT editorFont = 0;
  WNDPROC editorProcedure = nullptr;
  bool resizing = false;
  int resizeColumn = 0;
  int resizeStartX = 0;
  int resizeLastX = 0;
  RECT resizeLine{};
  bool dragArmed = false;
  int dragIndex = -1;
  bool dragStarted = false;
};
TableTask& tableTask();

// The grid's geometry for the window: row height in pixels, the columns' start x0, the rows'
// start y0 and the client area.
struct TableGeometry {
  int rowHeight = 0;
  int x0 = 0;
  int y0 = 0;
  RECT client{};
};
TableGeometry tableGeometry(HWND window, const TablePropsView& view);
// The rectangle of visible row `row` (0: the title row) and column `column` (0: the row numbers),
// as the grid lays it out; false when the row or column is not among the visible ones.
bool tableCellRect(HWND window, const TablePropsView& view, const TableGeometry& g, int row, int column, RECT* rect);

// The TableProps of the window's object (0 when none) and the object's index.
HGLOBAL tablePropsOfWindow(HWND window, int* index = nullptr);
// Whether the table can take the focus (flag 8 or 16 and at least one row and one column).
bool tableTakesFocus(HWND window);
bool tableRunning();

// The selection marks (XOR): hides what is shown for the current state, or shows it again.
void TABLEHIDESELECTION(HWND window);
// The focus mark alone: the current cell, or the title of a whole current column.
void invertTableFocusMark(HWND window);
// Makes the cell or title under the client point current (Table control window's selection).
void TABLESELECTAT(HWND window, POINT point);
// Scrolls by a scroll code (SB_*) and position in one direction (SB_VERT, SB_HORZ).
void tableScroll(HWND window, int bar, int code, int position);
// Runs event 1, 2, 16, 17 or 32 through the object's action with the current cell's text; true
// when the action ran.
bool TABLEFIREEVENT(HWND window, WORD event);

// Keys and the editor.
LRESULT TABLEKEYS(HWND window, UINT message, WPARAM key);
void TABLEBEGINEDIT(HWND window, int first);
void TABLEENDEDIT(HWND window, bool store, bool keepFocusAway);
// Closes the task's editor storing its text (in whichever table it is open), giving its table the
// focus unless `keepFocusAway`; false when none was open.
bool closeOpenEditor(bool keepFocusAway);

// While forms run: closes an open editor storing its text and gives this table the focus when it
// can take it (WM_MOUSEACTIVATE, and a button press on a table without the focus).
void tableMouseActivate(HWND window);
// The mouse: column borders in design and while running, selection, drag and double click.
LRESULT TABLEMOUSE(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Painting (WM_PAINT).
void TABLEPAINT(HWND window);
// A cell text drawn right-aligned: its first byte below 'A' (65) and no byte from 65 to 127.
bool tableCellLooksNumeric(const std::string& text);

}  // namespace plt::forms

// The table window of an object: `name` as its text, the form as parent, `id` as control id; its
// contents indexed; shown and raised when `show` is set. 0 on failure.
HWND TABLECREATEWINDOW(LPCSTR name, int x, int y, int width, int height, HWND formWindow, WORD show, WORD id,
                       const uint8_t* object);
// The visible cell under a client point: row 0 for a title, outputs 0 and result 0 for none.
BOOL TABLECELLAT(HWND window, POINT point, int* row, int* column);
