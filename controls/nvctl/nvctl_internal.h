// NVCTL's own helpers beside its exports (nvctl.h in the controls' public folder).
#pragma once

#include "nvctl.h"

namespace nvctl {
// Window extra bytes of the two classes.
constexpr int kOptionListWords = 12;
constexpr int kSpinWords = 8;
// The library's instance (for its resources) and the two radio pictures loaded at start.
HINSTANCE instance();
HBITMAP emptyRadio();
HBITMAP selectedRadio();
}  // namespace nvctl
