// Field text and date conversions: fixed-width field areas, numeric fields from typed text, date
// stepping, and the numeric and date keys of indexes (Julian day numbers) to and from text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

// Converts between typed text, fixed-width field areas and eight-byte index keys, and steps dates
// written as eight digits (year, month, day). Date keys hold a day number as a double: julianDay
// makes it and dateOfDay takes it apart, both using this table of days before each month, whose
// second row is for leap years. The exported calls share no state, and those that can refuse their
// input record a detail code through fail.
constexpr int kDaysBefore[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
constexpr long kFirstDay = 1721426;  // 1 January of year 1
constexpr long kLastDay = 5373484;   // 31 December 9999
constexpr size_t kMaxNumberText = 64;
constexpr int kMaxIntegerDigits = 63;

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Does no checking: a character outside '0' to '9' spoils the value, so DBATOKEY runs allDigits
// first.
int digits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// A null byte is not a digit, so the scan stops at the end of a shorter text.
bool allDigits(const char* text, int count) {
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Fills each part from its last digit back and needs nine bytes at dest. Higher digits that do not
// fit are dropped, so the day after 99991231 is written as 00000101.
void writeDate(int year, int month, int day, LPSTR dest) {
  const int parts[3][2] = {{year, 4}, {month, 2}, {day, 2}};
  for (const auto& part : parts) {
    int value = part[0] < 0 ? 0 : part[0];
    for (int i = part[1] - 1; i >= 0; --i, value /= 10) dest[i] = static_cast<char>('0' + value % 10);
    dest += part[1];
  }
  *dest = 0;
}

// The civil date of a day number (inverse of julianDay).
void dateOfDay(long dayNumber, int* year, int* month, int* day) {
  // For day 2451605, n is 730179: four 400-year blocks leave 145791, three centuries 36219, 24
  // four-year groups 1155 and three years 60. That gives year 2000 and, by the leap row, 1 March.
  long n = dayNumber - kFirstDay;  // days since 1 January of year 1
  long y400 = n / 146097;
  n %= 146097;
  // The last day of a 400-year block would divide to a fourth century, since the block has one day
  // more than 4 * 36524. The cap keeps it in the block's last year; y1 needs the same for day 366.
  long y100 = std::min(n / 36524, 3L);
  n -= y100 * 36524;
  long y4 = n / 1461;
  n %= 1461;
  long y1 = std::min(n / 365, 3L);
  n -= y1 * 365;
  int y = static_cast<int>(400 * y400 + 100 * y100 + 4 * y4 + y1 + 1);
  int leap = isLeapYear(y) ? 1 : 0;
  int m = 12;
  while (m > 1 && kDaysBefore[leap][m - 1] > n) --m;
  *year = y;
  *month = m;
  *day = static_cast<int>(n - kDaysBefore[leap][m - 1] + 1);
}

// Decimal text of a double's integer part, at most kMaxIntegerDigits digits (larger values
// saturate at that many nines).
std::string integerDigits(double value) {
  // Keeps the text within 63 digits, which text[80] and the output size of DBKEYTOA rely on.
  if (value >= 1e63) return std::string(kMaxIntegerDigits, '9');
  char text[80];
  snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts the days of the full years before this one, leap days included, then those of the year
// itself. Month must be 1 to 12, as it indexes the table; 1 January of year 1 gives 1721426.
long julianDay(int year, int month, int day) {
  long y = year - 1;
  return 365 * y + y / 4 - y / 100 + y / 400 + kDaysBefore[isLeapYear(year) ? 1 : 0][month - 1] + day +
         1721425;
}

}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBFSTRCPY(LPSTR area, UINT mode, UINT length, LPCSTR text) {
  if (length == 0 || !area) return DBKIT_OK;
  memset(area, ' ', length);
  if (!text) return DBKIT_OK;
  size_t size = strlen(text);
  // Right alignment keeps the end of a text that is too long, left alignment its start: "ABCDE" in
  // three bytes gives "CDE" or "ABC". No null byte is added.
  if ((mode & 0xFF) == 'r' || (mode & 0xFF) == 'R') {
    size_t n = std::min<size_t>(size, length);
    memcpy(area + length - n, text + size - n, n);
  } else {
    memcpy(area, text, std::min<size_t>(size, length));
  }
  return DBKIT_OK;
}

PLT_API UINT DBFLDTOA(LPCSTR area, SHORT length, LPSTR dest) {
  if (length < 1) return fail(851, DBKIT_FAILED);
  memcpy(dest, area, static_cast<size_t>(length));
  // dest needs length + 1 bytes; the area's padding blanks are kept.
  dest[length] = 0;
  return DBKIT_OK;
}

PLT_API UINT DBATOFLD(LPCSTR text, SHORT width, SHORT decimals, LPSTR area) {
  if (width < 1 || decimals < 0) return fail(801, DBKIT_FAILED);
  // The narrowest field with decimals holds one digit, the point and the decimals, so the zero
  // text built below fits without a further check.
  if (decimals > 0 && width < decimals + 2) return fail(802, DBKIT_FAILED);
  size_t pos = 0;
  while (text[pos] == ' ') ++pos;
  if (text[pos] == 0) return fail(804, DBKIT_FAILED);
  bool plus = false, minus = false, point = false, nonZero = false, anyDigit = false;
  std::string integer, fraction;
  for (; text[pos]; ++pos) {
    // pos also counts the leading blanks, so they use up part of the 64 characters.
    if (pos >= kMaxNumberText) return fail(805, DBKIT_FAILED);
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '+') {
      if (plus) return fail(811, DBKIT_FAILED);
      plus = true;
    } else if (c == '-') {
      if (minus) return fail(810, DBKIT_FAILED);
      minus = true;
    } else if (c == '.') {
      if (point) return fail(807, DBKIT_FAILED);
      // "-.5" is refused here, while ".5" and "-0.5" pass.
      if (pos > 0 && text[pos - 1] == '-') return fail(808, DBKIT_FAILED);
      if (text[pos + 1] == 0 && !anyDigit) return fail(809, DBKIT_FAILED);
      point = true;
    } else if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (c != '0') nonZero = true;
      if (point) fraction += static_cast<char>(c);
      else if (c != '0' || !integer.empty()) integer += static_cast<char>(c);
    } else if (c >= ':' && c <= 127) {
      return fail(806, DBKIT_FAILED);
    } else {
      return fail(812, DBKIT_FAILED);
    }
  }
  std::string field;
  // Zero is written without a sign, so "-0" and "+" both give "0", or "0.00" with two decimals.
  if (!nonZero) {
    field = "0";
    if (decimals > 0) field += "." + std::string(static_cast<size_t>(decimals), '0');
  } else {
    // A fraction written without its integer digit (".5", "0.5") reads as 0.5.
    if (integer.empty()) integer = "0";
    std::string whole = (minus ? "-" : "") + integer;
    // With width 8 and 2 decimals, room is 5: "-12.345" has the whole part "-12", the fraction is
    // cut (not rounded) to "34", and "-12.34" goes in after two blanks. Without this check the
    // copy could start before the area.
    int room = width - (decimals > 0 ? decimals + 1 : 0);
    if (static_cast<int>(whole.size()) > room) return fail(803, DBKIT_FAILED);
    field = whole;
    if (decimals > 0) {
      fraction.resize(static_cast<size_t>(decimals), '0');
      field += "." + fraction;
    }
  }
  // The area is first touched here, so a refused text leaves it as it was.
  memset(area, ' ', static_cast<size_t>(width));
  memcpy(area + width - field.size(), field.data(), field.size());
  return DBKIT_OK;
}

PLT_API UINT DBNXTDAY(LPCSTR date, LPSTR dest) {
  int year = digits(date, 4), month = digits(date + 4, 2), day = digits(date + 6, 2);
  if (month < 1 || month > 12) month = 1;
  if (++day > daysInMonth(year, month)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  writeDate(year, month, day, dest);
  return DBKIT_OK;
}

PLT_API UINT DBPRVDAY(LPCSTR date, LPSTR dest) {
  int year = digits(date, 4), month = digits(date + 4, 2), day = digits(date + 6, 2);
  if (month < 1 || month > 12) month = 1;
  if (--day < 1) {
    if (--month < 1) {
      month = 12;
      --year;
    }
    // Must follow the month and year step, as the length is that of the month stepped into:
    // 20240301 gives 20240229.
    day = daysInMonth(year, month);
  }
  writeDate(year, month, day, dest);
  return DBKIT_OK;
}

PLT_API UINT DBLEAPYR(UINT year) { return isLeapYear(year) ? 1 : 0; }

PLT_API UINT DBATOKEY(LPCSTR text, LPVOID keyOut) {
  BYTE* key = static_cast<BYTE*>(keyOut);
  // The key buffer is also input: its first byte selects a date key and must be read before
  // doubleToKey overwrites it.
  if (key[0] == 'D' || key[0] == 'd') {
    size_t size = strnlen(text, 8);
    if (size < 8 || !allDigits(text, 8)) return fail(2901, DBKIT_BAD_DATE);
    int year = digits(text, 4), month = digits(text + 4, 2), day = digits(text + 6, 2);
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
      return fail(2901, DBKIT_BAD_DATE);
    }
    doubleToKey(static_cast<double>(julianDay(year, month, day)), key);
    return DBKIT_OK;
  }
  // Numeric text is not refused: reading stops at the first character that does not fit, so
  // "12.5x" gives 12.5 and a text without digits gives 0.
  size_t pos = 0;
  while (text[pos] == ' ' || text[pos] == '\t') ++pos;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  double value = 0;
  while (text[pos] >= '0' && text[pos] <= '9') value = value * 10 + (text[pos++] - '0');
  if (text[pos] == '.') {
    double scale = 0.1;
    for (++pos; text[pos] >= '0' && text[pos] <= '9'; ++pos, scale /= 10) value += (text[pos] - '0') * scale;
  }
  doubleToKey(negative ? -value : value, key);
  return DBKIT_OK;
}

PLT_API UINT DBKEYTOA(LPCVOID keyIn, LPSTR text) {
  const double value = keyToDouble(static_cast<const BYTE*>(keyIn));
  // The text buffer carries the wanted decimals in byte 0 and the kind in byte 1, so both are read
  // before output replaces them.
  const BYTE wanted = static_cast<BYTE>(text[0]);
  const char kind = text[1];
  if (kind == 'D' || kind == 'd') {
    // Written as a negation so that a NaN key fails too.
    if (!(value >= kFirstDay && value <= kLastDay)) {
      text[0] = 0;
      return fail(2911, DBKIT_BAD_DATE);
    }
    int year, month, day;
    dateOfDay(static_cast<long>(value), &year, &month, &day);
    writeDate(year, month, day, text);
    return DBKIT_OK;
  }
  // At most 59 decimals remain, so the longest output, with sign, 63 integer digits, point and
  // null byte, takes 125 bytes.
  const int d = (wanted == 255 || wanted >= 60) ? 2 : wanted;
  std::string out;
  if (value == 0 || std::isnan(value)) {
    out = d ? "0." + std::string(static_cast<size_t>(d), '0') : "0";
  } else {
    double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    std::string integer = integerDigits(whole);
    std::string fraction;
    double rest = magnitude - whole;
    for (int i = 0; i <= d; ++i) {  // one digit more than wanted, for the rounding
      rest *= 10;
      int digit = static_cast<int>(rest);
      if (digit > 9) digit = 9;
      fraction += static_cast<char>('0' + digit);
      rest -= digit;
    }
    // Rounds on the digit text: 9.996 with two decimals yields "996", the 6 sets the carry, "99"
    // turns to "00", "9" to "0", and a new leading 1 makes "10.00". With no decimals the fraction
    // is simply cut.
    bool carry = d > 0 ? fraction[static_cast<size_t>(d)] >= '5' : false;
    fraction.resize(static_cast<size_t>(d));
    for (size_t i = fraction.size(); carry && i-- > 0;) {
      carry = fraction[i] == '9';
      fraction[i] = carry ? '0' : static_cast<char>(fraction[i] + 1);
    }
    for (size_t i = integer.size(); carry && i-- > 0;) {
      carry = integer[i] == '9';
      integer[i] = carry ? '0' : static_cast<char>(integer[i] + 1);
    }
    if (carry && integer.size() < static_cast<size_t>(kMaxIntegerDigits)) integer.insert(0, "1");
    out = (value < 0 ? "-" : "") + integer;
    if (d) out += "." + fraction;
  }
  memcpy(text, out.c_str(), out.size() + 1);
  return DBKIT_OK;
}
