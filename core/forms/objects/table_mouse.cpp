// The table's mouse: column borders dragged to new widths (in design and while forms run), and
// while forms run the selection, the drag onto another object and the double click; every
// message not taken goes to the form (see table_window.h).
#include <algorithm>

#include "forms/builtins/actions_executor.h"
#include "forms/objects/object_drop.h"
#include "forms/window/running_forms.h"
#include "forms/objects/table_window.h"
#include "model/form_record.h"
#include "model/table_cells.h"
#include "win16.h"

namespace plt::forms {
namespace {

constexpr WORD kDragCursor = 92;
constexpr size_t kNameSize = 71;

HCURSOR coreCursor(LPCSTR name) { return LoadCursor(GetModuleHandle("PLT"), name); }
void showWidthCursor() { SetCursor(coreCursor("WIDCUR")); }

// The column whose right border lies under x (the last one that does), 0 for none; the border's
// x in `borderX`.
int borderAt(HWND window, int x, int* borderX) {
  TablePropsView view(tablePropsOfWindow(window));
  if (!view.valid()) return 0;
  TableGeometry g = tableGeometry(window, view);
  int hit = 0;
  auto test = [&](int border, int column) {
    if (border - 2 <= x && x < border + 2) {
      hit = column;
      *borderX = border;
    }
  };
  if (view.get(table::kShowNumbers) != 0) test(g.x0, view.firstColumn() - 1);
  int left = g.x0;
  for (int c = view.firstColumn(); c <= view.columns() && left < g.client.right; ++c) {
    left += view.columnWidth(c);
    if (left <= g.client.right) test(left, c);
  }
  return hit;
}

void invertLine(HWND window, const RECT& line) {
  HDC dc = GetDC(window);
  InvertRect(dc, &line);
  ReleaseDC(window, dc);
}

bool resizeMessage(HWND window, UINT message, int x) {
  TableTask& state = tableTask();
  if (state.resizing) {
    if (message == WM_MOUSEMOVE) {
      invertLine(window, state.resizeLine);
      OffsetRect(&state.resizeLine, x - state.resizeLastX, 0);
      state.resizeLastX = x;
      invertLine(window, state.resizeLine);
      showWidthCursor();
      return true;
    }
    if (message == WM_LBUTTONUP) {
      invertLine(window, state.resizeLine);
      state.resizing = false;
      int old;
      {
        TablePropsView view(tablePropsOfWindow(window));
        old = view.columnWidth(state.resizeColumn);
      }
      TABLESETCOLUMNWIDTH(window, state.resizeColumn, std::max(old + x - state.resizeStartX, 0));
      InvalidateRect(window, nullptr, TRUE);
      ReleaseCapture();
      return true;
    }
    return message == WM_LBUTTONDOWN;
  }
  int borderX = 0;
  int column = borderAt(window, x, &borderX);
  if (column <= 0) return false;
  if (message == WM_MOUSEMOVE && !tableTask().dragArmed) {
    showWidthCursor();
    return true;
  }
  if (message != WM_LBUTTONDOWN) return false;
  RECT client;
  GetClientRect(window, &client);
  SetCapture(window);
  state.resizing = true;
  state.resizeColumn = column;
  state.resizeStartX = state.resizeLastX = x;
  state.resizeLine = tableRect(borderX, 0, borderX + 1, client.bottom);
  invertLine(window, state.resizeLine);
  showWidthCursor();
  return true;
}

// The button went up after a press on a cell: a click on the table itself, or a drop onto
// another object of the form.
void buttonUpAfterPress(HWND window, POINT point) {
  TableTask& state = tableTask();
  state.dragArmed = false;
  ReleaseCapture();
  HWND form = GetParent(window);
  POINT screen = point;
  ClientToScreen(window, &screen);
  HWND under = WindowFromPoint(screen);
  if (!isRunningForm(under)) under = GetParent(under);
  POINT inForm = screen;
  ScreenToClient(form, &inForm);
  int self = TABLEOBJECTINDEX(window);
  int hit = under == form ? HITTEST(form, inForm, 2) : -1;
  bool started = state.dragStarted;
  state.dragStarted = false;
  if (under == form && hit == self) {
    TABLEFIREEVENT(window, kEventClick);
    return;
  }
  if (!started) return;
  char source[kNameSize], target[kNameSize];
  objectNameAt(form, self, source, sizeof source);
  if (under == form && hit >= 0) {
    objectNameAt(form, hit, target, sizeof target);
    if (source[0] != '\0' && target[0] != '\0') SETOBJECTACTIONTEXT(form, static_cast<int16_t>(self), kEventDragged, target);
  }
  if (ISFORMWINDOW(under)) DROPONFORM(form, source, under, screen);
}

bool pressOnCell(HWND window, POINT point) {
  int row = 0, column = 0;
  return TABLECELLAT(window, point, &row, &column) != FALSE;
}

bool runningMessage(HWND window, UINT message, WPARAM wParam, POINT point) {
  TableTask& state = tableTask();
  switch (message) {
    case WM_LBUTTONDOWN:
      // The layer sends WM_MOUSEACTIVATE only into an inactive window: a press on a table of the
      // active form takes the focus the same way.
      if (GetFocus() != window) tableMouseActivate(window);
      // A press beside the cells (right of the last column, below the last row) selects nothing
      // and makes no click: the current cell stays.
      if (!pressOnCell(window, point)) return true;
      TABLESELECTAT(window, point);
      state.dragArmed = true;
      state.dragStarted = false;
      state.dragIndex = TABLEOBJECTINDEX(window);
      SetCapture(window);
      return true;
    case WM_MOUSEMOVE:
      if (!state.dragArmed) return false;
      if ((wParam & MK_LBUTTON) != 0 && objectCanBeDragged(GetParent(window), state.dragIndex)) {
        SetCursor(coreCursor(MAKEINTRESOURCE(kDragCursor)));
        state.dragStarted = true;
      }
      return true;
    case WM_LBUTTONUP:
      if (!state.dragArmed) return false;
      buttonUpAfterPress(window, point);
      return true;
    case WM_LBUTTONDBLCLK:
      TABLEFIREEVENT(window, kEventDoubleClick);
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT TABLEMOUSE(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  if (resizeMessage(window, message, point.x)) return 0;
  if (tableRunning() && runningMessage(window, message, wParam, point)) return 0;
  HWND form = GetParent(window);
  POINT inForm = point;
  ClientToScreen(window, &inForm);
  ScreenToClient(form, &inForm);
  PostMessage(form, message, wParam, MAKELPARAM(inForm.x, inForm.y));
  return 0;
}

}  // namespace plt::forms
