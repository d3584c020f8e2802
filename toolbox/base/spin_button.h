// The library's own helpers beside the exports of pltdll/spin_button.h.
#pragma once

#include "pltdll/spin_button.h"

namespace pltdll {
// Creates a visible spin button child of the given style at the rectangle; 0 on failure.
HWND createSpinButton(HWND parent, LONG style, int x, int y, int width, int height);
}  // namespace pltdll
