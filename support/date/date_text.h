// Date texts of the library's date styles: reading (DATETOYMD) and writing (YMDTODATE).
//
//   0 mm/dd/yy    1 mm-dd-yy    2 dd/mm/yy    3 dd.mm.yy    4 dd-mm-yy    5 yy/mm/dd   6 yy.mm.dd
//   7 yymmdd      8 dd Mon yy   9 dd-Mon-yy  10 Mon dd yy  11 Mon dd yyyy hh:mmAM
//  12 yyyy-mm-dd-hh:mm:ss.ffffff  13 dd/Mon/yy  14 Mon/dd/yy
// 100-110, 113 and 114 are the same texts with four-digit years; every other style is invalid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pldate_calendar.h"
#include "date/time_text.h"

namespace pldate {

bool isDateStyle(int16_t style);

// Reads a date text. Returns kBadDateStyle, kTooShort, kBadMonth (also for an unknown month name),
// kBadDay, or kNoSuchDay for a year outside the signed 16-bit range; `date` holds the values read
// in every case. The time of styles 11 and 12 is not read here.
int16_t readDate(std::string_view text, int16_t style, Ymd& date);

// Writes a date text in `style`; styles 11 and 12 also carry `time`. Returns kOk with the text in
// `text`, or kBadDateStyle, kBadMonth, kBadDay (nothing written then).
int16_t formatDate(const Ymd& date, int16_t style, const Hms& time, std::string& text);

// The three-letter names, as stored (month 1-12, weekday 0 Sunday - 6 Saturday).
const char* monthName(int32_t month);
const char* weekdayName(int32_t weekday);

}  // namespace pldate
