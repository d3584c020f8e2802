// The layer's clock: the host's, or a test clock that stands still until advanced.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "kernel.h"

namespace {

// Answers date, time and tick queries from one of two sources chosen by a single shared flag: the
// host's clocks, or a frozen state that moves only on request. Dates pass through one linear form,
// milliseconds since 1970 in local civil time, so advancing the frozen clock is a plain addition
// and carries over midnight, months and leap days come from converting back. The shared state sits
// behind one mutex that cannot be taken twice by a thread. Packing to and from the DOS format
// works on the date fields alone and needs no clock.
constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (after H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day) {
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counted year. 1970-01-01 becomes month 10 of 1969: era 4, year of era 369, day of year
  // 306, giving 584388 + 135080 - 719468 = 0.
  year -= month <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down and keep
  // yearOfEra within 0..399.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = unsigned(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + int64_t(dayOfEra) - 719468;
}

void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = unsigned(days - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 cannot run into the next year
  // on the last day of a leap year.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March = 0 here, hence the shift back below and the year's increment for
  // January and February.
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = int64_t(yearOfEra) + era * 400 + (month <= 2);
}

unsigned daysInMonth(int64_t year, unsigned month) {
  static const unsigned lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

// Local civil time in milliseconds since 1970-01-01 00:00 (no time zone involved).
int64_t civilMilliseconds(const PLTDATETIME& when) {
  int64_t days = daysFromCivil(when.year, when.month, when.day);
  int64_t ms = ((int64_t(when.hour) * 60 + when.minute) * 60 + when.second) * 1000 + when.hundredths * 10;
  return days * kMsPerDay + ms;
}

void brokenDown(int64_t civilMs, PLTDATETIME& when) {
  // Rounds down for times before 1970, so ms stays within the day: -1 gives day -1 and 86399999
  // ms, not day 0 with a negative time.
  int64_t days = civilMs >= 0 ? civilMs / kMsPerDay : (civilMs - kMsPerDay + 1) / kMsPerDay;
  int64_t ms = civilMs - days * kMsPerDay;
  int64_t year;
  unsigned month, day;
  civilFromDays(days, year, month, day);
  when.year = WORD(year);
  when.month = BYTE(month);
  when.day = BYTE(day);
  // The remainder can be as low as -6; adding 11 (4 + 7) keeps the sum positive. Day -1 gives 10 %
  // 7 = 3, a Wednesday.
  when.dayOfWeek = BYTE(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
  when.hour = BYTE(ms / 3600000);
  when.minute = BYTE(ms / 60000 % 60);
  when.second = BYTE(ms / 1000 % 60);
  when.hundredths = BYTE(ms / 10 % 100);
}

struct Clock {
  std::mutex mutex;
  bool fixed = false;
  int64_t civilMs = 0;  // the test clock's local date and time
  DWORD ticks = 0;      // the test clock's tick count
  // Set when theClock() is first called, so host ticks count from the first use of the clock.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

Clock& theClock() {
  static Clock clock;
  return clock;
}

void hostLocalTime(PLTDATETIME& when) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  PLTDATETIME result{};
  result.year = WORD(local.tm_year + 1900);
  result.month = BYTE(local.tm_mon + 1);
  result.day = BYTE(local.tm_mday);
  result.hour = BYTE(local.tm_hour);
  result.minute = BYTE(local.tm_min);
  result.second = BYTE(std::min(local.tm_sec, 59));  // a leap second reads as :59
  result.hundredths = BYTE(now.tv_nsec / 10000000);
  brokenDown(civilMilliseconds(result), when);  // fills dayOfWeek the same way as the test clock
}

bool validDateTime(const PLTDATETIME& when) {
  // The month's range is tested before daysInMonth, which uses it as an array index.
  return when.month >= 1 && when.month <= 12 && when.day >= 1 && when.day <= daysInMonth(when.year, when.month) &&
         when.hour < 24 && when.minute < 60 && when.second < 60 && when.hundredths < 100;
}

}  // namespace

PLT_API DWORD GetTickCount() {
  Clock& clock = theClock();
  std::lock_guard<std::mutex> guard(clock.mutex);
  if (clock.fixed) return clock.ticks;
  auto elapsed = std::chrono::steady_clock::now() - clock.started;
  // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

PLT_API DWORD GetCurrentTime() {
  return GetTickCount();
}

PLT_API void PltGetLocalDateTime(PLTDATETIME* now) {
  Clock& clock = theClock();
  {
    std::lock_guard<std::mutex> guard(clock.mutex);
    if (clock.fixed) {
      brokenDown(clock.civilMs, *now);
      return;
    }
  }
  hostLocalTime(*now);
}

PLT_API DWORD PltPackDosDateTime(const PLTDATETIME* when) {
  // Seven bits hold the year's offset, 0..127, so years outside 1980..2107 are clamped while the
  // other fields stay as they are.
  unsigned year = std::clamp<unsigned>(when->year, 1980, 2107);
  WORD date = WORD((year - 1980) << 9 | (when->month & 0x0F) << 5 | (when->day & 0x1F));
  // Seconds are stored in steps of two and hundredths are dropped: 59 packs as 29 and unpacks as
  // 58.
  WORD time = WORD((when->hour & 0x1F) << 11 | (when->minute & 0x3F) << 5 | (when->second / 2 & 0x1F));
  return DWORD(MAKELONG(time, date));
}

PLT_API void PltUnpackDosDateTime(DWORD packed, PLTDATETIME* when) {
  WORD date = HIWORD(packed), time = LOWORD(packed);
  PLTDATETIME result{};
  result.year = WORD(1980 + (date >> 9));
  result.month = BYTE(date >> 5 & 0x0F);
  result.day = BYTE(date & 0x1F);
  result.hour = BYTE(time >> 11);
  result.minute = BYTE(time >> 5 & 0x3F);
  result.second = BYTE((time & 0x1F) * 2);
  *when = result;
  // A packed value may hold an impossible date; the day of the week is only known for real ones.
  if (validDateTime(result)) brokenDown(civilMilliseconds(result), *when);
}

// An invalid date answers FALSE and leaves the clock untouched. Null freezes the current reading,
// which on an already fixed clock keeps its date and replaces only the ticks.
PLT_API BOOL PltClockFix(const PLTDATETIME* when, DWORD tickCount) {
  PLTDATETIME start{};
  if (when) {
    if (!validDateTime(*when)) return FALSE;
    start = *when;
  } else {
    // Must run before the guard below is taken, because it locks the same non-recursive mutex.
    PltGetLocalDateTime(&start);
  }
  Clock& clock = theClock();
  std::lock_guard<std::mutex> guard(clock.mutex);
  clock.fixed = true;
  clock.civilMs = civilMilliseconds(start);
  clock.ticks = tickCount;
  return TRUE;
}

PLT_API void PltClockAdvance(DWORD milliseconds) {
  Clock& clock = theClock();
  std::lock_guard<std::mutex> guard(clock.mutex);
  if (!clock.fixed) return;
  clock.civilMs += milliseconds;
  clock.ticks += milliseconds;  // wraps as the tick count does
}

PLT_API void PltClockRelease() {
  Clock& clock = theClock();
  std::lock_guard<std::mutex> guard(clock.mutex);
  // started is left alone, so host ticks resume as if the clock had never been fixed.
  clock.fixed = false;
}

PLT_API BOOL PltClockIsFixed() {
  Clock& clock = theClock();
  std::lock_guard<std::mutex> guard(clock.mutex);
  return clock.fixed;
}

PLT_API void PltSleep(DWORD milliseconds) {
  // Under the test clock a sleep returns at once and moves date and ticks forward by the requested
  // time.
  if (PltClockIsFixed()) {
    PltClockAdvance(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
