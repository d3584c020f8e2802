// The spreadsheet engine's exports (the SS* family of PLTDLL). Every export takes the sheet's
// window first and does nothing (0, null or no effect) for a window without a sheet.
#pragma once

#include "cell_type_record.h"
#include "cell_value.h"
#include "gdi.h"
#include "wintypes.h"

// The sort description of SSSORT: seven 16-bit words; keys are internal column (row) numbers,
// order 2 descending, other orders ascending (order1 0 is refused, order2/order3 0 mean no key).
struct SortSpec {
  int16_t byColumns;
  int16_t key1, order1;
  int16_t key2, order2;
  int16_t key3, order3;
};

// Cell type builders (the types that need no in-cell editor window). Each fills the caller's
// 41-byte record and returns it; null for a null record or a window without a sheet.
PLT_API CellTypeRecord* SSSETTYPEEDIT(HWND h, CellTypeRecord* record, LONG style, SHORT maxLength, SHORT charSet, SHORT charCase);
PLT_API CellTypeRecord* SSSETTYPEFLOATEXT(HWND h, CellTypeRecord* record, LONG style, SHORT intDigits, SHORT decimals, double min, double max, const char* format);
PLT_API CellTypeRecord* SSSETTYPEFLOAT(HWND h, CellTypeRecord* record, LONG style, SHORT intDigits, SHORT decimals, double min, double max);
PLT_API CellTypeRecord* SSSETTYPEINTEGEREXT(HWND h, CellTypeRecord* record, LONG style, LONG min, LONG max, SHORT spinWrap, LONG spinStep);
PLT_API CellTypeRecord* SSSETTYPEINTEGER(HWND h, CellTypeRecord* record, LONG min, LONG max);
PLT_API CellTypeRecord* SSSETTYPESTATICTEXT(HWND h, CellTypeRecord* record, SHORT style);
PLT_API CellTypeRecord* SSSETTYPEOWNERDRAW(HWND h, CellTypeRecord* record, LONG style);
// Date and time types (format: the 7-byte date or time format record, null for WIN.INI's; min
// and max: three words each, both or neither), a picture mask (the mask text, optionally a TAB or
// LF and a template), a combo box (items separated by TAB), a picture given as a bitmap handle,
// a button and a check box. Types that need an in-cell editor get one in sheets with a window;
// null when it cannot be made or a copy cannot be allocated.
PLT_API CellTypeRecord* SSSETTYPEDATE(HWND h, CellTypeRecord* record, LONG style, const BYTE* format, const int16_t* min, const int16_t* max);
PLT_API CellTypeRecord* SSSETTYPETIME(HWND h, CellTypeRecord* record, LONG style, const BYTE* format, const int16_t* min, const int16_t* max);
PLT_API CellTypeRecord* SSSETTYPEPIC(HWND h, CellTypeRecord* record, LONG style, LPCSTR mask);
PLT_API CellTypeRecord* SSSETTYPECOMBOBOX(HWND h, CellTypeRecord* record, LONG style, LPCSTR items);
// A picture by name (loaded by the type's picture viewer from the sheet window's module or a
// file) or, with style 0x800, by the bitmap handle the argument points to.
PLT_API CellTypeRecord* SSSETTYPEPICTURE(HWND h, CellTypeRecord* record, LONG style, LPCSTR picture);
PLT_API CellTypeRecord* SSSETTYPEPICTUREHANDLE(HWND h, CellTypeRecord* record, LONG style, HBITMAP bitmap, HPALETTE palette, BOOL deleteHandles);
PLT_API CellTypeRecord* SSSETTYPEBUTTON(HWND h, CellTypeRecord* record, LONG style, LPCSTR text, LPCSTR picture, SHORT pictureFlags, LPCSTR pictureDown, SHORT pictureDownFlags, SHORT buttonKind, SHORT bevelWidth, const COLORREF* colours);
PLT_API CellTypeRecord* SSSETTYPECHECKBOX(HWND h, CellTypeRecord* record, LONG style, LPCSTR text);
// The text of a cell's button type: stored as a new type for the cell (0 unless the cell's type is
// a button), read into the buffer (0 and an empty buffer without a button text).
PLT_API BOOL SSSETBUTTONTEXT(HWND h, SHORT col, SHORT row, LPCSTR text);
PLT_API BOOL SSGETBUTTONTEXT(HWND h, SHORT col, SHORT row, LPSTR buffer);
// The selection of the open cell editor (only while a cell with a record of its own is edited, and
// only when its type has an editor): set, read (both 0 otherwise), replaced by a text; the selected
// text in a new moveable block the caller frees (0 for an empty selection).
PLT_API BOOL SSSETSEL(HWND h, int start, int end);
PLT_API BOOL SSGETSEL(HWND h, int* start, int* end);
PLT_API BOOL SSREPLACESEL(HWND h, LPCSTR text);
PLT_API HGLOBAL SSGETSELTEXT(HWND h);
// Edits the item list of a cell's combo box type (1027 add, 1028 delete, 1032 get text, 1033 get
// length, 1034 insert, 1035 reset): 0 when the type is no combo box, -1 for a bad index.
PLT_API LONG SSCOMBOBOXSENDMESSAGE(HWND h, SHORT col, SHORT row, SHORT message, SHORT wParam, LPARAM lParam);
PLT_API void SSFLOATFORMAT(HWND h, CellTypeRecord* record, double value, LPSTR buffer, BOOL plain);

// Cell data. Columns and rows are external numbers (1 = first data column or row, 0 the last
// header, -1 a whole row or column in range calls). Range stores return 1, or 0 at the first
// target that fails (the targets before it keep their new data). The get exports copy the whole
// text into the caller's buffer (null buffer: 0, nothing written).
PLT_API BOOL SSSETDATARANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text);
PLT_API BOOL SSSETDATA(HWND h, SHORT col, SHORT row, LPCSTR text);
PLT_API BOOL SSSETVALUERANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text);
PLT_API BOOL SSSETVALUE(HWND h, SHORT col, SHORT row, LPCSTR text);
PLT_API BOOL SSSETFLOATRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, double value);
PLT_API BOOL SSSETFLOAT(HWND h, SHORT col, SHORT row, double value);
PLT_API BOOL SSSETINTEGERRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LONG value);
PLT_API BOOL SSSETINTEGER(HWND h, SHORT col, SHORT row, LONG value);
PLT_API SHORT SSGETDATA(HWND h, SHORT col, SHORT row, LPSTR buffer);
PLT_API SHORT SSGETDATALEN(HWND h, SHORT col, SHORT row);
PLT_API SHORT SSGETVALUE(HWND h, SHORT col, SHORT row, LPSTR buffer);
PLT_API SHORT SSGETVALUELEN(HWND h, SHORT col, SHORT row);
PLT_API BOOL SSGETFLOAT(HWND h, SHORT col, SHORT row, double* out);
PLT_API BOOL SSGETINTEGER(HWND h, SHORT col, SHORT row, LONG* out);
PLT_API LONG SSSETUSERDATA(HWND h, LONG value);
PLT_API LONG SSGETUSERDATA(HWND h);

// Cell attributes at the cell, row, column and sheet levels. A wider level clears the same
// attribute from the narrower ones. 1, or 0 when a target fails.
PLT_API BOOL SSSETLOCKRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, BOOL lock);
PLT_API BOOL SSSETLOCK(HWND h, SHORT col, SHORT row, BOOL lock);
PLT_API BOOL SSGETLOCK(HWND h, SHORT col, SHORT row);
PLT_API BOOL SSCLEARRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2);
PLT_API BOOL SSCLEAR(HWND h, SHORT col, SHORT row);
PLT_API BOOL SSSETFONTRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, HFONT font, BOOL deleteFont);
PLT_API BOOL SSSETFONT(HWND h, SHORT col, SHORT row, HFONT font, BOOL deleteFont);
PLT_API HFONT SSGETFONT(HWND h, SHORT col, SHORT row);
PLT_API BOOL SSSETCOLORRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, COLORREF background, COLORREF text);
PLT_API BOOL SSSETCOLOR(HWND h, SHORT col, SHORT row, COLORREF background, COLORREF text);
PLT_API BOOL SSGETCOLOR(HWND h, SHORT col, SHORT row, COLORREF* background, COLORREF* text);
PLT_API BOOL SSSETBORDERRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, WORD edges, WORD style, COLORREF colour);
PLT_API BOOL SSSETBORDER(HWND h, SHORT col, SHORT row, WORD edges, WORD style, COLORREF colour);
PLT_API BOOL SSGETBORDER(HWND h, SHORT col, SHORT row, WORD* edges, WORD* style, COLORREF* colour);
PLT_API BOOL SSSETCELLTYPERANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, const CellTypeRecord* type);
PLT_API BOOL SSSETCELLTYPE(HWND h, SHORT col, SHORT row, const CellTypeRecord* type);
PLT_API BOOL SSGETCELLTYPE(HWND h, SHORT col, SHORT row, CellTypeRecord* out);

// Columns and rows: sizes in column and row units (-1.0 the default, 0.0 hidden), insertion
// and deletion (first/last: -1 the first data column or row, -2 after or at the last in use).
PLT_API BOOL SSSETCOLWIDTH(HWND h, SHORT col, double width);
PLT_API BOOL SSSETROWHEIGHT(HWND h, SHORT row, double height);
PLT_API BOOL SSSETCOLWIDTHINPIXELS(HWND h, SHORT col, SHORT pixels);
PLT_API BOOL SSSETROWHEIGHTINPIXELS(HWND h, SHORT row, SHORT pixels);
PLT_API double SSGETCOLWIDTH(HWND h, SHORT col);
PLT_API double SSGETROWHEIGHT(HWND h, SHORT row);
PLT_API BOOL SSGETCOLWIDTHINPIXELS(HWND h, SHORT col, SHORT* out);
PLT_API BOOL SSGETROWHEIGHTINPIXELS(HWND h, SHORT row, SHORT* out);
PLT_API BOOL SSINSCOLRANGE(HWND h, SHORT first, SHORT last);
PLT_API BOOL SSINSCOL(HWND h, SHORT col);
PLT_API BOOL SSINSROWRANGE(HWND h, SHORT first, SHORT last);
PLT_API BOOL SSINSROW(HWND h, SHORT row);
PLT_API BOOL SSDELCOLRANGE(HWND h, SHORT first, SHORT last);
PLT_API BOOL SSDELCOL(HWND h, SHORT col);
PLT_API BOOL SSDELROWRANGE(HWND h, SHORT first, SHORT last);
PLT_API BOOL SSDELROW(HWND h, SHORT row);
PLT_API BOOL SSGETMAXTEXTCOLWIDTH(HWND h, SHORT col, double* width);
PLT_API BOOL SSGETMAXTEXTROWHEIGHT(HWND h, SHORT row, double* height);
PLT_API BOOL SSGETMAXTEXTCELLSIZE(HWND h, SHORT col, SHORT row, double* width, double* height);
PLT_API BOOL SSSETCOLUSERDATA(HWND h, SHORT col, LONG value);
PLT_API BOOL SSSETROWUSERDATA(HWND h, SHORT row, LONG value);
PLT_API BOOL SSGETCOLUSERDATA(HWND h, SHORT col, LONG* out);
PLT_API BOOL SSGETROWUSERDATA(HWND h, SHORT row, LONG* out);

// The 31 boolean options (0..30; other numbers do nothing and give 0). Setting returns the
// previous value.
PLT_API BOOL SSSETBOOL(HWND h, SHORT option, BOOL value);
PLT_API BOOL SSGETBOOL(HWND h, SHORT option);

// Sheet properties. Setters return the previous value unless said.
PLT_API void SSSETMAXCOLS(HWND h, SHORT cols);
PLT_API void SSSETMAXROWS(HWND h, SHORT rows);
PLT_API SHORT SSGETMAXCOLS(HWND h);
PLT_API SHORT SSGETMAXROWS(HWND h);
PLT_API BOOL SSGETACTIVECELL(HWND h, SHORT* col, SHORT* row);
PLT_API BOOL SSSETACTIVECELL(HWND h, SHORT col, SHORT row);
PLT_API BOOL SSGETEDITMODE(HWND h);
PLT_API BOOL SSSETEDITMODE(HWND h, BOOL on);
PLT_API SHORT SSSETOPERATIONMODE(HWND h, SHORT mode);
PLT_API SHORT SSGETOPERATIONMODE(HWND h);
PLT_API BOOL SSGETSELECTBLOCK(HWND h, POINT* first, POINT* last);
PLT_API BOOL SSSETSELECTBLOCK(HWND h, POINT* first, POINT* last);
PLT_API void SSDESELECTBLOCK(HWND h);
PLT_API BOOL SSGETCURRSELBLOCKPOS(HWND h, SHORT* col, SHORT* row);
// Several blocks at once: each block is two POINTs (first and last cell), stored unchanged
// (-1 as last column or row: to the end). SSSETMULTISELBLOCKS replaces the list (null or count 0
// empties it), SSADDMULTISELBLOCKS appends one; the last block given becomes the current block.
// SSGETMULTISELBLOCKS answers a new movable block of 8-byte entries (four little-endian words)
// with overlaps cut away, largest blocks first, and the count; 0 when nothing is selected.
PLT_API BOOL SSSETMULTISELBLOCKS(HWND h, const POINT* blocks, SHORT count);
PLT_API BOOL SSADDMULTISELBLOCKS(HWND h, const POINT* block);
PLT_API HGLOBAL SSGETMULTISELBLOCKS(HWND h, SHORT* count);
PLT_API BOOL SSISCELLINSELECTION(HWND h, SHORT col, SHORT row);
// The selections the user may make: 1 whole columns, 2 whole rows, 4 blocks, 8 the whole sheet.
// Setting changes nothing while the permanent edit mode is on; answers the previous options.
PLT_API SHORT SSSETSELBLOCKOPTIONS(HWND h, SHORT options);
PLT_API SHORT SSGETSELBLOCKOPTIONS(HWND h);
// The selected rows of operation modes 3 (one row) and 4 (marked rows): codes 1 clear, 2 the
// selected row, 3 is row p1 selected, 4 count, 5 list (at most p1 rows into the words at p2),
// 6 select (p1 nonzero) or deselect rows p2 to p3, 7 select row p1, 8 select one row p2 (-1 all).
// -1 in other modes and for codes a mode does not answer.
PLT_API LONG SSSELMODESENDMESSAGE(HWND h, SHORT code, LPARAM p1, LPARAM p2, LPARAM p3);
PLT_API BOOL SSSETFREEZE(HWND h, SHORT cols, SHORT rows);
PLT_API BOOL SSGETFREEZE(HWND h, SHORT* cols, SHORT* rows);
PLT_API void SSSETSHADOWCOLOR(HWND h, COLORREF face, COLORREF text, COLORREF dark, COLORREF light);
PLT_API void SSGETSHADOWCOLOR(HWND h, COLORREF* face, COLORREF* text, COLORREF* dark, COLORREF* light);
PLT_API void SSSETLOCKCOLOR(HWND h, COLORREF back, COLORREF fore);
PLT_API void SSGETLOCKCOLOR(HWND h, COLORREF* back, COLORREF* fore);
PLT_API void SSSETGRAYAREACOLOR(HWND h, COLORREF back, COLORREF fore);
PLT_API void SSGETGRAYAREACOLOR(HWND h, COLORREF* back, COLORREF* fore);
PLT_API BOOL SSSETCURSOR(HWND h, SHORT kinds, SHORT cursor);
PLT_API SHORT SSGETCURSOR(HWND h, SHORT kind);
PLT_API SHORT SSSETUSERRESIZECOL(HWND h, SHORT col, SHORT value);
PLT_API SHORT SSSETUSERRESIZEROW(HWND h, SHORT row, SHORT value);
PLT_API SHORT SSGETUSERRESIZECOL(HWND h, SHORT col);
PLT_API SHORT SSGETUSERRESIZEROW(HWND h, SHORT row);
PLT_API BOOL SSSHOWCOL(HWND h, SHORT col, BOOL show);
PLT_API BOOL SSSHOWROW(HWND h, SHORT row, BOOL show);
PLT_API BOOL SSGETVISIBLE(HWND h, SHORT col, SHORT row, SHORT mode);
PLT_API BOOL SSGETDATACNT(HWND h, SHORT* cols, SHORT* rows);
PLT_API double SSLOGUNITSTOCOLWIDTH(HWND h, SHORT pixels);
PLT_API SHORT SSCOLWIDTHTOLOGUNITS(HWND h, double width);
PLT_API double SSLOGUNITSTOROWHEIGHT(HWND h, SHORT row, SHORT pixels);
PLT_API SHORT SSROWHEIGHTTOLOGUNITS(HWND h, SHORT row, double height);
PLT_API BOOL SSVSCROLLSETSPECIAL(HWND h, BOOL on, SHORT flags);
PLT_API BOOL SSVSCROLLGETSPECIAL(HWND h, SHORT* flags);
PLT_API SHORT SSVSETMAX(HWND h, SHORT max);
PLT_API SHORT SSVGETMAX(HWND h);
PLT_API void SSVSETBUFFERSIZE(HWND h, SHORT size, SHORT overlap);
PLT_API void SSVGETBUFFERSIZE(HWND h, SHORT* size, SHORT* overlap);
PLT_API LONG SSVSETSTYLE(HWND h, LONG style);
PLT_API LONG SSVGETSTYLE(HWND h);
PLT_API SHORT SSVGETPHYSBUFFERTOP(HWND h);
PLT_API SHORT SSVGETPHYSBUFFERSIZE(HWND h);
PLT_API FARPROC SSSETCALLBACK(HWND h, FARPROC proc);
PLT_API FARPROC SSGETCALLBACK(HWND h);
PLT_API void SSSETAUTOSIZEVISIBLE(HWND h, SHORT cols, SHORT rows);
PLT_API void SSGETAUTOSIZEVISIBLE(HWND h, SHORT* cols, SHORT* rows);
PLT_API void SSSETSTARTINGNUMBERS(HWND h, SHORT col, SHORT row);
PLT_API void SSGETSTARTINGNUMBERS(HWND h, SHORT* col, SHORT* row);
PLT_API LONG SSGETTOPLEFTCELL(HWND h);
PLT_API LONG SSGETBOTTOMRIGHTCELL(HWND h);
PLT_API void SSGETTOPLEFTPREV(HWND h, SHORT* col, SHORT* row);
PLT_API void SSGETCELLSENDINGMSG(HWND h, SHORT* col, SHORT* row);
PLT_API BOOL SSSETDEFFLOATFORMAT(HWND h, const char* format);
PLT_API BOOL SSGETDEFFLOATFORMAT(HWND h, char* format);
PLT_API SHORT SSSETBUTTONDRAWMODE(HWND h, SHORT value);
PLT_API SHORT SSGETBUTTONDRAWMODE(HWND h);
PLT_API SHORT SSSETEDITENTERACTION(HWND h, SHORT value);
PLT_API SHORT SSGETEDITENTERACTION(HWND h);
PLT_API SHORT SSSETUNITTYPE(HWND h, SHORT value);
PLT_API SHORT SSGETUNITTYPE(HWND h);
PLT_API HWND SSSETOWNER(HWND h, HWND value);
PLT_API HWND SSGETOWNER(HWND h);
PLT_API SHORT SSSETUSERRESIZE(HWND h, SHORT value);
PLT_API SHORT SSGETUSERRESIZE(HWND h);
PLT_API SHORT SSSETGRIDTYPE(HWND h, SHORT value);
PLT_API SHORT SSGETGRIDTYPE(HWND h);
PLT_API COLORREF SSSETGRIDCOLOR(HWND h, COLORREF value);
PLT_API COLORREF SSGETGRIDCOLOR(HWND h);
PLT_API SHORT SSSETCOLHEADERDISPLAY(HWND h, SHORT value);
PLT_API SHORT SSGETCOLHEADERDISPLAY(HWND h);
PLT_API SHORT SSSETROWHEADERDISPLAY(HWND h, SHORT value);
PLT_API SHORT SSGETROWHEADERDISPLAY(HWND h);

// Clearing data and clip text (TAB between cells, CR LF after every row). The clip-out exports
// return a new movable global block the caller frees, or 0 when the block holds no cell of the
// data extent; the clip-in exports read `length` bytes. The clipboard exports return 1 when done.
PLT_API BOOL SSCLEARDATARANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2);
PLT_API BOOL SSCLEARDATA(HWND h, SHORT col, SHORT row);
PLT_API HGLOBAL SSCLIPOUT(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2);
PLT_API HGLOBAL SSCLIPVALUEOUT(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2);
PLT_API BOOL SSCLIPIN(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text, LONG length);
PLT_API BOOL SSCLIPVALUEIN(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text, LONG length);
PLT_API BOOL SSCLIPBOARDCOPY(HWND h);
PLT_API BOOL SSCLIPBOARDCUT(HWND h);
PLT_API BOOL SSCLIPBOARDPASTE(HWND h);
PLT_API HGLOBAL CLIPBOARDTEXTCOPY(HWND h);

// Formulas of a cell, a row (col -1) or a column (row -1). SSSETFORMULARANGE returns the result
// of the last formula stored (0 for an invalid text, which leaves the old formula); an empty text
// removes the formula. SSRECALC and SSBUILDDEPENDENCIES return 0 on an error or without memory.
PLT_API BOOL SSSETFORMULARANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, LPCSTR text, BOOL buildDependenciesToo);
PLT_API BOOL SSSETFORMULA(HWND h, SHORT col, SHORT row, LPCSTR text, BOOL buildDependenciesToo);
PLT_API SHORT SSGETFORMULALEN(HWND h, SHORT col, SHORT row);
PLT_API SHORT SSGETFORMULA(HWND h, SHORT col, SHORT row, LPSTR buffer);
PLT_API BOOL SSBUILDDEPENDENCIES(HWND h);
PLT_API BOOL SSRECALC(HWND h);
PLT_API BOOL SSVALIDATEFORMULA(HWND h, LPCSTR text);

// Custom functions (found after the ten built-ins) and the rounding helpers.
PLT_API BOOL SSADDCUSTOMFUNCTION(HWND h, LPCSTR name, SHORT count, CustomFunctionProc callback);
PLT_API double ROUNDTODIGITS(double x, SHORT n);
PLT_API double ROUNDUPTODIGITS(double x, SHORT n);
PLT_API double TRUNCTODIGITS(double x, SHORT n);

// Block copy, move and swap of cells, whole rows (-1 columns) or whole columns (-1 rows) to the
// destination's top-left; 1, or 0 when refused or a record cannot be put in place.
PLT_API BOOL SSCOPYRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, SHORT destCol, SHORT destRow);
PLT_API BOOL SSMOVERANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, SHORT destCol, SHORT destRow);
PLT_API BOOL SSSWAPRANGE(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, SHORT destCol, SHORT destRow);

// Sorting rows by up to three key columns, or columns by key rows. SSSORT returns 1 when it ran
// (or for a null description), 0 for a reversed block or an order1 of 0.
PLT_API SHORT SS_SORTCOMPARE(LPCVOID a, LPCVOID b, LPVOID context);
PLT_API BOOL SSSORT(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, const SortSpec* spec);

// Saving and loading: the values-only block (kind 0), the full sheet (kind 1, version 2 written,
// versions 1 and 2 read) and, for loading, tab text (kind 2). The
// saved block is a movable global block the caller frees; SSLOADFROMBUFFER reads at most the
// smaller of `length` and the block's size; a null block gives 1 and changes nothing.
PLT_API HGLOBAL SSSAVETOBUFFER(HWND h, LONG* length, BOOL valuesOnly);
PLT_API BOOL SSLOADFROMBUFFER(HWND h, HGLOBAL block, LONG length);
PLT_API BOOL SSSAVETOFILE(HWND h, LPCSTR fileName, BOOL valuesOnly);
PLT_API BOOL SSLOADFROMFILE(HWND h, LPCSTR fileName);
