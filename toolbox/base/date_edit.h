// The library's own helpers beside the exports of pltdll/date_edit.h.
#pragma once

#include "pltdll/date_edit.h"

namespace pltdll {
// The range of a date edit as day numbers (-1 for none); false for another window.
bool dateEditRange(HWND window, LONG* low, LONG* high);
}  // namespace pltdll
