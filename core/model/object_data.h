// Object data (`ObjectData`): an object's text, bitmap with palette, or metafile picture, kept in
// its slot's data handle, palette handle and data-format word.
//
//   data format word  low 12 bits the format (0 none, 1 text, 2 bitmap, 3 metafile picture);
//                     bit 0x1000 the check state of an object without a window
//   data handle       1: a moveable, shareable, zeroed block (0x2042) holding a NUL-terminated
//                     text; 2: a device bitmap; 3: an 8-byte METAFILEPICT block (mapping mode,
//                     x extent, y extent, metafile); groups (58, 580): the member list
//   palette handle    format 2: the bitmap's logical palette; a table: its line index
//
// Lists hold CR LF lines, tables TAB-separated cells and CR LF rows; a scroll bar's data is its
// position as decimal text. A handle given to the store belongs to the object from then on (kept,
// handed to its control, or freed); every handle handed out here is new and the caller's.
#pragma once

#include "plt.h"
#include "plt_form_records.h"

#include "wintypes.h"

// The data formats (ObjectDataFormat) are public (plt_form_records.h).

// Frees data by format: 2 deletes the bitmap and the palette (each if non-zero); 3 frees the
// METAFILEPICT block and deletes its metafile; anything else frees the global block.
void FREEOBJECTDATA(HANDLE data, HANDLE palette, WORD format);
// A new copy of object data as MAKELONG(data, palette): a bitmap with the same bits and a copy of
// its palette, a metafile picture with a copy of its metafile, any other format a byte copy of
// the block. 0 for a zero handle with zero palette, or when memory fails. The source is untouched.
DWORD COPYOBJECTDATAWITHPALETTE(WORD format, HANDLE data, HANDLE palette);
// The same without a palette: the data handle of the copy, 0 on failure.
HANDLE COPYOBJECTDATA(WORD format, HANDLE data);
// A new shareable text block (flags 0x2042) holding a copy of `text`; 0 when memory is short.
HGLOBAL NEWTEXTHANDLE(const char* text);
// A new block holding a copy of `count` bytes (and a NUL after them); 0 when memory is short.
HGLOBAL NEWDATAHANDLEFROMBYTES(const void* bytes, DWORD count);

// A new text block with the object's data as text, or 0: an edit box, input box or custom control
// with a window gives its window text, a scroll bar with a window its position, an option list
// with a window its items (0 without one), a list or combo box with a window its items (which
// then replace its stored text), a data field its value; all others the stored text (a picture
// button holding a picture gives 0; no data gives an empty text). Every occurrence of
// `separator` becomes `replacement` when both are not 0. The caller frees the block.
HGLOBAL GETOBJECTDATATEXTSEP(HGLOBAL record, int index, char replacement, char separator);
// The same with the task's field separator.
HGLOBAL GETOBJECTDATATEXT(HGLOBAL record, int index, char replacement);
// A copy of the object's data as MAKELONG(handle, palette) with its format (1 unless a picture);
// 0 when it has none or is a group, menu item or scroll bar.
DWORD GETOBJECTDATACOPY(HWND formWindow, int index, WORD* format, char replacement);
// The text that GETOBJECTDATATEXTINTO writes, its length + 1; 0 when there is none.
WORD GETOBJECTDATATEXTLENGTH(HWND formWindow, int index);
// Writes the object's data text and its NUL into `buffer` of `size` bytes, cut to size - 1
// characters so that nothing is written past it; returns the bytes written (length + 1), or 0
// with an empty text (when size > 0) when there is none.
WORD GETOBJECTDATATEXTINTO(HWND formWindow, int index, LPSTR buffer, WORD size);
// Copies the data of object A (found by name) into object B: 1, or 0 when either is missing, A
// has no data, or A's data is a picture and B is no picture box or button.
WORD COPYDATABETWEENOBJECTS(HWND windowA, LPCSTR nameA, HWND windowB, LPCSTR nameB);

// The store: `data` (MAKELONG(handle, palette)) of `format` goes into the object, which takes it
// over. Data a kind cannot take is freed; a group keeps its member list and the caller keeps the
// handle. With `postEvent` and bit 64 of the object's event mask, event 64 is posted to the form.
void SETOBJECTDATA(HWND formWindow, int index, DWORD data, WORD format, WORD postEvent);

// Replace the control's items by the non-empty lines of the text (each cut to 255 characters);
// the text handle is not freed.
void TEXTTOLISTBOX(HWND listBox, HGLOBAL text);
void TEXTTOCOMBOBOX(HWND comboBox, HGLOBAL text);
// Rebuild a CR LF text of the control's items into *text (a one-byte block is made when it is 0,
// and grown as needed); a failed reallocation keeps the items that fitted.
void LISTBOXTOTEXT(HGLOBAL* text, HWND listBox);
void COMBOBOXTOTEXT(HGLOBAL* text, HWND comboBox);
