// The table's in-place editor: one LINEDIT per task laid over the current cell, subclassed by
// TBEDPROC, storing its text back into the cell (see table_window.h).
#include <algorithm>
#include <cstring>

#include "forms/objects/line_edit.h"
#include "forms/window/running_forms.h"
#include "forms/objects/table_window.h"
#include "model/form_record.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Lays a line editor over the current cell and takes it away again. TABLEBEGINEDIT records the
// editor's window, font and former procedure in the per-task state, and a second call does nothing
// while that window is set. TBEDPROC gets the editor's messages first; the keys that leave the
// cell close the edit through TABLEENDEDIT, and most are then posted on to the table, which makes
// the move. closeOpenEditor stores and closes without a key.
constexpr int kEditorTextSize = 256;

bool isEditable(HWND window) {
  int index = TABLEOBJECTINDEX(window);
  return index >= 0 && objectEditsCells(GetParent(window), index);
}

// The current cell's rectangle inside the client area, less its right and bottom pixel.
bool editorRect(HWND window, RECT* rect) {
  TablePropsView view(tablePropsOfWindow(window));
  TableGeometry g = tableGeometry(window, view);
  RECT cell;
  if (!tableCellRect(window, view, g, view.currentRow(), view.currentColumn(), &cell)) return false;
  // A cell cut off by the window's edge gets an editor over its visible part.
  IntersectRect(rect, &cell, &g.client);
  rect->right -= 1;
  rect->bottom -= 1;
  return true;
}

// `font` returns the table's font with its height still in twips; the caller converts it.
HWND createEditor(HWND window, const RECT& rect, LOGFONT* font) {
  TablePropsView view(tablePropsOfWindow(window));
  LineEditCreateBlock block;
  block.id = kTableEditorId;
  view.font(&block.font);
  *font = block.font;
  block.rect = rect;
  block.maxLength = kLineEditMaxLength;
  block.border = kLineEditNoMargin;
  block.flags = 0;
  block.special = ' ';
  block.backColor = GetSysColor(COLOR_WINDOW);
  block.textColor = GetSysColor(COLOR_WINDOWTEXT);
  return CREATELINEEDIT(window, &block);
}

void currentCell(HWND window, int* row, int* column) {
  TablePropsView view(tablePropsOfWindow(window));
  *row = view.currentRow();
  *column = view.currentColumn();
}

}  // namespace

// `first` picks the starting text: 33 to 255 is a typed character that replaces the content (65
// opens with "A"), 0 loads the cell's text, and another value such as 8 (backspace) sets no text.
void TABLEBEGINEDIT(HWND window, int first) {
  if (!isEditable(window) || tableTask().editor != 0) return;
  TABLEFIREEVENT(window, kEventEditBegins);
  if (!isEditable(window)) return;  // the action may have switched editing off
  RECT rect;
  if (!editorRect(window, &rect)) return;
  LOGFONT font{};
  HWND editor = createEditor(window, rect, &font);
  if (editor == 0) return;
  TableTask& state = tableTask();
  HDC dc = GetDC(window);
  font.lfHeight = DEVICEFROMTWIPS(font.lfHeight, GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(window, dc);
  font.lfWidth = 0;
  state.editorFont = CreateFontIndirect(&font);
  if (state.editorFont != 0) SendMessage(editor, WM_SETFONT, state.editorFont, 0);
  // The former procedure is kept because TBEDPROC passes on to it whatever it does not handle
  // itself.
  state.editorProcedure = LongToWndProc(SetWindowLong(editor, GWL_WNDPROC, WndProcToLong(TBEDPROC)));
  state.editor = editor;
  ShowWindow(editor, SW_SHOW);
  if (first >= 33 && first <= 255) {
    char text[2] = {static_cast<char>(first), '\0'};
    SetWindowText(editor, text);
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(1, 1));
  } else if (first == 0) {
    int row, column;
    currentCell(window, &row, &column);
    char text[kEditorTextSize] = {};
    TABLEGETCELLTEXT(GetParent(window), TABLEOBJECTINDEX(window), MAKELONG(row, column), text, sizeof text);
    SetWindowText(editor, text);
    // The caret goes after the text, where typing goes on.
    WORD end = static_cast<WORD>(std::strlen(text));
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(end, end));
  }
  SetFocus(editor);
}

void TABLEENDEDIT(HWND window, bool store, bool keepFocusAway) {
  TableTask& state = tableTask();
  if (state.editor == 0) return;
  HWND form = GetParent(window);
  int index = TABLEOBJECTINDEX(window);
  int row, column;
  // The edited cell is not remembered anywhere: the text goes to whatever cell is current now, so
  // the current cell must not move while the editor is open.
  currentCell(window, &row, &column);
  if (store) {
    char text[kEditorTextSize] = {};
    GetWindowText(state.editor, text, sizeof text);
    TABLEEDITTEXT(form, index, row, column, text);
  }
  HWND editor = state.editor;
  HFONT font = state.editorFont;
  // The state is cleared before the window is destroyed, because destroying it sends messages
  // through TBEDPROC; a nested TABLEENDEDIT then finds no editor and returns at once.
  state.editor = 0;
  state.editorFont = 0;
  state.editorProcedure = nullptr;
  DestroyWindow(editor);
  if (font != 0) DeleteObject(font);
  {
    TablePropsView view(tablePropsOfWindow(window));
    TableGeometry g = tableGeometry(window, view);
    RECT cell;
    if (tableCellRect(window, view, g, row, column, &cell)) {
      InflateRect(&cell, 2, 2);
      InvalidateRect(window, &cell, TRUE);
    }
  }
  UpdateWindow(window);
  if (!keepFocusAway) SetFocus(window);
  // Fired last, when the text is stored and the editor gone, and also when the text was not
  // altered.
  if (store) TABLEFIREEVENT(window, kEventChanged);
}

bool closeOpenEditor(bool keepFocusAway) {
  HWND editor = tableTask().editor;
  if (editor == 0) return false;
  TABLEENDEDIT(GetParent(editor), true, keepFocusAway);
  return true;
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

LRESULT TBEDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(DefWindowProc(window, message, wParam, lParam));
  TableTask& state = tableTask();
  WNDPROC previous = state.editorProcedure != nullptr ? state.editorProcedure : MYEDITWNDPROC;
  HWND table = GetParent(window);
  // Default handling would pass this message to the parent, here the table; answering it keeps the
  // table out of a click in its own editor.
  if (message == WM_MOUSEACTIVATE) return 0;
  if (message != WM_KEYDOWN) return CallWindowProc(previous, window, message, wParam, lParam);
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  // TABLEENDEDIT destroys `window`, so each case that calls it returns without reaching the former
  // procedure.
  switch (wParam) {
    case VK_TAB:
      if (ctrl) {
        TABLEENDEDIT(table, true, false);
        moveFocusByTab(GetParent(table), TABLEOBJECTINDEX(table), !shift);
        return 0;
      }
      TABLEENDEDIT(table, true, false);
      // Shift+Tab is posted as Left, which makes the same step in the table without depending on
      // the Shift state when the message arrives.
      PostMessage(table, WM_KEYDOWN, shift ? VK_LEFT : VK_TAB, lParam);
      return 0;
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
      TABLEENDEDIT(table, true, false);
      PostMessage(table, WM_KEYDOWN, wParam, lParam);
      return 0;
    case VK_ESCAPE:
      TABLEENDEDIT(table, false, false);
      return 0;
    case VK_LEFT:
    case VK_RIGHT:
      // Without Ctrl the arrows move the caret inside the text.
      if (!ctrl) break;
      TABLEENDEDIT(table, true, false);
      PostMessage(table, WM_KEYDOWN, wParam, lParam);
      return 0;
    default:
      break;
  }
  return CallWindowProc(previous, window, message, wParam, lParam);
}
