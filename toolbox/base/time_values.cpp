// The time functions: HMS <-> text, validation and seconds of the day.
#include "base/time_values.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "kernel.h"
#include "pltdll/date_records.h"
#include "pltdll/dos.h"
#include "user.h"

using pltdll::recordWord;

namespace {

// Converts times between text, three words for hours, minutes and seconds, and seconds of the day;
// a format record chooses the clock, the seconds and the separator. Reading comes in two
// strengths: TIMESTRINGTOHMS takes what it finds at fixed positions and reports no error, while
// TIMESTRINGISVALID checks the exact form, so a caller that needs a verdict must ask the latter.
// TIMEHMSTOSTRING writes a blank before AM or PM that the validation refuses, so its 12-hour text
// has to lose that blank first. Nothing is kept between calls; results go into the caller's
// buffers.
bool twentyFour(const BYTE* format) { return recordWord(format, pltdll::kTimeFormat24) != 0; }
bool withSeconds(const BYTE* format) { return recordWord(format, pltdll::kTimeFormatSeconds) != 0; }

// Two digits at a position; -1 when either is not a digit or the text is shorter.
int twoDigits(const char* text, int position) {
  if (static_cast<int>(strlen(text)) < position + 2) return -1;
  unsigned char a = static_cast<unsigned char>(text[position]), b = static_cast<unsigned char>(text[position + 1]);
  if (!isdigit(a) || !isdigit(b)) return -1;
  return (a - '0') * 10 + (b - '0');
}

// The library's string-to-integer rule on two characters at a position (absent reads 0).
int readTwo(const char* text, int position) {
  // Keeps the loops below from starting beyond the terminator.
  if (static_cast<int>(strlen(text)) <= position) return 0;
  // Skipped blanks count towards the two characters, and the first other character ends the
  // number: " 9" and "9:" both read 9.
  int value = 0, i = position;
  while (i < position + 2 && text[i] == ' ') ++i;
  while (i < position + 2 && isdigit(static_cast<unsigned char>(text[i]))) value = value * 10 + (text[i++] - '0');
  return value;
}

bool markerAt(const char* upper, int position) {
  // Tests just the two letters at the position; the caller's length check rules out anything after
  // them.
  return strncmp(upper + position, "AM", 2) == 0 || strncmp(upper + position, "PM", 2) == 0;
}

}  // namespace

namespace pltdll {
BYTE profileTimeSeparator() {
  // The first character of the entry is the separator, and the rest is ignored.
  char value[8];
  GetProfileString("intl", "sTime", ":", value, sizeof value);
  return static_cast<BYTE>(value[0]);
}
}  // namespace pltdll

// The buffer must hold 12 bytes: eight for the digits and separators, three for the blank and
// marker, and the terminator.
PLT_API LPSTR TIMEHMSTOSTRING(const WORD* hms, LPSTR buffer, const BYTE* format) {
  // The remainders keep each part to two digits, so that the text cannot outgrow eight characters.
  unsigned hours = hms[0] % 100, minutes = hms[1] % 100, seconds = hms[2] % 100;
  const char* marker = "";
  if (!twentyFour(format)) {
    // The marker is chosen before the hour is reduced: 0 becomes 12 AM, 12 stays 12 PM and 21
    // becomes 09 PM.
    marker = hours >= 12 ? " PM" : " AM";
    if (hours == 0) hours = 12;
    else if (hours > 12) hours -= 12;
  }
  char separator = static_cast<char>(format[pltdll::kTimeFormatSeparator]);
  char text[16];
  if (withSeconds(format)) snprintf(text, sizeof text, "%02u%c%02u%c%02u", hours, separator, minutes, separator, seconds);
  else snprintf(text, sizeof text, "%02u%c%02u", hours, separator, minutes);
  // A zero separator ends the text early.
  snprintf(buffer, 12, "%.8s%s", text, marker);
  return buffer;
}

PLT_API WORD* TIMESTRINGTOHMS(LPCSTR text, WORD* hms, const BYTE* format) {
  // Cleared first, so a null, empty or short text leaves zeros in the parts it lacks.
  hms[0] = hms[1] = hms[2] = 0;
  if (text == nullptr || text[0] == 0) return hms;
  int length = static_cast<int>(strlen(text));
  int hours = readTwo(text, 0);
  if (!twentyFour(format)) {
    // Looks for the letter anywhere and in either case, so a blank before the marker does no harm.
    // 12 am becomes hour 0, 12 pm stays 12, and an hour without a marker is taken as it is.
    if (strpbrk(text, "aA") != nullptr) {
      if (hours == 12) hours = 0;
    } else if (strpbrk(text, "pP") != nullptr) {
      if (hours != 12) hours += 12;
    }
  }
  hms[0] = static_cast<WORD>(hours);
  // Positions are fixed, so the hour needs both its digits: "9:30" is only four long and gives 9
  // hours and 0 minutes.
  if (length > 4) hms[1] = static_cast<WORD>(readTwo(text, 3));
  if (withSeconds(format) && length > 7) hms[2] = static_cast<WORD>(readTwo(text, 6));
  return hms;
}

PLT_API SHORT TIMESTRINGISVALID(LPCSTR text, const BYTE* format) {
  if (text == nullptr || format == nullptr) return 0;
  char upper[24];
  snprintf(upper, sizeof upper, "%s", text);
  // A text of 24 characters or more was cut by the copy and is refused here, not judged by its
  // beginning.
  if (strlen(text) >= sizeof upper) return 0;
  for (char* p = upper; *p; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  char separator = static_cast<char>(format[pltdll::kTimeFormatSeparator]);
  bool clock24 = twentyFour(format);
  int length = static_cast<int>(strlen(upper));
  if (clock24) {
    // This rejects letters and blanks anywhere; whether the separators stand in the right places
    // is tested below.
    for (const char* p = upper; *p; ++p)
      if (!isdigit(static_cast<unsigned char>(*p)) && *p != separator) return 0;
  } else if (strstr(upper, "AM") == nullptr && strstr(upper, "PM") == nullptr) {
    return 0;
  }
  // With a separator of 0 any character passes at that place, as long as the text goes beyond it.
  auto separatorAt = [&](int position) { return length > position && (separator == 0 || upper[position] == separator); };
  if (!separatorAt(2)) return 0;
  // A part that is not two digits gives -1, which the range checks below refuse.
  int hours = twoDigits(upper, 0), minutes = twoDigits(upper, 3);
  if (clock24 ? (hours < 0 || hours > 23) : (hours < 1 || hours > 12)) return 0;
  if (minutes < 0 || minutes > 59) return 0;
  if (withSeconds(format)) {
    if (!separatorAt(5)) return 0;
    int seconds = twoDigits(upper, 6);
    if (seconds < 0 || seconds > 59) return 0;
    return clock24 ? length == 8 : (length == 10 && markerAt(upper, 8));
  }
  // The exact length excludes anything extra: "09:30 PM" has 8 characters instead of 7 and fails.
  return clock24 ? length == 5 : (length == 7 && markerAt(upper, 5));
}

// The parts are not checked, so 25 hours simply give 90000.
PLT_API DWORD TIMEHMSTOSECONDS(const WORD* hms) { return DWORD(hms[0]) * 3600 + DWORD(hms[1]) * 60 + hms[2]; }

// Hours are not wrapped at a day's end: 90000 gives 25, so callers keep the value at 86399 or
// below for a time of day.
PLT_API WORD* TIMESECONDSTOHMS(DWORD seconds, WORD* hms) {
  hms[0] = static_cast<WORD>(seconds / 3600);
  hms[1] = static_cast<WORD>(seconds % 3600 / 60);
  hms[2] = static_cast<WORD>(seconds % 60);
  return hms;
}

PLT_API LPSTR TIMEGETCURRENTTIME(LPSTR buffer, const BYTE* format) {
  WORD hms[3];
  SYSGETTIME(&hms[0], &hms[1], &hms[2]);
  return TIMEHMSTOSTRING(hms, buffer, format);
}

// With a window the record is requested from it by message. With 0 it is filled from the user's
// settings, with seconds and spin off. The result is 1 in both cases.
PLT_API SHORT TIMEGETFORMAT(HWND window, BYTE* format) {
  if (window != 0) {
    SendMessage(window, WM_USER + 37, 0, reinterpret_cast<LPARAM>(format));
    return 1;
  }
  pltdll::setRecordWord(format, pltdll::kTimeFormat24, static_cast<uint16_t>(GetProfileInt("intl", "iTime", 0)));
  pltdll::setRecordWord(format, pltdll::kTimeFormatSeconds, 0);
  format[pltdll::kTimeFormatSeparator] = pltdll::profileTimeSeparator();
  pltdll::setRecordWord(format, pltdll::kTimeFormatSpin, 0);
  return 1;
}

// The window's answer is not passed on, so the 1 returned does not tell whether the format was
// taken.
PLT_API SHORT TIMESETFORMAT(HWND window, const BYTE* format) {
  SendMessage(window, WM_USER + 36, 0, reinterpret_cast<LPARAM>(format));
  return 1;
}
