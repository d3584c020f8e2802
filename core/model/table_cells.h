// The cells of a table object (kind 56): attaching its contents, reading, searching and writing
// cells, rows, columns and titles. This is the API that scripts, the SQL client, panels, printing
// and the table window use; each entry finds the object by its index in the form, keeps the
// object's text and line index handles (data slot and the slot after the window) up to date, and
// leaves the counts and the current cell in its TableProps in step.
//
// Rows and columns count from 1; row 0 is the title row and column 0 the row numbers. Reads of
// rows or cells that do not exist give empty texts; writes make the rows and cells they need.
// Cells are read with the task's table separator and "STRIPTABLEBLANKS" (model/table_contents.h).
#pragma once

#include "plt.h"

#include <cstdint>

#include "wintypes.h"

// Modes of _SETTABLECONTAINS.
enum TableContentsMode : WORD {
  kTableTakeText = 1,     // the text becomes the contents (the object takes it over) and is indexed
  kTableFreeText = 2,     // the text and index are freed
  kTableIndexText = 3,    // the index is built again from the present text; nothing else changes
  kTableTitlesText = 10,  // titles and widths from the first line of the text (the caller keeps it)
};


// The text of a cell into `buffer` of `size` bytes; `rowColumn` holds the row in its low word and
// the column in its high word. Row 0: the column's title; column 0: the row number. Result: the
// length copied (0 and an empty buffer when the object has no contents or the cell is empty).
int TABLEGETCELLTEXT(HWND formWindow, int index, DWORD rowColumn, char* buffer, int size);
// The current row and column; non-zero when either is positive.
BOOL TABLEGETCURCELL(HWND formWindow, int index, int* row, int* column);
// A new block with the cell's text (colour code and blanks around it dropped; with `crlf` each LF
// becomes CR LF), or 0 when the cell is missing. The caller frees it.
HGLOBAL TABLECELLPTR(HWND formWindow, int index, int row, int column, BOOL crlf);
// The object's text handle (0 when none); the row's byte offset in `offset`, -1 when it has none.
HGLOBAL TABLEROWOFFSET(HWND formWindow, int index, int row, int32_t* offset);
// The first column from `startColumn` on whose cell in `row` equals `text` (case-sensitive; row 0
// searches the titles); 0 when none.
int TABLESCANROW(HWND formWindow, int index, int row, int startColumn, const char* text);
// The first row from `startRow` down whose cell in `column` equals `text` without regard to case;
// the search ends at the first empty line; 0 when none.
int TABLESCANCOL(HWND formWindow, int index, int startRow, int column, const char* text);
// The first row whose cells in `columns` (count u16 numbers) equal the count NUL-terminated
// `texts`, without regard to case; 0 when none.
int TABLEFINDROW(HWND formWindow, int index, int count, const char* texts, const WORD* columns);

// The one writer of cells, rows and titles. Row 0: the column's title (at most 31 characters),
// result its length. A text beginning with CR is inserted at the cell (CR LF at column 1 puts an
// empty row before the row), result its length. A text beginning with Backspace (8) deletes the
// row, result 1. Any other text replaces the cell, result its length. Rows and columns grow as
// needed. -1 for a row outside 0 to 32000, a column outside 1 to 255, or when memory is short.
int TABLEEDITTEXT(HWND formWindow, int index, int row, int column, const char* text);
// A new column titled `title` before column `column` (1 to the count); the title's length, -1.
int TABLEINSERTCOL(HWND formWindow, int index, WORD unused, int column, const char* title);
// Removes column `column` (1 to the count); 1, or 0 outside the count.
int TABLEDELETECOL(HWND formWindow, int index, WORD unused, int column);
// Titles and widths (8 pixels per character) from the first line of a TAB-separated text.
void TABLESETTITLES(HGLOBAL record, int index, HGLOBAL text);
// A new block with the titles, each padded to its width / 8 characters, TAB-separated, ended by
// CR LF; 0 when there are no columns. The caller frees it.
HGLOBAL TABLETITLESTEXT(HGLOBAL record, int index);
