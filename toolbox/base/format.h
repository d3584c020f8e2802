// The library's own helpers beside the exports of pltdll/format.h.
#pragma once

#include "pltdll/format.h"

namespace pltdll {
// _OUTPUT into a buffer of `size` bytes (cut to fit, always terminated): the library's own safe
// form for its message texts.
int formatBounded(LPSTR buffer, int size, LPCSTR format, va_list arguments);
}  // namespace pltdll
