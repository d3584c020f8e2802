// Code page 1252 (ANSI) text of the Windows-like layer, code page 437 (OEM) conversion and the
// conversion to and from UTF-8 for text that leaves the system (fonts, terminal, host file names).
//
// Every function takes and answers code page 1252 bytes. Case mapping follows code page 1252
// (a-z, the accented letters 0xC0-0xDE / 0xE0-0xFE except 0xD7 / 0xF7, and 0x8A/0x9A, 0x8C/0x9C,
// 0x8E/0x9E, 0x9F/0xFF); 0xDF, 0xAA, 0xB5, 0xBA and 0x83 are letters without an upper-case form.
//
// lstrcmp and lstrcmpi compare in the Windows word-sort order, not byte order:
//   - letters compare by their base letter first, then by accent, then (lstrcmp only) by case, lower
//     case before upper case: "a" < "A" < "b" < "B", "e" < "é" < "f";
//   - "Æ", "Œ" and "ß" sort as "AE", "OE" and "ss";
//   - the hyphen and the apostrophe are ignored unless all else is equal: "co-op" sorts beside
//     "coop" (just after it);
//   - symbols sort before digits, digits before letters: "_" < "1" < "a";
//   - when all of that is equal, the shorter string comes first.
// Both answer -1, 0 or 1.
#pragma once
#include "../wintypes.h"

// Upper-/lower-cases a NUL-terminated string in place and answers it. When the high word of the
// pointer value is 0 its low byte is a character instead: the converted character is answered in
// the low byte of the result (cast the result to (BYTE)(uintptr_t)).
PLT_API LPSTR AnsiUpper(LPSTR text);
PLT_API LPSTR AnsiLower(LPSTR text);
// Converts `length` bytes in place (NULs included). Returns `length`.
PLT_API UINT AnsiUpperBuff(LPSTR text, UINT length);
PLT_API UINT AnsiLowerBuff(LPSTR text, UINT length);
// The next character (the string's NUL stays where it is); the previous one (never before `start`).
PLT_API LPSTR AnsiNext(LPCSTR current);
PLT_API LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

PLT_API BOOL IsCharAlpha(char c);
PLT_API BOOL IsCharAlphaNumeric(char c);
PLT_API BOOL IsCharUpper(char c);
PLT_API BOOL IsCharLower(char c);

// Word-sort comparisons (see above). A NULL string compares as an empty one.
PLT_API int lstrcmp(LPCSTR a, LPCSTR b);
PLT_API int lstrcmpi(LPCSTR a, LPCSTR b);

// lstrcpy/lstrcat answer `dest`. lstrcpyn copies at most `maxLength - 1` bytes and always writes
// the NUL (nothing when maxLength <= 0). lstrlen of NULL is 0.
PLT_API LPSTR lstrcpy(LPSTR dest, LPCSTR source);
PLT_API LPSTR lstrcpyn(LPSTR dest, LPCSTR source, int maxLength);
PLT_API LPSTR lstrcat(LPSTR dest, LPCSTR source);
PLT_API int lstrlen(LPCSTR text);

// ANSI <-> OEM (code page 437). A character without an equal in the other code page becomes its
// nearest look-alike (the base letter of an accented letter, '+', '-', '|' for box drawing) or '?'.
// Bytes below 0x80 are kept. Source and destination may be the same buffer.
PLT_API void AnsiToOem(LPCSTR source, LPSTR dest);
PLT_API void OemToAnsi(LPCSTR source, LPSTR dest);
PLT_API void AnsiToOemBuff(LPCSTR source, LPSTR dest, UINT length);
PLT_API void OemToAnsiBuff(LPCSTR source, LPSTR dest, UINT length);

// UTF-8 for text that leaves the system (the layer's own addition). Convert `length` bytes of
// `source` (-1: up to its NUL) into `dest` of `size` bytes (NULL when size is 0), NUL-terminated
// when size > 0; only whole characters are written. Return the length of the whole conversion
// without the NUL: more than size - 1 means it was cut, as with snprintf. Utf8ToAnsi reads each
// byte of malformed UTF-8, and each character outside code page 1252, as one '?'.
PLT_API int PltAnsiToUtf8(LPCSTR source, int length, LPSTR dest, int size);
PLT_API int PltUtf8ToAnsi(LPCSTR source, int length, LPSTR dest, int size);
// TRUE when `length` bytes of `source` (-1: up to its NUL) are well-formed UTF-8, as
// PltUtf8ToAnsi reads it: no stray or overlong sequence, surrogate or code point past 0x10FFFF.
PLT_API BOOL PltIsUtf8(LPCSTR source, int length);
// One character: the Unicode code point of a code page 1252 byte (the five unassigned bytes map
// to the C1 controls of the same value), and the byte of a code point (-1 when 1252 has none).
PLT_API DWORD PltAnsiToUnicode(BYTE c);
PLT_API int PltUnicodeToAnsi(DWORD codePoint);
