// The date records that the core library and PLTDLL pass to each other by far pointer.
//
// DMY: three signed 16-bit words, day (1-31), month (1-12), year (four digits). As an array of
// three int16_t it has no padding, so callers pass an int16_t[3].
//
// DateFormat: a packed 7-byte record, read and written through the accessors below:
//   0  u16  century flag: 1 four-digit years, 0 two-digit years
//   2  u8   separator character
//   3  u16  format code: 100 day-month name-year, 101 day-month-year, 102 month-day-year,
//           103 year-month-day
//   5  u16  spin flag (date edits only)
#pragma once

#include <cstdint>

namespace pltdll {

enum DmyField { kDmyDay = 0, kDmyMonth = 1, kDmyYear = 2 };

constexpr int kDateFormatSize = 7;
constexpr int kDateFormatCentury = 0;
constexpr int kDateFormatSeparator = 2;
constexpr int kDateFormatCode = 3;
constexpr int kDateFormatSpin = 5;

inline uint16_t recordWord(const uint8_t* record, int offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}
inline void setRecordWord(uint8_t* record, int offset, uint16_t value) {
  record[offset] = static_cast<uint8_t>(value & 0xFF);
  record[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace pltdll
