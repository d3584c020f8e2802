// The date edit KXDate (also KxProDate): a date field over the edit engine that always types over
// its text in upper case, guides the user field by field through the layout of its DateFormat,
// steps the field under the caret with an optional spin button (or Up and Down), opens the pop-up
// calendar on the calendar key or a double click, and checks a range of day numbers.
//
// Creation style bits: 0x0004 century from WIN.INI sShortDate, 0x0040 spin button, 0x1000
// four-digit years, 0xE000 the format code (0x2000 100, 0x4000 101, 0x6000 102, 0x8000 103; other
// values take it from WIN.INI iDate).
#pragma once

#include <cstdint>

#include "wintypes.h"

constexpr LONG kDateCenturyFromSettings = 0x0004;
constexpr LONG kDateSpin = 0x0040;
constexpr LONG kDateFourDigits = 0x1000;
constexpr LONG kDateCode100 = 0x2000;
constexpr LONG kDateCode101 = 0x4000;
constexpr LONG kDateCode102 = 0x6000;
constexpr LONG kDateCode103 = 0x8000;

PLT_API LRESULT EDITDATEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// 0 when low's day number exceeds high's; else WM_USER+35 with "low high" and its answer.
PLT_API SHORT DATESETRANGE(HWND window, const int16_t* low, const int16_t* high);
PLT_API SHORT DATESETFORMAT(HWND window, const BYTE* format);
// 0 for a null DMY; else the date written in the field's format and set; 1.
PLT_API SHORT DATESETDMY(HWND window, const int16_t* dmy);
// 0 for a null DMY; else the field's text read in its format; 1.
PLT_API SHORT DATEGETDMY(HWND window, int16_t* dmy);
