// Leap years, month lengths, day numbers and their inverse (see calendar.h).
#include "pldate_calendar.h"

#include "date/text_fields.h"

namespace pldate {
namespace {

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1 January of year 0 to 1 January of `year`.
int64_t daysBeforeYear(int64_t year) {
  return 365 * year + floorDiv(year + 3, 4) - floorDiv(year + 99, 100) + floorDiv(year + 399, 400);
}

// Days from 1 January of the date's year to the date.
int64_t daysIntoYear(const Ymd& date) {
  int64_t days = date.day - 1;
  for (int32_t month = 1; month < date.month; ++month) days += daysInMonth(date.year, month);
  return days;
}

}  // namespace

int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t daysInMonth(int32_t year, int32_t month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kMonthDays[month - 1];
}

int16_t checkDate(const Ymd& date) {
  if (date.month < 1 || date.month > 12) return kBadMonth;
  if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return kBadDay;
  return kOk;
}

int64_t dayNumber(const Ymd& date, int32_t baseYear) {
  return daysBeforeYear(date.year) + daysIntoYear(date) - daysBeforeYear(baseYear);
}

int16_t dateOfDayNumber(int64_t days, int32_t baseYear, Ymd& date) {
  // Estimate the year from the mean year length, then step to the year whose 1 January is the
  // last one not after the day. The estimate is at most a year or two off over the whole range.
  const double meanYear = days >= 0 ? 365.2424 : 365.25;
  int64_t year = baseYear + int64_t(double(days) / meanYear) + (days > 0 ? 1 : 0);
  const int64_t target = days + daysBeforeYear(baseYear);
  while (daysBeforeYear(year) > target) --year;
  while (daysBeforeYear(year + 1) <= target) ++year;
  if (!fitsShort(year)) return kNoSuchDay;

  const int64_t dayOfYear = target - daysBeforeYear(year);
  date.year = int32_t(year);
  date.month = int32_t(dayOfYear + 28) / 28;
  if (date.month > 12) date.month = 12;
  date.day = 1;
  while (daysIntoYear(date) > dayOfYear) --date.month;
  date.day = int32_t(dayOfYear - daysIntoYear(date)) + 1;
  return kOk;
}

int32_t weekdayOf(const Ymd& date) { return int32_t(floorMod(dayNumber(date, 0) + 6, 7)); }

}  // namespace pldate
