// The spin button KXSpinBtn (also kxSpinButton): one or two arrows that keep no value. Each press
// (120 ms after it, then every 50 ms while the button is held) and each arrow key sends WM_VSCROLL
// or WM_HSCROLL with SB_LINEUP for the first arrow and SB_LINEDOWN for the second, lParam
// MAKELONG(0, button), first to the button itself and then to its parent, which does the counting.
#pragma once

#include "wintypes.h"

constexpr LONG kSpinFirstOnly = 0x0001;
constexpr LONG kSpinSecondOnly = 0x0002;
constexpr LONG kSpinHorizontal = 0x0004;
constexpr LONG kSpinLineLeft = 0x0020;
constexpr LONG kSpinLineRight = 0x0040;
constexpr LONG kSpinLineTop = 0x0080;
constexpr LONG kSpinLineBottom = 0x0100;

PLT_API LRESULT KXSPINBTNWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
