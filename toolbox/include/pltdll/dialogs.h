// PLTDLL's own dialogs and printer services: list box calls, the font selection dialog, the two
// file open dialogs, the printer set-up dialog with the default printer's contexts and details,
// window printing and a delay that keeps messages flowing.
//
// The dialogs answer 1 for OK and 0 for Cancel (also 0 before the library has its instance) and
// keep their state library-wide: one dialog of each kind is open at a time. Every text they copy
// into a caller's buffer is cut to the buffer's size.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

// --- list box calls (every one takes the list box window first)
// The selected item from character `offset` on as a field of size - 1 characters padded with
// blanks; 1, or 0 (an empty text) when nothing is selected, the item is empty or size is below 1.
PLT_API WORD LISTGETTEXT(HWND list, LPSTR buffer, SHORT size, SHORT offset);
// Item `index` from `offset` on as a field of exactly `n` characters padded with blanks (the
// buffer holds n + 1); 1, or 0 when there is no such item or it is empty.
PLT_API WORD LISTGETTEXTBYINDEX(HWND list, LPSTR buffer, SHORT index, SHORT n, SHORT offset);
// The index of the first item whose characters from `offset` (padded as above, as many as the
// text has) equal the text; -1 when none. An empty item ends the search.
PLT_API SHORT LISTFINDSTR(HWND list, LPCSTR text, SHORT offset);
PLT_API WORD LISTADDSTR(HWND list, LPCSTR text);                  // 1, or 0 on an error or no space
PLT_API WORD LISTINSERTSTR(HWND list, LPCSTR text, SHORT index);  // 1, or 0 on an error or no space
PLT_API WORD LISTDELETESTR(HWND list, SHORT index);               // 1, or 0 when there is no such item
PLT_API WORD LISTFINDDELETESTR(HWND list, LPCSTR text);           // LISTFINDSTR then delete; 0 when not found
// Selects the first item beginning with the text (without regard to case); 1, or 0 when none.
PLT_API WORD LISTSELECTSTR(HWND list, LPCSTR text);
PLT_API WORD LISTRESET(HWND list);                                // empties the list; 1
PLT_API WORD LISTHILITEFIRSTITEM(HWND list);                      // selects item 0; 0 when empty
PLT_API LONG LISTGETCOUNT(HWND list);

// --- font selection (template FONT)
// Shows the dialog; after OK with a size selected the LOGFONT and the font type (bit 0 a raster
// font) are written, else neither. 1 OK, 0 Cancel or a null LOGFONT.
PLT_API SHORT DLGFONTSELECT(HWND owner, LOGFONT* font, LPWORD fontType);
PLT_API BOOL FONTSELECT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Appends the font to the list (a FontList*) given as `data`; 0 when the list cannot grow.
PLT_API int ENUMTHEFONTS(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType, LPARAM data);

// --- file open (templates OPENF1 and OPENF2)
// `pattern` (may be null; "*.*" then) is read at the start and receives the last pattern at the
// end. 1 when an existing file was chosen: its full path, cut to size - 1 characters, is in
// `result`. Cancel: DLGFILEOPENONE empties the buffer, DLGFILEOPENTWO leaves it.
PLT_API SHORT DLGFILEOPENONE(HWND owner, LPSTR pattern, LPSTR result, SHORT size);
PLT_API SHORT DLGFILEOPENTWO(HWND owner, LPSTR pattern, LPSTR result, SHORT size);
PLT_API BOOL OPENF1(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL OPENF2(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// --- printers: WIN.INI [windows] "device" (name,driver,port), [Devices] name=driver,port and
// [PrinterPorts] name=driver,port,timeout,timeout,port,...
// The printer set-up dialog (template PrintSetup): OK writes the chosen printer as the default.
PLT_API SHORT DLGPRINTERSETUP(HWND owner);
PLT_API BOOL PRINTSETUP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A device or information context of the default printer; 0 when [windows] has no device or
// [Devices] has no entry for it.
PLT_API HDC PRINTERGETDC();
PLT_API HDC PRINTERGETIC();
// PrinterDetails: +0 the device name (49 characters), +50 the driver (8), +59 the port (the rest
// of the buffer's 100 bytes). 1 when the default printer is in [Devices], else 0.
constexpr size_t kPrinterDetailsSize = 100;
PLT_API WORD PRINTERGETDETAILS(LPSTR details);

// --- window printing and delay
// Prints the window's client area (the whole screen for window 0), or the part `rect` names
// (left, top: offsets into it; width and height from right - left and bottom - top), as a
// picture at its physical size on the default printer. With `setup` the driver's own set-up is
// asked first. 0 without a default printer or when the set-up was not confirmed, else 1.
PLT_API WORD PRINTWIN(HWND window, const RECT* rect, WORD setup);
// The job's abort procedure: dispatches every waiting message; 1.
PLT_API BOOL ABORTPRINTPROC(HDC dc, int code);
// Waits `milliseconds` (by the BIOS tick count, 18 ticks a second) while dispatching messages;
// the milliseconds that passed.
PLT_API DWORD KXDELAY(DWORD milliseconds);
