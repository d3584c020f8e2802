// What lies under a point of the design surface, and the dashed outline that follows the mouse
// while an object is created, moved or resized (drawn by inversion: drawing it twice erases it).
#pragma once

#include "wintypes.h"

namespace plt::designer {
// A point or rectangle of the surface's client area moved to form coordinates and back.
POINT toForm(HWND surface, POINT point);
RECT toSurface(HWND surface, RECT rect);
}  // namespace plt::designer

// The handle (1-8) of the current object under the surface point, 0 when none or no current
// object; the middle handles win over the corners where squares overlap.
int HITTESTHANDLES(HWND surface, POINT point);
// Sets the sizing cursor of a handle (1-8).
void SETHANDLECURSOR(int code);
// The topmost object under the surface point (empty rectangles count 2 pixels larger; the right
// and bottom edges are outside), -1 when none.
int16_t OBJECTATPOINT(HWND surface, POINT point);
// Draws or erases the outline between two surface points: a dotted line for a line object (rising
// when direction is 1), else the rectangle's one-pixel border.
void DRAWDRAGOUTLINE(HWND surface, WORD kind, WORD direction, POINT p1, POINT p2);
