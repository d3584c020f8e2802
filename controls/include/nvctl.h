// NVCTL: the option list ("PLTOptionList", a list box whose items carry a radio picture) and the
// spin ("Spin", two elliptic buttons stepping a value within a range), with the custom control
// interface (custom_control.h) that lets a designer offer both classes.
#pragma once

#include "custom_control.h"
#include "win16.h"

// Messages of "PLTOptionList".
#define OLM_GETITEMS (WM_USER + 75)
#define OLM_SETITEMS (WM_USER + 76)
// Style bit of an option list: item and list colours from the parent's brush.
#define OLS_CUSTOMCOLORS 0x4000L
// Control type of the option list's colour query (high word of WM_CTLCOLOR's lParam).
#define CTLCOLOR_OPTIONLIST 100

// Messages of "Spin".
#define SPINM_SETRANGE (WM_USER)
#define SPINM_GETRANGE (WM_USER + 1)
#define SPINM_SETVALUE (WM_USER + 2)
#define SPINM_GETVALUE (WM_USER + 3)
#define SPINM_STEP (WM_USER + 500)
// Style bit of a spin: stepping past one end of the range goes to the other end.
#define SPINS_WRAP 0x0001L

PLT_API SHORT NVCTLLIBMAIN(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
PLT_API SHORT WEP(SHORT exitType);
PLT_API HGLOBAL LISTCLASSES(LPCSTR hostClass, WORD hostVersion, FARPROC, FARPROC);

PLT_API HGLOBAL OPTIONLISTINFO();
PLT_API SHORT OPTIONLISTSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr);
PLT_API WORD OPTIONLISTFLAG(DWORD style, LPSTR buffer, WORD size);
PLT_API LRESULT OPTIONLISTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL OPTIONLISTSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT LISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

PLT_API HGLOBAL SPININFO();
PLT_API SHORT SPINSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr);
PLT_API WORD SPINFLAG(DWORD style, LPSTR buffer, WORD size);
PLT_API LRESULT SPINWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL SPINSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
