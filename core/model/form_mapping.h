// The form's scroll mapping: object rectangles are in form coordinates; a form window shows them
// shifted by its scroll position (position x unit, across and down). And the repaint of one object.
#pragma once

#include "wintypes.h"

namespace plt {
class FormView;
// The scroll offset (x, y) in pixels of the form held by a record, (0, 0) for none.
POINT formScrollOffset(HGLOBAL record);
POINT formScrollOffset(const FormView& form);
// A rectangle in form coordinates moved to the form window's client pixels.
RECT formToClient(HGLOBAL record, RECT rect);
RECT formToClient(const FormView& form, RECT rect);
}  // namespace plt

// Asks for a repaint of one object (nothing for a negative index): its rectangle in client pixels,
// in test mode exactly (lines 8 pixels larger on every side), in design mode 8 pixels larger for
// the selection handles; erased, and updated at once unless the object is an input box.
void INVALIDATEOBJECT(HWND formWindow, int index);

// MM_TEXT with the window origin at (xOrigin, yOrigin): form coordinates become client pixels.
void SETFORMMAPPING(HDC dc, int xOrigin, int yOrigin);
