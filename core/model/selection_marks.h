// The selection marks of the design surface, drawn by inversion so that drawing them twice
// restores the picture: eight handles around the current object, and a coloured frame around each
// member of a group selection (cyan for the first member, yellow for the others). The form's paint
// draws them last on the design surface; the object-table operations toggle them off before they
// change the current object and on again afterwards.
#pragma once

#include "wintypes.h"

// Inverts the eight 8 by 8 handle squares centred on the corners and side middles of the rectangle.
void DRAWSELECTIONHANDLES(HDC dc, POINT topLeft, POINT bottomRight);
// Inverts the one-pixel border of the rectangle grown by one pixel, with a cyan (first) or yellow
// brush.
void DRAWINVERTFRAME(HDC dc, POINT topLeft, POINT bottomRight, BOOL first);
// Toggles the marks of the design surface's current object (window word 2); nothing elsewhere.
void REDRAWSELECTION(HWND surface);

namespace plt {
// Inverts the one-pixel border of the rectangle with the context's brush (PATINVERT).
void invertBorder(HDC dc, int left, int top, int right, int bottom);
// True for the designer's design surface (class "PlsForm").
bool isDesignSurface(HWND window);
class FormView;
// Draws the marks of object `index` of the record on a context set to the form mapping.
void drawSelectionMarks(HDC dc, HGLOBAL record, int index);
void drawSelectionMarks(HDC dc, const FormView& form, int index);
}  // namespace plt
