// PLTDLL's exported drawing routines: the focus frame and centring a window on the screen.
#pragma once

#include "wintypes.h"

struct BITMAPINFO;

// The dotted focus frame (drawn with XOR: drawing it twice removes it); 1.
PLT_API SHORT KXFOCUSRECT(HDC dc, LPCRECT rect);
// Centres the window's rectangle on the screen without changing its size or order.
PLT_API void DLGBOXCENTER(HWND window);
