// The exported script API's function entries on objects: texts, lines, columns, positions,
// selections, state and appearance. Each selects the caller's task and calls the worker.
#include "forms/builtins/object_builtins.h"
#include "model/pass_on_entry.h"
#include "plt_script_api.h"
#include "model/task_state.h"
#include "script/builtins.h"
#include "win16.h"

using namespace plt;
using namespace plt::forms;
using namespace plt::script;

// The entries that only pass their arguments on, one row each (model/pass_on_entry.h).
// clang-format off
PLT_API int16_t _PLGETTEXT(HWND formWindow, LPCSTR object, LPSTR buffer, int16_t row, int16_t column) { return passOn<int16_t>(GETOBJECTTEXT, formWindow, object, row, column, buffer); }
// The worker takes the text before the row and column, whereas GETOBJECTTEXT in the row above
// takes its buffer last; keep the orders apart when editing these rows.
PLT_API int16_t _PLSETTEXT(HWND formWindow, LPCSTR object, LPCSTR text, int16_t row, int16_t column) { return passOn<int16_t>(objectBuiltinSetText, formWindow, object, text, row, column); }
PLT_API int16_t _PLSETCURPOS(HWND formWindow, LPCSTR object, int16_t row, int16_t column) { return passOn<int16_t>(objectBuiltinSetCurrentPosition, formWindow, object, row, column); }
// This row and the next three share one worker; the built-in code alone chooses between current
// row, current column, row count and column count.
PLT_API int16_t _PLGETCURROW(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinPosition, formWindow, object, kBiGetCurRow); }
PLT_API int16_t _PLGETCURCOL(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinPosition, formWindow, object, kBiGetCurCol); }
PLT_API int16_t _PLGETNBROW(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinPosition, formWindow, object, kBiGetNbRow); }
PLT_API int16_t _PLGETNBCOL(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinPosition, formWindow, object, kBiGetNbCol); }
// Widths and heights, read or written, go through one worker told apart by the code. The reading
// rows have no value to give and fill that place with 0, so a wrong code here would turn a read
// into a write of 0.
PLT_API int16_t _PLSETCOLWIDTH(HWND formWindow, LPCSTR object, int16_t which, int16_t value) { return passOn<int16_t>(objectBuiltinCellSize, formWindow, object, kBiSetColWidth, which, value); }
PLT_API int16_t _PLGETCOLWIDTH(HWND formWindow, LPCSTR object, int16_t which) { return passOn<int16_t>(objectBuiltinCellSize, formWindow, object, kBiGetColWidth, which, 0); }
PLT_API int16_t _PLSETROWHEIGHT(HWND formWindow, LPCSTR object, int16_t which, int16_t value) { return passOn<int16_t>(objectBuiltinCellSize, formWindow, object, kBiSetRowHeight, which, value); }
PLT_API int16_t _PLGETROWHEIGHT(HWND formWindow, LPCSTR object, int16_t which) { return passOn<int16_t>(objectBuiltinCellSize, formWindow, object, kBiGetRowHeight, which, 0); }
PLT_API int16_t _PLADDLINE(HWND formWindow, LPCSTR object, LPCSTR text) { return passOn<int16_t>(objectBuiltinLine, formWindow, object, kBiAddLine, text, 1); }
PLT_API int16_t _PLINSERTLINE(HWND formWindow, LPCSTR object, LPCSTR text, int16_t line) { return passOn<int16_t>(objectBuiltinLine, formWindow, object, kBiInsertLine, text, line); }
// Deleting needs no text, so an empty string, not null, fills that place.
PLT_API int16_t _PLDELETELINE(HWND formWindow, LPCSTR object, int16_t line) { return passOn<int16_t>(objectBuiltinLine, formWindow, object, kBiDeleteLine, "", line); }
// The number after the text is the line being searched and the last one is where to start. Here
// they are row and start column; in _PLSCANCOL they are column and start row. Both are int16_t, so
// the compiler would not notice a swap.
PLT_API int16_t _PLSCANROW(HWND formWindow, LPCSTR object, LPCSTR text, int16_t row, int16_t startColumn) { return passOn<int16_t>(objectBuiltinScan, formWindow, object, kBiScanRow, text, row, startColumn); }
PLT_API int16_t _PLSCANCOL(HWND formWindow, LPCSTR object, LPCSTR text, int16_t column, int16_t startRow) { return passOn<int16_t>(objectBuiltinScan, formWindow, object, kBiScanCol, text, column, startRow); }
// As with lines, adding passes a fixed number, here 0, in the place where an insertion or deletion
// passes its column.
PLT_API int16_t _PLADDCOL(HWND formWindow, LPCSTR object, LPCSTR title) { return passOn<int16_t>(objectBuiltinColumn, formWindow, object, kBiAddCol, title, 0); }
PLT_API int16_t _PLINSERTCOL(HWND formWindow, LPCSTR object, LPCSTR title, int16_t column) { return passOn<int16_t>(objectBuiltinColumn, formWindow, object, kBiInsertCol, title, column); }
PLT_API int16_t _PLDELETECOL(HWND formWindow, LPCSTR object, int16_t column) { return passOn<int16_t>(objectBuiltinColumn, formWindow, object, kBiDeleteCol, "", column); }
PLT_API int16_t _PLEDITSETSEL(HWND formWindow, LPCSTR object, int16_t line, int16_t column, int16_t length) { return passOn<int16_t>(objectBuiltinEditSetSelection, formWindow, object, line, column, length); }
PLT_API int16_t _PLEDITREPLACESEL(HWND formWindow, LPCSTR object, LPCSTR text) { return passOn<int16_t>(objectBuiltinEditReplaceSelection, formWindow, object, text); }
// Selecting and deselecting differ only in the last argument. The item is a LONG, unlike the
// int16_t rows and lines of the other entries, so item numbers above 32767 pass unchanged.
PLT_API int16_t _PLLISTSELECT(HWND formWindow, LPCSTR object, LONG item) { return passOn<int16_t>(objectBuiltinListSelect, formWindow, object, item, true); }
PLT_API int16_t _PLLISTDESELECT(HWND formWindow, LPCSTR object, LONG item) { return passOn<int16_t>(objectBuiltinListSelect, formWindow, object, item, false); }
PLT_API int16_t _PLLISTITEMSELECTED(HWND formWindow, LPCSTR object, LONG item) { return passOn<int16_t>(objectBuiltinListItemSelected, formWindow, object, item); }
PLT_API int16_t _PLLISTSELECTCOUNT(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinListSelectedCount, formWindow, object); }
// The check state comes straight from the model's GETBUTTONCHECK, with no objectBuiltin worker
// between.
PLT_API int16_t _PLBUTTONCHECK(HWND formWindow, LPCSTR object) { return passOn<int16_t>(GETBUTTONCHECK, formWindow, object); }
PLT_API int16_t _PLISHIDDEN(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinIsHidden, formWindow, object); }
// The cast keeps the 16 bits and drops the sign: -1 reaches the worker as 65535.
PLT_API int16_t _PLSETTXTALIGN(HWND formWindow, LPCSTR object, int16_t alignment) { return passOn<int16_t>(objectBuiltinSetTextAlign, formWindow, object, static_cast<WORD>(alignment)); }
// Callers pass colours as signed LONGs, while the worker takes a COLORREF, whose lowest byte is
// red: 255 is pure red and 65280 pure green. The cast keeps all 32 bits.
PLT_API LONG _PLSETBKCOLOR(HWND formWindow, LPCSTR object, LONG color) { return passOn<LONG>(objectBuiltinSetBackColor, formWindow, object, static_cast<COLORREF>(color)); }
PLT_API LONG _PLSETTXTCOLOR(HWND formWindow, LPCSTR object, LONG color) { return passOn<LONG>(objectBuiltinSetTextColor, formWindow, object, static_cast<COLORREF>(color)); }
PLT_API LONG _PLOBJSETPOS(HWND formWindow, LPCSTR object, int16_t x, int16_t y) { return passOn<LONG>(objectBuiltinSetPos, formWindow, object, x, y); }
PLT_API LONG _PLOBJSETSIZE(HWND formWindow, LPCSTR object, int16_t width, int16_t height) { return passOn<LONG>(objectBuiltinSetSize, formWindow, object, width, height); }
PLT_API LONG _PLOBJGETPOS(HWND formWindow, LPCSTR object) { return passOn<LONG>(objectBuiltinGetPos, formWindow, object); }
PLT_API LONG _PLOBJGETSIZE(HWND formWindow, LPCSTR object) { return passOn<LONG>(objectBuiltinGetSize, formWindow, object); }
// Enabling and disabling share one worker; the flag is the new state of the input, true for
// enabled.
PLT_API int16_t _PLENABLEINPUT(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinInput, formWindow, object, true); }
PLT_API int16_t _PLDISABLEINPUT(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinInput, formWindow, object, false); }
PLT_API int16_t _PLCLIPCOPY(HWND formWindow, LPCSTR object) { return passOn<int16_t>(objectBuiltinClipCopy, formWindow, object); }
PLT_API int16_t _PLCLIPPASTE(HWND formWindow, LPCSTR object) { return passOn<int16_t>(CLIPPASTEOBJECT, formWindow, object); }
// The result is a window handle, so passOn is told to return HWND instead of the int16_t used by
// most rows.
PLT_API HWND _PLWINGETHANDLE(HWND formWindow, LPCSTR object) { return passOn<HWND>(objectBuiltinWindowHandle, formWindow, object); }
// Any value of deferred other than 0 counts as true, so 1 and -1 do the same. The event code loses
// its sign in the cast, as the alignment does above.
PLT_API int16_t _PLACTIVATEOBJECT(HWND formWindow, LPCSTR object, int16_t event, int16_t deferred) { return passOn<int16_t>(ACTIVATEOBJECT, formWindow, object, static_cast<WORD>(event), deferred != 0); }
// clang-format on

PLT_API int16_t _PLGETCURTEXT(HWND formWindow, LPCSTR object, LPSTR buffer) {
  // Row -1 and column -1 stand for the current position. No PLT_ENTRY is needed here, because
  // _PLGETTEXT passes everything on through passOn.
  return _PLGETTEXT(formWindow, object, buffer, -1, -1);
}

PLT_API int16_t _PLSETCURTEXT(HWND formWindow, LPCSTR object, LPCSTR text) {
  // The same pair of -1 as in _PLGETCURTEXT, so that reading and writing address the same cell or
  // line.
  return _PLSETTEXT(formWindow, object, text, -1, -1);
}

PLT_API int16_t _PLSETSEPARATOR(LPCSTR separator, LPSTR buffer) {
  PLT_ENTRY(0);
  // The worker answers through the buffer, which must be a real one with room for the text and its
  // NUL: no size is passed, and the length is measured from the buffer afterwards.
  objectBuiltinSetFieldSeparator(separator, buffer);
  return static_cast<int16_t>(lstrlen(buffer));
}

PLT_API int16_t _PLQUOTESTR(LPCSTR text, LPCSTR quote, LPSTR buffer) {
  PLT_ENTRY(0);
  // The quoted text can be longer than the original, so the caller sizes the buffer for the result
  // and not for the input. The returned length does not count the NUL.
  objectBuiltinQuoteText(text, quote, buffer);
  return static_cast<int16_t>(lstrlen(buffer));
}

PLT_API int16_t _PLHASFOCUS(HWND formWindow, LPSTR buffer) {
  PLT_ENTRY(0);
  // The answer is the length of the name left in the buffer, so an empty name gives 0 and callers
  // can test the result as a yes or no.
  objectBuiltinFocusedName(formWindow, buffer);
  return static_cast<int16_t>(lstrlen(buffer));
}

