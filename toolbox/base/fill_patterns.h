// The library's own helpers beside the exports of pltdll/fill_patterns.h.
#pragma once

#include "pltdll/fill_patterns.h"

namespace pltdll {
// Builds the screen-pattern bitmap header's colour table from the screen colours (library start).
void buildScreenPatternColours();
}  // namespace pltdll
