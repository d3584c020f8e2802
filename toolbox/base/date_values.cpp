// The date functions: DMY <-> text in the fixed layouts, validation, day numbers and weekdays.
#include "base/date_values.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "kernel.h"
#include "pldate_calendar.h"
#include "pltdll/dos.h"
#include "user.h"

namespace {

// Turns dates between three forms: text in a fixed layout, a DMY triple and a day number.
// dateLayout gives the positions by which DATESTRINGTODMY reads a text without checking it, while
// dateTextIsValid judges a text strictly by its separators and field widths. Day arithmetic goes
// through DATEDMYTOJULIAN and DATEJULIANTODMY, which share julianStart, so two numbers can be
// compared only when both were made with the same start year.
const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The year in which day numbers begin. Numbers stored before a change, such as a date edit's
// range, are not converted.
int16_t julianStart = 1;  // one value for every caller

// The library's string-to-integer rule on at most `count` characters (-1: to the end).
int readNumber(const char* text, int count) {
  // Leading blanks use up part of `count`: " 5" read with 2 gives 5. Reading stops at the first
  // other character, and a text without digits gives 0.
  int i = 0;
  auto more = [&] { return text[i] != 0 && (count < 0 || i < count); };
  while (more() && text[i] == ' ') ++i;
  bool negative = false;
  if (more() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // The limit keeps the value below 10000000, so a long row of digits cannot overflow it.
  long value = 0;
  while (more() && isdigit(static_cast<unsigned char>(text[i])) && value < 1000000) value = value * 10 + (text[i++] - '0');
  return static_cast<int>(negative ? -value : value);
}

// The text from a position, or "" when the text ends before it.
const char* from(const char* text, int position) {
  int length = static_cast<int>(strlen(text));
  return position <= length ? text + position : "";
}

bool century(const BYTE* format) { return pltdll::recordWord(format, pltdll::kDateFormatCentury) != 0; }
int formatCode(const BYTE* format) { return pltdll::recordWord(format, pltdll::kDateFormatCode); }

// The day of the year (0 for 1 January); days past the month and months past December count on.
int dayOfYear(int day, int month, int year) { return static_cast<int>(pldate::dayNumber({year, month, day}, year)); }

// The NUL is no digit, so a text shorter than `count` ends the loop in time.
bool allDigits(const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (!isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

namespace pltdll {

// The code sets the order: 100 with four year digits is 31-DEC-2024, length 11, with day, month
// and year at 0, 3 and 7; 102 puts the month first, 103 the year. An unknown code has length 0,
// which DATEDMYTOSTRING and dateTextIsValid test.
DateLayout dateLayout(const BYTE* format) {
  bool c = century(format);
  switch (formatCode(format)) {
    case 100: return {c ? 11 : 9, 0, 3, 7};
    case 101: return {c ? 10 : 8, 0, 3, 6};
    case 102: return {c ? 10 : 8, 3, 0, 6};
    case 103: return {c ? 10 : 8, c ? 8 : 6, c ? 5 : 3, 0};
    default: return {0, 0, 0, 0};
  }
}

int daysInMonth(int month, int year) { return month < 1 || month > 12 ? 31 : pldate::daysInMonth(year, month); }

// 59 gives 2059 and 60 gives 1960.
int yearWithoutCentury(int value) { return value < 60 ? 2000 + value : 1900 + value; }

const char* shortMonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : nullptr; }

// `after` lets a caller go on from a hit: "JU" finds 6, after 6 it finds 7, after 7 it answers 0.
int monthNameStartingWith(const char* letters, int count, int after) {
  for (int m = after + 1; m <= 12; ++m)
    if (count <= 3 && strncasecmp(kMonthNames[m - 1], letters, count) == 0) return m;
  return 0;
}

int weekdayOf(int day, int month, int year) { return pldate::weekdayOf({year, month, day}); }

bool dateTextIsValid(const char* text, const BYTE* format, bool yearBound) {
  DateLayout layout = dateLayout(format);
  if (layout.length == 0 || static_cast<int>(strlen(text)) != layout.length) return false;
  char separator = static_cast<char>(format[kDateFormatSeparator]);
  int separators = 0;
  for (const char* p = text; *p; ++p) {
    // The separator is tested first, so a blank may be the separator; otherwise a blank is
    // refused.
    if (*p == separator) ++separators;
    else if (*p == ' ') return false;
  }
  // Exactly two separators make sure that neither strchr below answers null.
  if (separators != 2) return false;
  const char* first = text;
  const char* second = strchr(first, separator) + 1;
  const char* third = strchr(second, separator) + 1;
  auto fieldLength = [&](const char* start) {
    const char* end = strchr(start, separator);
    return static_cast<int>(end != nullptr ? end - start : strlen(start));
  };
  const char *day = first, *month = second, *year = third;
  int code = formatCode(format);
  if (code == 102) day = second, month = first;
  if (code == 103) year = first, day = third;
  int yearDigits = century(format) ? 4 : 2;
  if (fieldLength(year) != yearDigits || !allDigits(year, yearDigits)) return false;
  int yearValue = readNumber(year, yearDigits);
  if (!century(format)) yearValue = yearWithoutCentury(yearValue);
  if (yearBound && (yearValue < 1 || yearValue > 2099)) return false;
  int monthValue;
  if (code == 100) {
    if (fieldLength(month) != 3) return false;
    monthValue = 0;
    for (int m = 1; m <= 12 && monthValue == 0; ++m)
      if (strncasecmp(month, kMonthNames[m - 1], 3) == 0) monthValue = m;
    if (monthValue == 0) return false;
  } else {
    if (fieldLength(month) != 2 || !allDigits(month, 2)) return false;
    monthValue = readNumber(month, 2);
    if (monthValue < 1 || monthValue > 12) return false;
  }
  // The total length and the other widths are already fixed, so a day at least 2 wide is exactly 2
  // wide.
  if (fieldLength(day) < 2 || !allDigits(day, 2)) return false;
  int dayValue = readNumber(day, 2);
  // 29-02-23 in code 101 fails here: 23 becomes 2023, whose February has 28 days.
  return dayValue >= 1 && dayValue <= daysInMonth(monthValue, yearValue);
}

}  // namespace pltdll

using namespace pltdll;

PLT_API int16_t* DATESTRINGTODMY(LPCSTR text, int16_t* dmy, const BYTE* format) {
  dmy[kDmyDay] = dmy[kDmyMonth] = dmy[kDmyYear] = 0;
  if (text == nullptr) return dmy;
  DateLayout layout = dateLayout(format);
  int code = formatCode(format);
  dmy[kDmyDay] = static_cast<int16_t>(readNumber(from(text, layout.day), 2));
  if (code == 100) {
    const char* name = from(text, layout.month);
    int month = 0;
    if (strlen(name) >= 3) month = monthNameStartingWith(name, 3);
    dmy[kDmyMonth] = static_cast<int16_t>(month);
  } else {
    dmy[kDmyMonth] = static_cast<int16_t>(readNumber(from(text, layout.month), 2));
  }
  // Only code 103 has fields after the year; in the others it is read to the end, so "123" in a
  // two-digit format stays 123.
  int digits = code == 103 ? (century(format) ? 4 : 2) : -1;
  int year = readNumber(from(text, layout.year), digits);
  if (!century(format) && year >= 0 && year < 100) year = yearWithoutCentury(year);
  dmy[kDmyYear] = static_cast<int16_t>(year);
  return dmy;
}

PLT_API LPSTR DATEDMYTOSTRING(const int16_t* dmy, LPSTR buffer, const BYTE* format) {
  buffer[0] = 0;
  DateLayout layout = dateLayout(format);
  if (layout.length == 0) return buffer;
  char separator = static_cast<char>(format[kDateFormatSeparator]);
  // Each field is cut to its width: a wild DMY cannot write past the longest layout.
  unsigned day = static_cast<unsigned>(dmy[kDmyDay] < 0 ? -dmy[kDmyDay] : dmy[kDmyDay]) % 100;
  unsigned month = static_cast<unsigned>(dmy[kDmyMonth] < 0 ? -dmy[kDmyMonth] : dmy[kDmyMonth]) % 100;
  unsigned yearValue = static_cast<unsigned>(dmy[kDmyYear] < 0 ? -dmy[kDmyYear] : dmy[kDmyYear]);
  char year[8], monthText[4], dayText[4];
  if (century(format)) snprintf(year, sizeof year, "%02u", yearValue % 10000);
  else snprintf(year, sizeof year, "%02u", yearValue % 100);
  snprintf(dayText, sizeof dayText, "%02u", day);
  int code = formatCode(format);
  if (code == 100) {
    // Three blanks stand for a month without a name, which keeps the later fields in place.
    const char* name = shortMonthName(dmy[kDmyMonth]);
    snprintf(monthText, sizeof monthText, "%s", name != nullptr ? name : "   ");
  } else {
    snprintf(monthText, sizeof monthText, "%02u", month);
  }
  const char* fields[3] = {dayText, monthText, year};
  if (code == 102) fields[0] = monthText, fields[1] = dayText;
  if (code == 103) fields[0] = year, fields[2] = dayText;
  snprintf(buffer, kDateTextSize, "%s%c%s%c%s", fields[0], separator, fields[1], separator, fields[2]);
  return buffer;
}

PLT_API SHORT DATESTRINGISVALID(LPCSTR text, const BYTE* format) {
  return text != nullptr && format != nullptr && dateTextIsValid(text, format, true) ? 1 : 0;
}

// Sets no upper bound on the year and lets year 0 pass, unlike DATESTRINGISVALID, which takes 1 to
// 2099.
PLT_API SHORT DATEINTISVALID(const int16_t* dmy) {
  if (dmy == nullptr) return 0;
  int month = dmy[kDmyMonth];
  return dmy[kDmyYear] >= 0 && month >= 1 && month <= 12 && dmy[kDmyDay] >= 1 &&
                 dmy[kDmyDay] <= daysInMonth(month, dmy[kDmyYear])
             ? 1
             : 0;
}

// With start year 1, 1 January of year 2 is 0 + 365 = 365. For the start year and earlier ones the
// answer is the day of the year alone.
PLT_API DWORD DATEDMYTOJULIAN(const int16_t* dmy) {
  int year = dmy[kDmyYear];
  long long days = dayOfYear(dmy[kDmyDay], dmy[kDmyMonth], year);
  if (year > julianStart) days += pldate::dayNumber({year, 1, 1}, julianStart);
  return static_cast<DWORD>(days);
}

PLT_API int16_t* DATEJULIANTODMY(DWORD dayNumber, int16_t* dmy) {
  long long rest = static_cast<LONG>(dayNumber);
  int year = julianStart;
  if (rest > 0) {
    // Whole 400-year cycles first, then single years.
    long long cycles = rest / 146097;
    year += static_cast<int>(cycles * 400);
    // A cycle has 400 * 365 + 97 days; with whole ones taken off, the year loop runs fewer than
    // 400 times.
    rest -= cycles * 146097;
    while (rest >= (pldate::isLeapYear(year) ? 366 : 365)) rest -= pldate::isLeapYear(year++) ? 366 : 365;
  }
  int month = 1;
  // With start year 1, 59 loses 31 for January and 28 for February, leaving 0: 1 March. The rest
  // counts from 0, hence the + 1 below.
  if (rest > 0)
    while (month < 12 && rest >= daysInMonth(month, year)) rest -= daysInMonth(month++, year);
  dmy[kDmyDay] = static_cast<int16_t>(rest + 1);
  dmy[kDmyMonth] = static_cast<int16_t>(month);
  dmy[kDmyYear] = static_cast<int16_t>(year);
  return dmy;
}

// Negative days work through the unsigned wrap-around. The caller's triple is overwritten: 31
// January 2024 plus 30 becomes 1 March 2024.
PLT_API int16_t* DATEADDDAYS(int16_t* dmy, LONG days) {
  DWORD number = DATEDMYTOJULIAN(dmy) + static_cast<DWORD>(days);
  return DATEJULIANTODMY(number, dmy);
}

// The difference is read as signed, so a smaller first number gives a negative answer.
PLT_API LONG DATESUBTRACTDATES(const int16_t* a, const int16_t* b) {
  return static_cast<LONG>(DATEDMYTOJULIAN(a) - DATEDMYTOJULIAN(b));
}

PLT_API LPSTR DATEGETWEEKDAY(const int16_t* dmy, LPSTR buffer) {
  // Number 0 is Monday. The buffer needs 10 bytes, for "Wednesday" and its NUL.
  strcpy(buffer, kWeekdayNames[DATEDMYTOJULIAN(dmy) % 7]);
  return buffer;
}

PLT_API LPSTR DATEGETCURRENTDATE(LPSTR buffer, const BYTE* format) {
  WORD day, month, year;
  SYSGETDATE(&day, &month, &year);
  int16_t dmy[3] = {static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
  return DATEDMYTOSTRING(dmy, buffer, format);
}

PLT_API SHORT DATESETJULIANSTART(SHORT year) { return julianStart = year; }
PLT_API SHORT DATEGETJULIANSTART() { return julianStart; }

// A window is asked for its own format; 0 takes the settings of WIN.INI instead, where a missing
// iDate means month first. An iDate number outside 0 to 2 leaves the code as the caller passed it,
// so it should hold a defined value.
PLT_API SHORT DATEGETFORMAT(HWND window, BYTE* format) {
  if (window != 0) {
    SendMessage(window, WM_USER + 37, 0, reinterpret_cast<LPARAM>(format));
    return 1;
  }
  char value[32];
  if (GetProfileString("intl", "iDate", "", value, sizeof value) == 0) setRecordWord(format, kDateFormatCode, 102);
  else if (int order = readNumber(value, -1); order >= 0 && order <= 2)
    setRecordWord(format, kDateFormatCode, static_cast<uint16_t>(order == 0 ? 102 : order == 1 ? 101 : 103));
  GetProfileString("intl", "sDate", "/", value, sizeof value);
  format[kDateFormatSeparator] = value[0] != 0 ? static_cast<BYTE>(value[0]) : ' ';
  GetProfileString("intl", "sShortDate", "M/d/yy", value, sizeof value);
  const char* firstY = strpbrk(value, "yY");
  setRecordWord(format, kDateFormatCentury, firstY != nullptr && strcasestr(firstY, "yyyy") != nullptr ? 1 : 0);
  setRecordWord(format, kDateFormatSpin, 0);
  return 1;
}
