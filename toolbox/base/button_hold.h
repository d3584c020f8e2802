// The wait of the library's repeat buttons (the spin button, the scroll bar): the 120 ms before the
// first message and the 50 ms between repeats on the layer clock, and the test whether the logical
// left mouse button is still down. The loops dispatch nothing, but they let the layer take in the
// input that arrived meanwhile, so that a release is seen.
#pragma once

#include "wintypes.h"

namespace pltdll {

constexpr DWORD kHoldFirstDelay = 120;
constexpr DWORD kHoldRepeat = 50;

// The left button, or the right one when the buttons are swapped, is down.
bool mouseButtonHeld();
// Waits until `elapsed` milliseconds have passed since `start`.
void waitSince(DWORD start, DWORD elapsed);

}  // namespace pltdll
