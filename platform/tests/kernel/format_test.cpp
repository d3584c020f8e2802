#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "win16.h"

namespace {

std::string format(const char* fmt, ...) {
  char buffer[1100];
  std::memset(buffer, 'Z', sizeof buffer);
  va_list args;
  va_start(args, fmt);
  int length = wvsprintf(buffer, fmt, args);
  va_end(args);
  EXPECT_EQ(size_t(length), std::strlen(buffer));
  return buffer;
}

// Conversions that wsprintf shares with C: the same text as glibc for 16-bit values (without 'l')
// and 32-bit ones (with 'l', which glibc spells without it for an int).
struct SharedCase {
  const char* windows;
  const char* glibc;
  int value;
};

TEST(Wsprintf, AgreesWithSnprintfOnSharedConversions) {
  const SharedCase cases[] = {
      {"%d", "%d", 0},          {"%d", "%d", -32768},      {"%i", "%i", 32767},     {"%5d", "%5d", -42},
      {"%-5d|", "%-5d|", 42},   {"%05d", "%05d", -42},     {"%.3d", "%.3d", 7},     {"%8.3d", "%8.3d", -7},
      {"%-08d|", "%-8d|", 3},   {"%u", "%u", 65535},       {"%x", "%x", 0xBEEF},    {"%X", "%X", 0xBEEF},
      {"%#x", "%#x", 0x1F},     {"%#X", "%#X", 0x1F},      {"%#x", "%#x", 0},       {"%04x", "%04x", 0xA},
      {"%ld", "%d", INT_MIN},   {"%ld", "%d", 2000000000}, {"%lu", "%u", -1},       {"%lx", "%x", -1},
      {"%08lX", "%08X", 0xAB},  {"%10lu|", "%10u|", 7},    {"%c", "%c", 'A'},       {"%3c|", "%3c|", 'B'},
      {"%-3c|", "%-3c|", 'C'},  {"%.0d|", "%.0d|", 0},     {"%hd", "%hd", -5},      {"%%%d", "%%%d", 1},
  };
  for (const SharedCase& c : cases) {
    char expected[64];
    std::snprintf(expected, sizeof expected, c.glibc, c.value);
    EXPECT_EQ(format(c.windows, c.value), expected) << c.windows << " of " << c.value;
  }
  const char* strings[] = {"%s", "%10s|", "%-10s|", "%.3s|", "%8.2s|", "%-8.2s|"};
  for (const char* fmt : strings) {
    char expected[64];
    std::snprintf(expected, sizeof expected, fmt, "Peltra");
    EXPECT_EQ(format(fmt, "Peltra"), expected) << fmt;
  }
}

TEST(Wsprintf, WindowsRules) {
  // Without 'l' a value is 16 bits, as Windows printed the word it was given.
  EXPECT_EQ(format("%d", 70000), "4464");
  EXPECT_EQ(format("%u", -1), "65535");
  EXPECT_EQ(format("%x", 0x12345), "2345");
  // A character without a meaning after '%' is written as it stands; a lone '%' at the end is dropped.
  EXPECT_EQ(format("%q%"), "q");
  EXPECT_EQ(format("100%"), "100");
  // No floating point, no '*' width, no '+' or ' ' flag: the letter is written instead.
  EXPECT_EQ(format("%f"), "f");
  EXPECT_EQ(format("%*d"), "*d");
  EXPECT_EQ(format("%+d", 5), "+d");
  EXPECT_EQ(format("%s|%-8s|", static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)),
            "(null)|(null)  |");
  EXPECT_EQ(format("%ls and %hs", "long", "short"), "long and short");
  EXPECT_EQ(format("%d,%ld,%s", 1, LONG(2), "three"), "1,2,three");
}

TEST(Wsprintf, OutputStopsAtTheWindowsLimit) {
  std::string big(2000, 'x');
  std::string written = format("%s", big.c_str());
  EXPECT_EQ(written.size(), 1023u);
  EXPECT_EQ(format("%1100d", 5).size(), 1023u);
  char buffer[1100];
  EXPECT_EQ(wsprintf(buffer, "%s!", big.c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
}

TEST(MulDiv, RoundsHalfAwayFromZeroAndFlagsOverflow) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  const Case cases[] = {
      {10, 3, 4, 8},       {5, 1, 2, 3},        {-5, 1, 2, -3},        {5, 1, -2, -3},
      {-5, -1, 2, 3},      {7, 1, 3, 2},        {8, 1, 3, 3},          {0, 100, 7, 0},
      {96, 1440, 96, 1440}, {INT_MAX, 2, 2, INT_MAX}, {INT_MAX, 2, 1, -1}, {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1}, {1, 1, 0, -1},       {46341, 46341, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
