// Reading a time typed into a data field of the time type.
#pragma once

#include <cstdint>
#include <string>

namespace plt {

// The marker texts of the 12-hour clock besides "a", "am", "p" and "pm" (the task's own, which
// the field writes after the time), compared without regard to case.
struct DayHalfTexts {
  std::string am;
  std::string pm;
};

// Reads `text` into hours, minutes and seconds. A text with the separator holds its fields at
// fixed positions once a single hour digit has its leading zero: hours at 0 and 1, minutes at 3
// and 4, seconds at 6 and 7. Three or four digits without a separator read as H:MM or HH:MM.
// A marker of the 12-hour clock may follow (with or without a blank): AM turns 12 into 0, PM adds
// 12 to the hours 1 to 11. False for anything else (other lengths, stray characters, hours above
// 23, or above 12 with a marker, minutes or seconds above 59); `hms` is then left alone.
bool readFieldTime(const std::string& text, char separator, const DayHalfTexts& markers, int16_t* hms);

}  // namespace plt
