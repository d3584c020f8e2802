// Date texts: reading and writing every style, lengths, names, centuries and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pldate.h"

namespace {

// One text to read in a given style, with the return code and the three fields expected from
// DATETOYMD. The fields are expected values on failure too, so a row for a refused text still says
// what the caller's variables hold afterwards.
struct ReadCase {
  const char* text;
  SHORT style;
  SHORT code;
  SHORT year, month, day;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it a failing case would show as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << "\" style " << c.style; }

class DateRead : public testing::TestWithParam<ReadCase> {};

TEST_P(DateRead, ReadsFieldsAndCodes) {
  const ReadCase& c = GetParam();
  // Starting at -1 makes the zeros in the failure rows meaningful: for "9403051" in style 7 the
  // call itself must write 0, 0, 0 along with code 256.
  SHORT year = -1, month = -1, day = -1;
  EXPECT_EQ(DATETOYMD(c.text, c.style, &year, &month, &day), c.code);
  EXPECT_EQ(year, c.year);
  EXPECT_EQ(month, c.month);
  EXPECT_EQ(day, c.day);
}

// Codes in this table: 0 for a date, 1 for a day its month lacks (02/29/97, as 1997 is no leap
// year), 2 for a bad month, 256 for a text that doesn't fit its style, 512 for a year out of
// range, 2048 for an unknown style. Adding 100 to a style asks for a four-digit year, so 7 reads
// "940305" and 107 reads "20250305".
INSTANTIATE_TEST_SUITE_P(
    Styles, DateRead,
    testing::Values(
        ReadCase{"02/29/96", 0, 0, 1996, 2, 29}, ReadCase{"02/29/97", 0, 1, 1997, 2, 29},
        ReadCase{"12-31-99", 1, 0, 1999, 12, 31}, ReadCase{"31/12/99", 2, 0, 1999, 12, 31},
        ReadCase{"07.03.94", 3, 0, 1994, 3, 7}, ReadCase{"07-03-94", 4, 0, 1994, 3, 7},
        ReadCase{"94/03/07", 5, 0, 1994, 3, 7}, ReadCase{"94.03.07", 6, 0, 1994, 3, 7},
        ReadCase{"940305", 7, 0, 1994, 3, 5}, ReadCase{"9403051", 7, 256, 0, 0, 0},
        ReadCase{"94030", 7, 256, 0, 0, 0}, ReadCase{"20250305", 107, 0, 2025, 3, 5},
        ReadCase{"05 Mar 94", 8, 0, 1994, 3, 5}, ReadCase{"05-Mar-94", 9, 0, 1994, 3, 5},
        ReadCase{"5 mar 1994", 108, 0, 1994, 3, 5}, ReadCase{"Mar 07 94", 10, 0, 1994, 3, 7},
        ReadCase{"Mar 07 1994 02:30PM", 11, 0, 1994, 3, 7},
        ReadCase{"1994-03-07-14:30:00.000000", 12, 0, 1994, 3, 7},
        ReadCase{"07/Mar/94", 13, 0, 1994, 3, 7}, ReadCase{"Mar/07/94", 14, 0, 1994, 3, 7},
        ReadCase{"03/07/2025", 100, 0, 2025, 3, 7}, ReadCase{"03/07/0096", 100, 0, 96, 3, 7},
        // A four-digit year in a two-digit style is taken as written; two digits in a
        // four-digit style get the century 1900.
        ReadCase{"03/07/2025", 0, 0, 2025, 3, 7}, ReadCase{"03/07/25", 100, 0, 1925, 3, 7},
        ReadCase{"2025/03/07", 105, 0, 2025, 3, 7}, ReadCase{"25/03/07", 105, 0, 1925, 3, 7},
        ReadCase{"07-MAR-2025", 109, 0, 2025, 3, 7}, ReadCase{"Dec 31 2025", 110, 0, 2025, 12, 31},
        // Failures keep what was read.
        ReadCase{"13/01/94", 0, 2, 1994, 13, 1}, ReadCase{"00/10/94", 0, 2, 1994, 0, 10},
        ReadCase{"04/31/94", 0, 1, 1994, 4, 31}, ReadCase{"05 Foo 94", 8, 2, 1994, 0, 5},
        ReadCase{"1/1", 0, 256, 0, 0, 0}, ReadCase{"5 Mar", 8, 256, 0, 0, 0},
        ReadCase{"Mar 07 1994 02:30", 11, 256, 0, 0, 0}, ReadCase{"", 0, 256, 0, 0, 0},
        ReadCase{"01/01/94", 111, 2048, 0, 0, 0}, ReadCase{"01/01/94", 15, 2048, 0, 0, 0},
        ReadCase{"01/01/94", 200, 2048, 0, 0, 0}, ReadCase{"01/01/94", -1, 2048, 0, 0, 0},
        // Years beyond the 16-bit range are refused rather than wrapped.
        ReadCase{"01/01/99999", 100, 512, 32767, 1, 1}));

// A date and style with the exact text YMDTODATE must produce. Years may lie outside the
// four-digit range or be negative.
struct WriteCase {
  SHORT year, month, day;
  SHORT style;
  const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.year << "-" << c.month << "-" << c.day << " style " << c.style; }

class DateWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(DateWrite, WritesStyleAndReadsBack) {
  const WriteCase& c = GetParam();
  char out[32] = {};
  ASSERT_EQ(YMDTODATE(c.year, c.month, c.day, out, c.style), 0);
  EXPECT_STREQ(out, c.text);
  // Only the 1900s survive the round trip in every style: 2025 in style 0 is written "12/01/25",
  // which would read back as 1925.
  if (c.year >= 1900 && c.year < 2000) {
    SHORT year, month, day;
    ASSERT_EQ(DATETOYMD(out, c.style, &year, &month, &day), 0);
    // Folding the fields into one number, 19940307 for 7 March 1994, compares them in a single
    // check. The arithmetic is done in int, so it doesn't overflow a SHORT.
    EXPECT_EQ(year * 10000 + month * 100 + day, c.year * 10000 + c.month * 100 + c.day);
  }
}

// Years are cut to their last digits, so 12345 in style 100 ends in "2345", and short ones are
// filled with zeros, so 5 gives "0005". Styles 11 and 12 show midnight here because the output
// buffer starts out empty.
INSTANTIATE_TEST_SUITE_P(
    Styles, DateWrite,
    testing::Values(WriteCase{1994, 3, 7, 0, "03/07/94"}, WriteCase{1994, 3, 7, 1, "03-07-94"},
                    WriteCase{1994, 3, 7, 2, "07/03/94"}, WriteCase{1994, 3, 7, 3, "07.03.94"},
                    WriteCase{1994, 3, 7, 4, "07-03-94"}, WriteCase{1994, 3, 7, 5, "94/03/07"},
                    WriteCase{1994, 3, 7, 6, "94.03.07"}, WriteCase{1994, 3, 7, 7, "940307"},
                    WriteCase{1994, 3, 7, 8, "07 Mar 94"}, WriteCase{1994, 3, 7, 9, "07-Mar-94"},
                    WriteCase{1994, 3, 7, 10, "Mar 07 94"}, WriteCase{1994, 3, 7, 11, "Mar 07 1994 12:00AM"},
                    WriteCase{1994, 3, 7, 12, "1994-03-07-00:00:00.000000"}, WriteCase{1994, 3, 7, 13, "07/Mar/94"},
                    WriteCase{1994, 3, 7, 14, "Mar/07/94"}, WriteCase{1994, 3, 7, 100, "03/07/1994"},
                    WriteCase{1994, 3, 7, 107, "19940307"}, WriteCase{1994, 3, 7, 108, "07 Mar 1994"},
                    WriteCase{1994, 3, 7, 110, "Mar 07 1994"}, WriteCase{1994, 3, 7, 113, "07/Mar/1994"},
                    WriteCase{1994, 3, 7, 114, "Mar/07/1994"}, WriteCase{2025, 12, 1, 0, "12/01/25"},
                    WriteCase{12345, 1, 2, 100, "01/02/2345"}, WriteCase{5, 1, 2, 105, "0005/01/02"},
                    // Negative years keep their sign and one (two-digit styles) or three digits.
                    WriteCase{-15, 1, 2, 0, "01/02/-5"}, WriteCase{-1234, 1, 2, 100, "01/02/-234"}));

// The parameterised cases are registered as "Styles/DateWrite", so these plain tests can share the
// name DateWrite without mixing fixtures.
TEST(DateWrite, RefusesBadValuesAndWritesNothing) {
  struct Case {
    SHORT year, month, day, style, code;
  } cases[] = {{1994, 13, 1, 0, 2}, {1994, 0, 1, 0, 2}, {1994, 2, 29, 0, 1}, {1994, 4, 0, 0, 1},
               {1994, 3, 7, 111, 2048}, {1994, 3, 7, 112, 2048}, {1994, 3, 7, 99, 2048}};
  for (const Case& c : cases) {
    // The buffer is refilled for each case, so a partial write by any refused call shows up in the
    // comparison below.
    char out[32] = "untouched";
    EXPECT_EQ(YMDTODATE(c.year, c.month, c.day, out, c.style), c.code) << c.style << " " << c.month;
    EXPECT_STREQ(out, "untouched");
  }
  EXPECT_EQ(YMDTODATE(1994, 3, 7, nullptr, 0), 1024);
}

// For styles 11 and 12 the output buffer is also an input: YMDTODATE replaces the date and keeps a
// time already there in the same style. Callers who want midnight must therefore clear the buffer
// first.
TEST(DateWrite, StampStylesKeepTheTimeTheOutputHolds) {
  char out[32] = "Jan 01 1990 02:30PM";
  ASSERT_EQ(YMDTODATE(1994, 3, 7, out, 11), 0);
  EXPECT_STREQ(out, "Mar 07 1994 02:30PM");
  char stamp[32] = "1990-01-01-23:59:58.000000";
  ASSERT_EQ(YMDTODATE(2001, 12, 24, stamp, 12), 0);
  EXPECT_STREQ(stamp, "2001-12-24-23:59:58.000000");
  // A buffer without a terminator within its style's size holds no time.
  char garbage[32];
  // All 32 bytes are filled, leaving no terminator anywhere. The comparison below also proves that
  // the call ends its 26 characters with one.
  std::memset(garbage, '7', sizeof garbage);
  ASSERT_EQ(YMDTODATE(1994, 3, 7, garbage, 12), 0);
  EXPECT_STREQ(garbage, "1994-03-07-00:00:00.000000");
}

// The same buffer serves every conversion, so each step also starts with the previous result in
// it.
TEST(DateConvert, CarriesTheTimeBetweenStampStyles) {
  char out[32] = {};
  ASSERT_EQ(CONVERTDATE("Mar 07 1994 02:30PM", 11, out, 12), 0);
  EXPECT_STREQ(out, "1994-03-07-14:30:00.000000");
  ASSERT_EQ(CONVERTDATE("1994-03-07-00:05:00.000000", 12, out, 11), 0);
  EXPECT_STREQ(out, "Mar 07 1994 12:05AM");
  // Style 3 has no time, so the result is midnight; the 12:05AM left in the buffer by the previous
  // step must not be carried over.
  ASSERT_EQ(CONVERTDATE("07.03.94", 3, out, 12), 0);
  EXPECT_STREQ(out, "1994-03-07-00:00:00.000000");
  ASSERT_EQ(CONVERTDATE("07.03.94", 3, out, 109), 0);
  EXPECT_STREQ(out, "07-Mar-1994");
  EXPECT_EQ(CONVERTDATE("07.03.94", 3, out, 111), 2048);
  // The hour 25 is refused with code 16 although the target, style 0, has no place for a time.
  EXPECT_EQ(CONVERTDATE("Mar 07 1994 25:30PM", 11, out, 0), 16);
}

// The text has 408 characters, a date followed by blanks, and must still read as a plain date. A
// null text gives 256, the same code as a text that doesn't fit.
TEST(DateRead, LongTextsAreCutTo254Characters) {
  std::string text = "03/07/94" + std::string(400, ' ');
  SHORT year, month, day;
  EXPECT_EQ(DATETOYMD(text.c_str(), 0, &year, &month, &day), 0);
  EXPECT_EQ(DATETOYMD(nullptr, 0, &year, &month, &day), 256);
}

}  // namespace
