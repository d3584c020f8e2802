// Field texts as scripts see them and as the fields hold them (see dbase_files.h).
//
// Dates: a field holds YYYYMMDD; scripts see two-digit years in the task's date order with its
// date separator (0 MM?DD?YY, 1 DD?MM?YY, 2 YY?MM?DD). A two-digit year from a script takes the
// century that puts the date nearest to the one the field holds, so that a date written back as
// it was shown keeps its century; only an empty field takes the pivot's: 00 to 49 are 2000 to
// 2049, 50 to 99 are 1950 to 1999. A date that is no calendar day is refused.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/ansi.h"
#include "model/task_state.h"
#include "pltdll/date_values.h"
#include "script/dbase_files.h"

namespace plt::script {

namespace {

constexpr int kCenturyPivot = 50;
constexpr int kDateWidth = 8;

// Offsets of the year, month and day digit pairs in a script date text of the date order.
struct DatePositions {
  int year, month, day;
};

DatePositions datePositions() {
  switch (task().intl.dateOrder()) {
    case 1: return {6, 3, 0};
    case 2: return {0, 3, 6};
    default: return {6, 0, 3};
  }
}

char dateSeparator() {
  char separator = task().intl.dateSeparator();
  if (separator == '\0') separator = task().intlInfo.sDate[0];
  return separator != '\0' ? separator : '/';
}

void removeTrailingBlanks(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

bool isDigitPair(const char* text) {
  return std::isdigit(static_cast<unsigned char>(text[0])) && std::isdigit(static_cast<unsigned char>(text[1]));
}

// YYYYMMDD into the script's form; a field that is no date is shown as it stands.
void fieldDateToScript(const char* field, char* text) {
  for (int i = 0; i < kDateWidth; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) {
      std::memcpy(text, field, kDateWidth);
      text[kDateWidth] = '\0';
      return;
    }
  }
  DatePositions at = datePositions();
  char separator = dateSeparator();
  std::memset(text, separator, kDateWidth);
  std::memcpy(text + at.year, field + 2, 2);
  std::memcpy(text + at.month, field + 4, 2);
  std::memcpy(text + at.day, field + 6, 2);
  text[kDateWidth] = '\0';
}

int digitPair(const char* text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// The field's YYYYMMDD as one number, for comparing dates; -1 when it holds no date (blanks,
// zeros as other programs write for no date, or other text).
long fieldDateNumber(const char* field) {
  long number = 0;
  for (int i = 0; i < kDateWidth; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) return -1;
    number = number * 10 + (field[i] - '0');
  }
  return number >= 10000 ? number : -1;  // year 0 is none
}

bool calendarDay(int year, int month, int day) {
  int16_t dmy[3];
  dmy[pltdll::kDmyDay] = static_cast<int16_t>(day);
  dmy[pltdll::kDmyMonth] = static_cast<int16_t>(month);
  dmy[pltdll::kDmyYear] = static_cast<int16_t>(year);
  return year >= 1 && year <= 9999 && DATEINTISVALID(dmy) != 0;
}

// The year of a two-digit year: the century of the field's date, the one before or the one after,
// whichever puts the date nearest to the field's (the later one on a tie); the pivot's for a field
// without a date. 0 when none of them makes a calendar day.
int fullYear(int shortYear, int month, int day, const char* field) {
  long stored = fieldDateNumber(field);
  if (stored < 0) {
    int year = (shortYear < kCenturyPivot ? 2000 : 1900) + shortYear;
    return calendarDay(year, month, day) ? year : 0;
  }
  int century = static_cast<int>(stored / 1000000);
  int nearest = 0;
  long nearestDistance = 0;
  for (int candidate = century - 1; candidate <= century + 1; ++candidate) {
    int year = candidate * 100 + shortYear;
    if (!calendarDay(year, month, day)) continue;
    long distance = std::labs(year * 10000L + month * 100 + day - stored);
    if (nearest == 0 || distance <= nearestDistance) {
      nearest = year;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// The script's date into YYYYMMDD beside the field's date `field`; false when the text is shorter
// than the layout, a digit pair is missing or the date is no calendar day.
bool scriptDateToField(const char* text, const char* field, char* date) {
  if (std::strlen(text) < static_cast<size_t>(kDateWidth)) return false;
  DatePositions at = datePositions();
  if (!isDigitPair(text + at.year) || !isDigitPair(text + at.month) || !isDigitPair(text + at.day)) return false;
  int month = digitPair(text + at.month), day = digitPair(text + at.day);
  int year = fullYear(digitPair(text + at.year), month, day, field);
  if (year == 0) return false;
  std::snprintf(date, kDateWidth + 1, "%04d%02d%02d", year, month, day);
  return true;
}

}  // namespace

void fieldToScriptText(const char* area, char type, int width, char* text) {
  DBFLDTOA(area, static_cast<SHORT>(width), text);
  switch (type) {
    case 'C': OemToAnsi(text, text); break;
    case 'D':
      if (width == kDateWidth) fieldDateToScript(area, text);
      break;
    case 'M': std::strcpy(text, "memo"); break;
    case 'L': case 'N': break;
    default: std::strcpy(text, "pict"); break;
  }
  removeTrailingBlanks(text);
}

bool scriptTextToField(const char* text, char type, int width, int decimals, char* area) {
  switch (type) {
    case 'C': case 'L': {
      char oem[kTextSlot];
      lstrcpyn(oem, text, sizeof oem);
      AnsiToOem(oem, oem);
      DBFSTRCPY(area, 'l', static_cast<UINT>(width), oem);
      return true;
    }
    case 'D': {
      char date[kDateWidth + 1];
      if (text[0] == '\0') {
        DBFSTRCPY(area, 'l', static_cast<UINT>(width), "");
        return true;
      }
      if (width != kDateWidth || !scriptDateToField(text, area, date)) return false;
      DBFSTRCPY(area, 'l', static_cast<UINT>(width), date);
      return true;
    }
    case 'N':
      if (text[0] == '\0') {
        DBFSTRCPY(area, 'l', static_cast<UINT>(width), "");
        return true;
      }
      return DBATOFLD(text, static_cast<SHORT>(width), static_cast<SHORT>(decimals), area) == DBKIT_OK;
    default: return false;
  }
}

}  // namespace plt::script
