// The designer's settings dialogs (Options: rulers, unit, snap, tool windows, field-id headers;
// Settings: the spacing of the Space commands), written back to the host's WIN.INI section, and
// the snapping of mouse points to the grid.
#pragma once

#include "wintypes.h"

// The Options dialog ("OPTIONS" of the host); 1 when accepted.
WORD OPTIONSCOMMAND(HWND frame);
// The Settings dialog (template 300 of the surface's instance); 1 when accepted.
WORD SETTINGSCOMMAND(HWND surface);
// Moves a surface point to what a form file stores exactly and, with Snap on, to the nearest grid
// line (a sixteenth of an inch, or a millimetre with centimetres).
void SNAPPOINTTOGRID(HWND surface, POINT* point);
// Passes the point through twips like a snapped point, then puts it the current drag's fixed
// height below the top-left corner (input boxes stay one text line high).
void FIXINPUTBOXHEIGHT(HWND surface, POINT topLeft, POINT* point);
// Moves the mouse cursor onto a surface point.
void MOVECURSORTOPOINT(HWND surface, POINT point);

namespace plt::designer {
// The grid step in pixels for one axis at `dpi`.
int gridStep(int dpi, bool centimetres);
// One coordinate moved to the nearest multiple of the step (halves go up; negatives toward zero).
int snapCoordinate(int value, int step);
}  // namespace plt::designer
