// The two international records of a task.
//
// IntlRecord is filled by _INTERNATIONAL from WIN.INI [intl] and handed to that export by far
// pointer, so it is a byte image (24 bytes, little-endian):
//   0   u16      date order ("iDate": 0 month-day-year, 1 day-month-year, 2 year-month-day)
//   2   u16      time format ("iTime": 0 12-hour, 1 24-hour)
//   4   8 bytes  AM text ("s1159", at most 7 characters)
//   12  8 bytes  PM text ("s2359")
//   20  char     decimal character ("sDecimal")
//   21  char     date separator ("sDate")
//   22  char     time separator ("sTime")
//   23  char     list separator ("sList")
//
// IntlInfo holds the strings that the number, date and time formatting uses ("Intl" section);
// it never leaves the library.
#pragma once

#include <cstdint>

#include "model/le_bytes.h"

namespace plt {

namespace intl_field {
constexpr size_t kDateOrder = 0;
constexpr size_t kTimeFormat = 2;
constexpr size_t kAmText = 4;
constexpr size_t kPmText = 12;
constexpr size_t kDesignatorWidth = 8;
constexpr size_t kDecimal = 20;
constexpr size_t kDateSeparator = 21;
constexpr size_t kTimeSeparator = 22;
constexpr size_t kListSeparator = 23;
constexpr size_t kRecordSize = 24;
}  // namespace intl_field

struct IntlRecord {
  uint8_t bytes[intl_field::kRecordSize] = {};

  uint16_t dateOrder() const { return getU16(bytes, intl_field::kDateOrder); }
  uint16_t timeFormat() const { return getU16(bytes, intl_field::kTimeFormat); }
  const char* amText() const { return reinterpret_cast<const char*>(bytes + intl_field::kAmText); }
  const char* pmText() const { return reinterpret_cast<const char*>(bytes + intl_field::kPmText); }
  char decimal() const { return static_cast<char>(bytes[intl_field::kDecimal]); }
  char dateSeparator() const { return static_cast<char>(bytes[intl_field::kDateSeparator]); }
  char timeSeparator() const { return static_cast<char>(bytes[intl_field::kTimeSeparator]); }
  char listSeparator() const { return static_cast<char>(bytes[intl_field::kListSeparator]); }
};

struct IntlInfo {
  char s1159[9] = "AM";
  char s2359[9] = "PM";
  char sTime[4] = ":";
  char sDate[4] = "/";
  char sCurrency[4] = "$";
  char sThousand[4] = ",";
  char sDecimal[4] = ".";
};

}  // namespace plt
