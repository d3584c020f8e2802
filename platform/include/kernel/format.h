// Formatted text (wsprintf) and MulDiv of the Windows-like layer.
//
// wsprintf follows the Windows 3.x rules: fields %[-][#][0][width][.precision][l|h]type with the
// types d, i (signed), u (unsigned), x, X (hexadecimal), c (character), s (string); no floating
// point, no '*' width, no '+' or ' ' flags. A '%' followed by anything else writes that character
// ("%%" writes "%"). '#' puts "0x" / "0X" before a non-zero hexadecimal value. '-' aligns left;
// '0' pads numbers with zeros after the sign. The precision is the least number of digits of a
// number and the most characters taken from a string. %s of NULL writes "(null)".
// The output is cut at 1023 characters plus the NUL (Windows' 1024-byte limit); the result is the
// number of characters written without the NUL.
//
// Arguments: Win16 passed 16-bit values on its stack; here they are C varargs. Without 'l' a value
// is read as an int (what a 16-bit value is promoted to) and used as 16 bits (%d of 70000 is 4464,
// as Windows would print the 16-bit value it was given); with 'l' it is read as a 32-bit value:
// pass LONG or DWORD (int32_t / uint32_t), not a host long. %s takes a char pointer, %c an int.
#pragma once
#include <cstdarg>

#include "../wintypes.h"

PLT_API int wsprintf(LPSTR output, LPCSTR format, ...);
PLT_API int wvsprintf(LPSTR output, LPCSTR format, va_list arguments);

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero.
// Returns -1 when the denominator is 0 or the result does not fit in an int.
PLT_API int MulDiv(int number, int numerator, int denominator);
