// Time texts of the library's time styles, and the time field of the date styles 11 and 12.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pldate {

// A time as the library computes with it; out-of-range values are kept as read.
struct Hms {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

constexpr int32_t kSecondsPerDay = 86400;

// The range bits of a time: 16 hour outside 0-23, 32 minute and 64 second outside 0-59, combined.
int16_t timeRangeBits(const Hms& time);
int64_t secondsOfDay(const Hms& time);
bool isTimeStyle(int16_t style);

// Reads a time text (TIMETOHMS). Returns kBadTimeStyle, kTooShort, kBadHour alone for an hour
// outside 0-23, else the minute and second bits combined. `time` holds the read values.
int16_t readTime(std::string_view text, int16_t style, Hms& time);

// The time text of `time` in `style` (on the 12-hour clock for styles 0, 2 and 4), cut to the
// style's length when a value out of range would make it longer. Empty for an invalid style.
std::string formatTime(const Hms& time, int16_t style);

// True for the date styles that carry a time field (11 and 12).
bool hasTimeField(int16_t dateStyle);

// Reads the time field of a style 11 or 12 date text (DATETOHMS): kTooShort for a text shorter
// than 19 (style 11) or 26 (style 12) characters, else the combined range bits. Other styles
// give kOk and 00:00:00.
int16_t readTimeField(std::string_view text, int16_t dateStyle, Hms& time);

// Writes `time` into the time field of the style 11 or 12 date text `text`: pads the text with
// blanks to its style's length, writes the field and ends the text there. Other styles are left
// unchanged.
void writeTimeField(std::string& text, int16_t dateStyle, const Hms& time);

}  // namespace pldate
