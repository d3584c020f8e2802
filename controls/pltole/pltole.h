// PLTOLE's exported entries: the custom control interface of its class "PLTOLE", the window and
// dialog procedures, the OLE callbacks and the script API (every PTOLE function answers 1 on
// success and 0 on failure, except PTOLEEND, which answers 0 once the document has ended).
#pragma once

#include "custom_control.h"
#include "ole.h"
#include "win16.h"

PLT_API SHORT OLELIBMAIN(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
PLT_API SHORT WEP(SHORT exitType);
// A 34-byte class list with the one class; 0 when it cannot be allocated (the caller frees it).
PLT_API HGLOBAL LISTCLASSES(LPCSTR hostClass, WORD hostVersion, FARPROC, FARPROC);
PLT_API HGLOBAL PLTOLEINFO();
PLT_API SHORT PLTOLESTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr);
PLT_API WORD PLTOLEFLAG(DWORD style, LPSTR buffer, WORD size);
PLT_API LRESULT PLTOLEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL PLTOLESTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

PLT_API int CLIENTCALLBACK(LPOLECLIENT client, OLE_NOTIFICATION notification, LPOLEOBJECT object);
PLT_API DWORD STREAMGET(LPOLESTREAM stream, void* buffer, DWORD count);
PLT_API DWORD STREAMPUT(LPOLESTREAM stream, const void* buffer, DWORD count);

PLT_API BOOL INSERTOBJECTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL LINKSPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL LINKSUNAVAILABLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

PLT_API SHORT PTOLEINSERTOBJECT(HWND control);
PLT_API SHORT PTOLESAVETOFILE(HWND control);
PLT_API SHORT PTOLELOADFROMFILE(HWND control, LPCSTR file, SHORT flag);
PLT_API SHORT PTOLEPASTELINK(HWND control);
PLT_API SHORT PTOLEDELETE(HWND control);
PLT_API SHORT PTOLEEND();
PLT_API SHORT PTOLEPRINT(HWND control);
PLT_API SHORT PTOLEPRINTXY(HWND control, HDC dc, SHORT x, SHORT y, SHORT mappingMode);
PLT_API SHORT PTOLESAVETOFILE2(HWND control, LPCSTR file, SHORT flag);
PLT_API SHORT PTOLEEMBEDDIRECT(HWND control, LPCSTR className);
PLT_API SHORT PTOLEEMBEDFROMCLIP(HWND control);
PLT_API SHORT PTOLEEMBEDFROMFILE(HWND control, LPCSTR className, LPCSTR file, SHORT flag);
PLT_API SHORT PTOLEEMBED(HWND control);
PLT_API SHORT PTOLELINKFROMCLIP(HWND control);
PLT_API SHORT PTOLELINKFROMFILE(HWND control, LPCSTR className, LPCSTR file, SHORT flag, LPCSTR item);

PLT_API const PLTORDINAL PLTORDINALS[];
