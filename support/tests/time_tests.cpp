// Time texts, seconds of the day, parts, time arithmetic and the time field of date styles 11, 12.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pldate.h"

namespace {

// Checks the time functions of pldate.h by their return code and by what they leave in the
// caller's buffers. Reading and writing of time texts run from two parameter tables, while
// seconds, time arithmetic, parts and the time field of date texts have plain tests. Outputs start
// with marker values, so a case shows whether a failing call wrote zeros, wrote the value anyway
// or left the output alone. In the expected codes 16, 32 and 64 stand for hour, minute and second
// out of range.
struct TimeReadCase {
  const char* text;
  SHORT style;
  SHORT code;
  SHORT hour, minute, second;
};

// googletest finds this overload by the argument's type and names the failing row with it instead
// of dumping its bytes.
void PrintTo(const TimeReadCase& c, std::ostream* os) { *os << '"' << c.text << "\" style " << c.style; }

class TimeRead : public testing::TestWithParam<TimeReadCase> {};

TEST_P(TimeRead, ReadsFieldsAndCodes) {
  const TimeReadCase& c = GetParam();
  // No row expects -9, so all three outputs must be written, even when the text or the style is
  // refused.
  SHORT hour = -9, minute = -9, second = -9;
  EXPECT_EQ(TIMETOHMS(c.text, c.style, &hour, &minute, &second), c.code);
  EXPECT_EQ(hour, c.hour);
  EXPECT_EQ(minute, c.minute);
  EXPECT_EQ(second, c.second);
}

// 12:30AM is hour 0 and 12:30PM stays 12. Values out of range are still handed back (70:70 gives
// 32 + 64 = 96), while codes 256 and 0x4000 come with three zeros.
INSTANTIATE_TEST_SUITE_P(
    Styles, TimeRead,
    testing::Values(TimeReadCase{"12:30AM", 0, 0, 0, 30, 0}, TimeReadCase{"12:30PM", 0, 0, 12, 30, 0},
                    TimeReadCase{"01:15pm", 0, 0, 13, 15, 0}, TimeReadCase{"11:15", 0, 0, 11, 15, 0},
                    TimeReadCase{"9:5", 1, 0, 9, 5, 0}, TimeReadCase{"23:59", 1, 0, 23, 59, 0},
                    TimeReadCase{"01:05:09PM", 2, 0, 13, 5, 9}, TimeReadCase{"23:59:59", 3, 0, 23, 59, 59},
                    TimeReadCase{"01:05:09:000PM", 4, 0, 13, 5, 9}, TimeReadCase{"01:05:09:123", 5, 0, 1, 5, 9},
                    // The hour alone when it is out of range, else minute and second combined.
                    TimeReadCase{"25:70:70", 3, 16, 25, 70, 70}, TimeReadCase{"10:70:70", 3, 96, 10, 70, 70},
                    TimeReadCase{"10:10:60", 3, 64, 10, 10, 60}, TimeReadCase{"10:60", 1, 32, 10, 60, 0},
                    TimeReadCase{"1:5", 0, 256, 0, 0, 0}, TimeReadCase{"1:", 1, 256, 0, 0, 0},
                    TimeReadCase{"1:05:0", 2, 256, 0, 0, 0}, TimeReadCase{"01:05:09", 4, 256, 0, 0, 0},
                    TimeReadCase{"12:00", 6, 0x4000, 0, 0, 0}, TimeReadCase{"12:00", -1, 0x4000, 0, 0, 0}));

struct TimeWriteCase {
  // The rows fill the members in this order, so the fourth number is the style and the fifth the
  // code.
  SHORT hour, minute, second, style;
  SHORT code;
  const char* text;
};

void PrintTo(const TimeWriteCase& c, std::ostream* os) {
  *os << c.hour << ":" << c.minute << ":" << c.second << " style " << c.style;
}

class TimeWrite : public testing::TestWithParam<TimeWriteCase> {};

TEST_P(TimeWrite, WritesStyle) {
  const TimeWriteCase& c = GetParam();
  char out[32] = "untouched";
  EXPECT_EQ(HMSTOTIME(c.hour, c.minute, c.second, out, c.style), c.code);
  EXPECT_STREQ(out, c.text);
}

// Hour 0 is written as 12 AM. An unknown style leaves the buffer alone but still reports the hour:
// 0x4010 is 0x4000 with 16 for hour 99.
INSTANTIATE_TEST_SUITE_P(
    Styles, TimeWrite,
    testing::Values(TimeWriteCase{0, 5, 0, 0, 0, "12:05AM"}, TimeWriteCase{12, 5, 0, 0, 0, "12:05PM"},
                    TimeWriteCase{13, 5, 9, 2, 0, "01:05:09PM"}, TimeWriteCase{13, 5, 9, 4, 0, "01:05:09:000PM"},
                    TimeWriteCase{13, 5, 9, 1, 0, "13:05"}, TimeWriteCase{13, 5, 9, 3, 0, "13:05:09"},
                    TimeWriteCase{13, 5, 9, 5, 0, "13:05:09:000"},
                    // Written even when out of range; a value too wide is cut to the style's length.
                    TimeWriteCase{25, 0, 0, 3, 16, "25:00:00"}, TimeWriteCase{1, 99, 99, 3, 96, "01:99:99"},
                    TimeWriteCase{1000, 0, 0, 3, 16, "1000:00:"},
                    TimeWriteCase{1, 2, 3, 6, 0x4000, "untouched"}, TimeWriteCase{99, 2, 3, 6, 0x4010, "untouched"}));

TEST(TimeSeconds, ConvertsBothWays) {
  LONG seconds = -1;
  EXPECT_EQ(TIMETOSEC("23:59:59", 3, &seconds), 0);
  EXPECT_EQ(seconds, 86399);
  EXPECT_EQ(HMSTOSEC(1, 2, 3, &seconds), 0);
  EXPECT_EQ(seconds, 3723);
  // Only the last failing check answers, and the output stays.
  EXPECT_EQ(HMSTOSEC(25, 70, 10, &seconds), 32);
  // Hour 25 is wrong here too, yet only 64 comes back; TIMETOHMS answers the hour first.
  EXPECT_EQ(HMSTOSEC(25, 10, 70, &seconds), 64);
  EXPECT_EQ(HMSTOSEC(25, 10, 10, &seconds), 16);
  EXPECT_EQ(seconds, 3723);

  // Only the hour goes negative: -61 is -1 hour (-3600) plus 58 minutes (3480) plus 59 seconds.
  struct Case {
    LONG seconds;
    SHORT hour, minute, second;
  } cases[] = {{0, 0, 0, 0}, {3723, 1, 2, 3}, {90000, 25, 0, 0}, {-1, -1, 59, 59}, {-3600, -1, 0, 0}, {-61, -1, 58, 59}};
  for (const Case& c : cases) {
    SHORT h, m, s;
    EXPECT_EQ(SECTOHMS(c.seconds, &h, &m, &s), 0) << c.seconds;
    EXPECT_EQ(h * 10000 + m * 100 + s, c.hour * 10000 + c.minute * 100 + c.second) << c.seconds;
  }
  SHORT h = 7, m = 7, s = 7;
  // 2147483647 / 3600 is 596523, far above 32767, and the outputs keep their 7.
  EXPECT_EQ(SECTOHMS(INT32_MAX, &h, &m, &s), 16);  // the hour would not fit into 16 bits
  EXPECT_EQ(h, 7);

  char out[16];
  EXPECT_EQ(SECTOTIME(90000, out, 3), 16);
  EXPECT_STREQ(out, "25:00:00");
}

TEST(TimeAdd, WrapsAroundMidnightInPlace) {
  // Parts 8, 9 and 10 are hour, minute and second. Part 4 is accepted without effect, part 11 is
  // refused. An hour of 25 is taken as input: 25 + 1 wraps to 02:00.
  struct Case {
    const char* text;
    SHORT style, part, amount;
    SHORT code;
    const char* result;
  } cases[] = {{"23:00", 1, 9, 90, 0, "00:30"},       {"12:30AM", 0, 8, -1, 0, "11:30PM"},
               {"23:59:59", 3, 10, 1, 0, "00:00:00"}, {"00:00:00", 3, 10, -1, 0, "23:59:59"},
               {"10:00", 1, 8, 48, 0, "10:00"},       {"10:00", 1, 4, 5, 0, "10:00"},
               {"10:00", 1, 11, 5, 4096, "10:00"},    {"10:00", 7, 8, 1, 0x4000, "10:00"},
               {"25:00", 1, 8, 1, 0, "02:00"}};
  for (const Case& c : cases) {
    // TIMEADD writes its result over the text, so each literal is copied first.
    char text[32];
    std::strcpy(text, c.text);
    EXPECT_EQ(TIMEADD(text, c.style, c.part, c.amount), c.code) << c.text;
    EXPECT_STREQ(text, c.result) << c.text;
  }
  char text[32] = "10:00";
  // 32768 does not fit into a SHORT, so the amount has to be negated in a wider type; 10:00 plus
  // 18:08 then passes midnight.
  EXPECT_EQ(TIMEDIFF(text, 1, 9, -32768), 0);  // adds 32768 minutes = 22 days 18:08
  EXPECT_STREQ(text, "04:08");
}

TEST(TimePart, AnswersHourMinuteSecond) {
  SHORT value = -1;
  EXPECT_EQ(TIMEPART("01:05:09PM", 2, 8, &value), 0);
  EXPECT_EQ(value, 13);
  EXPECT_EQ(TIMEPART("01:05:09PM", 2, 9, &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(TIMEPART("01:05:09PM", 2, 10, &value), 0);
  EXPECT_EQ(value, 9);
  value = -1;
  // A date part succeeds but leaves the value alone, hence the reset to -1.
  EXPECT_EQ(TIMEPART("01:05:09PM", 2, 3, &value), 0);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(TIMEPART("01:05:09PM", 2, 11, &value), 4096);
  // The whole text is checked: minute 75 fails although only the hour is asked for.
  EXPECT_EQ(TIMEPART("01:75:09", 3, 8, &value), 32);
}

TEST(DateTimeField, ReadsAndWritesStampStyles) {
  SHORT h = -1, m = -1, s = -1;
  EXPECT_EQ(DATETOHMS("Mar 07 1994 02:30PM", 11, &h, &m, &s), 0);
  EXPECT_EQ(h * 10000 + m * 100 + s, 143000);
  EXPECT_EQ(DATETOHMS("1994-03-07-23:15:45.000000", 12, &h, &m, &s), 0);
  EXPECT_EQ(h * 10000 + m * 100 + s, 231545);
  // Style 11 needs AM or PM, unlike time style 0, which reads "11:15".
  EXPECT_EQ(DATETOHMS("Mar 07 1994 02:30", 11, &h, &m, &s), 256);
  EXPECT_EQ(DATETOHMS("03/07/94", 0, &h, &m, &s), 0);
  EXPECT_EQ(h * 10000 + m * 100 + s, 0);

  char text[32] = "Mar 07 1994";
  EXPECT_EQ(HMSTODATE(14, 30, 0, text, 11), 0);
  EXPECT_STREQ(text, "Mar 07 1994 02:30PM");
  char stamp[32] = "1994-03-07";
  // The time is appended in place, so the buffer needs room for 26 characters and the terminator.
  // A blank separates it here, while TIMETODATE below keeps the hyphen already in its text.
  EXPECT_EQ(HMSTODATE(23, 5, 7, stamp, 12), 0);
  EXPECT_STREQ(stamp, "1994-03-07 23:05:07.000000");
  char other[32] = "03/07/94";
  EXPECT_EQ(HMSTODATE(14, 30, 0, other, 0), 0);
  EXPECT_STREQ(other, "03/07/94");
  EXPECT_EQ(HMSTODATE(1, 2, 3, nullptr, 11), 1024);
  char wide[32] = "Mar 07 1994";
  EXPECT_EQ(HMSTODATE(-100, 0, 0, wide, 11), 16);
  EXPECT_EQ(std::string(wide).size(), 19u);  // never longer than the style's text

  LONG seconds = 5;
  EXPECT_EQ(DATETOSEC("03/07/94", 0, &seconds), 0);
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(DATETOSEC("Mar 07 1994 01:00AM", 11, &seconds), 0);
  EXPECT_EQ(seconds, 3600);
  char back[32] = "Mar 07 1994 01:00AM";
  // 45296 seconds are 12:34:56; style 11 has no place for the 56.
  EXPECT_EQ(SECTODATE(45296, back, 11), 0);
  EXPECT_STREQ(back, "Mar 07 1994 12:34PM");

  char out[16];
  EXPECT_EQ(DATETOTIME("1994-03-07-23:15:45.000000", 12, out, 2), 0);
  EXPECT_STREQ(out, "11:15:45PM");
  char into[32] = "1994-03-07-00:00:00.000000";
  EXPECT_EQ(TIMETODATE("01:15pm", 0, into, 12), 0);
  EXPECT_STREQ(into, "1994-03-07-13:15:00.000000");
  char converted[16];
  EXPECT_EQ(CONVERTTIME("01:05:09PM", 2, converted, 5), 0);
  EXPECT_STREQ(converted, "13:05:09:000");
}

}  // namespace
