// Field text, numeric field and date conversions, and the numeric and date keys of indexes.
#include <cstring>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

// Checks the conversions between C strings and fixed-width field text, the day stepping on dates,
// and the eight-byte keys of indexes, mostly through tables of cases that run in one loop.
// Refusals are checked twice, by the returned code and by the detail that DBGETERRCODE gives
// straight after. The helpers `key` and `keyText` wrap the two key directions so that the last
// tests can compare plain values.
TEST(DbkitFieldText, CopiesIntoFixedAreas) {
  struct Case {
    const char* text;
    char mode;
    UINT length;
    const char* expected;
  } cases[] = {
      {"ABC", 'L', 5, "ABC  "}, {"ABC", 'R', 5, "  ABC"}, {"ABC", 'r', 5, "  ABC"},
      {"ABCDEFG", 'R', 5, "CDEFG"}, {"ABCDEFG", 'L', 5, "ABCDE"}, {"", 'L', 3, "   "},
  };
  for (const Case& c : cases) {
    char area[8];
    // The filler shows whether the call writes past the field: the byte after it must still be
    // '#'.
    memset(area, '#', sizeof area);
    EXPECT_EQ(DBFSTRCPY(area, static_cast<UINT>(c.mode), c.length, c.text), 0u);
    EXPECT_EQ(std::string(area, c.length), c.expected) << c.text << " " << c.mode;
    EXPECT_EQ(area[c.length], '#');
  }
  char out[8];
  EXPECT_EQ(DBFLDTOA("HELLO", 3, out), 0u);
  EXPECT_STREQ(out, "HEL");
  EXPECT_EQ(DBFLDTOA("HELLO", 0, out), 1u);
  EXPECT_EQ(DBGETERRCODE(), 851u);
}

TEST(DbkitNumericField, FormatsTypedNumbers) {
  // Surplus decimals are cut, not rounded: 12.345 with two decimals gives 12.34. The width
  // includes sign and point, and leading zeros, blanks and a plus sign are dropped before the
  // number is set to the right.
  struct Case {
    const char* text;
    SHORT width, decimals;
    const char* expected;
  } cases[] = {
      {"12.345", 8, 2, "   12.34"}, {"12.345", 8, 0, "      12"}, {"-0.5", 6, 1, "  -0.5"},
      {"0", 6, 2, "  0.00"},       {"000", 6, 2, "  0.00"},     {"12345", 5, 0, "12345"},
      {"  +7", 3, 0, "  7"},        {"007.10", 6, 3, " 7.100"},  {".5", 4, 1, " 0.5"},
      {"12.", 4, 0, "  12"},
  };
  for (const Case& c : cases) {
    char area[16];
    memset(area, '#', sizeof area);
    ASSERT_EQ(DBATOFLD(c.text, c.width, c.decimals, area), 0u) << c.text;
    EXPECT_EQ(std::string(area, static_cast<size_t>(c.width)), c.expected) << c.text;
  }
}

TEST(DbkitNumericField, RefusesBadText) {
  // Each fault has its own detail code. "12345" with width 6 and two decimals gives 803, because
  // five digits, the point and two decimals need eight places.
  struct Case {
    const char* text;
    SHORT width, decimals;
    UINT detail;
  } cases[] = {
      {"1", 0, 0, 801},    {"1", 5, -1, 801},  {"1", 3, 2, 802},    {"12345", 6, 2, 803},
      {"   ", 5, 0, 804},  {"", 5, 0, 804},    {"1e5", 8, 0, 806},  {"1.2.3", 8, 0, 807},
      {"-.5", 8, 1, 808},  {".", 8, 0, 809},   {"--1", 8, 0, 810},  {"++1", 8, 0, 811},
      {"1,5", 8, 0, 812},  {"12 ", 8, 0, 812}, {"\xE9", 8, 0, 812},
  };
  for (const Case& c : cases) {
    // A refused conversion must leave the caller's area as it was.
    char area[16] = "untouched";
    EXPECT_EQ(DBATOFLD(c.text, c.width, c.decimals, area), 1u) << c.text;
    EXPECT_EQ(DBGETERRCODE(), c.detail) << c.text;
    EXPECT_STREQ(area, "untouched") << c.text;
  }
  // 65 digits would fit the width of 70, so it is the length of the text that is refused.
  std::string tooLong(65, '1');
  char area[80];
  EXPECT_EQ(DBATOFLD(tooLong.c_str(), 70, 0, area), 1u);
  EXPECT_EQ(DBGETERRCODE(), 805u);
}

TEST(DbkitDates, StepForwardAndBack) {
  // The rows cross month ends, year ends and both kinds of February; 2000 has a 29th although it
  // is a century year.
  struct Case {
    const char* date;
    const char* next;
    const char* previous;
  } cases[] = {
      {"19920228", "19920229", "19920227"}, {"19930228", "19930301", "19930227"},
      {"19931231", "19940101", "19931230"}, {"19930301", "19930302", "19930228"},
      {"20000301", "20000302", "20000229"}, {"19940101", "19940102", "19931231"},
      {"19930501", "19930502", "19930430"},
  };
  for (const Case& c : cases) {
    char out[9];
    EXPECT_EQ(DBNXTDAY(c.date, out), 0u);
    EXPECT_STREQ(out, c.next) << c.date;
    EXPECT_EQ(DBPRVDAY(c.date, out), 0u);
    EXPECT_STREQ(out, c.previous) << c.date;
  }
  EXPECT_EQ(DBLEAPYR(2000), 1u);
  EXPECT_EQ(DBLEAPYR(1900), 0u);
  EXPECT_EQ(DBLEAPYR(1996), 1u);
}

double key(const char* text, char kind) {
  // The first byte carries the key type in and is overwritten by the result, a double filling all
  // eight bytes.
  BYTE k[8] = {static_cast<BYTE>(kind)};
  EXPECT_EQ(DBATOKEY(text, k), 0u) << text;
  double v;
  memcpy(&v, k, 8);
  return v;
}

std::string keyText(double value, BYTE decimals, char kind) {
  // `text` serves both ways: its first two bytes pass the decimals and the type, and the converted
  // text replaces them.
  char text[128] = {static_cast<char>(decimals), kind};
  BYTE k[8];
  memcpy(k, &value, 8);
  DBKEYTOA(k, text);
  return text;
}

TEST(DbkitIndexKeys, DatesAreJulianDayNumbers) {
  EXPECT_EQ(key("19930301", 'D'), 2449048.0);
  // This is the Gregorian calendar carried back to year 1; the Julian calendar would give 1721424.
  EXPECT_EQ(key("00010101", 'd'), 1721426.0);
  EXPECT_EQ(key("99991231", 'D'), 5373484.0);
  EXPECT_EQ(key("20000229", 'D'), 2451604.0);
  for (const char* bad : {"19930229", "19931301", "19930431", "00000101", "1993031", "1993-3-1"}) {
    BYTE k[8] = {'D'};
    EXPECT_EQ(DBATOKEY(bad, k), 15u) << bad;
    EXPECT_EQ(DBGETERRCODE(), 2901u);
  }
  EXPECT_EQ(keyText(2449048, 0, 'D'), "19930301");
  EXPECT_EQ(keyText(1721426, 0, 'D'), "00010101");
  EXPECT_EQ(keyText(5373484, 0, 'D'), "99991231");
  // One day before 00010101 has no date, so the text comes back empty.
  EXPECT_EQ(keyText(1721425, 0, 'D'), "");
  EXPECT_EQ(DBGETERRCODE(), 2911u);
  // Every day of a few centuries comes back as itself.
  for (double day = 2299160; day < 2299160 + 150000; day += 1) {
    // The span of 150000 days is about 410 years, from October 1582 into 1993.
    std::string text = keyText(day, 0, 'D');
    ASSERT_EQ(key(text.c_str(), 'D'), day) << text;
  }
}

TEST(DbkitIndexKeys, NumbersToAndFromText) {
  EXPECT_EQ(key(" -12.50abc", 'N'), -12.5);
  EXPECT_EQ(key("\t+007", 'N'), 7.0);
  // Text without a number makes a key of 0, not an error.
  EXPECT_EQ(key("x", 'N'), 0.0);
  // Halves move away from zero at one decimal, for both signs, yet 0.5 with no decimals is
  // expected as "0". Decimal counts of 60 and 255 both come out as two places.
  struct Case {
    double value;
    BYTE decimals;
    const char* expected;
  } cases[] = {
      {7.25, 1, "7.3"},          {-7.25, 1, "-7.3"}, {0, 3, "0.000"}, {0, 0, "0"},
      {2449048, 255, "2449048.00"}, {2449048, 60, "2449048.00"}, {9.996, 2, "10.00"},
      {0.5, 0, "0"},             {-3, 0, "-3"},     {123.456, 2, "123.46"},
  };
  for (const Case& c : cases) EXPECT_EQ(keyText(c.value, c.decimals, 'N'), c.expected) << c.value;
}

}  // namespace
