// The workers of the object built-ins of scripts, shared by the built-in dispatcher and the
// exported script API: texts, lines and columns; positions, counts, searches, widths and
// selections; state and appearance; positions and sizes of objects and windows. Each takes the
// running form window and the object by name or tagged id, finds it with _FINDOBJECT and answers
// 0 (or an empty text) for a missing object or a kind it does not serve. Rows, columns, lines and
// items count from 1. The codes are those of the built-ins (script/builtins.h).
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plt::forms {

// Texts (GetText$ row -1 column -1 is GetCurText$): the text into `out` (256 bytes); its length.
int32_t GETOBJECTTEXT(HWND formWindow, LPCSTR object, int32_t row, int32_t column, char* out);
int32_t objectBuiltinSetText(HWND formWindow, LPCSTR object, LPCSTR text, int32_t row, int32_t column);
// AddLine (line ignored), InsertLine, DeleteLine (text ignored).
int32_t objectBuiltinLine(HWND formWindow, LPCSTR object, WORD code, LPCSTR text, int32_t line);
// AddCol (column ignored), InsertCol, DeleteCol (title ignored).
int32_t objectBuiltinColumn(HWND formWindow, LPCSTR object, WORD code, LPCSTR title, int32_t column);

// GetCurRow, GetCurCol, GetNbRow, GetNbCol.
int32_t objectBuiltinPosition(HWND formWindow, LPCSTR object, WORD code);
int32_t objectBuiltinSetCurrentPosition(HWND formWindow, LPCSTR object, int32_t row, int32_t column);
// SetColWidth, GetColWidth (value ignored), SetRowHeight, GetRowHeight (value ignored).
int32_t objectBuiltinCellSize(HWND formWindow, LPCSTR object, WORD code, int32_t which, int32_t value);
// ScanRow (row, start column) and ScanCol (column, start row).
int32_t objectBuiltinScan(HWND formWindow, LPCSTR object, WORD code, LPCSTR text, int32_t line, int32_t start);
int32_t objectBuiltinEditSetSelection(HWND formWindow, LPCSTR object, int32_t line, int32_t column, int32_t length);
int32_t objectBuiltinEditReplaceSelection(HWND formWindow, LPCSTR object, LPCSTR text);
// ListSelect (select true) and ListDeselect; ListItemSelected; ListSelectedCount (-1 not a list).
int32_t objectBuiltinListSelect(HWND formWindow, LPCSTR object, int32_t item, bool select);
int32_t objectBuiltinListItemSelected(HWND formWindow, LPCSTR object, int32_t item);
int32_t objectBuiltinListSelectedCount(HWND formWindow, LPCSTR object);

int32_t GETBUTTONCHECK(HWND formWindow, LPCSTR object);
int32_t objectBuiltinIsHidden(HWND formWindow, LPCSTR object);
// EnableInput (enable true) and DisableInput.
int32_t objectBuiltinInput(HWND formWindow, LPCSTR object, bool enable);
// The previous colour; an empty or null name with no such object is the form's background.
COLORREF objectBuiltinSetBackColor(HWND formWindow, LPCSTR object, COLORREF color);
COLORREF objectBuiltinSetTextColor(HWND formWindow, LPCSTR object, COLORREF color);
int32_t objectBuiltinSetTextAlign(HWND formWindow, LPCSTR object, WORD alignment);
// The previous separator into `out` (2 bytes at least), the first character of `separator` after.
void objectBuiltinSetFieldSeparator(LPCSTR separator, char* out);
// The text between quotes, each quote inside doubled (a pair kept), at most 255 characters.
void objectBuiltinQuoteText(LPCSTR text, LPCSTR quote, char* out);
HWND objectBuiltinWindowHandle(HWND formWindow, LPCSTR object);
int32_t ACTIVATEOBJECT(HWND window, LPCSTR object, WORD event, bool post);
// The name of the object of the form that has the focus into `out`, empty for none.
void objectBuiltinFocusedName(HWND formWindow, char* out);
WORD objectBuiltinSetKeyboardEvents(WORD on);
// Fills the 10-byte record (three unsigned words, one long) from the TAB-separated text.
int32_t objectBuiltinDecodeUserMessage(LPCSTR text, uint8_t* record);
int32_t objectBuiltinClipCopy(HWND formWindow, LPCSTR object);
int32_t CLIPPASTEOBJECT(HWND formWindow, LPCSTR object);

// OBJSetPos, OBJSetSize: the previous MAKELONG(left, top) or MAKELONG(width, height);
// OBJGetPos, OBJGetSize; 0 for a missing object.
DWORD objectBuiltinSetPos(HWND formWindow, LPCSTR object, int16_t x, int16_t y);
DWORD objectBuiltinSetSize(HWND formWindow, LPCSTR object, int16_t width, int16_t height);
DWORD objectBuiltinGetPos(HWND formWindow, LPCSTR object);
DWORD objectBuiltinGetSize(HWND formWindow, LPCSTR object);
// Windows, in screen pixels or, for a child window, in its parent's client pixels.
DWORD objectBuiltinSetWindowPos(HWND window, int16_t x, int16_t y);
DWORD objectBuiltinGetWindowPos(HWND window);
DWORD objectBuiltinSetWindowSize(HWND window, int16_t width, int16_t height);
DWORD objectBuiltinGetWindowSize(HWND window);
DWORD objectBuiltinGetWindowClientSize(HWND window);
DWORD objectBuiltinGetScreenSize();

}  // namespace plt::forms

