// The floating-point edit KXFloat (also KxProFloat): a right-aligned field for a double over the
// edit engine. It shows its value in a fixed layout (decimals, optional thousands separators and
// currency symbol, the separators of WIN.INI [intl]), reformats after each accepted keystroke while
// keeping the caret's distance from the end, inserts in the integer part and types over the
// decimals, checks a range and a digit mask, and posts its state to its parent. Style bits: 0x1000
// currency symbol, 0x2000 thousands separators (money format).
//
// FloatFormat: three characters (currency symbol, decimal separator, thousands separator; 0 none).
#pragma once

#include "wintypes.h"

constexpr LONG kFloatCurrency = 0x1000;
constexpr LONG kFloatMoney = 0x2000;

PLT_API LRESULT EDITFLOATWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT FLOATSETVALUE(HWND window, double value);
PLT_API SHORT FLOATGETVALUE(HWND window, double* value);
PLT_API SHORT FLOATSETRANGE(HWND window, double minimum, double maximum);
PLT_API SHORT FLOATGETRANGE(HWND window, double* minimum, double* maximum);
PLT_API SHORT FLOATSETSTYLE(HWND window, LONG style);
// n "9" characters, optionally a separator and m more: n integer digits, m decimals. 1 when the
// mask held a separator, else 0.
PLT_API SHORT FLOATSETMASK(HWND window, LPCSTR mask);
PLT_API SHORT FLOATGETMASK(HWND window, LPSTR buffer);
PLT_API SHORT FLOATSETFORMAT(HWND window, const BYTE* format);
PLT_API SHORT FLOATGETFORMAT(HWND window, BYTE* format);
PLT_API LPSTR FLOATFORMATSTRING(double value, LPSTR buffer, SHORT thousands, SHORT currency, SHORT decimals);
PLT_API LPSTR FLOATFORMATSTRINGEXT(double value, LPSTR buffer, BYTE* format, SHORT decimals);
