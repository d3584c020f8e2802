// Painting of forms: the WM_PAINT and WM_DRAWITEM handlers of design surfaces and running forms.
#pragma once

#include "win16.h"

// WM_PAINT: creates the missing windows of windowed objects (placed in table order in the z-order,
// shown or hidden), then draws every object without a window of its own that touches the update
// area and is not hidden on a running form; in edit mode the form's client extent is marked.
void PAINTFORM(HWND formWindow);
// WM_DRAWITEM of an owner-drawn button object: its face, frame and picture or text, the pushed
// look and the focus mark.
void DRAWOWNERBUTTON(HWND formWindow, const DRAWITEMSTRUCT* item);
