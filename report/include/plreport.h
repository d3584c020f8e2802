// PLREPORT's exported entries: the print API and the report writer.
//
// The print API runs one print job at a time for the whole module, measured in a unit chosen at
// the start, with up to 16 fonts, one pen, a table of text columns and a pending line of text
// pieces. Every print entry answers 0 without a job (no printer DC) except PLSETPRINTPENDING,
// PLPRINTRESETCOL, RP_SETENVIRONMENT and the two procedures. Positions and sizes are in job units;
// a 32-bit result that carries two values holds x (or the width) in the low word and y (or the
// height) in the high.
#pragma once

#include "win16.h"

// Job units: 0 twips (1440 per inch), 1 tenths of a millimetre (254), 2 hundredths of an inch (100);
// any other value behaves as 0.
enum PrintUnit : int16_t { kUnitTwips = 0, kUnitTenthMm = 1, kUnitHundredthInch = 2 };

extern "C" {
// Starts the job: 1 on success (or at once when a start is in progress), 0 when a job is active, the
// printer DC cannot be made or the document cannot start (the job is then ended).
PLT_API int16_t PLPRINTSTART(HWND hwnd, LPCSTR docName, int16_t bCancelBox, int16_t unit, int16_t bLandscape);
// Prints what is pending, ejects the last page when it has output, ends the document and releases
// every font, pen, column and the cancel box; answers non-zero when the DC was deleted.
PLT_API int16_t PLPRINTEND(HWND hwnd);
// A font of the face (cut to 31 characters; empty: the device font's description), points and
// flags (1 bold, 2 underline, 4 italic, 8 strikeout); answers its index, 15 when the table is full.
PLT_API int16_t PLPRINTDEFFONT(LPCSTR face, int16_t points, int16_t flags);
PLT_API int16_t PLPRINTSETPEN(int16_t style, int16_t width);
PLT_API int16_t PLPRINTSETMARGINS(int16_t left, int16_t top, int16_t right, int16_t bottom);
PLT_API void PLPRINTRESETCOL();
// Appends a column; answers the new column count.
PLT_API int16_t PLPRINTDEFCOL(int16_t width, int16_t align, int16_t font);
PLT_API int16_t PLPRINTTEXTLINE(LPCSTR text);
PLT_API int16_t PLPRINTSTRING(LPCSTR text, int16_t font);
PLT_API int16_t PLPRINTSKIPPAGE();
PLT_API DWORD PLPRINTGETTEXTDIMS(LPCSTR text, int16_t font);
PLT_API DWORD PLPRINTGETPAGEDIMS();
PLT_API int16_t PLPRINTDRAWLINE(int16_t x, int16_t y);
PLT_API int16_t PLSETPRINTPENDING(int16_t flag);
// The job's printer DC (MM_ANISOTROPIC in job units, origin at the margins), 0 without a job.
PLT_API HDC PLPRINTGETDC();
PLT_API DWORD PLPRINTGETPOS();
PLT_API DWORD PLPRINTSETPOS(int16_t x, int16_t y);
PLT_API BOOL PR_DLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
PLT_API BOOL PR_ABORTPROC(HDC hdc, int code);
// Sets the cell separator of print lines and report data (the low byte of ch).
PLT_API void RP_SETENVIRONMENT(char ch);
PLT_API int16_t WEP(int16_t code);

// The report writer.
// Compiles the NUL-terminated description in hDescription. Answers the CompiledReport (the caller
// frees every block of it), or 0 when a report or compilation is running (nothing shown) or the
// description has an error (its message has been shown).
PLT_API HGLOBAL RP_INTERPRETE(HGLOBAL hDescription);
// Prints the data text (rows end with CR and an optional LF; cells are separated by TAB or the
// cell separator) under a report description (bInterpret non-zero) or under one line of column
// titles separated by TAB. Stops after maxPages pages. Answers 1 when the report went to the
// printer or was cancelled; 0 when a report or compilation runs, no printer is set up, the layout
// has an error or no columns, or the printer fails. Neither handle is freed.
PLT_API int16_t RP_PRINTREPORT(HWND hwnd, HGLOBAL hDataText, HGLOBAL hReport, int16_t maxPages, int16_t bInterpret);
PLT_API int RP_ENFUNC(const LOGFONT* logFont, const TEXTMETRIC* textMetric, int fontType, LPARAM data);
PLT_API BOOL RP_PRINTDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
PLT_API BOOL RP_ABORTPROC(HDC hdc, int code);
}
