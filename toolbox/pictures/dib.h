// The library's own helpers beside the exports of pltdll/dib.h.
#pragma once

#include "pltdll/dib.h"

namespace pltdll {
// The bytes of one DIB row of `width` pixels of `bits` bits each: whole 32-bit words, counted in
// 64 bits so that no width wraps to a small row (a negative width has no bytes).
constexpr unsigned long long dibRowBytes(long long width, int bits) {
  return ((unsigned long long)(width > 0 ? width : 0) * unsigned(bits > 0 ? bits : 0) + 31) / 32 * 4;
}
}  // namespace pltdll
