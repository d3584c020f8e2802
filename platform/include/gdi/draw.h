// GDI drawing: lines, shapes, fills, pixels and raster operations.
//
// Pixels covered follow Windows 3.x: LineTo leaves out its last point; Rectangle, Ellipse and the
// other closed figures cover left..right-1 and top..bottom-1 with the pen drawn on that border
// (inside it for PS_INSIDEFRAME) and the interior filled with the brush; FillRect fills
// left..right-1, top..bottom-1. Lines and fills combine with the screen by the DC's SetROP2 mode.
#pragma once

#include "types.h"

PLT_API BOOL LineTo(HDC hdc, int x, int y);
PLT_API BOOL Polyline(HDC hdc, const POINT* points, int count);
PLT_API BOOL Polygon(HDC hdc, const POINT* points, int count);
PLT_API BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons);
PLT_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLT_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseW, int ellipseH);
PLT_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Arc, Pie and Chord run counter-clockwise from the ray through (x3, y3) to the ray through (x4, y4).
PLT_API BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
PLT_API BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
PLT_API BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);

// FillRect, FrameRect and InvertRect work in logical units and ignore the ROP2 mode (copy).
PLT_API int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush);
PLT_API int FrameRect(HDC hdc, LPCRECT rect, HBRUSH brush);
PLT_API void InvertRect(HDC hdc, LPCRECT rect);
// An XOR frame of alternate pixels: drawing it twice restores the screen.
PLT_API void DrawFocusRect(HDC hdc, LPCRECT rect);
PLT_API BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
PLT_API BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
PLT_API BOOL InvertRgn(HDC hdc, HRGN region);
PLT_API BOOL PaintRgn(HDC hdc, HRGN region);
PLT_API BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);
PLT_API BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

PLT_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the DC's clip area or on a DC without pixels (printers, information contexts).
PLT_API COLORREF GetPixel(HDC hdc, int x, int y);

// Raster operations with the DC's brush (pattern), the source DC's pixels and the destination.
PLT_API BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
PLT_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    DWORD rop);
PLT_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                        int srcWidth, int srcHeight, DWORD rop);
