// Reading the number and name fields of date and time texts, the way the library always read
// them: numbers in the manner of atoi (leading blanks and a sign, then digits up to the first
// non-digit), fields found by skipping to the next digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pldate {

// Texts are read from a copy of at most this many characters (the library's 255-byte buffer).
constexpr size_t kMaxText = 254;

// A copy of `text` cut to kMaxText characters; a null text reads as the empty text.
std::string workCopy(const char* text);

struct NumberField {
  int32_t value = 0;  // saturated at the 32-bit range; 0 when no digit follows
  size_t end = 0;     // position after the last digit (or where reading stopped)
  int digits = 0;     // number of digits read
};

// Reads a number at `pos` as atoi does. A position at or past the end reads 0.
NumberField readNumber(std::string_view text, size_t pos);

// Position of the first digit at or after `pos`; text.size() when there is none.
size_t nextDigit(std::string_view text, size_t pos);

// The `count` characters at `pos`, fewer (or none) near the end of the text.
std::string_view fieldAt(std::string_view text, size_t pos, size_t count);

// True when both texts are equal without regard to ASCII case.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Saturates a value to the 16-bit range of the library's outputs.
int16_t toShort(int64_t value);

// True when `value` lies in the signed 16-bit range of the library's years and hours.
inline bool fitsShort(int64_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

}  // namespace pldate
