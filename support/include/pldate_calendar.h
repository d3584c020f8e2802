// PLDATE's calendar: proleptic Gregorian with astronomical year numbering (year 0 is a leap year,
// years before it count backwards), day numbers counted from 1 January of a base year. A static
// library of its own, so that other libraries (PLTDLL's date values) count days the same way.
#pragma once

#include <cstdint>

namespace pldate {

// Result codes of the library; the range bits may be combined.
constexpr int16_t kOk = 0;
constexpr int16_t kBadDay = 1;
constexpr int16_t kBadMonth = 2;
constexpr int16_t kBadHour = 16;
constexpr int16_t kBadMinute = 32;
constexpr int16_t kBadSecond = 64;
constexpr int16_t kTooShort = 256;
constexpr int16_t kNoSuchDay = 512;  // also: a year outside the signed 16-bit range
constexpr int16_t kNoOutput = 1024;
constexpr int16_t kBadDateStyle = 2048;
constexpr int16_t kBadPart = 4096;
constexpr int16_t kBadTimeStyle = 0x4000;

// A date as the library computes with it; years are kept wider than 16 bits until checked.
struct Ymd {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};

bool isLeapYear(int32_t year);
// Days of `month` (1-12) in `year`; 0 for a month outside 1-12.
int32_t daysInMonth(int32_t year, int32_t month);
// kBadMonth for a month outside 1-12, kBadDay for a day outside the month, else kOk.
int16_t checkDate(const Ymd& date);
// Days from 1 January of `baseYear` to the date (negative before it); a day past its month counts
// on into the next, a month past December counts as the end of December.
int64_t dayNumber(const Ymd& date, int32_t baseYear);
// The date whose day number from 1 January of `baseYear` is `days`. Returns kOk, or kNoSuchDay
// when that date's year lies outside the signed 16-bit range.
int16_t dateOfDayNumber(int64_t days, int32_t baseYear, Ymd& date);
// 0 Sunday to 6 Saturday (1 January of year 0 was a Saturday).
int32_t weekdayOf(const Ymd& date);

// Division and remainder rounding towards minus infinity.
int64_t floorDiv(int64_t a, int64_t b);
int64_t floorMod(int64_t a, int64_t b);

}  // namespace pldate
