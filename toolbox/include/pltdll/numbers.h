// PLTDLL number texts: decimal text to integers and doubles, and back.
#pragma once

#include "wintypes.h"

// Longest digit string FLOATTOFSTRING and FLOATTOESTRING write, without the terminator.
constexpr int kMaxFloatDigits = 347;

// Leading white space, one optional '-' (no '+'), decimal digits up to the first non-digit; no
// digits give 0; overflow wraps in the result's width. Cannot fail.
PLT_API SHORT STRINGTOINT(LPCSTR text);
PLT_API LONG STRINGTOLONG(LPCSTR text);
// Converts the text (white space, sign, digits, point, exponent) with the standard rules and
// stores the double through `value` (0 when the text holds no number). The result is 1.
PLT_API SHORT STRINGTOFLOAT(LPCSTR text, double* value);
// The digits of |value| rounded to `digits` places after the point, without point or sign (at
// most 347 digits; the buffer holds 348 bytes). *decimalPosition tells where the point falls
// (may be 0 or negative), *sign is nonzero for negative values. Returns buffer.
PLT_API LPSTR FLOATTOFSTRING(LPSTR buffer, double value, SHORT digits, SHORT* decimalPosition, SHORT* sign);
// The same with `digits` significant digits (at least 1).
PLT_API LPSTR FLOATTOESTRING(LPSTR buffer, double value, SHORT digits, SHORT* decimalPosition, SHORT* sign);
// Decimal text with '-' for negative values; returns buffer (7 or 12 bytes).
PLT_API LPSTR INTTOSTRING(SHORT value, LPSTR buffer);
PLT_API LPSTR LONGTOSTRING(LONG value, LPSTR buffer);
// Append, append with STRNNCAT's size, or copy with STRNNCPY's size, the decimal text of value.
PLT_API LPSTR STRINTCAT(LPSTR text, SHORT value);
PLT_API LPSTR STRLONGCAT(LPSTR text, LONG value);
PLT_API LPSTR STRINTNCAT(LPSTR text, SHORT value, SHORT size);
PLT_API LPSTR STRLONGNCAT(LPSTR text, LONG value, SHORT size);
PLT_API LPSTR STRINTNCPY(LPSTR text, SHORT value, SHORT size);
PLT_API LPSTR STRLONGNCPY(LPSTR text, LONG value, SHORT size);
