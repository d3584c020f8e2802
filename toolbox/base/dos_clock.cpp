// PLTDLL clock services: the DOS date and time, BIOS ticks and the processor type.
//
// Setting the date or time moves the clock of this program only: the library keeps the distance
// between the wanted time and the platform clock and adds it to every reading.
#include <ctime>

#include "kernel.h"
#include "pltdll/dos.h"

namespace {

int64_t clockOffsetSeconds = 0;  // library-wide, as the data segment held it

int64_t secondsOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return static_cast<int64_t>(timegm(&fields));
}

// The platform's local time as seconds (counted as if it were UTC) and its hundredths.
int64_t platformSeconds(int* hundredths) {
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  if (hundredths != nullptr) *hundredths = now.hundredths;
  return secondsOf(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

std::tm programTime(int* hundredths) {
  std::time_t seconds = static_cast<std::time_t>(platformSeconds(hundredths) + clockOffsetSeconds);
  std::tm fields{};
  gmtime_r(&seconds, &fields);
  return fields;
}

bool validDate(int day, int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + ((month == 2 && leap) ? 1 : 0);
}

// Moves the program's clock so that it now reads the given date and time.
void setProgramTime(const std::tm& wanted) {
  clockOffsetSeconds = secondsOf(wanted.tm_year + 1900, wanted.tm_mon + 1, wanted.tm_mday, wanted.tm_hour,
                                 wanted.tm_min, wanted.tm_sec) -
                       platformSeconds(nullptr);
}

}  // namespace

PLT_API void SYSGETTIME(LPWORD hours, LPWORD minutes, LPWORD seconds) {
  std::tm now = programTime(nullptr);
  *hours = static_cast<WORD>(now.tm_hour);
  *minutes = static_cast<WORD>(now.tm_min);
  *seconds = static_cast<WORD>(now.tm_sec);
}

PLT_API WORD SYSSETTIME(WORD hours, WORD minutes, WORD seconds) {
  if (hours > 23 || minutes > 59 || seconds > 59) return 0;
  std::tm wanted = programTime(nullptr);
  wanted.tm_hour = hours;
  wanted.tm_min = minutes;
  wanted.tm_sec = seconds;
  setProgramTime(wanted);
  return 1;
}

PLT_API void SYSGETDATE(LPWORD day, LPWORD month, LPWORD year) {
  std::tm now = programTime(nullptr);
  *day = static_cast<WORD>(now.tm_mday);
  *month = static_cast<WORD>(now.tm_mon + 1);
  *year = static_cast<WORD>(now.tm_year + 1900);
}

PLT_API WORD SYSSETDATE(WORD day, WORD month, WORD year) {
  if (!validDate(day, month, year)) return 0xFF;
  std::tm wanted = programTime(nullptr);
  wanted.tm_mday = day;
  wanted.tm_mon = month - 1;
  wanted.tm_year = year - 1900;
  setProgramTime(wanted);
  return 0;
}

PLT_API DWORD TICKCOUNT() {
  int hundredths = 0;
  std::tm now = programTime(&hundredths);
  int64_t centiseconds = ((now.tm_hour * 60 + now.tm_min) * 60 + now.tm_sec) * 100LL + hundredths;
  // The BIOS timer runs at 1193180 / 65536 ticks a second.
  return static_cast<DWORD>(centiseconds * 1193180 / 65536 / 100);
}

PLT_API WORD GETCPUTYPE() { return 3; }
