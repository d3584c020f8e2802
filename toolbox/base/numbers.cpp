// PLTDLL number texts.
#include "pltdll/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/strings.h"

namespace {

// Reads the integer as the library does: white space, optional '-', digits; wraps in 32 bits.
uint32_t parseDecimal(LPCSTR text) {
  while (pltdll::isWhite(*text)) ++text;
  bool negative = *text == '-';
  if (negative) ++text;
  // Unsigned arithmetic makes overflow wrap in a defined way: "4294967297" gives 1.
  uint32_t value = 0;
  while (pltdll::isDigit(*text)) value = value * 10u + static_cast<uint32_t>(*text++ - '0');
  // Subtracting from zero gives the two's complement pattern, which the casts in the callers turn
  // back into a negative number.
  return negative ? 0u - value : value;
}

// Writes `digits` (at most kMaxFloatDigits) into buffer and stores position and sign.
LPSTR storeDigits(LPSTR buffer, const std::string& digits, int position, bool negative,
                  SHORT* decimalPosition, SHORT* sign) {
  // Digits past the limit are dropped, but the position was worked out from the full length and
  // stays right for very large values. The buffer needs kMaxFloatDigits + 1 bytes.
  size_t count = digits.size() < static_cast<size_t>(kMaxFloatDigits) ? digits.size() : kMaxFloatDigits;
  std::memcpy(buffer, digits.data(), count);
  buffer[count] = '\0';
  if (decimalPosition != nullptr) *decimalPosition = static_cast<SHORT>(position);
  if (sign != nullptr) *sign = negative ? 1 : 0;
  return buffer;
}

// The number buffer STRINGTOFLOAT copies its text into.
char numberBuffer[400];

}  // namespace

// Only the low 16 bits are kept, so "70000" gives 4464.
PLT_API SHORT STRINGTOINT(LPCSTR text) { return static_cast<SHORT>(parseDecimal(text)); }
PLT_API LONG STRINGTOLONG(LPCSTR text) { return static_cast<LONG>(parseDecimal(text)); }

PLT_API SHORT STRINGTOFLOAT(LPCSTR text, double* value) {
  // The buffer is shared by all calls, so two calls must not overlap in time.
  STRNNCPY(numberBuffer, text, sizeof numberBuffer);
  *value = std::strtod(numberBuffer, nullptr);
  // The result is 1 even for a text without a number; the value is then 0.
  return 1;
}

PLT_API LPSTR FLOATTOFSTRING(LPSTR buffer, double value, SHORT digits, SHORT* decimalPosition, SHORT* sign) {
  bool negative = std::signbit(value);
  if (digits < 0) digits = 0;
  if (digits > kMaxFloatDigits) digits = kMaxFloatDigits;
  // Infinity and NaN have no digits to give and are reported as "0" with the point after the first
  // digit.
  if (!std::isfinite(value)) return storeDigits(buffer, "0", 1, negative, decimalPosition, sign);
  // The exact decimal expansion rounded to `digits` places, as one integer of digits.
  int length = std::snprintf(nullptr, 0, "%.*f", digits, std::fabs(value));
  // snprintf also writes a terminator, which needs the extra byte; the resize below removes it
  // again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", digits, std::fabs(value));
  text.resize(static_cast<size_t>(length));
  std::string all;
  for (char c : text) {
    if (c != '.') all += c;
  }
  size_t firstNonZero = all.find_first_not_of('0');
  // When all digits are zero the last one is kept, so the result is never empty: 0 with 2 places
  // gives "0" and position -1.
  if (firstNonZero == std::string::npos) firstNonZero = all.size() - 1;
  all.erase(0, firstNonZero);
  // The position counts digits before the point and may be negative. 12.5 with 2 places gives
  // "1250" and 4 - 2 = 2; 0.05 with 3 places gives "50" and 2 - 3 = -1.
  int position = static_cast<int>(all.size()) - digits;
  return storeDigits(buffer, all, position, negative, decimalPosition, sign);
}

PLT_API LPSTR FLOATTOESTRING(LPSTR buffer, double value, SHORT digits, SHORT* decimalPosition, SHORT* sign) {
  bool negative = std::signbit(value);
  if (digits < 1) digits = 1;
  if (digits > kMaxFloatDigits) digits = kMaxFloatDigits;
  if (!std::isfinite(value)) return storeDigits(buffer, "0", 1, negative, decimalPosition, sign);
  char text[kMaxFloatDigits + 16];
  // The format prints one digit before the point, hence digits - 1. 1234.5 with 3 digits prints
  // "1.23e+03", which becomes "123" with position 3 + 1 = 4.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(value));
  std::string mantissa;
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p != '.') mantissa += *p;
  }
  int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  int position = value == 0.0 ? 1 : exponent + 1;
  return storeDigits(buffer, mantissa, position, negative, decimalPosition, sign);
}

PLT_API LPSTR LONGTOSTRING(LONG value, LPSTR buffer) {
  // Twelve bytes hold the longest 32-bit value, "-2147483648", with its terminator, so the
  // caller's buffer must be that large.
  std::snprintf(buffer, 12, "%ld", static_cast<long>(value));
  return buffer;
}

PLT_API LPSTR INTTOSTRING(SHORT value, LPSTR buffer) { return LONGTOSTRING(value, buffer); }

PLT_API LPSTR STRLONGCAT(LPSTR text, LONG value) {
  char digits[12];
  return STRCAT(text, LONGTOSTRING(value, digits));
}
PLT_API LPSTR STRINTCAT(LPSTR text, SHORT value) { return STRLONGCAT(text, value); }

PLT_API LPSTR STRLONGNCAT(LPSTR text, LONG value, SHORT size) {
  char digits[12];
  return STRNNCAT(text, LONGTOSTRING(value, digits), size);
}
PLT_API LPSTR STRINTNCAT(LPSTR text, SHORT value, SHORT size) { return STRLONGNCAT(text, value, size); }

PLT_API LPSTR STRLONGNCPY(LPSTR text, LONG value, SHORT size) {
  char digits[12];
  return STRNNCPY(text, LONGTOSTRING(value, digits), size);
}
PLT_API LPSTR STRINTNCPY(LPSTR text, SHORT value, SHORT size) { return STRLONGNCPY(text, value, size); }
