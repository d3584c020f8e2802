// The design surface shows a design area of 22 by 22 inches through its scroll bars, one inch per
// step, keeping the rulers in step; a closing test window reports its last position and size.
#pragma once

#include "wintypes.h"

void DESIGNSCROLLRANGES(HWND surface, int width, int height);
void DESIGNHSCROLL(HWND surface, int code, int position);
void DESIGNVSCROLL(HWND surface, int code, int position);
// Kind 0 window position, 1 window size, 2 client size (value: low word x or width, high word y or
// height), 3 maximised.
void SETFORMGEOMETRY(HWND surface, int kind, LPARAM value);

namespace plt::designer {
// The scroll maximum of an axis: 22 steps less those the view shows, plus one, at least 0 (0 when
// the unit is not set).
int scrollMaximum(int viewPixels, int unit);
}  // namespace plt::designer
