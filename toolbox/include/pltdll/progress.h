// The progress bar kxProgress: horizontal, or vertical filling from the bottom (style 0x0001),
// with a centred percentage (none with 0x0004) that changes colour where the bar's edge crosses it.
// Its colours are the ones its parent sets in answer to WM_CTLCOLOR (type 102).
#pragma once

#include "wintypes.h"

constexpr LONG kProgressVertical = 0x0001;
constexpr LONG kProgressNoText = 0x0004;

constexpr UINT kProgressGetRange = 0x0400;  // WM_USER
constexpr UINT kProgressGetPos = 0x0401;
constexpr UINT kProgressSetRange = 0x0402;
constexpr UINT kProgressSetPos = 0x0403;

PLT_API LRESULT KXPROGRESSWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERPROGRESSCLASS(HINSTANCE instance);
