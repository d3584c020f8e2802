// Scrolling of running form windows. The scrollable surface is 22 by 22 scroll units, one unit
// being one inch of the display (the form header's horizontal and vertical units); the header
// keeps the ranges, positions and the client size.
#pragma once

#include "wintypes.h"

namespace plt::forms {

constexpr WORD kFormSurfaceUnits = 22;

// WM_HSCROLL of a running form: line steps of 1, page steps of 3, thumb position; other codes
// (thumb tracking) do not scroll.
void scrollFormHorizontally(HWND formWindow, WORD code, int16_t thumb);
// WM_VSCROLL: the same, plus top and bottom.
void scrollFormVertically(HWND formWindow, WORD code, int16_t thumb);
// WM_SIZE: the ranges follow the client size for the bars the form's style has; the positions
// stay within them. Both bars get their range and position, without redraw.
void sizeFormScrollBars(HWND formWindow, int16_t clientWidth, int16_t clientHeight);

}  // namespace plt::forms
