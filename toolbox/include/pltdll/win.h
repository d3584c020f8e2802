// PLTDLL window routines: the one-line message strip at the bottom of a window, child sizes,
// tiling of child windows and outlined lines.
#pragma once

#include "wintypes.h"

// Paints the message line (menu colour, outlined with the context's pen) along the client bottom.
PLT_API void MSGLINEPAINT(HWND window, HDC dc);
// Writes text at the left of the message line in a bold "HELV" font.
PLT_API void MSGLINETEXTOUT(HWND window, LPCSTR text);
// Loads string `id` of the window's module (up to 150 characters), repaints the line and writes it.
PLT_API void MSGLINEMENUHELP(HWND window, WORD id);
// Stores in rect->right and rect->bottom the outer size a sizing window needs for its client area.
PLT_API void GETCHILDSIZE(HWND window, LPRECT rect);
// Arranges the visible children of parent, from `first` (or the topmost child) on, in columns.
PLT_API void TILE(HWND parent, HWND first);
PLT_API void LINE(HDC dc, SHORT x1, SHORT y1, SHORT x2, SHORT y2);
// The four edges of the rectangle with the current pen, unfilled.
PLT_API void OLRECT(HDC dc, LPCRECT rect);
// Thickness 0 draws nothing, 1 a line; more the outline of the band a square of that size sweeps.
PLT_API void OLLINE(HDC dc, SHORT x1, SHORT y1, SHORT x2, SHORT y2, SHORT thickness);
