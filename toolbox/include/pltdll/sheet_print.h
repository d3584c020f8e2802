// Printing a sheet (SSPRINT) to a printer device context, page by page.
#pragma once

#include "gdi.h"
#include "wintypes.h"

// The caller's page procedure: code 0 answers the header's height and 1 the footer's (printer
// units), 2 draws the header and 3 the footer of the page given; the two words are the caller's.
typedef SHORT (*SheetPageProc)(HDC dc, SHORT code, SHORT page, SHORT word1, SHORT word2);

// Prints the sheet by the 66-byte options (frame, 3-D frames, colours, grid, header rows and
// columns, data extent only, flags 1 view, 2 range, 4 pages, the range, the pages, four margins in
// inches as floats, the device context at 44: 0 for WIN.INI's printer). Pages go down first, then
// across; frozen rows and columns repeat on every page. The sheet and its form take no input while
// it runs; the abort procedure (SS_PRINTABORTPROC when null) is called after every page. 1 when the
// job was ended; 0 without a device context, when the job cannot start or the sheet went.
PLT_API BOOL SSPRINT(HWND h, LPCSTR jobName, const BYTE* options, SheetPageProc pageProc, SHORT word1, SHORT word2,
                     ABORTPROC abortProc);
// Dispatches every waiting message; never cancels the job.
PLT_API BOOL SS_PRINTABORTPROC(HDC dc, int code);
