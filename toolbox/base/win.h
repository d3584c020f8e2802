// The library's own helpers beside the exports of pltdll/win.h.
#pragma once

#include "pltdll/win.h"

namespace pltdll {
// Columns TILE uses for `windows` windows in a client `width` wide, with `minimumWidth` the
// system's minimum window width.
int tileColumns(int windows, int width, int minimumWidth);
}  // namespace pltdll
