// The spreadsheet object's operations on its sheet window (PLTDLL's KXSpreadSheet): cells, size,
// contents as text, titles, blocks, rows and columns, sizes, searches, colours and fonts, the
// form file's save buffer. Every operation takes the sheet window first and forwards to the
// sheet; nothing here keeps cell data. Rows come before columns in every argument list; row 0
// and column 0 are the header row (column titles) and the header column.
#pragma once

#include <cstdint>

#include "win16.h"

namespace plt {
constexpr int kSheetMaxColumns = 500;
constexpr DWORD kSheetDefaultStyle = 0x40B10080;
}  // namespace plt

// The active cell (row, column); the sheet's answer.
BOOL XTABLEGETACTIVE(HWND sheet, int16_t* row, int16_t* column);
// Makes the cell active; 0 outside the limits.
BOOL XTABLESETACTIVE(HWND sheet, int16_t row, int16_t column);
// The cell's formatted text, at most size - 1 characters and the NUL; the length copied.
int XTABLEGETDATA(HWND sheet, int16_t row, int16_t column, char* buffer, int size);
// Grows the sheet to hold the cell, then stores the text; the sheet's answer.
BOOL XTABLESETDATA(HWND sheet, int16_t row, int16_t column, LPCSTR text);
// (maximum rows, maximum columns); 1.
BOOL XTABLEGETSIZE(HWND sheet, int16_t* rows, int16_t* columns);
// Handle 0 clears every cell's data (0); otherwise fills the sheet, or the selected block, from
// the TAB / CR LF text (1). The text stays the caller's and is never written to.
int XTABLESETCONTENTS(HWND sheet, HGLOBAL text);
// A new zero-filled global block with every data cell as text (TAB between cells, CR LF after
// each row); the caller frees it.
HGLOBAL XTABLEGETCONTENTS(HWND sheet);
// The sheet saved without computed values (the form file's object data); the caller frees it.
HGLOBAL XTABLESAVEBUFFER(HWND sheet);
BOOL XTABLELOADBUFFER(HWND sheet, HGLOBAL buffer);
// The sheet's redraw option.
void XTABLESETBOOL(HWND sheet, BOOL on);
// Column titles and widths from a TAB-separated text; 0 for handle 0, else 1.
int XTABLESETTITLES(HWND sheet, HGLOBAL text);
BOOL XTABLESELECTBLOCKW(HWND sheet, int16_t upperRow, int16_t upperColumn, int16_t lowerRow, int16_t lowerColumn);
// 1 and the block's corners (-1 for whole rows or columns), or 0 and all four 0.
BOOL XTABLEGETSELECT(HWND sheet, int16_t* upperRow, int16_t* upperColumn, int16_t* lowerRow, int16_t* lowerColumn);
BOOL XTABLEINSROW(HWND sheet, int16_t row);
BOOL XTABLEDELROW(HWND sheet, int16_t row);
BOOL XTABLEINSCOL(HWND sheet, int16_t column);
BOOL XTABLEDELCOL(HWND sheet, int16_t column);
// Sizes in pixels; the setters return the previous size.
int XTABLESETCOLWIDTH(HWND sheet, int16_t column, int pixels);
int XTABLEGETCOLWIDTH(HWND sheet, int16_t column);
int XTABLESETROWHEIGHT(HWND sheet, int16_t row, int pixels);
int XTABLEGETROWHEIGHT(HWND sheet, int16_t row);
// The column (row) of the first cell from the start whose text equals the text ignoring case; 0.
int XTABLESCANROW(HWND sheet, int16_t row, int16_t firstColumn, LPCSTR text);
int XTABLESCANCOL(HWND sheet, int16_t firstRow, int16_t column, LPCSTR text);
// Colour of the selected block or the active cell (0xFF000000 leaves it); the active cell's
// colour after the change, 0xFFFFFFFF without an active cell.
COLORREF XTABLESETBKCOLOR(HWND sheet, COLORREF colour);
COLORREF XTABLESETTEXTCOLOR(HWND sheet, COLORREF colour);
// The font of the selected block or the active cell (the caller keeps it); 0 when neither.
BOOL XTABLESETFONT(HWND sheet, HFONT font);
// The cell under a client point: a header gives 0, no cell both 0; the sheet's answer.
BOOL XTABLECELLFROMPOINT(HWND sheet, int x, int y, int16_t* row, int16_t* column);
// A spreadsheet object draws nothing for the clipboard or the printer: 0.
int XTABLEDRAW(HDC dc, HGLOBAL record, int index, const RECT& rect);
