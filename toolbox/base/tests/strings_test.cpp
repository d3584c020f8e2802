// String, number-text, path and memory-copy routines of the general library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/strings.h"
#include "pltdll/mem.h"
#include "pltdll/numbers.h"
#include "pltdll/paths.h"

namespace {

TEST(StringCopies, LimitsAndTerminators) {
  char buffer[16];
  std::memset(buffer, 'Z', sizeof buffer);
  STRNCPY(buffer, "abcdef", 4);
  EXPECT_EQ(std::string(buffer, 5), "abcdZ");  // four characters and no terminator
  // The count of STRNNCPY includes the terminator, so 4 leaves room for three characters. With 0
  // nothing is written, not even a terminator.
  STRNNCPY(buffer, "abcdef", 4);
  EXPECT_STREQ(buffer, "abc");
  STRNNCPY(buffer, "xyz", 0);
  EXPECT_STREQ(buffer, "abc");
  std::strcpy(buffer, "ab");
  // The size includes the terminator: 6 gives exactly five characters, whether the text is padded
  // with blanks or cut.
  STRPAD(buffer, 6);
  EXPECT_STREQ(buffer, "ab   ");
  std::strcpy(buffer, "abcdefgh");
  STRPAD(buffer, 6);
  EXPECT_STREQ(buffer, "abcde");
  STRPCPY(buffer, "x", 4);
  EXPECT_STREQ(buffer, "x  ");
}

TEST(StringCopies, Concatenation) {
  char buffer[16] = "abc";
  // The limit is the size of the whole destination, not the number of characters to add: 6 leaves
  // room for "abc", "de" and the terminator.
  STRNNCAT(buffer, "defgh", 6);
  EXPECT_STREQ(buffer, "abcde");
  STRNNCAT(buffer, "x", 4);  // a destination already longer is cut
  EXPECT_STREQ(buffer, "abc");
  // These marks show whether STRNCAT writes a terminator. It puts the 1 over the old one at index
  // 3 and leaves index 4 alone, so the result has to be compared by length.
  std::memset(buffer + 4, 'Z', 4);
  STRNCAT(buffer, "12", 1);
  EXPECT_EQ(std::string(buffer, 5), "abc1Z");
  std::strcpy(buffer, "n=");
  STRLONGCAT(buffer, -2147483647 - 1);
  EXPECT_STREQ(buffer, "n=-2147483648");
  // Four bytes hold three digits and the terminator, and it is the leading digits that are kept.
  STRINTNCPY(buffer, 12345, 4);
  EXPECT_STREQ(buffer, "123");
}

TEST(StringSearch, FindsAndCompares) {
  const char* text = "Hello World";
  EXPECT_EQ(STRCHR(text, 'o'), text + 4);
  EXPECT_EQ(STRRCHR(text, 'o'), text + 7);
  EXPECT_EQ(STRCHR(text, 0), text + 11);
  EXPECT_EQ(STRISTR(text, "WORLD"), text + 6);
  EXPECT_EQ(STRSTR(text, "WORLD"), nullptr);
  // An empty search text finds nothing, unlike the standard strstr, which returns the start of the
  // text.
  EXPECT_EQ(STRSTR(text, ""), nullptr);
  EXPECT_EQ(STRSTR("", "a"), nullptr);
  EXPECT_EQ(STRLAST(""), STRLAST("") );
  EXPECT_EQ(*STRLAST(text), 'd');
  EXPECT_EQ(STRSPN("aabxa", "a"), 2);
  EXPECT_EQ(STRCSPN("abcxyz", "zy"), 4);
  // The first position in the text decides, not the order of the set: W at 6 comes before r at 8.
  EXPECT_EQ(STRPBRK(text, "rW"), text + 6);
  EXPECT_LT(STRCMP("abc", "abd"), 0);
  EXPECT_EQ(STRNCMP("abc", "abd", 2), 0);
  EXPECT_EQ(STRNCMP("abc", "xyz", 0), 0);
  EXPECT_EQ(STRICMP("ABC", "abc"), 0);
  EXPECT_GT(STRNICMP("abd", "ABC", 3), 0);
  // Characters from 0x80 up compare as negative (signed bytes).
  EXPECT_LT(STRCMP("\xE9", "a"), 0);
  EXPECT_EQ(STRCHK(" x"), nullptr);
  EXPECT_EQ(STRCHK(""), nullptr);
  EXPECT_STREQ(STRCHK("x"), "x");
}

TEST(StringEdits, InPlace) {
  struct Case {
    const char* name;
    std::string (*edit)(char*);
    const char* input;
    const char* expected;
  };
  // STRREPLACE takes pairs of old and new characters, here _ to blank and - to +. The two remove
  // cases fit an inclusive range with its ends in either order: 3 and 1 take out b, c and d, while
  // 4 and 9 take out e and f. Inserting at the terminator appends; one place further does nothing.
  const Case cases[] = {
      {"replace", [](char* s) { return std::string(STRREPLACE(s, "_ -+")); }, "a_b-c", "a b+c"},
      {"format", [](char* s) { return std::string(STRFORMAT(s)); }, "  my_name  ", "my name"},
      {"remove", [](char* s) { return std::string(STRREMOVE(s, 3, 1)); }, "abcdef", "aef"},
      {"remove past end", [](char* s) { return std::string(STRREMOVE(s, 4, 9)); }, "abcdef", "abcd"},
      {"trim", [](char* s) { return std::string(STRTRIM(s)); }, " \t ab c\r\n", "ab c"},
      {"ltrim", [](char* s) { return std::string(STRLTRIM(s)); }, "  ab ", "ab "},
      {"strip", [](char* s) { return std::string(STRIP(s, "xy")); }, "axbyc", "abc"},
      {"reverse", [](char* s) { return std::string(STRREV(s)); }, "abcd", "dcba"},
      {"upper", [](char* s) { return std::string(STRUPR(s)); }, "ab\xE9z", "AB\xE9Z"},
      {"nset", [](char* s) { return std::string(STRNSET(s, '*', 9)); }, "abc", "***"},
      {"insert", [](char* s) { return std::string(STRINSERTCHAR('X', s, 3)); }, "abc", "abcX"},
      {"insert past end", [](char* s) { return std::string(STRINSERTCHAR('X', s, 4)); }, "abc", "abc"},
      {"delete", [](char* s) { return std::string(STRDELETECHAR(s, 1)); }, "abc", "ac"},
      {"delete at end", [](char* s) { return std::string(STRDELETECHAR(s, 3)); }, "abc", "abc"},
  };
  for (const Case& c : cases) {
    // The edits need writable memory, with room for an inserted character.
    char buffer[32];
    std::strcpy(buffer, c.input);
    EXPECT_EQ(c.edit(buffer), c.expected) << c.name;
  }
}

// Leading and repeated separators are skipped, so no empty tokens appear. A null text continues
// from the kept position, and the separators may differ from call to call: after "ab" the blank
// also splits "c d".
TEST(StringEdits, TokenizerKeepsOnePosition) {
  char text[] = ",,ab,,c d,";
  EXPECT_STREQ(STRTOK(text, ","), "ab");
  EXPECT_STREQ(STRTOK(nullptr, ", "), "c");
  EXPECT_STREQ(STRTOK(nullptr, ", "), "d");
  EXPECT_EQ(STRTOK(nullptr, ", "), nullptr);
  EXPECT_EQ(STRTOK(nullptr, ", "), nullptr);
}

TEST(NumberTexts, IntegersFromText) {
  struct Case {
    const char* text;
    LONG asLong;
    SHORT asInt;
  };
  // Parsing skips leading white space and stops at the first non-digit, and a plus sign is not
  // accepted. The SHORT is the low word of the value: 70000 - 65536 = 4464. 2147483648 wraps to
  // the lowest LONG, whose low word is 0.
  const Case cases[] = {
      {"  -12x", -12, -12}, {"+5", 0, 0}, {"", 0, 0}, {"\t\n42", 42, 42},
      {"70000", 70000, 4464}, {"2147483648", -2147483647 - 1, 0}, {"-", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(STRINGTOLONG(c.text), c.asLong) << c.text;
    EXPECT_EQ(STRINGTOINT(c.text), c.asInt) << c.text;
  }
  // Twelve bytes hold the longest LONG: a sign, ten digits and the terminator.
  char buffer[12];
  EXPECT_STREQ(INTTOSTRING(-32768, buffer), "-32768");
  EXPECT_STREQ(LONGTOSTRING(0, buffer), "0");
  double value = 0;
  STRINGTOFLOAT("  -1.5e3xyz", &value);
  EXPECT_DOUBLE_EQ(value, -1500.0);
}

TEST(NumberTexts, DigitStrings) {
  // The digits come without a decimal point; position says how many of them stand before it, so
  // "314" with 1 is 3.14 and "1234" with -2 is 0.001234. `digits` counts places after the point
  // when fixed is set, otherwise significant digits.
  struct Case {
    double value;
    int digits;
    bool fixed;
    const char* text;
    int position;
    int sign;
  };
  // Rounding can carry into a new digit: 999.96 to three digits becomes 1000, given as "100" with
  // position 4.
  const Case cases[] = {
      {3.14159, 2, true, "314", 1, 0},      {0.001234, 6, true, "1234", -2, 0},
      {-1234.5, 1, true, "12345", 4, 1},    {0.0, 3, true, "0", -2, 0},
      {3.14159, 3, false, "314", 1, 0},     {0.000123456, 2, false, "12", -3, 0},
      {999.96, 3, false, "100", 4, 0},      {-0.5, 1, false, "5", 0, 1},
  };
  for (const Case& c : cases) {
    char buffer[kMaxFloatDigits + 1];
    // No case expects 99, so a position that was not written is noticed.
    SHORT position = 99;
    SHORT sign = 99;
    if (c.fixed) {
      FLOATTOFSTRING(buffer, c.value, static_cast<SHORT>(c.digits), &position, &sign);
    } else {
      FLOATTOESTRING(buffer, c.value, static_cast<SHORT>(c.digits), &position, &sign);
    }
    EXPECT_STREQ(buffer, c.text) << c.value;
    EXPECT_EQ(position, c.position) << c.value;
    EXPECT_EQ(sign != 0, c.sign != 0) << c.value;
  }
  char big[kMaxFloatDigits + 1];
  SHORT position = 0;
  SHORT sign = 0;
  FLOATTOFSTRING(big, 1e300, 100, &position, &sign);  // 301 + 100 digits, cut to the limit
  EXPECT_EQ(std::strlen(big), static_cast<size_t>(kMaxFloatDigits));
}

TEST(Paths, MakeAndSplit) {
  // The 147 characters expected of the overlong path, plus its terminator, fill this buffer
  // exactly.
  char out[148];
  // The colon, the backslash and the dot are added where needed but not doubled. An empty
  // extension still gets its dot, while an empty drive or directory adds nothing.
  EXPECT_STREQ(SYSMAKEPATH(out, "C", "dir", "file", "txt"), "C:dir\\file.txt");
  EXPECT_STREQ(SYSMAKEPATH(out, "C", "dir\\", "file", ""), "C:dir\\file.");
  EXPECT_STREQ(SYSMAKEPATH(out, "", "", "file", ".txt"), "file.txt");
  std::string longDirectory(200, 'd');
  EXPECT_EQ(std::strlen(SYSMAKEPATH(out, "C", longDirectory.c_str(), "f", "x")), 147u);

  char drive[3], directory[130], name[10], extension[5];
  // The name ends at the first dot after the last slash, and the extension starts there and is cut
  // to four characters with its dot, hence ".nam". Below, forward slashes also divide, and the
  // name is cut to nine characters.
  SYSSPLITPATH("C:\\dir\\sub\\file.name.ext", drive, directory, name, extension);
  EXPECT_STREQ(drive, "C:");
  EXPECT_STREQ(directory, "\\dir\\sub\\");
  EXPECT_STREQ(name, "file");
  EXPECT_STREQ(extension, ".nam");
  SYSSPLITPATH("a/b/longfilename", drive, directory, name, extension);
  EXPECT_STREQ(drive, "");
  EXPECT_STREQ(directory, "a/b/");
  EXPECT_STREQ(name, "longfilen");
  EXPECT_STREQ(extension, "");
}

TEST(MemoryCopies, OverlapStopsAndCompares) {
  char block[] = "abcdef";
  // Source and destination overlap; a plain forward copy would spread the first byte and give
  // "aaaaaa".
  MEMMOVE(block + 1, block, 5);
  EXPECT_STREQ(block, "aabcde");
  char dest[8] = "-------";
  // The copy stops after the stop character, which is itself copied. The next call does not meet
  // its q, so the count of 2 ends it. Neither adds a terminator.
  MEMHUGECCPY(dest, "abcabc", 'c', 6);
  EXPECT_STREQ(dest, "abc----");
  MEMCCPY(dest, "xyz", 'q', 2);
  EXPECT_STREQ(dest, "xyc----");
  EXPECT_GT(MEMCMP("\xF0", "\x10", 1), 0);  // bytes compare unsigned
  EXPECT_EQ(MEMCMP("a", "b", 0), 0);
  EXPECT_EQ(MEMICMP("ABC", "abc", 3), 0);
  // The c at index 2 lies just outside the two bytes searched.
  EXPECT_EQ(MEMCHR("abc", 'c', 2), nullptr);
  const char* text = "abc";
  EXPECT_EQ(MEMHUGECHR(text, 'c', 3), text + 2);
}

}  // namespace
