// International number, date and time formatting: one table of cases per operation, with the
// [intl] settings that change a result, the rounding of ties and the longest values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "pltdll/date_records.h"
#include "model/intl_format.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// The tables give these texts by position, in the order thousand, decimal, currency, so a new
// member belongs after them or the existing settings would shift.
struct IntlSettings {
  const char* thousand = ",";
  const char* decimal = ".";
  const char* currency = "$";
};

// The texts go into the task's own state and stay there after the scope closes, where the
// formatting calls find them. A test that applies other settings therefore has to put the US ones
// back.
void applySettings(const IntlSettings& s) {
  plt::TaskScope scope;
  plt::IntlInfo& info = plt::task().intlInfo;
  // lstrcpyn counts the NUL in its limit, so a text longer than the field is cut and still ends in
  // a NUL.
  lstrcpyn(info.sThousand, s.thousand, sizeof info.sThousand);
  lstrcpyn(info.sDecimal, s.decimal, sizeof info.sDecimal);
  lstrcpyn(info.sCurrency, s.currency, sizeof info.sCurrency);
}

const IntlSettings kUs;
const IntlSettings kBlankThousands{" ", ".", "$"};
const IntlSettings kGerman{".", ",", "DM"};
// A decimal text of two characters shows that the whole text is inserted, not just its first
// character: 1234.5 becomes "1,234::50".
const IntlSettings kLongDecimal{",", "::", "$"};

// The 32-bit values are kept in the double as well, which holds them exactly, so one table serves
// both operations. The decimals count matters for some layouts: layout 10 with 3 gives
// "1,234.000", while layout 5 gives one decimal although the case passes 0.
struct NumberCase {
  bool isDouble;
  double value;
  WORD style;
  WORD layout;
  WORD decimals;
  IntlSettings settings;
  const char* expected;
};

// GoogleTest finds this operator through the argument's namespace and uses it to describe a
// failing case.
std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
  return os << (c.isDouble ? "double " : "long ") << c.value << " style " << c.style << " layout " << c.layout;
}

class NumberFormatTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormatTest, FormatsByStyleLayoutAndSettings) {
  const NumberCase& c = GetParam();
  applySettings(c.settings);
  char out[80];
  // The text put in beforehand tells a refused style or layout, which leaves the buffer as it was,
  // from a value too long to show, which gives an empty text. Layout 12 expects "untouched", 1e60
  // expects "".
  std::strcpy(out, "untouched");
  if (c.isDouble) {
    _DFFLOATTOSTRING(c.value, c.style, c.layout, out, c.decimals);
  } else {
    // The cast is exact even for LONG_MIN, whose expected text has the digits 2,147,483,648, one
    // more than a positive LONG can hold.
    _DFINTTOSTRING(static_cast<LONG>(c.value), c.style, c.layout, out, c.decimals);
  }
  EXPECT_STREQ(out, c.expected);
  // EXPECT_STREQ does not leave the test on a mismatch, so the US settings come back after a
  // failing case too and the next one starts from them.
  applySettings(kUs);
}

// Exact ties go to the even digit: 2.25 gives "2.2", 2.5 gives "2" and 3.5 gives "4". 2.35 is no
// tie, because its nearest double lies slightly above it, hence "2.4". Percent multiplies by 100
// before rounding, so 0.125 becomes 12.5 and then "12%"; 30000000 becomes 3000000000, which is
// past the range of a LONG. 1e60 needs 61 digits and 20 separators, more than the 80 bytes of the
// buffer.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatTest,
    ::testing::Values(
        // 32-bit values, number style
        NumberCase{false, -1234567, 0, 0, 0, kUs, "-1234567"}, NumberCase{false, -1234567, 0, 1, 0, kUs, "-1,234,567"},
        NumberCase{false, -1234567, 0, 5, 0, kUs, "(1,234,567.0)"},
        NumberCase{false, 1234567, 0, 1, 0, kBlankThousands, "1 234 567"},
        NumberCase{false, 1234567, 0, 7, 0, kGerman, "1.234.567,00"}, NumberCase{false, 123, 0, 1, 0, kUs, "123"},
        NumberCase{false, 1234, 0, 10, 3, kUs, "1,234.000"}, NumberCase{false, 7, 0, 9, 0, kUs, "7."},
        NumberCase{false, LONG_MIN, 0, 2, 0, kUs, "(2,147,483,648)"},
        NumberCase{false, 5, 0, 12, 0, kUs, "untouched"},
        // 32-bit values, currency and percent styles
        NumberCase{false, -1234, 1, 0, 0, kUs, "($1,234)"}, NumberCase{false, -1234, 1, 1, 0, kUs, "-$1,234"},
        NumberCase{false, -1234, 1, 6, 0, kGerman, "(1.234,0DM)"}, NumberCase{false, -5, 1, 3, 0, kUs, "-5$"},
        NumberCase{false, 5, 1, 16, 0, kUs, "untouched"}, NumberCase{false, 5, 2, 3, 0, kUs, "500.%"},
        NumberCase{false, 5, 2, 1, 0, kLongDecimal, "500::0%"}, NumberCase{false, -3, 2, 2, 0, kUs, "-300.00%"},
        NumberCase{false, 30000000, 2, 0, 0, kUs, "3000000000%"}, NumberCase{false, 5, 2, 4, 0, kUs, "untouched"},
        NumberCase{false, 5, 3, 0, 0, kUs, "untouched"},
        // doubles, number style: choice 0 gives one decimal, choice 2 none
        NumberCase{true, 2.25, 0, 0, 0, kUs, "2.2"}, NumberCase{true, 2.35, 0, 0, 0, kUs, "2.4"},
        NumberCase{true, 2.25, 0, 6, 0, kUs, "2"}, NumberCase{true, 2.5, 0, 6, 0, kUs, "2"},
        NumberCase{true, 3.5, 0, 6, 0, kUs, "4"}, NumberCase{true, 1234.5, 0, 0, 0, kGerman, "1234,5"},
        NumberCase{true, -1234.567, 0, 4, 0, kUs, "-1,234.57"}, NumberCase{true, 1234.5, 0, 4, 0, kLongDecimal, "1,234::50"},
        NumberCase{true, -0.5, 0, 11, 3, kUs, "(0.500)"},
        // doubles, currency and percent styles
        NumberCase{true, -1234.5, 1, 0, 0, kUs, "($1,234.5)"}, NumberCase{true, 1234.5, 1, 6, 0, kGerman, "1.234,50DM"},
        NumberCase{true, 0.125, 2, 2, 0, kUs, "12.50%"}, NumberCase{true, 0.125, 2, 0, 0, kGerman, "12%"},
        NumberCase{true, 0.0123, 2, 1, 0, kGerman, "1,2%"}, NumberCase{true, -0.5, 2, 3, 1, kUs, "-50.0%"},
        // the longest values: a text that would not fit is left empty
        NumberCase{true, 1e25, 1, 4, 0, kUs, "$10,000,000,000,000,000,905,969,664.00"},
        NumberCase{true, 1e60, 0, 1, 0, kUs, ""}, NumberCase{true, 1.0, 0, 9, 60, kUs, "1.00000000000000000"}));

struct DoubleCase {
  double value;
  WORD decimals;
  const char* expected;
};
// Without a PrintTo, GoogleTest would show the raw bytes of the structure, the pointer among them,
// when a case fails.
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.value << " with " << c.decimals << " decimals"; }

class DoubleToStringTest : public ::testing::TestWithParam<DoubleCase> {};

// No settings are applied here: the expected texts have a dot and no thousands separators.
TEST_P(DoubleToStringTest, FixedPointWithDot) {
  char out[80];
  _DOUBLETOSTRING(GetParam().value, out, GetParam().decimals);
  EXPECT_STREQ(out, GetParam().expected);
}

// With 15 decimals the trailing zeros are dropped, so 1.5 stays "1.5" and 100 stays "100", while a
// count of 2 pads 3 to "3.00". 1e80 has 81 digits, which do not fit the 80 bytes of the buffer,
// and gives an empty text.
INSTANTIATE_TEST_SUITE_P(Table, DoubleToStringTest,
                         ::testing::Values(DoubleCase{1.5, 15, "1.5"}, DoubleCase{3, 0, "3"}, DoubleCase{3, 2, "3.00"},
                                           DoubleCase{0.05, 3, "0.050"}, DoubleCase{0.0004, 2, "0.00"},
                                           DoubleCase{-2.5, 1, "-2.5"}, DoubleCase{123.456, 2, "123.46"},
                                           DoubleCase{0, 2, "0.00"}, DoubleCase{100, 15, "100"},
                                           DoubleCase{1e80, 2, ""}));

TEST(StringToDouble, ReadsAsAtof) {
  double value = 0;
  // The result is 1 although "xyz" is left over: reading stops at the first character that cannot
  // belong to the number.
  EXPECT_EQ(_STRINGTODOUBLE("12.5xyz", &value), 1);
  EXPECT_DOUBLE_EQ(value, 12.5);
  // The comma ends the number whatever the [intl] decimal is, so the 5 is not read.
  _STRINGTODOUBLE("12,5", &value);
  EXPECT_DOUBLE_EQ(value, 12);
  // If the last two digits were read as well, the value would be about a hundred times larger, so
  // the comparison shows where reading stops.
  std::string longText = std::string(79, '1') + "99";
  _STRINGTODOUBLE(longText.c_str(), &value);
  EXPECT_DOUBLE_EQ(value, std::stod(std::string(79, '1')));  // at most 79 characters are read
}

struct DateCase {
  WORD day, month, year;
  const char* separator;
  WORD style;
  const char* expected;
};
void PrintTo(const DateCase& c, std::ostream* os) {
  *os << c.year << "-" << c.month << "-" << c.day << " style " << c.style;
}

class DateToStringTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateToStringTest, FieldsWithoutLeadingZeros) {
  const DateCase& c = GetParam();
  char out[40] = "untouched";
  // The day travels in the low word and the month in the high word of the first argument; the year
  // is an argument of its own.
  _DATETOSTRING(MAKELONG(c.day, c.month), c.year, out, c.separator, c.style);
  EXPECT_STREQ(out, c.expected);
}

// Short years are the remainder without padding, so 2005 gives "5" and 1999 gives "99". Month 13
// has no name and leaves its place empty between the separators, "7--2005". Style 6 with an empty
// separator runs 10, 3 and 7 together as "1037". Style 8 leaves the buffer alone.
INSTANTIATE_TEST_SUITE_P(Table, DateToStringTest,
                         ::testing::Values(DateCase{7, 3, 2005, "-", 0, "7-MAR-5"}, DateCase{7, 3, 1998, " ", 1, "7 MAR 1998"},
                                           DateCase{7, 3, 2005, "/", 2, "7/3/5"}, DateCase{7, 3, 2005, ".", 3, "7.3.2005"},
                                           DateCase{7, 3, 1999, "/", 4, "3/7/99"}, DateCase{31, 12, 2005, "/", 5, "12/31/2005"},
                                           DateCase{7, 3, 2010, "", 6, "1037"}, DateCase{7, 3, 2005, "-", 7, "2005-3-7"},
                                           DateCase{7, 13, 2005, "-", 1, "7--2005"}, DateCase{7, 3, 2005, "-", 8, "untouched"}));

struct TimeCase {
  WORD hour, minute, second;
  WORD style;
  const char* expected;
};
void PrintTo(const TimeCase& c, std::ostream* os) {
  *os << c.hour << ":" << c.minute << ":" << c.second << " style " << c.style;
}

class TimeToStringTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeToStringTest, TwelveAndTwentyFourHours) {
  {
    plt::TaskScope scope;
    // The lower-case texts differ from the standard "AM" and show that the marks come from the
    // task's settings. The limit 9 leaves room for eight characters and the NUL.
    lstrcpyn(plt::task().intlInfo.s1159, "am", 9);
    lstrcpyn(plt::task().intlInfo.s2359, "pm", 9);
  }
  const TimeCase& c = GetParam();
  char out[40] = "untouched";
  _TIMETOSTRING(c.hour, c.minute, c.second, out, ":", c.style);
  EXPECT_STREQ(out, c.expected);
}

// On the twelve-hour clock hour 0 is shown as 12 with the morning text, hour 12 as 12 with the
// afternoon text, and 13 as "01". Styles 2 and 3 leave out the seconds.
INSTANTIATE_TEST_SUITE_P(Table, TimeToStringTest,
                         ::testing::Values(TimeCase{0, 5, 0, 2, "12:05 am"}, TimeCase{11, 59, 59, 0, "11:59:59 am"},
                                           TimeCase{12, 0, 1, 0, "12:00:01 pm"}, TimeCase{13, 7, 9, 2, "01:07 pm"},
                                           TimeCase{23, 7, 9, 1, "23:07:09"}, TimeCase{9, 7, 0, 3, "09:07"},
                                           TimeCase{9, 7, 0, 4, "untouched"}));

// Builds the format record both date operations take; bytes other than the three fields set here
// stay zero.
std::vector<BYTE> dateFormat(WORD century, char separator, WORD code) {
  std::vector<BYTE> f(pltdll::kDateFormatSize, 0);
  pltdll::setRecordWord(f.data(), pltdll::kDateFormatCentury, century);
  f[pltdll::kDateFormatSeparator] = static_cast<BYTE>(separator);
  pltdll::setRecordWord(f.data(), pltdll::kDateFormatCode, code);
  return f;
}

struct ParseCase {
  const char* text;
  WORD code;
  WORD result;
  int16_t day, month, year;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << "\" code " << c.code; }

class DateParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateParseTest, ReadsFieldsInTheOrderOfTheCode) {
  const ParseCase& c = GetParam();
  // The 99s show that the three fields are written even when the result is 0: an empty text leaves
  // 0, 0, 0 and "7.3" leaves year 0.
  int16_t dmy[3] = {99, 99, 99};
  // The separator in the record is a dot, yet the table also reads dates with "/" and "-".
  auto f = dateFormat(0, '.', c.code);
  EXPECT_EQ(_MYDATESTRINGTODMY(c.text, dmy, f.data()), c.result);
  EXPECT_EQ(dmy[0], c.day);
  EXPECT_EQ(dmy[1], c.month);
  EXPECT_EQ(dmy[2], c.year);
}

// Code 103 takes two digits for the leading year, so "2005-03-07" is read as 20, 05 and 03, giving
// 3 May 1920. A year in last place may have four digits. Two-digit years count from 1900, so
// "05-03-07" falls in 1905. In "x.3.98" the x and the dot use up day and month, and the 3 becomes
// 1903.
INSTANTIATE_TEST_SUITE_P(Table, DateParseTest,
                         ::testing::Values(ParseCase{"7.3.98", 101, 1, 7, 3, 1998}, ParseCase{"07.03.2005", 101, 1, 7, 3, 2005},
                                           ParseCase{"12/31/1999", 102, 1, 31, 12, 1999},
                                           ParseCase{"05-03-07", 103, 1, 7, 3, 1905},
                                           ParseCase{"2005-03-07", 103, 1, 3, 5, 1920},
                                           ParseCase{"7.3", 101, 0, 7, 3, 0}, ParseCase{"7", 101, 0, 7, 0, 0},
                                           ParseCase{"x.3.98", 101, 1, 0, 0, 1903}, ParseCase{"7.3.98", 100, 1, 0, 0, 1900},
                                           ParseCase{"", 101, 0, 0, 0, 0}));

struct WriteCase {
  int16_t day, month, year;
  WORD century;
  WORD code;
  const char* expected;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.year << "-" << c.month << "-" << c.day << " code " << c.code << " century " << c.century;
}

class DateWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DateWriteTest, TwoDigitFieldsAndTheSeparator) {
  const WriteCase& c = GetParam();
  int16_t dmy[3] = {c.day, c.month, c.year};
  auto f = dateFormat(c.century, '/', c.code);
  char out[40] = "untouched";
  EXPECT_EQ(_MYDATEDMYTOSTRING(dmy, out, f.data()), 1);
  EXPECT_STREQ(out, c.expected);
}

// The century word chooses between "05" and "2005". Under code 100 a month outside 1 to 12 leaves
// its place empty, as in "07//05". The unknown code 104 clears the buffer, and the result is 1 all
// the same.
INSTANTIATE_TEST_SUITE_P(Table, DateWriteTest,
                         ::testing::Values(WriteCase{7, 3, 2005, 0, 103, "05/03/07"}, WriteCase{7, 3, 2005, 1, 101, "07/03/2005"},
                                           WriteCase{7, 3, 2005, 0, 102, "03/07/05"}, WriteCase{7, 3, 2005, 1, 100, "07/MAR/2005"},
                                           WriteCase{7, 0, 2005, 0, 100, "07//05"}, WriteCase{7, 14, 2005, 0, 100, "07//05"},
                                           WriteCase{7, 3, 2005, 0, 104, ""}));

TEST(IntlInfo, ReadsTheIntlSectionAndKeepsDefaultsForMissingKeys) {
  plt::TaskScope scope;
  // Reading again replaces what other tests left in the task's state, such as the lower-case "am"
  // of the time table.
  _GETINTLINFO();
  // With no WIN.INI the layer answers the standard values of a US installation.
  EXPECT_STREQ(plt::task().intlInfo.sDecimal, ".");
  EXPECT_STREQ(plt::task().intlInfo.sCurrency, "$");
  EXPECT_STREQ(plt::task().intlInfo.s1159, "AM");
}

TEST(DateTime, ComesFromTheLayersClock) {
  PLTDATETIME when{1994, 3, 15, 0, 9, 30, 12, 0};
  ASSERT_TRUE(PltClockFix(&when, 1000));
  WORD record[7] = {};
  _GETDATETIME(record);
  // The clock is released before the comparisons, so a mismatch cannot leave it fixed for later
  // tests.
  PltClockRelease();
  // The fourth word is the weekday counted from Sunday as 0: 15 March 1994 was a Tuesday, hence 2.
  const WORD expected[7] = {9, 30, 12, 2, 3, 15, 1994};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(record[i], expected[i]) << i;
}

}  // namespace
