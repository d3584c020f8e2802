// The table window: class, creation, messages, geometry, scrolling, selection and events (see
// table_window.h).
#include "forms/objects/table_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "forms/builtins/actions_executor.h"
#include "forms/window/running_forms.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/property_blocks.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms {
namespace {

constexpr char kClassName[] = "PltTable";
// Both styles leave out WS_VISIBLE, so a new table stays hidden until TABLECREATEWINDOW shows it.
// The caption style differs only by the bit that completes WS_CAPTION.
constexpr DWORD kTableStyle = 0x46B00000;
constexpr DWORD kTableCaptionStyle = 0x46F00000;
constexpr WORD kCaptionFlag = 2;
constexpr WORD kClassCursor = 50;
constexpr int kPageStep = 8;
// The size counts the terminating zero, so an action sees at most 120 characters of the cell.
constexpr int kEventTextWidth = 121;

// Which marks show for the current state (Table control window's selection rules).
void invertMarks(HWND window) {
  // Marks are drawn by inversion, so a second call with the same current cell, first row and focus
  // takes them away again. Change that state between two calls and the old mark stays on the
  // screen.
  HGLOBAL props = tablePropsOfWindow(window);
  TablePropsView view(props);
  if (!view.valid()) return;
  int row = view.currentRow(), column = view.currentColumn();
  if (column <= 0) return;
  // A table that can take the focus marks its cell only while it has it; one that cannot shows the
  // mark at all times. The row-number mark below does not depend on the focus.
  bool focusMarks = GetFocus() == window || !tableTakesFocus(window);
  TableGeometry g = tableGeometry(window, view);
  HDC dc = GetDC(window);
  RECT r;
  if (row > 0) {
    if (focusMarks && tableCellRect(window, view, g, row, column, &r)) {
      // The last pixel column stays out of the mark. invertTableFocusMark trims the same edge, and
      // the two must agree or one would leave a stripe when it undoes the other.
      r.right -= 1;
      InvertRect(dc, &r);
    }
    if (view.get(table::kShowNumbers) != 0 && tableCellRect(window, view, g, row, 0, &r)) {
      r.bottom -= 1;
      InvertRect(dc, &r);
    }
  } else if (view.get(table::kShowTitles) != 0 && focusMarks && tableCellRect(window, view, g, 0, column, &r)) {
    r.bottom -= 1;
    InvertRect(dc, &r);
  }
  ReleaseDC(window, dc);
}

}  // namespace

// Does not look at the focus itself: the caller decides when the mark has to change. Row 0 with a
// column above 0 means a whole column is current, so its title is inverted, and nothing is when
// titles are hidden.
void invertTableFocusMark(HWND window) {
  TablePropsView view(tablePropsOfWindow(window));
  if (!view.valid() || view.currentColumn() <= 0) return;
  int row = view.currentRow();
  if (row == 0 && view.get(table::kShowTitles) == 0) return;
  TableGeometry g = tableGeometry(window, view);
  RECT r;
  if (!tableCellRect(window, view, g, row, view.currentColumn(), &r)) return;
  if (row > 0) r.right -= 1;
  else r.bottom -= 1;
  HDC dc = GetDC(window);
  InvertRect(dc, &r);
  ReleaseDC(window, dc);
}

namespace {

// Stores the position without touching the screen; the caller inverts the old marks before this
// and the new ones after it. Row 0 and column 0 together mean no current cell.
void setCurrent(HWND window, int row, int column) {
  TablePropsView view(tablePropsOfWindow(window));
  view.set(table::kCurrentRow, row);
  view.set(table::kCurrentColumn, column);
}

// Pixels between two first rows (columns), each row h high, each column its width.
int scrollDistance(const TablePropsView& view, const TableGeometry& g, int bar, int from, int to) {
  // Sums the lines from the lower number up to, but not including, the higher one. With rows 20
  // pixels high, going from first row 3 to 5 gives -40, which moves the contents up; going back
  // gives 40.
  int distance = 0;
  for (int n = std::min(from, to); n < std::max(from, to); ++n) {
    distance += bar == SB_VERT ? g.rowHeight : view.columnWidth(n);
  }
  return from < to ? -distance : distance;
}

// WM_MOVE while running: the object's rectangle follows the window.
void followMove(HWND window) {
  HWND form = GetParent(window);
  int index = TABLEOBJECTINDEX(window);
  HGLOBAL record = formOfWindow(form);
  FormView view(record);
  if (!view.inUse(index)) return;
  RECT frame;
  GetWindowRect(window, &frame);
  POINT topLeft{frame.left, frame.top};
  ScreenToClient(form, &topLeft);
  // The object's rectangle is kept in unscrolled form coordinates, so the form's scroll offset is
  // added to the window's client position.
  POINT offset = formScrollOffset(record);
  ObjectSlot object = view.object(index);
  RECT r = object.rect();
  // Shifting all four edges by the same amount keeps the size. With a left edge of 10, a window at
  // client x 30 and a scroll offset of 5, dx is 25 and the new left edge is 35.
  int dx = topLeft.x + offset.x - r.left, dy = topLeft.y + offset.y - r.top;
  object.setRect(tableRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy));
}

// kSystemColor as the stored colour, or missing properties, selects the system's window colour.
// The brush is made for each call and must be deleted here.
void eraseBackground(HWND window, HDC dc) {
  TablePropsView view(tablePropsOfWindow(window));
  COLORREF fill = GetSysColor(COLOR_WINDOW);
  if (view.valid()) {
    DWORD stored = view.get32(style::kFillColor);
    if (stored != kSystemColor) fill = stored;
  }
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
}

void setContents(HWND window, LPARAM lParam) {
  int index = TABLEOBJECTINDEX(window);
  HGLOBAL record = formOfWindow(GetParent(window));
  WORD mode = HIWORD(lParam);
  _SETTABLECONTAINS(record, static_cast<int16_t>(index), LOWORD(lParam), mode);
  // This mode ends without new scroll ranges or a repaint; TABLECREATEWINDOW uses it before the
  // window is shown. Other modes may change the number of rows and columns, so the ranges are set
  // again after the contents.
  if (mode == kTableIndexText) return;
  TABLESETSCROLLRANGES(window, FALSE);
  InvalidateRect(window, nullptr, TRUE);
}

// With no editor open the table draws its focus mark. An editor in this table gets the focus
// passed on to it. An editor in another table is closed first, with its text stored, and told to
// keep the focus away so that its table does not take it back.
void onSetFocus(HWND window) {
  TableTask& state = tableTask();
  if (state.editor == 0) {
    // Posted rather than sent, so it is handled after this focus change is over; it reaches
    // TABLEKEYS only while forms run.
    PostMessage(window, WM_KEYDOWN, VK_SHIFT, 0);
  } else if (GetParent(state.editor) == window) {
    SetFocus(state.editor);
    return;
  } else {
    closeOpenEditor(true);
    SetFocus(window);
    return;
  }
  invertTableFocusMark(window);
}

// In design a press on the caption is turned into the matching client message for the form,
// instead of letting Windows move the table. Other non-client areas, and running forms, keep the
// default handling.
LRESULT nonClientButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (tableRunning() || wParam != HTCAPTION) return DefWindowProc(window, message, wParam, lParam);
  UINT client = message == WM_NCLBUTTONDOWN ? UINT(WM_LBUTTONDOWN) : message == WM_NCLBUTTONUP ? UINT(WM_LBUTTONUP) : UINT(WM_LBUTTONDBLCLK);
  HWND form = GetParent(window);
  // Non-client messages carry screen coordinates. The signed casts keep positions left of or above
  // the screen's origin negative.
  POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ScreenToClient(form, &point);
  SendMessage(form, client, 0, MAKELPARAM(point.x, point.y));
  return 0;
}

}  // namespace

TableTask& tableTask() { return task().tables.get<TableTask>(); }

// The flag belongs to the task, so its tables switch between design and running behaviour
// together.
bool tableRunning() { return task().run.runMode != 0; }

void tableMouseActivate(HWND window) {
  if (!tableRunning()) return;
  // The editor is closed before the focus is set: closing may give the focus to the table that
  // held the editor, and this table must have the last word.
  closeOpenEditor(false);
  if (tableTakesFocus(window)) {
    _PLSETFOCUS(GetParent(window), objectIdPointer(static_cast<WORD>(GetDlgCtrlID(window))));
  }
}


// The index is written before the slot is read, so the caller gets it even when the result is 0.
HGLOBAL tablePropsOfWindow(HWND window, int* index) {
  int at = TABLEOBJECTINDEX(window);
  if (index != nullptr) *index = at;
  TableSlot slot;
  if (!readTableSlot(formOfWindow(GetParent(window)), at, &slot)) return 0;
  return slot.props;
}

bool tableTakesFocus(HWND window) {
  int index;
  HGLOBAL props = tablePropsOfWindow(window, &index);
  if (props == 0) return false;
  HWND form = GetParent(window);
  // The qualifier is needed because this function's own name hides the one in plt that takes a
  // form and an index.
  return plt::tableTakesFocus(form, index) && TABLEHASDATA(props);
}

TableGeometry tableGeometry(HWND window, const TablePropsView& view) {
  TableGeometry g;
  HDC dc = GetDC(window);
  // Row height is stored in points, 72 to the inch: 10 points at 96 pixels per inch give 960 / 72
  // = 13 pixels, rounded down. A small enough value gives 0, which callers must check before
  // dividing by it.
  g.rowHeight = GetDeviceCaps(dc, LOGPIXELSY) * view.get(table::kRowHeight) / 72;
  ReleaseDC(window, dc);
  g.x0 = view.get(table::kShowNumbers) != 0 ? view.columnWidth(0) : 0;
  g.y0 = view.get(table::kShowTitles) != 0 ? g.rowHeight : 0;
  GetClientRect(window, &g.client);
  return g;
}

// Cells cut off by the right or bottom edge still count as visible, so the rectangle may reach
// past the client area. On false the output is left untouched.
bool tableCellRect(HWND, const TablePropsView& view, const TableGeometry& g, int row, int column, RECT* rect) {
  int top, left, width;
  if (row == 0) {
    if (view.get(table::kShowTitles) == 0) return false;
    top = 0;
  } else {
    int first = view.firstRow();
    if (row < first || row > view.rows() || g.rowHeight <= 0) return false;
    // Rows are placed relative to the first visible one: with a 16-pixel title row, 16-pixel rows
    // and first row 5, row 7 starts at 16 + 2 * 16 = 48.
    top = g.y0 + (row - first) * g.rowHeight;
    if (top >= g.client.bottom) return false;
  }
  if (column == 0) {
    if (view.get(table::kShowNumbers) == 0) return false;
    left = 0;
    width = view.columnWidth(0);
  } else {
    int first = view.firstColumn();
    if (column < first || column > view.columns()) return false;
    left = g.x0;
    for (int c = first; c < column; ++c) {
      left += view.columnWidth(c);
      if (left >= g.client.right) return false;
    }
    // Repeats the loop's test for the first visible column, where the loop does not run and x0
    // alone may already lie beyond the right edge.
    if (left >= g.client.right) return false;
    width = view.columnWidth(column);
  }
  *rect = tableRect(left, top, left + width, top + g.rowHeight);
  return true;
}

void TABLEHIDESELECTION(HWND window) { invertMarks(window); }

void TABLESELECTAT(HWND window, POINT point) {
  int row = 0, column = 0;
  BOOL found = TABLECELLAT(window, point, &row, &column);
  TablePropsView view(tablePropsOfWindow(window));
  if (!view.valid()) return;
  int oldRow = view.currentRow(), oldColumn = view.currentColumn();
  // Nothing is redrawn when the same cell is hit again. Otherwise the old marks are inverted while
  // the old position is still stored, and the new ones after it is replaced.
  if (found && row == oldRow && column == oldColumn) return;
  invertMarks(window);
  if (!found) {
    // A point outside the cells, such as one on the row numbers or below the last row, clears the
    // selection.
    setCurrent(window, 0, 0);
    return;
  }
  setCurrent(window, row, column);
  invertMarks(window);
}

void tableScroll(HWND window, int bar, int code, int position) {
  TablePropsView view(tablePropsOfWindow(window));
  if (!view.valid()) return;
  size_t field = bar == SB_VERT ? table::kFirstRow : table::kFirstColumn;
  int count = bar == SB_VERT ? view.rows() : view.columns();
  int old = view.get(field);
  int fresh = old;
  switch (code) {
    case SB_LINEUP: fresh = old - 1; break;
    case SB_LINEDOWN: fresh = old + 1; break;
    case SB_PAGEUP: fresh = old - kPageStep; break;
    case SB_PAGEDOWN: fresh = old + kPageStep; break;
    case SB_THUMBPOSITION: fresh = position; break;
    case SB_TOP: fresh = 1; break;
    case SB_BOTTOM: fresh = count; break;
    // Codes such as SB_THUMBTRACK end here, so dragging the thumb scrolls only when it is
    // released.
    default: return;
  }
  // Must come before the clamp, whose upper bound may not be below its lower one. With 20 rows, a
  // page down from row 15 asks for 23 and stops at 20.
  if (count <= 0) return;
  fresh = std::clamp(fresh, 1, count);
  if (fresh == old) return;
  TableGeometry g = tableGeometry(window, view);
  int distance = scrollDistance(view, g, bar, old, fresh);
  // Stored before the window scrolls, because painting the uncovered strip has to start from the
  // new first row or column.
  view.set(field, fresh);
  RECT area = g.client;
  if (bar == SB_VERT) {
    // Titles stay in place while rows and their numbers move; in the other direction the row
    // numbers stay and the titles move with their columns.
    area.top = g.y0;
    ScrollWindow(window, 0, distance, &area, &area);
  } else {
    area.left = g.x0;
    ScrollWindow(window, distance, 0, &area, &area);
  }
  SetScrollPos(window, bar, fresh, TRUE);
  UpdateWindow(window);
}

bool TABLEFIREEVENT(HWND window, WORD event) {
  HWND form = GetParent(window);
  int index = TABLEOBJECTINDEX(window);
  WORD mask;
  HGLOBAL action;
  {
    FormView view(formOfWindow(form));
    if (!view.inUse(index)) return false;
    mask = view.object(index).eventMask();
    action = view.object(index).actionBlock();
  }
  // Event 17 has no mask bit of its own and shares that of event 16. Tested directly, 17 is 16 + 1
  // and would also match the click bit. The action still receives 17.
  WORD bit = event == kEventEditBegins ? WORD(kEventChanged) : event;
  if ((mask & bit) == 0 || action == 0) return false;
  int row, column;
  TABLEGETCURCELL(form, index, &row, &column);
  char text[kEventTextWidth] = {};
  if (column > 0) TABLEGETCELLTEXT(form, index, MAKELONG(row, column), text, sizeof text);
  size_t length = std::strlen(text);
  // Drops an opening brace and at most one closing brace: "{abc}" and "{abc" both give "abc", and
  // "{" gives an empty text. The copy in a separate string avoids overlapping source and target.
  if (text[0] == '{') {
    std::string inner(text + 1, length - 1);
    if (!inner.empty() && inner.back() == '}') inner.pop_back();
    lstrcpyn(text, inner.c_str(), sizeof text);
  }
  // The text must be in place before the action starts, since the action reads it from there.
  SETEVENTTEXT(text);
  RUNOBJECTACTION(form, static_cast<int16_t>(index), event);
  return true;
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

ATOM _REGISTERTABLECLASS(HINSTANCE instance) {
  PLT_ENTRY(0);
  WORD registered = _GETTABLECLASSCREATED();
  // A class already registered is reused, so only the first successful call reaches RegisterClass.
  if (registered != 0) return registered;
  WNDCLASS wc{};
  // CS_DBLCLKS is what makes Windows send double-click messages to the table; the redraw flags
  // repaint it whole when its size changes.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = TABLEWNDPROC;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(GetModuleHandle("PLT"), MAKEINTRESOURCE(kClassCursor));
  // Used only when the table's properties cannot be found; otherwise WM_ERASEBKGND is answered by
  // eraseBackground.
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  ATOM atom = RegisterClass(&wc);
  _SETTABLECLASSCREATED(atom);
  return atom;
}

HWND TABLECREATEWINDOW(LPCSTR name, int x, int y, int width, int height, HWND formWindow, WORD show, WORD id,
                       const uint8_t* object) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  if (_REGISTERTABLECLASS(instance) == 0) return 0;
  WORD flags = 0;
  if (object != nullptr) {
    TablePropsView view(ObjectSlot(object).props());
    flags = static_cast<WORD>(view.get(table::kWindowFlags));
  }
  DWORD style = (flags & kCaptionFlag) != 0 ? kTableCaptionStyle : kTableStyle;
  HWND window = CreateWindow(kClassName, name, style, x, y, width, height, formWindow, static_cast<HMENU>(id),
                             instance, nullptr);
  if (window == 0) return 0;
  // Sent after WM_CREATE has run inside CreateWindow and before the window is shown, so the
  // contents are indexed by the first paint.
  SendMessage(window, kTableSetContents, 0, MAKELONG(0, kTableIndexText));
  if (show != 0) {
    ShowWindow(window, SW_SHOWNORMAL);
    // Raises the table above its sibling windows without moving or resizing it.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return window;
}

BOOL TABLECELLAT(HWND window, POINT point, int* row, int* column) {
  *row = *column = 0;
  TablePropsView view(tablePropsOfWindow(window));
  if (!view.valid()) return FALSE;
  TableGeometry g = tableGeometry(window, view);
  if (g.rowHeight <= 0 || point.y < 0 || point.y >= g.client.bottom) return FALSE;
  int r;
  if (view.get(table::kShowTitles) != 0 && point.y < g.rowHeight) {
    r = 0;
  } else if (point.y >= g.y0) {
    // With a 16-pixel title row, 16-pixel rows and first row 5, y = 50 gives 5 + (50 - 16) / 16 =
    // 7. The space below the last row belongs to no cell.
    r = view.firstRow() + (point.y - g.y0) / g.rowHeight;
    if (r > view.rows()) return FALSE;
  } else {
    return FALSE;
  }
  RECT cell;
  // Ends when tableCellRect fails, past the last column or the right edge. Starting at the first
  // visible column leaves the row numbers out.
  for (int c = view.firstColumn(); tableCellRect(window, view, g, r, c, &cell); ++c) {
    if (point.x >= cell.left && point.x < cell.right) {
      *row = r;
      *column = c;
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT TABLEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(DefWindowProc(window, message, wParam, lParam));
  switch (message) {
    case WM_CREATE:
      SetWindowLong(window, 0, 0);
      TABLESETSCROLLRANGES(window, FALSE);
      return 0;
    case WM_MOVE:
      if (!tableRunning()) return DefWindowProc(window, message, wParam, lParam);
      followMove(window);
      return 0;
    case WM_SETFOCUS:
      onSetFocus(window);
      return 0;
    case WM_KILLFOCUS:
      invertTableFocusMark(window);
      return 0;
    case WM_PAINT:
      TABLEPAINT(window);
      return 0;
    case WM_ERASEBKGND:
      // Without properties there is no fill colour to read, so the class brush is used.
      if (tablePropsOfWindow(window) == 0) return DefWindowProc(window, message, wParam, lParam);
      eraseBackground(window, static_cast<HDC>(wParam));
      return 1;
    case WM_MOUSEACTIVATE:
      tableMouseActivate(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
      return nonClientButton(window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return tableRunning() ? TABLEKEYS(window, message, wParam) : 0;
    case WM_COMMAND:
      // Only the task's current editor counts; a notification from another child is ignored. The
      // text is stored, and the focus is left where it is going.
      if (HIWORD(lParam) == EN_KILLFOCUS && static_cast<HWND>(LOWORD(lParam)) == tableTask().editor) {
        TABLEENDEDIT(window, true, true);
      }
      return 0;
    case WM_HSCROLL:
      tableScroll(window, SB_HORZ, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_VSCROLL:
      tableScroll(window, SB_VERT, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return TABLEMOUSE(window, message, wParam, lParam);
    case kTableSetContents:
      setContents(window, lParam);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
