/*
 * Checks the clock that tests can fix and advance, and the packing of dates into the DOS directory
 * format. PltClockFix sets a date and a tick count; from then on PltSleep and PltClockAdvance move
 * both without real waiting, until PltClockRelease returns to the host clock. The fixed clock
 * outlasts the call that set it, so the fixture releases it after each test.
 */
#include <gtest/gtest.h>

#include "win16.h"

namespace {

// Releases the test clock whatever the test does.
class TestClock : public ::testing::Test {
 protected:
  void TearDown() override { PltClockRelease(); }

  static PLTDATETIME now() {
    PLTDATETIME when{};
    PltGetLocalDateTime(&when);
    return when;
  }
};

TEST_F(TestClock, StandsStillUntilAdvanced) {
  // The weekday, the fourth field, is given as 0, yet 2 is expected back: the clock works it out
  // from the date.
  PLTDATETIME start = {1994, 3, 15, 0, 9, 30, 0, 0};
  ASSERT_TRUE(PltClockFix(&start, 1000));
  EXPECT_TRUE(PltClockIsFixed());
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetCurrentTime(), 1000u);
  PLTDATETIME when = now();
  EXPECT_EQ(when.year, 1994);
  EXPECT_EQ(when.dayOfWeek, 2);  // a Tuesday
  // Ten one-second waits take no real time and move both clocks.
  for (int retry = 0; retry < 10; ++retry) PltSleep(1000);
  // Ticks: 1000 at the start, plus 10 * 1000 slept, plus 250 gives 11250. The date moves by 10.25
  // seconds, hence second 10 and hundredths 25.
  PltClockAdvance(250);
  EXPECT_EQ(GetTickCount(), 11250u);
  when = now();
  EXPECT_EQ(when.minute, 30);
  EXPECT_EQ(when.second, 10);
  EXPECT_EQ(when.hundredths, 25);
}

TEST_F(TestClock, DateRollsOverMonthsYearsAndLeapDays) {
  struct Case {
    PLTDATETIME start;
    DWORD advance;
    WORD year;
    BYTE month, day, dayOfWeek, hour;
  };
  // The first case lands exactly on midnight: 59.50 seconds plus 500 ms carries through minute,
  // hour, day, month and year.
  const Case cases[] = {
      {{1999, 12, 31, 0, 23, 59, 59, 50}, 500, 2000, 1, 1, 6, 0},   // Saturday 1 Jan 2000
      {{2000, 2, 28, 0, 12, 0, 0, 0}, 86400000, 2000, 2, 29, 2, 12},  // 2000 is a leap year
      {{2100, 2, 28, 0, 0, 0, 0, 0}, 86400000, 2100, 3, 1, 1, 0},  // 2100 is not
      {{1980, 1, 1, 0, 0, 0, 0, 0}, 0, 1980, 1, 1, 2, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PltClockFix(&c.start, 0));
    PltClockAdvance(c.advance);
    PLTDATETIME when = now();
    EXPECT_EQ(when.year, c.year);
    EXPECT_EQ(when.month, c.month);
    EXPECT_EQ(when.day, c.day);
    EXPECT_EQ(when.dayOfWeek, c.dayOfWeek) << c.year << "-" << int(c.month) << "-" << int(c.day);
    EXPECT_EQ(when.hour, c.hour);
  }
}

TEST_F(TestClock, TickCountWrapsLikeWindows) {
  // No date is given, only a tick count 0x100 short of the 32-bit wrap; sleeping 0x200 passes it
  // and leaves 0x100.
  ASSERT_TRUE(PltClockFix(nullptr, 0xFFFFFF00u));
  PltSleep(0x200);
  EXPECT_EQ(GetTickCount(), 0x100u);
}

TEST_F(TestClock, RefusesImpossibleDates) {
  const PLTDATETIME impossible[] = {
      {1995, 2, 29, 0, 0, 0, 0, 0}, {1995, 13, 1, 0, 0, 0, 0, 0}, {1995, 1, 0, 0, 0, 0, 0, 0},
      {1995, 4, 31, 0, 0, 0, 0, 0}, {1995, 1, 1, 0, 24, 0, 0, 0}, {1995, 1, 1, 0, 0, 60, 0, 0},
      {1995, 1, 1, 0, 0, 0, 60, 0}, {1995, 1, 1, 0, 0, 0, 0, 100},
  };
  for (const PLTDATETIME& when : impossible) EXPECT_FALSE(PltClockFix(&when, 0));
  // A refused date must not leave the clock fixed either.
  EXPECT_FALSE(PltClockIsFixed());
}

TEST_F(TestClock, HostClockRunsAndReleaseReturnsToIt) {
  PLTDATETIME old = {1985, 6, 1, 0, 0, 0, 0, 0};
  ASSERT_TRUE(PltClockFix(&old, 5));
  PltClockRelease();
  EXPECT_FALSE(PltClockIsFixed());
  EXPECT_GT(now().year, 2020);
  DWORD before = GetTickCount();
  PltSleep(20);
  // The unsigned difference stays right even if the tick count wraps between the two readings.
  EXPECT_GE(GetTickCount() - before, 20u);
}

TEST(DosDateTime, PacksAsDirectoryEntries) {
  PLTDATETIME when = {1994, 3, 15, 0, 9, 30, 59, 99};
  DWORD packed = PltPackDosDateTime(&when);
  // The year is stored as an offset from 1980, so 1994 becomes 14.
  EXPECT_EQ(HIWORD(packed), (14 << 9) | (3 << 5) | 15);
  // 59 seconds are halved to 29, which unpacks as 58; the hundredths are lost.
  EXPECT_EQ(LOWORD(packed), (9 << 11) | (30 << 5) | 29);  // two-second steps
  PLTDATETIME back{};
  PltUnpackDosDateTime(packed, &back);
  EXPECT_EQ(back.year, 1994);
  EXPECT_EQ(back.month, 3);
  EXPECT_EQ(back.day, 15);
  EXPECT_EQ(back.dayOfWeek, 2);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(back.hundredths, 0);

  // Years outside the seven-bit field are held at its ends: 1970 gives 0, and 2200, an offset of
  // 220, gives 127.
  PLTDATETIME early = {1970, 1, 1, 0, 0, 0, 0, 0}, late = {2200, 1, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(HIWORD(PltPackDosDateTime(&early)) >> 9, 0);
  EXPECT_EQ(HIWORD(PltPackDosDateTime(&late)) >> 9, 127);
}

}  // namespace
