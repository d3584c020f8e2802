// The rule by which the colours of the directory, drive and file lists become drawing objects.
#pragma once

#include "wintypes.h"

// 0xFFFFFFFF: the control's default colour.
constexpr COLORREF kDefaultColour = 0xFFFFFFFF;

// A colour left at the default takes `fallback` (unless that is the default too); the pen and the
// brush given (either may be null) are deleted and, for a colour, made anew: a 1-pixel solid pen,
// a solid brush.
PLT_API void MAKECOLOROBJECTS(COLORREF* colour, COLORREF fallback, HPEN* pen, HBRUSH* brush);
