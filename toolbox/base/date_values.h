// The library's own helpers beside the exports of pltdll/date_values.h.
#pragma once

#include "pltdll/date_records.h"
#include "pltdll/date_values.h"

namespace pltdll {

constexpr int kDateTextSize = 12;  // the longest layout and its terminator

struct DateLayout {
  int length;  // text length
  int day, month, year;  // positions
};
// The layout of a format; length 0 for an unknown code.
DateLayout dateLayout(const BYTE* format);
int daysInMonth(int month, int year);  // 31 for a month outside 1 to 12
// The year of a field read without the century flag: the 60 rule.
int yearWithoutCentury(int value);
// The validation of DATESTRINGISVALID; without the year bound when yearBound is false.
bool dateTextIsValid(const char* text, const BYTE* format, bool yearBound);
// The weekday (0 Sunday to 6 Saturday) of a date of the Gregorian calendar, whatever the start year.
int weekdayOf(int day, int month, int year);
// The three-letter month name (1 to 12), or null.
const char* shortMonthName(int month);
// The month (1 to 12) whose name begins with the given letters (any case), after `after`; 0 for none.
int monthNameStartingWith(const char* letters, int count, int after = 0);

}  // namespace pltdll
