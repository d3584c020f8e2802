// GDI device contexts: creation, attributes, mapping modes, clipping and device capabilities.
//
// Coordinates are logical units of the DC's mapping mode, 16-bit as on Windows 3.x. A DC keeps one
// selected pen, brush, font, bitmap (memory DCs), palette and clip region. Functions that answer a
// previous value answer 0 (or CLR_INVALID for colours) on a bad DC.
#pragma once

#include "types.h"

// CreateDC("DISPLAY", ...) answers a DC on the whole screen. Any other driver names a printer: the
// device is looked up in WIN.INI ([windows] device=, [devices]); initData, when given, is a DEVMODE
// whose marked fields the DC takes over the printer's settings; see print.h. 0 on failure.
PLT_API HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
// An information context: attributes and metrics without drawing.
PLT_API HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
// A memory DC compatible with hdc (0 = the screen) with a 1x1 monochrome bitmap selected.
PLT_API HDC CreateCompatibleDC(HDC hdc);
// Deletes a DC made by CreateDC, CreateIC or CreateCompatibleDC; selected objects are kept alive.
PLT_API BOOL DeleteDC(HDC hdc);
// Saves the DC's state on its stack; answers the new depth (1 for the first), 0 on failure.
PLT_API int SaveDC(HDC hdc);
// Restores state `saved` (a depth from SaveDC, or negative relative to the top: -1 = the last).
PLT_API BOOL RestoreDC(HDC hdc, int saved);
PLT_API int GetDeviceCaps(HDC hdc, int index);

PLT_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PLT_API COLORREF GetBkColor(HDC hdc);
PLT_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PLT_API COLORREF GetTextColor(HDC hdc);
PLT_API int SetBkMode(HDC hdc, int mode);
PLT_API int GetBkMode(HDC hdc);
PLT_API int SetROP2(HDC hdc, int mode);
PLT_API int GetROP2(HDC hdc);
PLT_API int SetPolyFillMode(HDC hdc, int mode);
PLT_API int GetPolyFillMode(HDC hdc);
PLT_API int SetStretchBltMode(HDC hdc, int mode);
PLT_API int GetStretchBltMode(HDC hdc);
PLT_API UINT SetTextAlign(HDC hdc, UINT flags);
PLT_API UINT GetTextAlign(HDC hdc);
PLT_API int SetTextCharacterExtra(HDC hdc, int extra);
PLT_API int GetTextCharacterExtra(HDC hdc);
// Answers the previous brush origin packed as MAKELONG(x, y). As on Windows 3.x the origin is in
// the coordinates of the device's surface: screen pixels for display DCs (so patterns line up
// across windows), bitmap pixels for memory DCs, page units for printers.
PLT_API DWORD SetBrushOrg(HDC hdc, int x, int y);
PLT_API DWORD GetBrushOrg(HDC hdc);
// The nearest colour the device can show: the colour itself on the true-colour screen and on
// printers; black or white on a DC with a monochrome bitmap selected.
PLT_API COLORREF GetNearestColor(HDC hdc, COLORREF color);
PLT_API DWORD SetMapperFlags(HDC hdc, DWORD flags);
PLT_API int SetRelAbs(HDC hdc, int mode);
PLT_API int GetRelAbs(HDC hdc);

// Current position
PLT_API DWORD MoveTo(HDC hdc, int x, int y);  // previous position as MAKELONG(x, y)
PLT_API DWORD GetCurrentPosition(HDC hdc);

// Mapping modes. The Set/Offset/Scale functions answer the previous value as MAKELONG(x, y).
PLT_API int SetMapMode(HDC hdc, int mode);
PLT_API int GetMapMode(HDC hdc);
PLT_API DWORD SetWindowOrg(HDC hdc, int x, int y);
PLT_API DWORD GetWindowOrg(HDC hdc);
PLT_API DWORD SetWindowExt(HDC hdc, int x, int y);  // ignored (previous answered) unless ISO/ANISOTROPIC
PLT_API DWORD GetWindowExt(HDC hdc);
PLT_API DWORD SetViewportOrg(HDC hdc, int x, int y);
PLT_API DWORD GetViewportOrg(HDC hdc);
PLT_API DWORD SetViewportExt(HDC hdc, int x, int y);
PLT_API DWORD GetViewportExt(HDC hdc);
PLT_API DWORD OffsetWindowOrg(HDC hdc, int dx, int dy);
PLT_API DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
PLT_API DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom);
PLT_API DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom);
PLT_API BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
PLT_API BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
// The DC's origin on its device (a display DC's position on the screen), as MAKELONG(x, y).
PLT_API DWORD GetDCOrg(HDC hdc);

// Clipping. Results are region complexity codes (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
// SelectClipRgn copies the region (device units); 0 removes the clip region.
PLT_API int SelectClipRgn(HDC hdc, HRGN region);
PLT_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLT_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
PLT_API int OffsetClipRgn(HDC hdc, int dx, int dy);
// The box (logical units) around the part of the DC that drawing can reach.
PLT_API int GetClipBox(HDC hdc, LPRECT rect);
PLT_API BOOL PtVisible(HDC hdc, int x, int y);
PLT_API BOOL RectVisible(HDC hdc, LPCRECT rect);

// Palettes: bookkeeping on the true-colour screen. RealizePalette answers the number of entries
// mapped (the palette's size the first time it is realized into a DC, then 0).
PLT_API HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
PLT_API UINT RealizePalette(HDC hdc);
PLT_API UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
PLT_API UINT GetSystemPaletteUse(HDC hdc);
PLT_API void UpdateColors(HDC hdc);
