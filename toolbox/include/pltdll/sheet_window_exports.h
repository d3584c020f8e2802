// The exports of the spreadsheet window: its class, its window procedure and the operations
// that place the view.
#pragma once

#include <cstdint>

#include "gdi.h"
#include "wintypes.h"

// The record of notification 1297 (an owner-drawn cell must be painted), valid during the
// notification: the sheet's control id, the cell (internal indexes), the sheet, the DC to draw
// into, the cell's rectangle within the client area less the scroll bars, the style of the
// cell's type and its text.
struct SheetOwnerDraw {
  int16_t controlId;
  int16_t col;
  int16_t row;
  HWND sheet;
  HDC dc;
  RECT rect;
  uint32_t style;
  const char* text;
};

// Registers KXSpreadSheet under the name given (the library uses "KXSpreadSheet") and the in-cell
// editor classes; FALSE when the sheet class or one of the edit, picture, date, float and
// integer editor classes cannot be registered.
PLT_API BOOL SHEETREGISTERCLASSES(HINSTANCE instance, LPCSTR className);
PLT_API LRESULT SPREADSHEETPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Appends length bytes of text (zero bytes for a null text) at *used of a movable global block,
// which is made or grown (by length, at least 200 bytes) when *capacity would be passed; buffer
// is the block's locked address. Answers the (possibly moved) locked address; null when memory
// ran out, with the block freed, *handle 0 and *used 0.
PLT_API void* TEXTBUFFERAPPEND(void* buffer, LONG* used, LPCSTR text, LONG length, LONG* capacity, HGLOBAL* handle);
// Scrolls so that the cell shows at position 0-8 (horizontal place position mod 3: left, centre,
// right; vertical place position div 3: top, middle, bottom), 9 as far as needed, 10 and above
// not at all. Column or row -1 leaves that direction alone. 0 when the column or row lies at or
// past its limit or an open edit cannot be left.
PLT_API BOOL SSSHOWCELL(HWND h, SHORT col, SHORT row, SHORT position);
PLT_API BOOL SSSHOWACTIVECELL(HWND h, SHORT position);

// The cell under a client point (external numbers, -32767 for a header); FALSE when the point
// lies beyond the cells. The client rectangle less the scroll bars shown. A cell's rectangle in
// client coordinates; FALSE when nothing of it is shown.
PLT_API BOOL SSGETCELLFROMPIXEL(HWND h, SHORT* col, SHORT* row, SHORT x, SHORT y);
PLT_API BOOL SSGETCLIENTRECT(HWND h, RECT* rect);
PLT_API BOOL SSGETCELLRECT(HWND h, SHORT col, SHORT row, RECT* rect);
