// The host interface of the core library: the small exported setters and getters through which
// the player and the designer host hand over their instance, windows, flags and texts, and the
// start-up and release entries. Every entry selects the calling task's state first, so all these
// values are per task. Setters return the value they stored; none can fail.
#pragma once

#include "model/task_state.h"
#include "wintypes.h"

// Texts: the field is zero-filled, then the text copied, cut to the field's width less one.
PLT_API LPSTR _SETCMDLINE(LPCSTR text);   // 128-byte field; returns the stored text
PLT_API LPSTR _SETAPPNAME(LPCSTR text);   // 15-byte field: WIN.INI section of the settings
PLT_API LPSTR _SETAPPTITLE(LPCSTR text);  // 25-byte field
PLT_API LPSTR _SETINFILE(LPCSTR text);    // 80-byte field: the file the next Open or run uses
PLT_API LPSTR _GETPLTCMDLINE();           // the stored command line inside the caller's state

PLT_API HINSTANCE _SETINSTANCE(HINSTANCE instance);
PLT_API WORD _SETVERSION(WORD majorVersion);
PLT_API WORD _SETVIEWFORMAT(WORD clipboardFormat);
PLT_API WORD _SETTESTMODE(WORD runMode);
PLT_API WORD _GETTESTMODE();
PLT_API HWND _SETHMAIN(HWND window);
PLT_API HWND _SETMDICURRENT(HWND window);
PLT_API HWND _GETMDICURRENT();
PLT_API HWND _SETSTATUS(HWND window);
PLT_API HWND _GETSTATUS();
PLT_API WORD _GETPLTORDERING();
PLT_API WORD _GETMULTIINSTANCE();
PLT_API WORD _SETCLASSINITIATED(WORD flag);
PLT_API WORD _GETCLASSINITIATED();
PLT_API WORD _SETTABLECLASSCREATED(WORD flag);
PLT_API WORD _GETTABLECLASSCREATED();
PLT_API WORD _SETTSTCLASSREGISTERED(WORD flag);
PLT_API WORD _GETTSTCLASSREGISTERED();
PLT_API WORD _SETISEDITLINEREG(WORD flag);
PLT_API WORD _GETISEDITLINEREG();
PLT_API WORD _SETDEBUGMODE(WORD flag);
PLT_API WORD _GETDEBUGMODE();
PLT_API HWND _SETHPLTCOMP(HWND window);
PLT_API HGLOBAL _SETHPLXFILENAME(HGLOBAL block);
PLT_API HWND _GETHCURTESTWND();
PLT_API WORD _SETEXECSCRIPT(WORD flag);
PLT_API WORD _GETEXECSCRIPT();
PLT_API HWND _GETTSTWIN();
PLT_API HGLOBAL _SETHDEBUG(HGLOBAL block);
PLT_API WORD _SETTRACETYPE(WORD type);
PLT_API WORD _SETEDITMODE(WORD flag);
PLT_API DISPATCHPROC _SETLPDISPATCHPROC(DISPATCHPROC procedure);
// SQL connection windows, index = connection number - 1 (0 to 8). An index outside the table
// stores nothing and reads 0.
PLT_API HWND _SETHSQLWIN(WORD index, HWND window);
PLT_API HWND _GETHSQLWIN(WORD index);

// Name of action command 2001 + i; i = 68 gives "$EOT$", the end of the table. An index outside
// 0..68 also gives "$EOT$", so a caller walking the table always stops.
PLT_API LPCSTR _GETCOMMANDES(WORD index);

// Start-up, once per task when the host's main window is created: screen metrics, settings,
// international formats, NVCTL and the custom control libraries. Returns NVCTL's load error (below
// 32) when that library cannot be loaded, else the result of loading the custom control libraries.
PLT_API WORD _INITSYS(HWND hostWindow);
// Fills an IntlRecord (24-byte image, model/intl_records.h) from WIN.INI [intl] and sets the
// task's field separator to ";".
PLT_API void _INTERNATIONAL(LPBYTE record);
// Releases what the task holds of shared resources: font and brush caches, PLTDLL's libraries,
// the custom control libraries, NVCTL. A second call finds nothing to release.
PLT_API void _RELEASEALLRESOURCES();

namespace plt {
// Sets the task's field separator and passes it to the print library.
void setFieldSeparator(char separator);
// The designer's ruler unit text, held once for all tasks: "in" or "cm".
const char* rulerUnitText();
}  // namespace plt
