// Number and name fields of date and time texts (see text_fields.h).
#include "date/text_fields.h"

#include <cstring>

namespace pldate {
namespace {

// Picks numbers and names out of a text without reporting errors: a position past the end gives 0
// or an empty field, and large numbers saturate. Callers pass readNumber's end to nextDigit to
// walk from one field to the next. Character tests cover ASCII only and do not depend on the
// locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string workCopy(const char* text) {
  if (!text) return {};
  return std::string(text, strnlen(text, kMaxText));
}

NumberField readNumber(std::string_view text, size_t pos) {
  NumberField field;
  size_t i = pos;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // Digits past the limit still count and move the end: 99999999999 gives 2147483647 with 11
  // digits, and the 64-bit value cannot overflow.
  for (; i < text.size() && isDigit(text[i]); ++i, ++field.digits)
    if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
  if (value > INT32_MAX) value = INT32_MAX;
  field.value = int32_t(negative ? -value : value);
  // Without digits, skipped blanks and a sign are given back.
  field.end = field.digits > 0 ? i : std::min(pos, text.size());
  return field;
}

size_t nextDigit(std::string_view text, size_t pos) {
  while (pos < text.size() && !isDigit(text[pos])) ++pos;
  return std::min(pos, text.size());
}

std::string_view fieldAt(std::string_view text, size_t pos, size_t count) {
  // substr would throw for a position beyond the end.
  if (pos >= text.size()) return {};
  return text.substr(pos, count);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

int16_t toShort(int64_t value) {
  if (value < INT16_MIN) return INT16_MIN;
  if (value > INT16_MAX) return INT16_MAX;
  return int16_t(value);
}

}  // namespace pldate
