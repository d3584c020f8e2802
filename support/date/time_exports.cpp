// The time exports of PLDATE: time texts, seconds of the day, parts, time arithmetic and the time
// field of date styles 11 and 12.
#include <cstring>

#include "pldate_calendar.h"
#include "pldate.h"
#include "date/text_fields.h"
#include "date/time_text.h"
#include "kernel.h"

using namespace pldate;

namespace {

bool isTimePart(int16_t part) { return part >= DATEPART_YEAR && part <= DATEPART_SECOND; }
bool addsTime(int16_t part) { return part >= DATEPART_HOUR && part <= DATEPART_SECOND; }

void storeTime(const Hms& time, SHORT* hour, SHORT* minute, SHORT* second) {
  *hour = toShort(time.hour);
  *minute = toShort(time.minute);
  *second = toShort(time.second);
}

// HMSTOTIME: the range bits of the time; the text is written even when they are set.
int16_t writeTime(const Hms& time, char* output, int16_t style) {
  const int16_t bits = timeRangeBits(time);
  if (!output) return kNoOutput;
  if (!isTimeStyle(style)) return int16_t(bits + kBadTimeStyle);
  const std::string text = formatTime(time, style);
  std::memcpy(output, text.c_str(), text.size() + 1);
  return bits;
}

// HMSTOSEC: the bit of the last failing check alone; the output is unchanged then.
int16_t toSeconds(const Hms& time, LONG* seconds) {
  int16_t code = kOk;
  if (time.hour < 0 || time.hour > 23) code = kBadHour;
  if (time.minute < 0 || time.minute > 59) code = kBadMinute;
  if (time.second < 0 || time.second > 59) code = kBadSecond;
  if (code != kOk) return code;
  if (!seconds) return kNoOutput;
  *seconds = LONG(secondsOfDay(time));
  return kOk;
}

// SECTOHMS: truncating division, negative seconds and minutes borrowing from the next field up;
// kBadHour when the hour does not fit into the 16-bit output.
int16_t fromSeconds(int64_t seconds, Hms& time) {
  Hms result{int32_t(seconds / 3600), int32_t(seconds % 3600 / 60), int32_t(seconds % 60)};
  if (result.second < 0) {
    result.second += 60;
    --result.minute;
  }
  if (result.minute < 0) {
    result.minute += 60;
    --result.hour;
  }
  if (!fitsShort(result.hour)) return kBadHour;
  time = result;
  return kOk;
}

// HMSTODATE: the time written into the time field of a style 11 or 12 text.
int16_t writeTimeIntoDate(const Hms& time, char* text, int16_t dateStyle) {
  if (!text) return kNoOutput;
  if (!hasTimeField(dateStyle)) return kOk;
  std::string work = workCopy(text);
  writeTimeField(work, dateStyle, time);
  std::memcpy(text, work.c_str(), work.size() + 1);
  return timeRangeBits(time);
}

// TIMEADD and TIMEDIFF: the text's time plus the amount, wrapped into one day, written back.
int16_t addToTimeText(LPSTR text, int16_t style, int16_t part, int32_t amount) {
  Hms time;
  const int16_t code = readTime(workCopy(text), style, time);
  if (code & ~(kBadHour | kBadMinute | kBadSecond)) return code;
  if (!isTimePart(part)) return kBadPart;
  if (!addsTime(part)) return kOk;
  const int64_t unit = part == DATEPART_HOUR ? 3600 : part == DATEPART_MINUTE ? 60 : 1;
  const int64_t seconds = floorMod(secondsOfDay(time) + unit * amount, kSecondsPerDay);
  return writeTime(Hms{int32_t(seconds / 3600), int32_t(seconds % 3600 / 60), int32_t(seconds % 60)}, text, style);
}

// A reader of time texts: readTime for time styles, readTimeField for date styles.
using TimeReader = int16_t (*)(std::string_view text, int16_t style, Hms& time);

// TIMETOHMS and DATETOHMS: the read values go out in every case, with the reader's code.
int16_t readTimeOut(TimeReader read, LPCSTR text, int16_t style, SHORT* hour, SHORT* minute, SHORT* second) {
  if (!hour || !minute || !second) return kNoOutput;
  Hms time;
  const int16_t code = read(workCopy(text), style, time);
  storeTime(time, hour, minute, second);
  return code;
}

// CONVERTTIME and DATETOTIME: the read time written as a time text.
int16_t readAsTimeText(TimeReader read, LPCSTR text, int16_t style, LPSTR output, int16_t outStyle) {
  Hms time;
  if (const int16_t code = read(workCopy(text), style, time)) return code;
  return writeTime(time, output, outStyle);
}

}  // namespace

PLT_API SHORT TIMETOHMS(LPCSTR text, SHORT style, SHORT* hour, SHORT* minute, SHORT* second) {
  return readTimeOut(readTime, text, style, hour, minute, second);
}

PLT_API SHORT HMSTOTIME(SHORT hour, SHORT minute, SHORT second, LPSTR output, SHORT style) {
  return writeTime(Hms{hour, minute, second}, output, style);
}

PLT_API SHORT CONVERTTIME(LPCSTR text, SHORT style, LPSTR output, SHORT outStyle) {
  return readAsTimeText(readTime, text, style, output, outStyle);
}

PLT_API SHORT GETTIME(LPSTR output, SHORT style) {
  PLTDATETIME now;
  PltGetLocalDateTime(&now);
  return writeTime(Hms{now.hour, now.minute, now.second}, output, style);
}

PLT_API SHORT HMSTOSEC(SHORT hour, SHORT minute, SHORT second, LONG* seconds) {
  return toSeconds(Hms{hour, minute, second}, seconds);
}

PLT_API SHORT SECTOHMS(LONG seconds, SHORT* hour, SHORT* minute, SHORT* second) {
  if (!hour || !minute || !second) return kNoOutput;
  Hms time;
  if (const int16_t code = fromSeconds(seconds, time)) return code;
  storeTime(time, hour, minute, second);
  return kOk;
}

PLT_API SHORT TIMETOSEC(LPCSTR text, SHORT style, LONG* seconds) {
  Hms time;
  if (const int16_t code = readTime(workCopy(text), style, time)) return code;
  return toSeconds(time, seconds);
}

PLT_API SHORT SECTOTIME(LONG seconds, LPSTR output, SHORT style) {
  Hms time;
  if (const int16_t code = fromSeconds(seconds, time)) return code;
  return writeTime(time, output, style);
}

PLT_API SHORT TIMEPART(LPCSTR text, SHORT style, SHORT part, SHORT* value) {
  Hms time;
  if (const int16_t code = readTime(workCopy(text), style, time)) return code;
  if (!isTimePart(part)) return kBadPart;
  if (!addsTime(part)) return kOk;
  if (!value) return kNoOutput;
  *value = toShort(part == DATEPART_HOUR ? time.hour : part == DATEPART_MINUTE ? time.minute : time.second);
  return kOk;
}

PLT_API SHORT TIMEADD(LPSTR text, SHORT style, SHORT part, SHORT amount) {
  return addToTimeText(text, style, part, amount);
}

// The negated amount is taken in 32 bits, where -(-32768) fits.
PLT_API SHORT TIMEDIFF(LPSTR text, SHORT style, SHORT part, SHORT amount) {
  return addToTimeText(text, style, part, -int32_t(amount));
}

PLT_API SHORT DATETOHMS(LPCSTR text, SHORT dateStyle, SHORT* hour, SHORT* minute, SHORT* second) {
  return readTimeOut(readTimeField, text, dateStyle, hour, minute, second);
}

PLT_API SHORT HMSTODATE(SHORT hour, SHORT minute, SHORT second, LPSTR text, SHORT dateStyle) {
  return writeTimeIntoDate(Hms{hour, minute, second}, text, dateStyle);
}

PLT_API SHORT DATETOTIME(LPCSTR text, SHORT dateStyle, LPSTR output, SHORT timeStyle) {
  return readAsTimeText(readTimeField, text, dateStyle, output, timeStyle);
}

PLT_API SHORT TIMETODATE(LPCSTR timeText, SHORT timeStyle, LPSTR dateText, SHORT dateStyle) {
  Hms time;
  if (const int16_t code = readTime(workCopy(timeText), timeStyle, time)) return code;
  return writeTimeIntoDate(time, dateText, dateStyle);
}

PLT_API SHORT DATETOSEC(LPCSTR text, SHORT dateStyle, LONG* seconds) {
  if (!seconds) return kNoOutput;
  *seconds = 0;
  if (!hasTimeField(dateStyle)) return kOk;
  Hms time;
  if (const int16_t code = readTimeField(workCopy(text), dateStyle, time)) return code;
  return toSeconds(time, seconds);
}

PLT_API SHORT SECTODATE(LONG seconds, LPSTR text, SHORT dateStyle) {
  if (!hasTimeField(dateStyle)) return kOk;
  Hms time;
  if (const int16_t code = fromSeconds(seconds, time)) return code;
  return writeTimeIntoDate(time, text, dateStyle);
}
