// Code page 1252 string routines: case mapping, classification, stepping and the lstr family.
#include <cstring>

#include "charset.h"
#include "kernel.h"

namespace {

using Mapper = BYTE (*)(BYTE);

// AnsiUpper / AnsiLower: a pointer value whose high word is 0 carries one character.
LPSTR mapStringOrCharacter(LPSTR text, Mapper map) {
  // Null lands in the character branch too, so it is never dereferenced. Only the low byte is
  // mapped: 0x0161 is treated as 0x61, and the result is a value, not an address.
  uintptr_t value = reinterpret_cast<uintptr_t>(text);
  if ((value >> 16) == 0) return reinterpret_cast<LPSTR>(uintptr_t(map(BYTE(value))));
  for (char* p = text; *p; ++p) *p = char(map(BYTE(*p)));
  return text;
}

// Works by count alone: a zero byte inside the range does not end the run, and none is needed
// after it.
UINT mapBuffer(LPSTR text, UINT length, Mapper map) {
  for (UINT i = 0; i < length; ++i) text[i] = char(map(BYTE(text[i])));
  return length;
}

}  // namespace

PLT_API LPSTR AnsiUpper(LPSTR text) {
  return mapStringOrCharacter(text, platform::ansi::toUpper);
}

PLT_API LPSTR AnsiLower(LPSTR text) {
  return mapStringOrCharacter(text, platform::ansi::toLower);
}

PLT_API UINT AnsiUpperBuff(LPSTR text, UINT length) {
  return mapBuffer(text, length, platform::ansi::toUpper);
}

PLT_API UINT AnsiLowerBuff(LPSTR text, UINT length) {
  return mapBuffer(text, length, platform::ansi::toLower);
}

// Code page 1252 has one byte per character.
PLT_API LPSTR AnsiNext(LPCSTR current) {
  // Stays put on the terminator, so a loop that steps through a string cannot run past its end.
  return const_cast<LPSTR>(*current ? current + 1 : current);
}

PLT_API LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
  // Never goes back beyond start.
  return const_cast<LPSTR>(current > start ? current - 1 : start);
}

PLT_API BOOL IsCharAlpha(char c) {
  return platform::ansi::isAlpha(BYTE(c));
}

PLT_API BOOL IsCharAlphaNumeric(char c) {
  return platform::ansi::isAlpha(BYTE(c)) || (c >= '0' && c <= '9');
}

PLT_API BOOL IsCharUpper(char c) {
  return platform::ansi::isUpper(BYTE(c));
}

PLT_API BOOL IsCharLower(char c) {
  return platform::ansi::isLower(BYTE(c));
}

PLT_API LPSTR lstrcpy(LPSTR dest, LPCSTR source) {
  return std::strcpy(dest, source);
}

PLT_API LPSTR lstrcpyn(LPSTR dest, LPCSTR source, int maxLength) {
  // No room even for the terminator: dest stays untouched.
  if (maxLength <= 0) return dest;
  // One place is reserved for the terminator: "abcdef" with maxLength 4 stops at length 3 and
  // leaves "abc".
  int length = 0;
  while (length < maxLength - 1 && source[length]) ++length;
  // memmove, because source and dest may overlap.
  std::memmove(dest, source, size_t(length));
  dest[length] = '\0';
  return dest;
}

PLT_API LPSTR lstrcat(LPSTR dest, LPCSTR source) {
  return std::strcat(dest, source);
}

PLT_API int lstrlen(LPCSTR text) {
  return text ? int(std::strlen(text)) : 0;
}
