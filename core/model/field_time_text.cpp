// Reading a time typed into a data field (see field_time_text.h).
#include "model/field_time_text.h"

namespace plt {
namespace {

enum class DayHalf { kNone, kAm, kPm, kUnknown };

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A text of blanks becomes empty: as a marker that means none, as the whole input it fails the
// clock's length test.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

DayHalf dayHalfOf(const std::string& marker, const DayHalfTexts& markers) {
  if (marker.empty()) return DayHalf::kNone;
  const std::string m = lowered(marker);
  if (m == "a" || m == "am" || (!markers.am.empty() && m == lowered(markers.am))) return DayHalf::kAm;
  if (m == "p" || m == "pm" || (!markers.pm.empty() && m == lowered(markers.pm))) return DayHalf::kPm;
  return DayHalf::kUnknown;
}

// Turns two characters such as '4' and '5' into 45; the caller must have checked that both exist
// and are digits.
int number(const std::string& text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// The digits of "HH:MM" or "HH:MM:SS" (the separator at 2 and 5), or of "HMM" and "HHMM".
bool readClock(std::string clock, char separator, int* fields) {
  if (clock.find(separator) == std::string::npos) {
    if (clock.size() < 3 || clock.size() > 4) return false;
    for (char c : clock) {
      if (!isDigit(c)) return false;
    }
    // Three digits get a leading zero, so "930" is read as "0930": 9 hours, 30 minutes.
    if (clock.size() == 3) clock = "0" + clock;
    fields[0] = number(clock, 0);
    fields[1] = number(clock, 2);
    fields[2] = 0;
    return true;
  }
  // "9:30" becomes "09:30" with length 5, and "9:30:15" reaches length 8; "9:5" ends at length 4
  // and is refused.
  if (clock.size() > 1 && clock[1] == separator) clock = "0" + clock;
  if (clock.size() != 5 && clock.size() != 8) return false;
  for (size_t i = 0; i < clock.size(); ++i) {
    const bool separatorPlace = i == 2 || i == 5;
    if (separatorPlace ? clock[i] != separator : !isDigit(clock[i])) return false;
  }
  fields[0] = number(clock, 0);
  fields[1] = number(clock, 3);
  fields[2] = clock.size() == 8 ? number(clock, 6) : 0;
  return true;
}

}  // namespace

bool readFieldTime(const std::string& text, char separator, const DayHalfTexts& markers, int16_t* hms) {
  const std::string whole = trimmed(text);
  size_t clockEnd = 0;
  while (clockEnd < whole.size() && (isDigit(whole[clockEnd]) || whole[clockEnd] == separator)) ++clockEnd;
  // For "9:30 pm" the clock ends at 4 and the rest trims to "pm". A stray letter inside the clock
  // also ends it there, and the remainder then fails as an unknown marker.
  const DayHalf half = dayHalfOf(trimmed(whole.substr(clockEnd)), markers);
  int fields[3];
  // The fields hold no values until readClock succeeds, so nothing may read them before this test.
  if (half == DayHalf::kUnknown || !readClock(whole.substr(0, clockEnd), separator, fields)) return false;
  int hours = fields[0];
  if (half != DayHalf::kNone) {
    if (hours > 12) return false;
    // "12:15 am" gives 0:15, "12:15 pm" stays 12:15 and "1:05 pm" gives 13:05.
    if (half == DayHalf::kAm && hours == 12) hours = 0;
    if (half == DayHalf::kPm && hours != 12) hours += 12;
  }
  if (hours > 23 || fields[1] > 59 || fields[2] > 59) return false;
  hms[0] = static_cast<int16_t>(hours);
  hms[1] = static_cast<int16_t>(fields[1]);
  hms[2] = static_cast<int16_t>(fields[2]);
  return true;
}

}  // namespace plt
