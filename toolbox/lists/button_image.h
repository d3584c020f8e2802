// The library's own helpers beside the exports of pltdll/button_image.h.
#pragma once

#include "pltdll/button_image.h"

namespace pltdll {

// An 8 by 8 checkerboard pattern brush whose first row is `firstRow` (0x55 or 0xAA). With
// `pattern` the bitmap is kept and handed back (the caller deletes it after the brush), else it is
// deleted at once.
HBRUSH checkerboardBrush(BYTE firstRow, HBITMAP* pattern);
// The handle that a name argument carries when the picture flags say it is one.
inline HANDLE handleOfName(LPCSTR name) { return HANDLE(reinterpret_cast<uintptr_t>(name) & 0xFFFF); }

}  // namespace pltdll
