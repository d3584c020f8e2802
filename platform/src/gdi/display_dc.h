// Display device contexts for USER's GetDC, GetWindowDC and BeginPaint.
//
// A display DC draws into the screen image (screen.h). Its device coordinates are relative to an
// origin on the screen: a point (x, y) of the DC lands at (originX + x, originY + y) of the image.
// Drawing is clipped to the union of the clip rectangles, given in screen pixels (the visible parts
// of the window). Clip regions selected by the application are intersected with that area.
#pragma once

#include "wintypes.h"

// Creates a display DC with default attributes. clipRects may be null when clipCount is 0, which
// leaves nothing visible. Answers 0 when no handle is free.
HDC gdiCreateDisplayDC(int16_t originX, int16_t originY, const RECT* clipRects, int clipCount);

// Moves a display DC and replaces its visible area (the window moved or was uncovered). The DC's
// attributes and its selected clip region stay as they are.
void gdiSetDisplayDCArea(HDC hdc, int16_t originX, int16_t originY, const RECT* clipRects, int clipCount);

// Puts the DC's attributes back to the defaults (stock objects, MM_TEXT, colours, modes, no clip
// region, saved states dropped), as a fresh GetDC of a window without its own DC expects.
void gdiResetDisplayDC(HDC hdc);

// Destroys a display DC. Objects selected into it are deselected, not deleted. FALSE for a handle
// that is not a display DC.
BOOL gdiReleaseDisplayDC(HDC hdc);

// TRUE when hdc is a display DC made by GdiCreateDisplayDC.
BOOL gdiIsDisplayDC(HDC hdc);
