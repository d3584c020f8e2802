// Date values: texts of the four layouts, validation, day numbers and the settings' format; a
// sweep of random dates against Python's datetime.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/date_values.h"
#include "kernel.h"

namespace {

// Checks the conversions between date texts, records of day, month and year, and day numbers, and
// the format read from WIN.INI. Format wraps the seven-byte record that tells the library how to
// lay out a text, and format() builds one for a test. Reading and validating are checked apart,
// because a text can yield fields that form no valid date. The start year of the day numbers is
// shared by the library, so tests that change it set it back to 1. The last test compares random
// dates with the answers of a Python script and is skipped where Python is not installed.
struct Format {
  BYTE bytes[7];
};
// Code 100 is day, month name, year; 101 day, month, year; 102 month, day, year; 103 year, month,
// day. Bytes not set here stay 0.
Format format(int code, bool century, char separator = '-') {
  Format f{};
  pltdll::setRecordWord(f.bytes, pltdll::kDateFormatCentury, century);
  f.bytes[pltdll::kDateFormatSeparator] = static_cast<BYTE>(separator);
  pltdll::setRecordWord(f.bytes, pltdll::kDateFormatCode, static_cast<uint16_t>(code));
  return f;
}

struct ReadCase {
  const char* text;
  int code;
  bool century;
  int day, month, year;
  bool valid;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << "\" code " << c.code << (c.century ? " century" : ""); }

class DateRead : public testing::TestWithParam<ReadCase> {};

TEST_P(DateRead, FieldsAndValidity) {
  const ReadCase& c = GetParam();
  Format f = format(c.code, c.century);
  // No row expects a 9, so a field the reader fails to write shows up.
  int16_t dmy[3] = {9, 9, 9};
  DATESTRINGTODMY(c.text, dmy, f.bytes);
  EXPECT_EQ(dmy[0], c.day);
  EXPECT_EQ(dmy[1], c.month);
  EXPECT_EQ(dmy[2], c.year);
  // Asked of the text itself, not of the fields: "13-01-99" in code 102 is read as month 13 and
  // still counts as invalid.
  EXPECT_EQ(DATESTRINGISVALID(c.text, f.bytes), c.valid ? 1 : 0);
}

// Two-digit years turn at 60: 59 is 2059, 60 is 1960. Reading by position takes "0-" as day 0 from
// "0-01-1999", "1-" as month 1, and "999" from the seventh character on as the year. A missing
// year reads as 00, thus 2000, and an unknown month name as month 0. With four digits, 1900 is no
// leap year and 2100 is already out of range.
INSTANTIATE_TEST_SUITE_P(Layouts, DateRead,
                         testing::Values(ReadCase{"05-MAR-94", 100, false, 5, 3, 1994, true},
                                         ReadCase{"05-mar-94", 100, false, 5, 3, 1994, true},
                                         ReadCase{"05-XYZ-94", 100, false, 5, 0, 1994, false},
                                         ReadCase{"01-01-59", 101, false, 1, 1, 2059, true},
                                         ReadCase{"01-01-60", 101, false, 1, 1, 1960, true},
                                         // One rule for "00": the reader's and the validator's 2000, a leap year.
                                         ReadCase{"29-02-00", 101, false, 29, 2, 2000, true},
                                         ReadCase{"29-02-2000", 101, true, 29, 2, 2000, true},
                                         ReadCase{"29-02-1900", 101, true, 29, 2, 1900, false},
                                         ReadCase{"12-31-99", 102, false, 31, 12, 1999, true},
                                         ReadCase{"13-01-99", 102, false, 1, 13, 1999, false},
                                         ReadCase{"2005-03-07", 103, true, 7, 3, 2005, true},
                                         ReadCase{"05-03-07", 103, false, 7, 3, 2005, true},
                                         ReadCase{"01-01-2100", 101, true, 1, 1, 2100, false},
                                         ReadCase{"0-01-1999", 101, true, 0, 1, 999, false},  // read by position
                                         ReadCase{"01 01-1999", 101, true, 1, 1, 1999, false},
                                         ReadCase{"01-01-199", 101, true, 1, 1, 199, false},
                                         ReadCase{"", 101, false, 0, 0, 2000, false},
                                         ReadCase{"1-1", 101, false, 1, 0, 2000, false}));

TEST(DateWrite, LayoutsAndWildRecords) {
  int16_t march7[3] = {7, 3, 2005};
  char text[pltdll::kDateTextSize];
  EXPECT_STREQ(DATEDMYTOSTRING(march7, text, format(103, false).bytes), "05-03-07");
  EXPECT_STREQ(DATEDMYTOSTRING(march7, text, format(100, true, '/').bytes), "07/MAR/2005");
  EXPECT_STREQ(DATEDMYTOSTRING(march7, text, format(102, false, ' ').bytes), "03 07 05");
  // An unknown layout code gives an empty text.
  EXPECT_STREQ(DATEDMYTOSTRING(march7, text, format(99, false).bytes), "");
  int16_t wild[3] = {-32768, 32767, -32768};  // every field is cut to its width
  DATEDMYTOSTRING(wild, text, format(100, true).bytes);
  // Two day digits, three letters, four year digits and two separators make 11, even for values
  // far out of range.
  EXPECT_EQ(strlen(text), 11u);
}

TEST(DateNumbers, StartYearAndArithmetic) {
  DATESETJULIANSTART(1);
  int16_t first[3] = {1, 1, 1};
  char name[16];
  // Day numbers count from 0 at 1 January of the start year.
  EXPECT_EQ(DATEDMYTOJULIAN(first), 0u);
  EXPECT_STREQ(DATEGETWEEKDAY(first, name), "Monday");
  int16_t a[3] = {1, 3, 1996}, b[3] = {28, 2, 1996};
  // Two days, not one, because 29 February 1996 lies between them.
  EXPECT_EQ(DATESUBTRACTDATES(a, b), 2);
  int16_t d[3] = {28, 2, 1996};
  DATEADDDAYS(d, 2);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], 3);
  // 366 days back from 1 March 1996 is 1 March 1995.
  DATEADDDAYS(d, -366);  // back over 29 February
  EXPECT_EQ(d[2], 1995);
  EXPECT_EQ(d[1], 3);
  EXPECT_EQ(d[0], 1);

  EXPECT_EQ(DATESETJULIANSTART(1990), 1990);
  int16_t start[3] = {1, 1, 1990};
  EXPECT_EQ(DATEDMYTOJULIAN(start), 0u);
  int16_t before[3] = {3, 1, 1980};  // before the start year: only the days of its own year
  // 3 January is two days after 1 January, whatever the distance to 1990.
  EXPECT_EQ(DATEDMYTOJULIAN(before), 2u);
  int16_t back[3];
  // A negative number is not carried into the year before: month and year stay at January 1990 and
  // the day falls below 1.
  DATEJULIANTODMY(static_cast<DWORD>(-5), back);
  EXPECT_EQ(back[1], 1);
  EXPECT_EQ(back[2], 1990);
  EXPECT_LT(back[0], 1);
  DATESETJULIANSTART(1);
}

TEST(DateFormat, FromSettings) {
  WriteProfileString("intl", "iDate", "1");
  WriteProfileString("intl", "sDate", ".");
  WriteProfileString("intl", "sShortDate", "dd.MM.yyyy");
  // Starts with another code, separator and century word than the settings give, so each check
  // proves that the call wrote its value.
  Format f = format(100, false);
  DATEGETFORMAT(0, f.bytes);
  EXPECT_EQ(pltdll::recordWord(f.bytes, pltdll::kDateFormatCode), 101);
  EXPECT_EQ(f.bytes[pltdll::kDateFormatSeparator], '.');
  EXPECT_EQ(pltdll::recordWord(f.bytes, pltdll::kDateFormatCentury), 1);
  // The record is reused on purpose: its 101 from the first call must survive.
  WriteProfileString("intl", "iDate", "7");  // another value keeps the code
  WriteProfileString("intl", "sDate", "");
  WriteProfileString("intl", "sShortDate", "yyyy M/d/yy");
  DATEGETFORMAT(0, f.bytes);
  EXPECT_EQ(pltdll::recordWord(f.bytes, pltdll::kDateFormatCode), 101);
  // An empty separator setting gives a blank.
  EXPECT_EQ(f.bytes[pltdll::kDateFormatSeparator], ' ');
  EXPECT_EQ(pltdll::recordWord(f.bytes, pltdll::kDateFormatCentury), 1);
  // Deletes the keys, so the last call shows the defaults: month first, '/', two-digit years.
  for (const char* key : {"iDate", "sDate", "sShortDate"}) WriteProfileString("intl", key, nullptr);
  DATEGETFORMAT(0, f.bytes);
  EXPECT_EQ(pltdll::recordWord(f.bytes, pltdll::kDateFormatCode), 102);
  EXPECT_EQ(f.bytes[pltdll::kDateFormatSeparator], '/');
  EXPECT_EQ(pltdll::recordWord(f.bytes, pltdll::kDateFormatCentury), 0);
}

TEST(DateSweep, AgreesWithPythonDatetime) {
  // A trial import finds out whether Python can run at all, so its absence skips the test instead
  // of failing it.
  if (std::system("/usr/bin/python3 -c 'import datetime' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  struct Case {
    int year, month, day, start;
  };
  // The fixed seed repeats the same cases on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(19960229);
  std::vector<Case> cases;
  for (int i = 0; i < 5000; ++i) {
    Case c;
    c.year = std::uniform_int_distribution<int>(1, 9999)(random);
    c.month = std::uniform_int_distribution<int>(1, 12)(random);
    // The month's real length bounds the day, so Python never gets a date that does not exist.
    c.day = std::uniform_int_distribution<int>(1, pltdll::daysInMonth(c.month, c.year))(random);
    // Never later than the date's own year, since a date before the start year counts only the
    // days within its year.
    c.start = std::uniform_int_distribution<int>(1, c.year)(random);
    cases.push_back(c);
  }
  const std::string input = testing::TempDir() + "date_values_in.txt", output = testing::TempDir() + "date_values_out.txt";
  {
    // The inner block closes the file, which writes out its buffer before Python reads it.
    std::ofstream in(input);
    for (const Case& c : cases) in << c.year << ' ' << c.month << ' ' << c.day << ' ' << c.start << '\n';
  }
  // The quotes keep paths with blanks whole for the shell.
  std::string command = std::string("/usr/bin/python3 '") + PLTDLL_BASE_TEST_DATA + "/date_values_oracle.py' < '" +
                        input + "' > '" + output + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream out(output);
  int failures = 0;
  for (const Case& c : cases) {
    std::string line;
    // The script answers one line for each case in the same order; a missing line ends the test,
    // as the pairing would be lost.
    ASSERT_TRUE(std::getline(out, line));
    std::istringstream fields(line);
    long number;
    int weekday;
    std::string text101, text103;
    fields >> number >> weekday >> text101 >> text103;
    // Must come before the conversions below, since each case counts from its own year.
    DATESETJULIANSTART(static_cast<SHORT>(c.start));
    int16_t dmy[3] = {static_cast<int16_t>(c.day), static_cast<int16_t>(c.month), static_cast<int16_t>(c.year)};
    int16_t back[3];
    DATEJULIANTODMY(DATEDMYTOJULIAN(dmy), back);
    char a[pltdll::kDateTextSize], b[pltdll::kDateTextSize];
    DATEDMYTOSTRING(dmy, a, format(101, true).bytes);
    DATEDMYTOSTRING(dmy, b, format(103, true, '/').bytes);
    // Numbers, weekday and texts must agree for all years, but the library's validator is expected
    // to accept only 1000 to 2099.
    bool same = static_cast<long>(DATEDMYTOJULIAN(dmy)) == number && back[0] == c.day && back[1] == c.month &&
                back[2] == c.year && pltdll::weekdayOf(c.day, c.month, c.year) == weekday && text101 == a &&
                text103 == b && DATESTRINGISVALID(a, format(101, true).bytes) == (c.year >= 1000 && c.year <= 2099);
    // Only the first ten mismatches are reported, so one broken rule does not print thousands of
    // lines.
    if (!same && ++failures <= 10)
      ADD_FAILURE() << c.year << "-" << c.month << "-" << c.day << " from " << c.start << ": python " << line << ", ours "
                    << DATEDMYTOJULIAN(dmy) << " " << pltdll::weekdayOf(c.day, c.month, c.year) << " " << a << " " << b;
  }
  // The loop leaves the start year of the last case behind.
  DATESETJULIANSTART(1);
  std::remove(input.c_str());
  std::remove(output.c_str());
}

}  // namespace
