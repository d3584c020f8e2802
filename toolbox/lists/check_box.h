// The library's own helpers beside the exports of pltdll/check_box.h.
#pragma once

#include "lists/button_image.h"
#include "pltdll/check_box.h"

namespace pltdll::checkbox {

enum class Kind { check, radio };
// The definition of an instance in a class's table; false when there is none.
bool findDefinition(Kind kind, HINSTANCE instance, ButtonDef* out);
// Counts a class's windows; the first loads the library's pictures, the last unloads them.
void countWindow(Kind kind, int change);

}  // namespace pltdll::checkbox
