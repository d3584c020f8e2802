// The integer edit KXInteger (also KxProInteger): a right-aligned field for a signed 32-bit value
// over the edit engine. It keeps the value beside the text, limits the digits, checks a range
// while the user types (a number may grow towards a range that excludes zero), takes "-" and "+"
// wherever the caret stands, shows "0" when empty, can step with a spin button and posts its state
// (0x2003 refused, 0x1000 out of range on leaving, 0x1001 not empty, 0x1002 empty) to its parent.
// Creation style bits: 0x1000 spin button, 0x2000 wrap at the range's ends; the window name is
// read as a digit mask ("999": -999 to 999, three digits).
#pragma once

#include "wintypes.h"

constexpr LONG kIntegerSpin = 0x1000;
constexpr LONG kIntegerWrap = 0x2000;

PLT_API LRESULT EDITINTEGERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT INTSETRANGE(HWND window, LONG minimum, LONG maximum);
PLT_API SHORT INTGETRANGE(HWND window, LONG* minimum, LONG* maximum);
PLT_API SHORT INTGETVALUE(HWND window, LONG* value);
PLT_API SHORT INTSETVALUE(HWND window, LONG value);
// A mask of n characters: the range -(10^n - 1) to 10^n - 1 (within the 32-bit range) and n digits.
PLT_API SHORT INTSETMASK(HWND window, LPCSTR mask);
PLT_API SHORT INTGETMASK(HWND window, LPSTR buffer);
PLT_API SHORT INTSETSPIN(HWND window, SHORT on, SHORT wrap, LONG step);
PLT_API SHORT INTGETSPIN(HWND window, SHORT* wrap, LONG* step);
