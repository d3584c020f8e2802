// PLTDLL string primitives. Strings are 8-bit characters ended by a zero byte; lengths, positions
// and counts are signed 16-bit. White space is blank, tab, LF, VT, FF and CR; case conversion
// touches ASCII letters only. String comparisons subtract characters taken as signed bytes.
// Results are the destination (or the string edited) unless the line says otherwise. None of
// these can fail; the caller provides room for every result.
#pragma once

#include "wintypes.h"

// Copies with terminator.
PLT_API LPSTR STRCPY(LPSTR dest, LPCSTR source);
// Copies until n bytes were copied or the terminator was; no terminator when the source has n or
// more characters; the rest of dest is left as it was.
PLT_API LPSTR STRNCPY(LPSTR dest, LPCSTR source, SHORT n);
// At most size - 1 characters, always terminated; size 0 (or less) does nothing.
PLT_API LPSTR STRNNCPY(LPSTR dest, LPCSTR source, SHORT size);
// STRNNCPY, then STRPAD with the same size.
PLT_API LPSTR STRPCPY(LPSTR dest, LPCSTR source, SHORT size);
PLT_API LPSTR STRCAT(LPSTR dest, LPCSTR source);
// Appends like STRNCPY at the end of dest; n 0 does nothing.
PLT_API LPSTR STRNCAT(LPSTR dest, LPCSTR source, SHORT n);
// Appends so that the whole result has at most size - 1 characters (a longer dest is cut);
// always terminated; size 0 does nothing.
PLT_API LPSTR STRNNCAT(LPSTR dest, LPCSTR source, SHORT size);
// Pads with blanks, or cuts, to exactly size - 1 characters; size 0 does nothing.
PLT_API LPSTR STRPAD(LPSTR text, SHORT size);

PLT_API SHORT STRLEN(LPCSTR text);
PLT_API LPSTR STREND(LPCSTR text);
// The last character; the string itself when it is empty.
PLT_API LPSTR STRLAST(LPCSTR text);
// First or last occurrence, or null; character 0 finds the terminator.
PLT_API LPSTR STRCHR(LPCSTR text, SHORT c);
PLT_API LPSTR STRRCHR(LPCSTR text, SHORT c);
// First match of part (exactly / without regard to ASCII case); null when either is empty.
PLT_API LPSTR STRSTR(LPCSTR text, LPCSTR part);
PLT_API LPSTR STRISTR(LPCSTR text, LPCSTR part);
PLT_API LPSTR STRPBRK(LPCSTR text, LPCSTR set);
PLT_API SHORT STRSPN(LPCSTR text, LPCSTR set);
PLT_API SHORT STRCSPN(LPCSTR text, LPCSTR set);
PLT_API SHORT STRCMP(LPCSTR a, LPCSTR b);
PLT_API SHORT STRNCMP(LPCSTR a, LPCSTR b, SHORT n);
PLT_API SHORT STRICMP(LPCSTR a, LPCSTR b);
PLT_API SHORT STRNICMP(LPCSTR a, LPCSTR b, SHORT n);
// The string when its first character is neither the terminator nor a blank, else null.
PLT_API LPSTR STRCHK(LPCSTR text);

PLT_API LPSTR STRUPR(LPSTR text);
PLT_API LPSTR STRLWR(LPSTR text);
PLT_API LPSTR STRSET(LPSTR text, SHORT c);
// The first n characters, never past the terminator.
PLT_API LPSTR STRNSET(LPSTR text, SHORT c, SHORT n);
PLT_API LPSTR STRREV(LPSTR text);
// The usual tokenizer with one saved position for the whole library (every caller shares it).
PLT_API LPSTR STRTOK(LPSTR text, LPCSTR delimiters);
PLT_API LPSTR STRLTRIM(LPSTR text);
PLT_API LPSTR STRRTRIM(LPSTR text);
PLT_API LPSTR STRTRIM(LPSTR text);
// Removes every character that occurs in set.
PLT_API LPSTR STRIP(LPSTR text, LPCSTR set);
// pairs holds (from, to) pairs: a character whose first occurrence in pairs is at an even position
// is replaced by the character after it there.
PLT_API LPSTR STRREPLACE(LPSTR text, LPCSTR pairs);
// Removes every blank, then turns every '_' into a blank.
PLT_API LPSTR STRFORMAT(LPSTR text);
// Inserts c before position (0 to length); a null string or a position outside is left alone.
PLT_API LPSTR STRINSERTCHAR(SHORT c, LPSTR text, SHORT position);
// Removes the character at position when the position is below the length.
PLT_API LPSTR STRDELETECHAR(LPSTR text, SHORT position);
// Removes the characters from the smaller to the larger position, both included (cut at the end).
PLT_API LPSTR STRREMOVE(LPSTR text, SHORT a, SHORT b);
