/*
 * Checks the conversions between the ANSI code page 1252, the OEM code page 437, UTF-8 and
 * Unicode. Where a character has an exact equal, iconv supplies the expected bytes, and those
 * tests are skipped if it lacks the converter. Tables written by hand cover what iconv refuses or
 * has no say in: look-alike characters, malformed UTF-8, and output cut to the buffer.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "win16.h"

namespace {

// Converts with glibc's iconv, an independent implementation of the code pages. Answers false
// when the converter is missing or the byte has no equal in the target code page.
bool iconvConvert(const char* from, const char* to, const std::string& in, std::string& out) {
  iconv_t converter = iconv_open(to, from);
  if (converter == iconv_t(-1)) return false;
  // Enough for the single characters passed in here; longer output would make iconv fail and the
  // answer false.
  char buffer[16];
  // iconv takes a non-const pointer to its input, though it does not write there.
  char* source = const_cast<char*>(in.data());
  size_t sourceLeft = in.size();
  char* dest = buffer;
  size_t destLeft = sizeof buffer;
  bool ok = iconv(converter, &source, &sourceLeft, &dest, &destLeft) != size_t(-1);
  iconv_close(converter);
  // iconv lowers destLeft by what it wrote: a two-byte result leaves 14 of 16, so two bytes are
  // taken.
  out.assign(buffer, sizeof buffer - destLeft);
  return ok;
}

bool iconvHas(const char* from, const char* to) {
  iconv_t converter = iconv_open(to, from);
  if (converter == iconv_t(-1)) return false;
  iconv_close(converter);
  return true;
}

TEST(OemCodePage, ExactCharactersAgreeWithIconv) {
  if (!iconvHas("CP1252", "CP437")) GTEST_SKIP() << "glibc has no CP437 converter here";
  int exact = 0;
  for (int c = 0x80; c < 0x100; ++c) {
    std::string ansi(1, char(c)), oem;
    char mine[2];
    // Characters without an exact equal are left out here; the next test checks look-alikes for
    // some of them.
    if (!iconvConvert("CP1252", "CP437", ansi, oem)) continue;
    ++exact;
    AnsiToOem(ansi.c_str(), mine);
    EXPECT_EQ(BYTE(mine[0]), BYTE(oem[0])) << "ANSI " << c;
    char back[2];
    OemToAnsi(mine, back);
    EXPECT_EQ(BYTE(back[0]), BYTE(c)) << "round trip of ANSI " << c;
  }
  // Keeps the test from passing when the loop has skipped nearly everything.
  EXPECT_GT(exact, 50);  // the accented letters and signs both code pages have
}

TEST(OemCodePage, LookAlikesForWhatTheOtherCodePageLacks) {
  struct Case {
    BYTE from, to;
  };
  // The section and paragraph signs, 0xA7 and 0xB6, go to 0x15 and 0x14, where the OEM set draws
  // them in the control range. 0x81 is unassigned in code page 1252 and becomes a question mark.
  const Case toOem[] = {{0xC0, 'A'}, {0xC3, 'A'}, {0xF5, 'o'}, {0x8A, 'S'}, {0x93, '"'}, {0x97, '-'}, {0xA7, 0x15},
                        {0xB6, 0x14}, {0xD7, 'x'}, {0x81, '?'}};
  for (const Case& c : toOem) {
    char in[2] = {char(c.from), 0}, out[2];
    AnsiToOem(in, out);
    EXPECT_EQ(BYTE(out[0]), c.to) << "ANSI " << int(c.from);
  }
  // Line and block drawing characters turn into ASCII that resembles them, and the small pi, 0xE3,
  // into a p.
  const Case toAnsi[] = {{0xC4, '-'}, {0xB3, '|'}, {0xC5, '+'}, {0xDB, '#'}, {0xE3, 'p'}, {0xF9, 0xB7}};
  for (const Case& c : toAnsi) {
    char in[2] = {char(c.from), 0}, out[2];
    OemToAnsi(in, out);
    EXPECT_EQ(BYTE(out[0]), c.to) << "OEM " << int(c.from);
  }
  // In place, and the buffer forms go past NULs; ASCII is kept.
  char text[] = "Caf\xE9 ok";
  AnsiToOem(text, text);
  EXPECT_STREQ(text, "Caf\x82 ok");
  char buffer[3] = {'\x82', '\0', '\x81'};
  OemToAnsiBuff(buffer, buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), std::string("\xE9\0\xFC", 3));
  AnsiToOemBuff(buffer, buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), std::string("\x82\0\x81", 3));
}

TEST(Utf8, AgreesWithIconvForEveryAssignedByte) {
  if (!iconvHas("CP1252", "UTF-8")) GTEST_SKIP() << "glibc has no CP1252 converter here";
  for (int c = 1; c < 0x100; ++c) {
    std::string ansi(1, char(c)), expected;
    if (!iconvConvert("CP1252", "UTF-8", ansi, expected)) continue;  // the five unassigned bytes
    char mine[8];
    // The result leaves out the NUL, but the NUL must be written: the next check reads the buffer
    // as a C string.
    EXPECT_EQ(PltAnsiToUtf8(ansi.c_str(), 1, mine, sizeof mine), int(expected.size()));
    EXPECT_EQ(std::string(mine), expected) << "ANSI " << c;
    char back[4];
    EXPECT_EQ(PltUtf8ToAnsi(mine, -1, back, sizeof back), 1);
    EXPECT_EQ(BYTE(back[0]), BYTE(c));
  }
}

TEST(Utf8, MalformedAndUnmappableInputBecomesQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  // A valid character without an ANSI equal gives one question mark for the whole sequence, so
  // three bytes become one. Malformed input gives one for each byte refused, as the three of the
  // surrogate show.
  const Case cases[] = {
      {"\xE2\x82\xAC 5", "\x80 5"},         // euro sign
      {"\xE4\xB8\xAD", "?"},                // a character outside code page 1252
      {"\xC3", "?"},                        // cut short
      {"\xC0\xAF", "??"},                   // overlong
      {"\xED\xA0\x80", "???"},              // a surrogate
      {"\xF4\x90\x80\x80", "????"},         // beyond U+10FFFF
      {"a\x80z", "a?z"},                    // a stray continuation byte
      {"\xF0\x9F\x98\x80!", "?!"},          // a valid four-byte sequence
  };
  for (const Case& c : cases) {
    char out[16];
    PltUtf8ToAnsi(c.utf8, -1, out, sizeof out);
    EXPECT_STREQ(out, c.ansi) << c.utf8;
  }
}

TEST(Utf8, WellFormedIsWhatTheConversionReadsWhole) {
  EXPECT_TRUE(PltIsUtf8("M\xC3\xBCller \xE4\xB8\xAD \xF0\x9F\x98\x80", -1));
  // With a count in place of -1 the NUL is ordinary text.
  EXPECT_TRUE(PltIsUtf8("a\0b", 3));
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80z", "M\xFCller"})
    EXPECT_FALSE(PltIsUtf8(bad, -1)) << bad;
}

TEST(Utf8, CutsLikeSnprintf) {
  char small[4];
  // Each character takes two bytes, so the full result is 6. Beside the NUL three bytes are free:
  // one character fits, and half of the second is not written.
  EXPECT_EQ(PltAnsiToUtf8("\xE9\xE9\xE9", -1, small, sizeof small), 6);
  EXPECT_STREQ(small, "\xC3\xA9");  // whole characters only; the result 6 > 3 tells of the cut
  // Without a buffer the call only measures, here the first two characters of "abc".
  EXPECT_EQ(PltAnsiToUtf8("abc", 2, nullptr, 0), 2);
  EXPECT_EQ(PltUnicodeToAnsi(0x20AC), 0x80);
  EXPECT_EQ(PltUnicodeToAnsi(0x0100), -1);
  // An unassigned byte maps to the code point of the same value, while 0x9F has a character of its
  // own, U+0178.
  EXPECT_EQ(PltAnsiToUnicode(0x81), 0x81u);
  EXPECT_EQ(PltAnsiToUnicode(0x9F), 0x178u);
}

}  // namespace
