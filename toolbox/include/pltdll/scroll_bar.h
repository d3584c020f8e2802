// The scroll bar kxScrlBar: a vertical strip of push buttons in place of a scroll bar, with no
// thumb, position or range. Pairs of buttons at its two ends (style 0x0100 home and end, 0x0400
// page up and down, 0x0200 line up and down, placed from the ends inwards in that order) send
// WM_VSCROLL with their scroll code, lParam MAKELONG(0, bar), to the bar and then to its parent:
// 120 ms after a press and every 50 ms while the button stays held with the pointer on it.
#pragma once

#include "wintypes.h"

constexpr LONG kScrlBarHomeEnd = 0x0100;
constexpr LONG kScrlBarLine = 0x0200;
constexpr LONG kScrlBarPage = 0x0400;

PLT_API LRESULT KXSCRLBARWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERSCRLBARCLASS(HINSTANCE instance);
