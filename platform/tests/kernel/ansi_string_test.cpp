/*
 * Checks the single-byte ANSI string calls: case conversion of strings, lone characters and
 * counted buffers, the character classes, and stepping, copying and joining. Expected bytes are
 * written as hex escapes of code page 1252, so the source file's encoding plays no part. The tests
 * share no state; upperOf and lowerOf only serve the checks of lone characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "win16.h"

namespace {

// The character travels as the pointer value itself, not as an address, and the result comes back
// the same way: 0xE0 goes in as pointer 0xE0 and 0xC0 is expected out.
BYTE upperOf(BYTE c) {
  return BYTE(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t(c)))));
}

BYTE lowerOf(BYTE c) {
  return BYTE(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t(c)))));
}

TEST(AnsiCase, StringsAndSingleCharactersFollowCodePage1252) {
  char text[] = "caf\xE9 \x9A\x9C\xFF \xDF\xB5 123";  // café šœÿ ßµ 123
  // The conversion works in place and returns the pointer it was given.
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "CAF\xC9 \x8A\x8C\x9F \xDF\xB5 123");  // ß and µ have no upper case
  EXPECT_STREQ(AnsiLower(text), "caf\xE9 \x9A\x9C\xFF \xDF\xB5 123");

  struct Pair {
    BYTE lower, upper;
  };
  const Pair pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF0, 0xD0}, {0x9E, 0x8E}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(upperOf(p.lower), p.upper) << int(p.lower);
    EXPECT_EQ(lowerOf(p.upper), p.lower) << int(p.upper);
  }
  // × and ÷ sit among the letters but are no letters.
  EXPECT_EQ(upperOf(0xF7), 0xF7);
  EXPECT_EQ(lowerOf(0xD7), 0xD7);
}

TEST(AnsiCase, BufferFormsConvertPastNuls) {
  char buffer[] = {'a', '\0', 'b', '\xE4'};
  EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4);
  // The explicit length keeps the comparison going past the embedded NUL.
  EXPECT_EQ(std::string(buffer, 4), std::string("A\0B\xC4", 4));
  // One byte fewer than before, so the last one must stay upper case, 0xC4.
  EXPECT_EQ(AnsiLowerBuff(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 4), std::string("a\0b\xC4", 4));
}

TEST(AnsiClasses, LettersDigitsAndCase) {
  struct Case {
    BYTE c;
    bool alpha, alnum, upper, lower;
  };
  const Case cases[] = {
      {'a', true, true, false, true},      {'Q', true, true, true, false},   {'5', false, true, false, false},
      {'_', false, false, false, false},   {0xC9, true, true, true, false},  {0xE9, true, true, false, true},
      {0xDF, true, true, false, true},     {0xAA, true, true, false, true},  {0xD7, false, false, false, false},
      {0xB2, false, false, false, false},  {0x8A, true, true, true, false},  {0xA0, false, false, false, false},
  };
  for (const Case& c : cases) {
    char ch = char(c.c);
    EXPECT_EQ(bool(IsCharAlpha(ch)), c.alpha) << int(c.c);
    EXPECT_EQ(bool(IsCharAlphaNumeric(ch)), c.alnum) << int(c.c);
    EXPECT_EQ(bool(IsCharUpper(ch)), c.upper) << int(c.c);
    EXPECT_EQ(bool(IsCharLower(ch)), c.lower) << int(c.c);
  }
}

TEST(AnsiStrings, NextPrevAndTheLstrFamily) {
  const char text[] = "ab";
  EXPECT_EQ(AnsiNext(text), text + 1);
  EXPECT_EQ(AnsiNext(text + 2), text + 2);  // stays on the NUL
  EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
  EXPECT_EQ(AnsiPrev(text, text), text);    // never before the start

  char buffer[8] = "XXXXXXX";
  // The limit counts the terminator: 4 leaves room for three characters and the NUL.
  EXPECT_EQ(lstrcpyn(buffer, "Peltra!", 4), buffer);
  EXPECT_STREQ(buffer, "Pel");
  lstrcpyn(buffer, "ab", 8);
  EXPECT_STREQ(buffer, "ab");
  lstrcpyn(buffer, "zzz", 0);  // nothing written
  EXPECT_STREQ(buffer, "ab");
  EXPECT_STREQ(lstrcat(buffer, "cd"), "abcd");
  EXPECT_STREQ(lstrcpy(buffer, "x"), "x");
  EXPECT_EQ(lstrlen("four"), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
