// The designer's entries: what a designer host calls to fill its frame with the design surface,
// rulers, status line and tool windows, to hand over its menu commands, and the window and dialog
// procedures it registers or that the designer's windows use. Calling order: register the classes
// "PlsForm" (FORMSWNDPROC, 6 window extra bytes) and "PlsRulers" (RULERSWNDPROC); the _SET*
// setters with _SETEDITMODE(1), then _INITSYS; create the frame, _SETHMAIN, _INITCHILDS,
// _INITMENU; pass every WM_COMMAND of the frame to _PROCESSMENU, WM_INITMENU to _UPDATEMENU and
// WM_SIZE to _UPDATECHILDSIZE; at the end _FREEBITMAPS.
#pragma once

#include "wintypes.h"

PLT_API HWND _INITCHILDS(HWND frame);
PLT_API WORD _INITMENU(HWND frame);
PLT_API void _FREEBITMAPS();
PLT_API void _UPDATECHILDSIZE(HWND frame);
PLT_API void _UPDATEMENU(HWND frame);
PLT_API LRESULT _PROCESSMENU(HWND frame, WORD id, LPARAM lParam);
PLT_API void ADDTOOLBITMAPS(HMENU popup);

PLT_API LRESULT FORMSWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT RULERSWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL STATUSWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT KX_WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT PLTTOOLBARWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL OPTIONSDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL SETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SEQUENCENEWPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL EDITORDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
