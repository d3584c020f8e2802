// PLTDLL formatted output (_OUTPUT and its front-ends) and input (_STRSCANF).
//
// Arguments are C variable arguments laid out as the library's callers pass them: integers as int
// (used as 16 bits), 'l'-prefixed integers as LONG / DWORD (32 bits), doubles as double, strings
// and pointers as host pointers ('N' only changes how %p prints one). Conversions: d i u o x X c s
// p f e E g G m n with the flags - + blank #, '0' padding, widths and precisions ('*' from an int
// argument), the prefixes l L h N S; "\n" written as the two characters backslash and n becomes a
// line feed. e/E and g/G write positional text without an exponent; m writes money amounts with
// thousands separators (',' and '.' unless the S prefix takes them from two int arguments).
// The caller provides room for the whole text: nothing here knows the buffer's size.
#pragma once

#include <cstdarg>

#include "wintypes.h"

// Formats `format` with `arguments` to *position, which advances past every character written;
// writes no terminator. Returns the number of characters produced.
PLT_API SHORT _OUTPUT(va_list arguments, LPCSTR format, LPSTR* position);
// Formats into buffer and terminates it; returns the count.
PLT_API SHORT _STRPRINTF(LPSTR buffer, LPCSTR format, ...);
PLT_API SHORT _FSPRINTF(LPSTR buffer, LPCSTR format, ...);
// Formats into a text of at most 203 characters and shows it in a system-modal box captioned
// "Debug" with the exclamation icon; returns the box's answer.
PLT_API SHORT _DEBUG(LPCSTR format, ...);
// Scans `input` by `format` into the destinations (all pointers). Returns the number of fields
// stored, or -1 when the input ended before the first one was.
PLT_API SHORT _STRSCANF(LPCSTR input, LPCSTR format, ...);
// Does nothing; 0.
PLT_API SHORT WPRINTFPROC(WORD a, WORD b, WORD c, WORD d, WORD e);
