// The time edit KXTime (also KxProTime): a time field over the edit engine that always types over
// its text, guided position by position in its own form (HH:MM[:SS] and "am"/"pm" written directly
// after the time on the 12-hour clock), with an optional spin button and a range of seconds.
// Creation style bits: 0x1000 12-hour clock, 0x2000 24-hour clock (neither: WIN.INI iTime),
// 0x4000 seconds, 0x8000 spin button.
#pragma once

#include "wintypes.h"

constexpr LONG kTime12 = 0x1000;
constexpr LONG kTime24 = 0x2000;
constexpr LONG kTimeSeconds = 0x4000;
constexpr LONG kTimeSpin = 0x8000;

PLT_API LRESULT EDITTIMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// 0 when low's seconds exceed high's; else WM_USER+35 with "low high" and its answer.
PLT_API SHORT TIMESETRANGE(HWND window, const WORD* low, const WORD* high);
