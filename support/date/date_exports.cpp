// The date exports of PLDATE: date texts, day numbers, parts and date arithmetic.
#include <algorithm>
#include <cstring>

#include "pldate_calendar.h"
#include "date/date_text.h"
#include "pldate.h"
#include "date/text_fields.h"
#include "date/time_text.h"
#include "kernel.h"

using namespace pldate;

namespace {

// Converts between date texts, day numbers and separate fields by way of Ymd and Hms values. Input
// texts are first copied by workCopy and checked by readDate; results are formatted completely
// before writeDate copies them out. The first code other than kOk ends a call, so outputs stay as
// they were on failure, except in DATETOYMD, which hands out whatever was read. For styles 11 and
// 12, YMDTODATE and JULTODATE also read their output buffer to keep the time in it, so it must
// hold a text or a terminator beforehand.
constexpr int32_t kArithmeticBase = 0;  // the base year of date arithmetic

// The time a style 11 or 12 output buffer already holds, 00:00:00 when it holds none. The buffer
// is only read within the size it must have for its style.
Hms timeHeldBy(const char* output, int16_t style) {
  Hms time;
  if (!hasTimeField(style)) return time;
  // These are the full text lengths plus the terminator: 19 + 1 for style 11 and 26 + 1 for style
  // 12.
  const size_t size = style == 11 ? 20 : 27;
  const size_t length = strnlen(output, size);
  // A length equal to the size means no terminator was found. The time is reset on failure because
  // the reader may have filled part of it.
  if (length == size || readTimeField(std::string_view(output, length), style, time) != kOk) time = Hms{};
  return time;
}

// Writes the date (and for styles 11 and 12 the time) into `output`; nothing on failure.
int16_t writeDate(const Ymd& date, int16_t style, const Hms& time, char* output) {
  if (!output) return kNoOutput;
  std::string text;
  if (const int16_t code = formatDate(date, style, time, text)) return code;
  // The caller's buffer needs room for the text and its terminator, for example 9 bytes for
  // mm/dd/yy.
  std::memcpy(output, text.c_str(), text.size() + 1);
  return kOk;
}

void store(SHORT* out, int64_t value) {
  if (out) *out = toShort(value);
}

// The part's value of a date read in `style` from `text`, or kBadPart.
int16_t partOf(const Ymd& date, std::string_view text, int16_t style, int16_t part, int32_t& value) {
  // With the date's own year as base, 1 January is day 0, so 1 February gives 31 + 1 = 32.
  const int32_t dayOfYear = int32_t(dayNumber(date, date.year)) + 1;
  switch (part) {
    case DATEPART_YEAR: value = date.year; return kOk;
    case DATEPART_QUARTER: value = (date.month - 1) / 3 + 1; return kOk;
    case DATEPART_MONTH: value = date.month; return kOk;
    case DATEPART_DAYOFYEAR: value = dayOfYear; return kOk;
    case DATEPART_DAY: value = date.day; return kOk;
    case DATEPART_DAYSINMONTH: value = daysInMonth(date.year, date.month); return kOk;
    // Week 1 starts on 1 January and later weeks on Sundays. If 1 January is a Saturday (6), it
    // gives (0 + 6) / 7 + 1 = 1 and the next day (1 + 6) / 7 + 1 = 2.
    case DATEPART_WEEK: value = (dayOfYear - 1 + weekdayOf(Ymd{date.year, 1, 1})) / 7 + 1; return kOk;
    case DATEPART_WEEKDAY: value = weekdayOf(date) + 1; return kOk;
    case DATEPART_HOUR:
    case DATEPART_MINUTE:
    case DATEPART_SECOND: {
      Hms time;
      readTimeField(text, style, time);
      value = part == DATEPART_HOUR ? time.hour : part == DATEPART_MINUTE ? time.minute : time.second;
      return kOk;
    }
  }
  return kBadPart;
}

// Adds `amount` of `part` to a date and its time of day (steps of DATEADD). Returns kOk, or
// kNoSuchDay when the result's year leaves the 16-bit range.
int16_t addToDate(Ymd& date, Hms& time, int16_t part, int32_t amount) {
  int64_t seconds = secondsOfDay(time);
  int64_t years = 0, months = 0, days = 0;
  switch (part) {
    case DATEPART_YEAR: years = amount; break;
    case DATEPART_QUARTER: months = int64_t(amount) * 3; break;
    case DATEPART_MONTH: months = amount; break;
    case DATEPART_DAY: days = amount; break;
    case DATEPART_WEEK: days = int64_t(amount) * 7; break;
    case DATEPART_HOUR: seconds += int64_t(amount) * 3600; break;
    case DATEPART_MINUTE: seconds += int64_t(amount) * 60; break;
    case DATEPART_SECOND: seconds += amount; break;
  }
  // Floor division carries whole days in both directions: 01:00 less 2 hours is -3600 seconds,
  // which becomes day -1 and 23:00.
  days += floorDiv(seconds, kSecondsPerDay);
  seconds = floorMod(seconds, kSecondsPerDay);
  time = Hms{int32_t(seconds / 3600), int32_t(seconds % 3600 / 60), int32_t(seconds % 60)};

  int64_t year = date.year + years;
  const int64_t month = date.month + months;
  // Division truncates toward zero, so a remainder of 0 or less belongs to the year before.
  // February less 15 months is month -13: the year drops by 1, the remainder -1 becomes 11, and
  // the year drops once more, giving November two years back.
  year += month / 12;
  int64_t newMonth = month % 12;
  if (newMonth <= 0) {
    newMonth += 12;
    --year;
  }
  if (!fitsShort(year)) return kNoSuchDay;
  date.year = int32_t(year);
  date.month = int32_t(newMonth);
  // The day is cut to the new month's length before days are added, so 31 January plus one month
  // is 28 or 29 February. Without this the day number would run on into March.
  date.day = std::min(date.day, daysInMonth(date.year, date.month));
  // The same base goes in and out, so it cancels; the year range is checked again because the days
  // can cross a year end.
  return dateOfDayNumber(dayNumber(date, kArithmeticBase) + days, kArithmeticBase, date);
}

// DATEADD and DATEDIFF: reads the date (and time) of `text`, adds, and writes the result back in
// the same style; the text is unchanged on failure.
int16_t addToDateText(LPSTR text, int16_t style, int16_t part, int32_t amount) {
  // The text is both input and output, so all reading is done from a copy.
  const std::string source = workCopy(text);
  Ymd date;
  if (const int16_t code = readDate(source, style, date)) return code;
  Hms time;
  if (const int16_t code = readTimeField(source, style, time)) return code;
  if (part < DATEPART_YEAR || part > DATEPART_SECOND) return kBadPart;
  // These parts cannot be added; the call succeeds and leaves the text as it is.
  if (part == DATEPART_DAYOFYEAR || part == DATEPART_DAYSINMONTH || part == DATEPART_WEEKDAY) return kOk;
  if (const int16_t code = addToDate(date, time, part, amount)) return code;
  // Two-digit styles keep only the last two digits of the year: 31/12/99 plus one day is written
  // as 01/01/00, which reads back as 1900.
  return writeDate(date, style, time, text);
}

}  // namespace

PLT_API SHORT DATETOYMD(LPCSTR text, SHORT style, SHORT* year, SHORT* month, SHORT* day) {
  store(year, 0);
  store(month, 0);
  store(day, 0);
  Ymd date;
  // The code does not stop the stores below: 13/01/99 in style 0 returns kBadMonth and still gives
  // month 13, day 1 and year 1999.
  const int16_t code = readDate(workCopy(text), style, date);
  store(year, date.year);
  store(month, date.month);
  store(day, date.day);
  return code;
}

PLT_API SHORT YMDTODATE(SHORT year, SHORT month, SHORT day, LPSTR output, SHORT style) {
  // Checked here already because timeHeldBy reads the buffer before writeDate can test it.
  if (!output) return kNoOutput;
  return writeDate(Ymd{year, month, day}, style, timeHeldBy(output, style), output);
}

PLT_API SHORT CONVERTDATE(LPCSTR text, SHORT style, LPSTR output, SHORT outStyle) {
  // The copy lets text and output be the same buffer. The time comes from the source text, not
  // from what output held.
  const std::string source = workCopy(text);
  Ymd date;
  if (const int16_t code = readDate(source, style, date)) return code;
  Hms time;
  if (const int16_t code = readTimeField(source, style, time)) return code;
  return writeDate(date, outStyle, time, output);
}

PLT_API SHORT GETDATE(LPSTR output, SHORT style) {
  PLTDATETIME now;
  PltGetLocalDateTime(&now);
  return writeDate(Ymd{now.year, now.month, now.day}, style, Hms{now.hour, now.minute, now.second}, output);
}

PLT_API SHORT YMDTOJUL(SHORT year, SHORT month, SHORT day, SHORT baseYear, LONG* days) {
  const Ymd date{year, month, day};
  if (const int16_t code = checkDate(date)) return code;
  if (!days) return kNoOutput;
  *days = LONG(dayNumber(date, baseYear));
  return kOk;
}

PLT_API SHORT JULTOYMD(LONG days, SHORT baseYear, SHORT* year, SHORT* month, SHORT* day) {
  if (!year || !month || !day) return kNoOutput;
  Ymd date;
  // Years outside 16 bits are refused here, so the casts below lose nothing.
  if (const int16_t code = dateOfDayNumber(days, baseYear, date)) return code;
  *year = SHORT(date.year);
  *month = SHORT(date.month);
  *day = SHORT(date.day);
  return kOk;
}

PLT_API SHORT DATETOJUL(LPCSTR text, SHORT style, SHORT baseYear, LONG* days) {
  Ymd date;
  if (const int16_t code = readDate(workCopy(text), style, date)) return code;
  if (!days) return kNoOutput;
  *days = LONG(dayNumber(date, baseYear));
  return kOk;
}

PLT_API SHORT JULTODATE(LONG days, SHORT baseYear, LPSTR output, SHORT style) {
  if (!output) return kNoOutput;
  Ymd date;
  if (const int16_t code = dateOfDayNumber(days, baseYear, date)) return code;
  return writeDate(date, style, timeHeldBy(output, style), output);
}

PLT_API SHORT DATEPART(LPCSTR text, SHORT style, SHORT part, SHORT* value) {
  const std::string source = workCopy(text);
  Ymd date;
  if (const int16_t code = readDate(source, style, date)) return code;
  int32_t result = 0;
  if (const int16_t code = partOf(date, source, style, part, result)) return code;
  if (!value) return kNoOutput;
  *value = toShort(result);
  return kOk;
}

PLT_API LONG DATENAME(LPCSTR text, SHORT style, SHORT part, LPSTR output) {
  const std::string source = workCopy(text);
  Ymd date;
  if (const int16_t code = readDate(source, style, date)) return code;
  if (part < DATEPART_YEAR || part > DATEPART_SECOND) return kBadPart;
  if (!output) return kNoOutput;
  // Parts other than month and weekday have no name and give an empty text with kOk.
  const char* name = part == DATEPART_MONTH ? monthName(date.month) : part == DATEPART_WEEKDAY ? weekdayName(weekdayOf(date)) : "";
  std::strcpy(output, name);
  return kOk;
}

PLT_API SHORT DATEADD(LPSTR text, SHORT style, SHORT part, SHORT amount) {
  return addToDateText(text, style, part, amount);
}

// The negated amount is taken in 32 bits, where -(-32768) fits.
PLT_API SHORT DATEDIFF(LPSTR text, SHORT style, SHORT part, SHORT amount) {
  return addToDateText(text, style, part, -int32_t(amount));
}
