// Reading and writing time texts and the time field of date styles 11 and 12.
#include "date/time_text.h"

#include <cstdio>

#include "pldate_calendar.h"
#include "date/text_fields.h"

namespace pldate {
namespace {

// Time styles: 0 hh:mmAM, 1 hh:mm, 2 hh:mm:ssAM, 3 hh:mm:ss, 4 hh:mm:ss:mmmAM, 5 hh:mm:ss:mmm.
struct TimeStyleInfo {
  size_t minLength;     // shortest text read
  size_t written;       // length of the text written
  bool twelveHour;      // AM / PM suffix
  bool seconds;         // has a seconds field
  bool milliseconds;    // has a milliseconds field (written 000, never read)
};

// Indexed by the style number, so the order of the entries must not change. For styles 0, 2 and 4
// minLength leaves the suffix optional: "10:30" is long enough for style 0.
constexpr TimeStyleInfo kTimeStyles[6] = {
    {5, 7, true, false, false},  {3, 5, false, false, false}, {7, 10, true, true, false},
    {5, 8, false, true, false},  {9, 14, true, true, true},    {7, 12, false, true, true}};

constexpr int16_t kStyle11 = 11;
constexpr int16_t kStyle12 = 12;
// Offsets count from 0. The style 11 field hh:mmAM fills positions 12 to 18, and the style 12
// field, with six fraction digits, fills 11 to 25.
constexpr size_t kStyle11Length = 19, kStyle11TimeAt = 12, kStyle11MinuteAt = 15, kStyle11SuffixAt = 17;
constexpr size_t kStyle12Length = 26, kStyle12TimeAt = 11, kStyle12MinuteAt = 14, kStyle12SecondAt = 17;

// A 12-hour suffix of "PM" (any case) moves hours before noon to the afternoon; any other suffix
// makes 12 o'clock midnight.
void applySuffix(std::string_view suffix, int32_t& hour) {
  if (equalsIgnoreCase(suffix, "PM")) {
    // 1 PM becomes 13, while 12 PM stays 12 and an hour already past noon is kept.
    if (hour < 12) hour += 12;
  } else if (hour == 12) {
    hour = 0;
  }
}

// The hour as shown on the 12-hour clock, and its suffix.
int32_t twelveHourOf(int32_t hour) { return hour == 0 ? 12 : hour > 12 ? hour - 12 : hour; }
const char* suffixOf(int32_t hour) { return hour >= 12 ? "PM" : "AM"; }

}  // namespace

int16_t timeRangeBits(const Hms& time) {
  int16_t bits = 0;
  if (time.hour < 0 || time.hour > 23) bits |= kBadHour;
  if (time.minute < 0 || time.minute > 59) bits |= kBadMinute;
  if (time.second < 0 || time.second > 59) bits |= kBadSecond;
  return bits;
}

// Widening before the multiplication keeps out-of-range hours from overflowing 32 bits; 23:59:59
// gives 86399.
int64_t secondsOfDay(const Hms& time) { return int64_t(time.hour) * 3600 + int64_t(time.minute) * 60 + time.second; }

// Guards the index into kTimeStyles, so it must come before each lookup there.
bool isTimeStyle(int16_t style) { return style >= 0 && style <= 5; }

int16_t readTime(std::string_view text, int16_t style, Hms& time) {
  // Cleared first, so an early error return leaves 00:00:00 instead of the caller's old values.
  time = Hms{};
  if (!isTimeStyle(style)) return kBadTimeStyle;
  const TimeStyleInfo& info = kTimeStyles[style];
  if (text.size() < info.minLength) return kTooShort;

  const NumberField hour = readNumber(text, 0);
  // Each later field is searched for from the end of the one before, not at a fixed column, so a
  // one-digit hour does not shift the minute out of place.
  const NumberField minute = readNumber(text, nextDigit(text, hour.end));
  NumberField last = minute;
  time.hour = hour.value;
  time.minute = minute.value;
  if (info.seconds) {
    last = readNumber(text, nextDigit(text, minute.end));
    time.second = last.value;
  }
  // The value is dropped; only its end matters, because the suffix is taken from there.
  if (info.milliseconds) last = readNumber(text, nextDigit(text, last.end));
  // Must run before the range check, which judges the 24-hour value: 12:30 with AM, or with no
  // suffix at all, is checked and returned as 00:30.
  if (info.twelveHour) applySuffix(text.substr(last.end), time.hour);

  if (time.hour < 0 || time.hour > 23) return kBadHour;
  return int16_t(timeRangeBits(time) & (kBadMinute | kBadSecond));
}

std::string formatTime(const Hms& time, int16_t style) {
  if (!isTimeStyle(style)) return {};
  const TimeStyleInfo& info = kTimeStyles[style];
  const int hour = info.twelveHour ? twelveHourOf(time.hour) : time.hour;
  const char* suffix = info.twelveHour ? suffixOf(time.hour) : "";
  char text[64];
  if (info.milliseconds)
    std::snprintf(text, sizeof text, "%2.2i:%2.2i:%2.2i:%3.3i%s", hour, time.minute, time.second, 0, suffix);
  else if (info.seconds)
    std::snprintf(text, sizeof text, "%2.2i:%2.2i:%2.2i%s", hour, time.minute, time.second, suffix);
  else
    std::snprintf(text, sizeof text, "%2.2i:%2.2i%s", hour, time.minute, suffix);
  // Only an out-of-range value makes the text longer: hour 100, minute 5 in style 1 prints
  // "100:05" and is cut to "100:0".
  return std::string(text).substr(0, info.written);
}

bool hasTimeField(int16_t dateStyle) { return dateStyle == kStyle11 || dateStyle == kStyle12; }

int16_t readTimeField(std::string_view text, int16_t dateStyle, Hms& time) {
  time = Hms{};
  if (dateStyle == kStyle11) {
    // The length check also keeps the substr at position 17 within the text.
    if (text.size() < kStyle11Length) return kTooShort;
    time.hour = readNumber(text, kStyle11TimeAt).value;
    time.minute = readNumber(text, kStyle11MinuteAt).value;
    applySuffix(text.substr(kStyle11SuffixAt), time.hour);
  } else if (dateStyle == kStyle12) {
    if (text.size() < kStyle12Length) return kTooShort;
    time.hour = readNumber(text, kStyle12TimeAt).value;
    time.minute = readNumber(text, kStyle12MinuteAt).value;
    time.second = readNumber(text, kStyle12SecondAt).value;
  } else {
    return kOk;
  }
  // Unlike readTime, a bad hour does not hide the other bits: 24:60 gives 16 + 32 = 48.
  return timeRangeBits(time);
}

void writeTimeField(std::string& text, int16_t dateStyle, const Hms& time) {
  if (!hasTimeField(dateStyle)) return;
  const bool style11 = dateStyle == kStyle11;
  const size_t length = style11 ? kStyle11Length : kStyle12Length;
  const size_t at = style11 ? kStyle11TimeAt : kStyle12TimeAt;
  char field[64];
  if (style11)
    std::snprintf(field, sizeof field, "%2.2i:%2.2i%s", twelveHourOf(time.hour), time.minute, suffixOf(time.hour));
  else
    std::snprintf(field, sizeof field, "%2.2i:%2.2i:%2.2i.%6.6i", time.hour, time.minute, time.second, 0);
  if (text.size() < length) text.resize(length, ' ');
  // Drops the old field and everything behind it; the padding above has filled any gap before the
  // field with blanks.
  text.resize(at);
  // The cut holds the field to 7 or 15 characters, so an oversized value cannot push the text past
  // its style's length.
  text += std::string_view(field).substr(0, length - at);
}

}  // namespace pldate
