// Time values and the time edit: texts of both clocks, validation, typing by position with the
// keystrokes the field posts to itself, stepping and set texts.
#include <gtest/gtest.h>

#include <string>

#include "base/time_values.h"
#include "edit_fixture.h"
#include "edit_keys.h"
#include "pltdll/date_records.h"
#include "pltdll/time_edit.h"

namespace {

using edit_test::play;

// Checks the time conversions by direct calls and the KXTime edit through its window. The
// conversion tests build a format record with format() and compare text, hours and seconds of the
// day. The typing table opens an edit with a style and a start text, plays keys into it, then
// compares text and caret. The last test fixes the clock, sets a range and reads the notification
// codes. Expected texts differ between the two halves: the conversions write a blank before the
// marker, the edit shows none.
struct Format {
  BYTE bytes[7];
};
Format format(bool clock24, bool seconds, char separator = ':') {
  Format f{};
  pltdll::setRecordWord(f.bytes, pltdll::kTimeFormat24, clock24);
  pltdll::setRecordWord(f.bytes, pltdll::kTimeFormatSeconds, seconds);
  f.bytes[pltdll::kTimeFormatSeparator] = static_cast<BYTE>(separator);
  return f;
}

TEST(TimeValues, TextsBothWays) {
  char text[16];
  // Hour 0 has to come out as 12 AM, and 21 as 21 - 12 = 09 PM.
  WORD early[3] = {0, 5, 0}, late[3] = {21, 30, 9};
  EXPECT_STREQ(TIMEHMSTOSTRING(early, text, format(false, false).bytes), "12:05 AM");
  EXPECT_STREQ(TIMEHMSTOSTRING(late, text, format(false, true).bytes), "09:30:09 PM");
  EXPECT_STREQ(TIMEHMSTOSTRING(late, text, format(true, true, '.').bytes), "21.30.09");
  WORD hms[3];
  TIMESTRINGTOHMS("09:30pm", hms, format(false, false).bytes);
  // The marker moves 9 to hour 21, so the sum is 75600 + 1800 = 77400.
  EXPECT_EQ(TIMEHMSTOSECONDS(hms), 21u * 3600 + 30 * 60);
  TIMESTRINGTOHMS("12:10 am", hms, format(false, false).bytes);
  EXPECT_EQ(hms[0], 0);
  // The last second of a day: 23 * 3600 + 59 * 60 + 59 = 86399.
  TIMESECONDSTOHMS(86399, hms);
  EXPECT_EQ(hms[0], 23);
  EXPECT_EQ(hms[1], 59);
  EXPECT_EQ(hms[2], 59);
  struct Case {
    const char* text;
    bool clock24, seconds;
    SHORT valid;
  } cases[] = {{"23:59", true, false, 1},    {"24:00", true, false, 0},     {"09:30PM", false, false, 1},
               {"09:30 PM", false, false, 0}, {"00:30AM", false, false, 0},  {"12:00:59AM", false, true, 1},
               {"12:00:60AM", false, true, 0}, {"12:00", true, true, 0},     {"1a:00", true, false, 0},
               {"12:00:00", true, true, 1}};
  for (const Case& c : cases) EXPECT_EQ(TIMESTRINGISVALID(c.text, format(c.clock24, c.seconds).bytes), c.valid) << c.text;
}

struct TimeKeyCase {
  const char* name;
  LONG style;
  const char* start;
  const char* keys;
  const char* text;
  int caret;
};
void PrintTo(const TimeKeyCase& c, std::ostream* os) { *os << c.name; }

class TimeKeys : public edit_test::EditWindow, public testing::WithParamInterface<TimeKeyCase> {};

TEST_P(TimeKeys, Typing) {
  const TimeKeyCase& c = GetParam();
  HWND edit = focus(make("KXTime", c.start, c.style));
  play(c.keys);
  EXPECT_EQ(text(edit), c.text);
  EXPECT_EQ(caret(edit), c.caret);
}

// Typing 1 over 05:30am would give hour 15, so the edit posts a 0 and a Left: 10:30am with the
// caret at 1. Stepping 23:30 up would reach 84600 + 3600 = 88200, past 86399, so nothing changes.
// Stepping the marker of 01:00pm down takes 43200 from 46800 and leaves 3600, which is 01:00am.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeKeys,
    testing::Values(TimeKeyCase{"HourWithLeadingZero", kTime24, "", "{F2}7", "07:", 3},
                    TimeKeyCase{"TwelveHourEvening", kTime12, "", "{F2}0930p", "09:30pm", 7},
                    TimeKeyCase{"HourTenRetyped", kTime12, "05:30am", "1", "10:30am", 1},
                    TimeKeyCase{"HourAboveTwelveRefused", kTime12, "10:30am", "{RIGHT}3", "10:30am", 1},
                    TimeKeyCase{"MinutesTensToFive", kTime24, "05:30", "{RIGHT}{RIGHT}{RIGHT}6", "05:30", 3},
                    TimeKeyCase{"SecondsSeparatorPosted", kTime24 | kTimeSeconds, "", "{F2}123456", "12:34:56", 8},
                    TimeKeyCase{"StepHoursStopsAtDayEnd", kTime24 | kTimeSpin, "23:30", "{UP}", "23:30", 0},
                    TimeKeyCase{"StepMinutes", kTime24 | kTimeSpin, "23:30", "{RIGHT}{RIGHT}{RIGHT}{DOWN}", "23:29", 3},
                    TimeKeyCase{"StepMarker", kTime12 | kTimeSpin, "01:00pm", "{END}{LEFT}{DOWN}", "01:00am", 6},
                    TimeKeyCase{"NoSpinNoStep", kTime24, "23:30", "{DOWN}", "23:30", 0}));

class TimeEdit : public edit_test::EditWindow {};

TEST_F(TimeEdit, RangeAndNowKey) {
  // With the clock fixed at 21:05, the edit created with an empty text must show 09:05pm.
  PLTDATETIME when = {1994, 3, 15, 0, 21, 5, 0, 0};
  PltClockFix(&when, 1000);
  HWND edit = focus(make("KXTime", "", kTime12));
  EXPECT_EQ(text(edit), "09:05pm");
  WORD low[3] = {8, 0, 0}, high[3] = {17, 0, 0};
  // The bounds are swapped here, 61200 before 28800, and must be refused.
  EXPECT_EQ(TIMESETRANGE(edit, high, low), 0);
  EXPECT_EQ(TIMESETRANGE(edit, low, high), 1);
  // Drops the codes gathered so far, so that the comparison below sees just those of the refused
  // text.
  edit_test::received().clear();
  // 18:00 is 64800 seconds, above the upper bound of 61200, so the old text has to stay.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("06:00pm"));
  EXPECT_EQ(text(edit), "09:05pm");
  EXPECT_EQ(edit_test::codes(), "1003");
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("04:00pm"));
  EXPECT_EQ(text(edit), "04:00pm");
  PltClockRelease();
  HWND clock24 = make("KXTime", "12:00", kTime24);
  SendMessage(clock24, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" 9:30"));  // one short: a leading 0
  EXPECT_EQ(text(clock24), "09:30");
}

}  // namespace
