// Day numbers, parts and date arithmetic, with a sweep checked against Python's datetime.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pldate.h"
#include "kernel.h"

namespace {

// Checks day numbers, parts, names, in-place arithmetic and clock texts against fixed tables, then
// compares random dates with a Python script. In the sweep, sweepCases draws the dates,
// oracleLines sends them through the script by way of two temporary files, and mismatch compares
// each case with its answer. Cases and answers are matched by position alone, so the script must
// print exactly one line per case, in order.
TEST(DayNumber, CountsFromTheBaseYear) {
  struct Case {
    SHORT year, month, day, base;
    LONG days;
  } cases[] = {{1901, 1, 1, 1900, 365}, {2000, 3, 1, 2000, 60}, {1900, 1, 1, 1900, 0},
               {1899, 12, 31, 1900, -1}, {0, 1, 1, 1, -366}, {-1, 12, 31, 0, -1},
               {1, 1, 1, 0, 366}, {32767, 12, 31, -32768, 23936531}};
  // Each row is checked in both directions. 1 March 2000 is day 31 + 29 = 60 of its base year, and
  // 1 January of year 0 lies 366 days before year 1 because year 0 is a leap year.
  for (const Case& c : cases) {
    LONG days = 0;
    ASSERT_EQ(YMDTOJUL(c.year, c.month, c.day, c.base, &days), 0);
    EXPECT_EQ(days, c.days) << c.year << "-" << c.month << "-" << c.day;
    SHORT y, m, d;
    ASSERT_EQ(JULTOYMD(c.days, c.base, &y, &m, &d), 0);
    // Folding the date into one number compares all three fields at once; month and day stay below
    // 100, so they cannot run into each other.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
  }
  // The 7 must survive both failing calls: a refused date leaves the output alone.
  LONG days = 7;
  EXPECT_EQ(YMDTOJUL(1994, 13, 1, 1900, &days), 2);
  EXPECT_EQ(YMDTOJUL(1994, 2, 29, 1900, &days), 1);
  EXPECT_EQ(days, 7);
  SHORT y, m, d;
  EXPECT_EQ(JULTOYMD(23936532, -32768, &y, &m, &d), 512);  // one day after 31 December 32767
  EXPECT_EQ(JULTOYMD(-1, -32768, &y, &m, &d), 512);
  // This many days reach about 5.9 million years ahead, far beyond a 16-bit year.
  EXPECT_EQ(JULTOYMD(INT32_MAX, 0, &y, &m, &d), 512);
}

TEST(DayNumber, TextsConvertThroughTheirStyles) {
  LONG days = 0;
  // The two-digit year reads as 1901, which starts 365 days after 1 January 1900.
  ASSERT_EQ(DATETOJUL("01/01/01", 0, 1900, &days), 0);
  EXPECT_EQ(days, 365);
  char out[32];
  ASSERT_EQ(JULTODATE(60, 2000, out, 103), 0);
  EXPECT_STREQ(out, "01.03.2000");
  EXPECT_EQ(DATETOJUL("13/01/01", 0, 1900, &days), 2);
}

TEST(DatePart, AnswersEveryPart) {
  struct Case {
    const char* text;
    SHORT style, part, value;
  } cases[] = {{"03/07/94", 0, 0, 1994},  {"03/07/94", 0, 1, 1},   {"12/07/94", 0, 1, 4},
               {"03/07/94", 0, 2, 3},     {"03/01/96", 0, 3, 61},  {"03/07/94", 0, 4, 7},
               {"02/07/96", 0, 5, 29},    {"02/07/00", 100, 5, 28}, {"01/07/95", 0, 6, 1},
               {"01/08/95", 0, 6, 2},     {"01/01/95", 0, 7, 1},   {"01/07/95", 0, 7, 7},
               {"Mar 07 1994 02:30PM", 11, 8, 14}, {"Mar 07 1994 02:30PM", 11, 9, 30},
               {"1994-03-07-01:02:03.000000", 12, 10, 3}, {"03/07/94", 0, 8, 0}};
  // 1 January 1995 was a Sunday, so the 7th still belongs to week 1 and the 8th opens week 2. Day
  // 61 for 1 March 1996 is 31 + 29 + 1.
  for (const Case& c : cases) {
    // No expected value is negative, so -1 exposes an output that was never written.
    SHORT value = -1;
    ASSERT_EQ(DATEPART(c.text, c.style, c.part, &value), 0) << c.text << " part " << c.part;
    EXPECT_EQ(value, c.value) << c.text << " part " << c.part;
  }
  SHORT value;
  EXPECT_EQ(DATEPART("03/07/94", 0, 11, &value), 4096);
  EXPECT_EQ(DATEPART("03/07/94", 0, -1, &value), 4096);
  // The bad day is reported although only the year is asked for: the whole date is checked.
  EXPECT_EQ(DATEPART("03/32/94", 0, 0, &value), 1);
}

TEST(DateName, NamesMonthAndWeekday) {
  char out[8] = "x";
  EXPECT_EQ(DATENAME("03/07/94", 0, 2, out), 0);
  EXPECT_STREQ(out, "Mar");
  EXPECT_EQ(DATENAME("03/06/94", 0, 7, out), 0);
  EXPECT_STREQ(out, "Sun");
  // `out` still holds "Sun" here, so the empty text proves that the buffer is really overwritten.
  EXPECT_EQ(DATENAME("03/06/94", 0, 0, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(DATENAME("03/06/94", 0, 12, out), 4096);
  EXPECT_EQ(DATENAME("03/06/94", 0, 2, nullptr), 1024);
}

TEST(DateAdd, AddsEveryPartInPlace) {
  // A style without time starts at midnight and drops the time of the result: 25 hours move the
  // date by one day, and -1 hour or -1 second already gives the day before. One quarter after 30
  // November would be 30 February, which is cut to the 28th.
  struct Case {
    const char* text;
    SHORT style, part, amount;
    SHORT code;
    const char* result;
  } cases[] = {
      {"01/31/95", 0, 2, 1, 0, "02/28/95"},   {"01/31/96", 0, 2, 1, 0, "02/29/96"},
      {"01/15/95", 0, 2, -1, 0, "12/15/94"},  {"12/15/94", 0, 2, 1, 0, "01/15/95"},
      {"01/01/94", 0, 8, 25, 0, "01/02/94"},  {"01/01/94", 0, 8, -1, 0, "12/31/93"},
      {"01/01/94", 0, 9, 1440, 0, "01/02/94"}, {"01/01/94", 0, 10, -1, 0, "12/31/93"},
      {"02/29/96", 0, 0, 1, 0, "02/28/97"},   {"11/30/94", 0, 1, 1, 0, "02/28/95"},
      {"01/01/94", 0, 4, 365, 0, "01/01/95"}, {"01/01/94", 0, 6, -1, 0, "12/25/93"},
      {"01/01/94", 0, 3, 5, 0, "01/01/94"},   {"01/01/94", 0, 7, 5, 0, "01/01/94"},
      {"01/01/94", 0, 11, 5, 4096, "01/01/94"}, {"13/01/94", 0, 4, 5, 2, "13/01/94"},
      {"01/01/1999", 100, 2, -24, 0, "01/01/1997"},
      {"Dec 31 1994 11:30PM", 11, 9, 45, 0, "Jan 01 1995 12:15AM"},
      {"1994-03-07-23:59:59.000000", 12, 10, 1, 0, "1994-03-08-00:00:00.000000"},
      // A result beyond the 16-bit years fails and leaves the text.
      {"12/31/9999", 100, 0, 32767, 512, "12/31/9999"}};
  for (const Case& c : cases) {
    char text[32];
    // DATEADD changes its text in place, so each row works on a fresh copy with room for the
    // longest style.
    std::strcpy(text, c.text);
    EXPECT_EQ(DATEADD(text, c.style, c.part, c.amount), c.code) << c.text << " part " << c.part;
    EXPECT_STREQ(text, c.result) << c.text << " part " << c.part;
  }
  char text[32] = "01/15/95";
  EXPECT_EQ(DATEDIFF(text, 0, 2, 1), 0);
  EXPECT_STREQ(text, "12/15/94");
  std::strcpy(text, "01/01/1994");
  // The opposite of -32768 does not fit into a SHORT, so this case shows that the amount is
  // negated in a wider type.
  EXPECT_EQ(DATEDIFF(text, 100, 4, -32768), 0);  // 32768 days later
  EXPECT_STREQ(text, "09/19/2083");
}

TEST(GetDate, GivesTodayWithItsCentury) {
  PLTDATETIME when = {2026, 12, 21, 0, 14, 5, 9, 0};
  // A fixed clock makes the expected texts constant. The checks that follow are EXPECTs, which
  // carry on after a failure, so the release at the end is still reached and later tests get the
  // running clock back.
  ASSERT_TRUE(PltClockFix(&when, 0));
  char out[32];
  EXPECT_EQ(GETDATE(out, 100), 0);
  EXPECT_STREQ(out, "12/21/2026");
  EXPECT_EQ(GETDATE(out, 0), 0);
  EXPECT_STREQ(out, "12/21/26");
  SHORT year;
  EXPECT_EQ(DATEPART(out, 0, 0, &year), 0);  // the two-digit text alone reads as the 1900s
  EXPECT_EQ(year, 1926);
  EXPECT_EQ(GETDATE(out, 11), 0);
  EXPECT_STREQ(out, "Dec 21 2026 02:05PM");
  EXPECT_EQ(GETDATE(out, 12), 0);
  EXPECT_STREQ(out, "2026-12-21-14:05:09.000000");
  EXPECT_EQ(GETTIME(out, 2), 0);
  EXPECT_STREQ(out, "02:05:09PM");
  EXPECT_EQ(GETDATE(out, 15), 2048);
  EXPECT_EQ(GETDATE(nullptr, 0), 1024);
  PltClockRelease();
}

// ----- The sweep ------------------------------------------------------------------------------
// Random dates across the whole 16-bit year range go through the library and through an oracle
// written in Python with its datetime module (which covers years 1-9999; the oracle moves other
// years by whole 400-year cycles, which repeat the calendar exactly).

struct SweepCase {
  // The values are drawn from the SHORT range, so the casts at the library calls lose nothing.
  // addDays and addMonths are two separate additions, both starting from the same date.
  int year, month, day, base, addDays, addMonths;
};

int daysOf(int year, int month) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The remainder of a negative multiple is also 0 in C++, so the rule holds for years before 0 as
  // well.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

std::vector<SweepCase> sweepCases(int count) {
  // The fixed seed repeats the same cases on each run with the same standard library, so a
  // reported failure can be reproduced.
  std::mt19937 random(19940307);
  std::uniform_int_distribution<int> year(-32768, 32767), month(1, 12), amount(-32768, 32767);
  std::vector<SweepCase> cases;
  for (int i = 0; i < count; ++i) {
    SweepCase c;
    // Text checks need years 0 to 9999, which a draw over the full range hits only about 15 times
    // in 100; every fourth case is therefore drawn from there.
    c.year = i % 4 == 0 ? std::uniform_int_distribution<int>(0, 9999)(random) : year(random);
    c.month = month(random);
    // The day is drawn last because its upper limit depends on the year and month.
    c.day = std::uniform_int_distribution<int>(1, daysOf(c.year, c.month))(random);
    c.base = year(random);
    c.addDays = amount(random);
    c.addMonths = amount(random);
    cases.push_back(c);
  }
  return cases;
}

// Runs the oracle over the cases; one output line per case.
std::vector<std::string> oracleLines(const std::vector<SweepCase>& cases) {
  const std::string oracle = PLDATE_ORACLE;
  const std::string input = testing::TempDir() + "pldate_sweep_input.txt";
  const std::string output = testing::TempDir() + "pldate_sweep_output.txt";
  {
    // The inner block closes the stream, so the data is completely written before Python opens the
    // file.
    std::ofstream in(input);
    for (const SweepCase& c : cases)
      in << c.year << ' ' << c.month << ' ' << c.day << ' ' << c.base << ' ' << c.addDays << ' ' << c.addMonths << '\n';
  }
  const std::string command = "/usr/bin/python3 '" + oracle + "' < '" + input + "' > '" + output + "'";
  // An empty list makes the size comparison in the test fail, so a broken script cannot pass as
  // agreement.
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream out(output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

std::string date100(int year, int month, int day) {
  char text[32];
  // Padding gives the four-digit year that style 100 needs: 12 March of year 7 becomes
  // "03/12/0007".
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  return text;
}

// The date that DATEADD makes of a style 100 text, as "y-m-d", or the failure code.
std::string addedDate(const std::string& text, SHORT part, int amount) {
  char buffer[32];
  std::strcpy(buffer, text.c_str());
  // A failure comes back as text such as "code 512", which can never equal a date and so shows up
  // as a mismatch.
  if (const SHORT code = DATEADD(buffer, 100, part, SHORT(amount))) return "code " + std::to_string(code);
  SHORT y = 0, m = 0, d = 0;
  DATETOYMD(buffer, 100, &y, &m, &d);
  return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

// Compares the library with one oracle line: "days weekday dayOfYear plusDays plusMonths", the
// last two as y-m-d. Texts take part only where style 100 writes the years in full (0-9999).
std::string mismatch(const SweepCase& c, const std::string& oracle) {
  std::istringstream fields(oracle);
  long days = 0;
  int weekday = 0, dayOfYear = 0;
  std::string plusDays, plusMonths;
  fields >> days >> weekday >> dayOfYear >> plusDays >> plusMonths;

  LONG libraryDays = 0;
  if (YMDTOJUL(SHORT(c.year), SHORT(c.month), SHORT(c.day), SHORT(c.base), &libraryDays) != 0) return "YMDTOJUL failed";
  if (libraryDays != days) return "day number " + std::to_string(libraryDays);
  SHORT y, m, d;
  // The way back starts from the number just confirmed, so a failure here points at JULTOYMD
  // alone.
  if (JULTOYMD(libraryDays, SHORT(c.base), &y, &m, &d) != 0 || y != c.year || m != c.month || d != c.day)
    return "JULTOYMD does not give the date back";
  if (c.year < 0 || c.year > 9999) return {};

  const std::string text = date100(c.year, c.month, c.day);
  SHORT libraryWeekday = 0, libraryDayOfYear = 0;
  DATEPART(text.c_str(), 100, 7, &libraryWeekday);
  DATEPART(text.c_str(), 100, 3, &libraryDayOfYear);
  if (libraryWeekday != weekday) return "weekday " + std::to_string(libraryWeekday);
  if (libraryDayOfYear != dayOfYear) return "day of year " + std::to_string(libraryDayOfYear);
  // A leading minus marks a year before 0; otherwise atoi stops at the first hyphen, so "2000-3-1"
  // gives 2000. Results outside 0 to 9999 are skipped because the text could not show them in
  // full.
  const auto fullYear = [](const std::string& ymd) {
    const int year = std::atoi(ymd.c_str());
    return ymd[0] != '-' && year <= 9999;
  };
  // addedDate works on its own copy, so calling it again for the message gives the same result and
  // leaves `text` ready for the month check.
  if (fullYear(plusDays) && addedDate(text, 4, c.addDays) != plusDays) return "plus days " + addedDate(text, 4, c.addDays);
  if (fullYear(plusMonths) && addedDate(text, 2, c.addMonths) != plusMonths)
    return "plus months " + addedDate(text, 2, c.addMonths);
  // The empty text means agreement.
  return {};
}

TEST(DateSweep, AgreesWithPythonDatetime) {
  // A machine without a working Python skips the sweep instead of failing it.
  if (std::system("/usr/bin/python3 -c 'import datetime' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  const std::vector<SweepCase> cases = sweepCases(20000);
  const std::vector<std::string> expected = oracleLines(cases);
  ASSERT_EQ(expected.size(), cases.size());
  int failures = 0;
  // Ten reports are enough to show a pattern; a general error would otherwise print up to 20000.
  for (size_t i = 0; i < cases.size() && failures < 10; ++i) {
    const std::string problem = mismatch(cases[i], expected[i]);
    if (!problem.empty()) {
      ++failures;
      ADD_FAILURE() << cases[i].year << "-" << cases[i].month << "-" << cases[i].day << " base " << cases[i].base
                    << " +" << cases[i].addDays << "d +" << cases[i].addMonths << "m: " << problem
                    << "\n  python: " << expected[i];
    }
  }
}

}  // namespace
