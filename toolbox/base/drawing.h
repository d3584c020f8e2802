// The library's shared drawing and notification routines beside the exports of pltdll/drawing.h.
#pragma once

#include "pltdll/drawing.h"

namespace pltdll {

// The point (x, y), each coordinate cut to the 16-bit field.
inline POINT pointAt(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }
void DRAWFOCUSFRAME(HDC dc, LPCRECT rect);
BOOL POSTTOPARENT(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends to the window and then to its parent; the parent's answer.
LRESULT SENDTOSELFANDPARENT(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// n one-pixel lines along each edge inside the rectangle; raised: colour1 at left and top.
// With both flags only the left and top edges are drawn.
void DRAW3DFRAME(HDC dc, LPCRECT rect, int thickness, COLORREF colour1, COLORREF colour2, bool raised,
                 bool topLeftOnly);
void SHRINKRECT(LPRECT rect, int dx, int dy);
void DRAWICONCENTERED(HDC dc, LPCRECT rect, COLORREF background, int x, int y, HICON icon);
void DRAWBITMAPCENTERED(HDC dc, HBITMAP bitmap, LPCRECT rect, int x, int y);
// New bitmaps the caller deletes; 0 on failure.
HBITMAP DRAWICONSTRETCHED(HDC dc, LPCRECT rect, COLORREF background, HICON icon);
HBITMAP DRAWBITMAPSTRETCHED(HDC dc, HBITMAP bitmap, LPCRECT rect);
// Draw a packed DIB (header, colours, rows), then unlock and free its handle, also on failure.
int DRAWDIBCLIPPED(HDC dc, HGLOBAL dib, LPCRECT rect, int x, int y);
int DRAWDIBSTRETCHED(HDC dc, int x, int y, int width, int height, HGLOBAL dib, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop);
// A device context for WIN.INI's [windows] device= printer, or 0.
HDC DEFAULTPRINTERDC();

// The parts of a packed DIB that the drawing needs, checked against the block's size.
struct PackedDib {
  const BITMAPINFO* info = nullptr;
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;  // rows, whatever the direction
};
bool readPackedDib(const uint8_t* block, size_t size, PackedDib& dib);

}  // namespace pltdll
