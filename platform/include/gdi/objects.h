// GDI objects: pens, brushes, fonts, bitmaps, palettes and regions.
//
// Object handles are 16-bit values from the layer's GDI table. Stock objects are never deleted:
// DeleteObject of one answers TRUE and does nothing. DeleteObject of an object selected into a DC
// answers FALSE and keeps the object, as Windows 3.x did.
#pragma once

#include "types.h"

PLT_API HGDIOBJ GetStockObject(int index);
PLT_API BOOL DeleteObject(HGDIOBJ object);
// Answers the previously selected object of the same kind, 0 on failure. For regions it answers
// the region complexity code, as SelectClipRgn.
PLT_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Copies the object's structure (LOGPEN, LOGBRUSH, LOGFONT, BITMAP, a WORD entry count for
// palettes) into buffer, at most size bytes; answers the bytes copied, 0 on failure.
PLT_API int GetObject(HGDIOBJ object, int size, LPVOID buffer);
// OBJ_PEN, OBJ_BRUSH, ... or 0 for a handle that is no GDI object.
PLT_API int GetObjectType(HGDIOBJ object);
PLT_API BOOL UnrealizeObject(HGDIOBJ object);
PLT_API BOOL IsGDIObject(HGDIOBJ object);

PLT_API HPEN CreatePen(int style, int width, COLORREF color);
PLT_API HPEN CreatePenIndirect(const LOGPEN* pen);
PLT_API HBRUSH CreateSolidBrush(COLORREF color);
PLT_API HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The pattern is copied from the first 8x8 pixels of the bitmap; a monochrome pattern draws its
// 0 bits in the text colour and its 1 bits in the background colour.
PLT_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
// packedDib: a global block with a BITMAPINFO followed by the bits.
PLT_API HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage);
PLT_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

PLT_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                         BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                         BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                         BYTE pitchAndFamily, LPCSTR faceName);
PLT_API HFONT CreateFontIndirect(const LOGFONT* font);

PLT_API HPALETTE CreatePalette(const LOGPALETTE* palette);
PLT_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
PLT_API UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
PLT_API BOOL ResizePalette(HPALETTE palette, UINT count);
PLT_API void AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
PLT_API UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

// Regions. Coordinates are device units; a rectangle region covers left..right-1, top..bottom-1.
PLT_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLT_API HRGN CreateRectRgnIndirect(LPCRECT rect);
PLT_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
PLT_API HRGN CreateEllipticRgnIndirect(LPCRECT rect);
PLT_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
PLT_API HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
PLT_API void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// Combines src1 and src2 by mode (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY) into dest, which
// must exist; answers the complexity of the result or ERROR.
PLT_API int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
PLT_API int OffsetRgn(HRGN region, int dx, int dy);
PLT_API int GetRgnBox(HRGN region, LPRECT rect);
PLT_API BOOL EqualRgn(HRGN a, HRGN b);
PLT_API BOOL PtInRegion(HRGN region, int x, int y);
PLT_API BOOL RectInRegion(HRGN region, LPCRECT rect);
