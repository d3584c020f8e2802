// International number, date and time formatting (see intl_format.h).
#include "model/intl_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pltdll/date_records.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// Converts numbers, dates and times to text and parses some of them back. Number formatting splits
// a layout code into decimals and sign form, builds the digits, then adds separators, sign and
// currency. Two sets of settings are in play: the number and time entries use the strings loaded
// by _GETINTLINFO, while the script texts use the record filled by _INTERNATIONAL, so the matching
// loader has to run first. Most results leave through one length-checked writer.
constexpr size_t kMaxText = 63;
constexpr WORD kMaxDecimals = 17;
const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The month's name for months 1 to 12, "" for any other number.
const char* monthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

plt::IntlInfo& info() { return plt::task().intlInfo; }

// The caller's buffer must hold 64 bytes. Longer text is replaced by an empty string instead of
// being cut, so a number is not shown with digits missing.
void writeOut(LPSTR out, const std::string& text) {
  if (text.size() > kMaxText) {
    out[0] = '\0';
    return;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
}

// Digits grouped by threes from the right with the first character of sThousand.
std::string grouped(const std::string& digits) {
  char separator = info().sThousand[0];
  std::string result;
  // A separator goes before a digit when the count of digits left is a multiple of three:
  // "1234567" gets one at 6 and one at 3 left, giving "1,234,567". The test i > 0 keeps "123" from
  // starting with one.
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && separator != '\0') result += separator;
    result += digits[i];
  }
  return result;
}

// The presentations of the number and currency styles. `body` is the number without sign;
// `grouping` applies; the result wraps it with the sign form and the currency symbol.
std::string present(WORD style, WORD presentation, bool negative, const std::string& body) {
  if (style == 0) {
    if (!negative) return body;
    return presentation == 2 ? "(" + body + ")" : "-" + body;
  }
  const std::string currency = info().sCurrency;
  // Presentations 0 and 1 put the symbol in front, 2 and 3 behind; even ones use parentheses for
  // negatives. With "$" and 5 the negative forms are "($5)", "-$5", "(5$)" and "-5$".
  std::string text = presentation < 2 ? currency + body : body + currency;
  if (!negative) return text;
  return presentation % 2 == 0 ? "(" + text + ")" : "-" + text;
}

// Layout -> (choice of decimals, presentation); false for a style or layout outside the tables.
bool splitLayout(WORD style, WORD layout, WORD* choice, WORD* presentation) {
  switch (style) {
    case 0:
      // Four choices of decimals times three presentations: layout 7 is choice 2, presentation 1.
      if (layout > 11) return false;
      *choice = layout / 3;
      *presentation = layout % 3;
      return true;
    case 1:
      // Four choices times four presentations: layout 13 is choice 3, presentation 1.
      if (layout > 15) return false;
      *choice = layout / 4;
      *presentation = layout % 4;
      return true;
    case 2:
      if (layout > 3) return false;
      *choice = layout;
      *presentation = 0;
      return true;
    default:
      return false;
  }
}

// "%.Nlf" of a value, with the C library's rounding.
std::string fixed(double value, int decimals) {
  // The largest double has 309 digits before the point, so 400 bytes also hold the point and 17
  // decimals.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Three date fields joined by the separator: order 0 day, month, year; 1 month, day, year;
// 2 year, month, day.
std::string joinDate(int order, const std::string& day, const std::string& month, const std::string& year,
                     const std::string& separator) {
  switch (order) {
    case 0:
      return day + separator + month + separator + year;
    case 1:
      return month + separator + day + separator + year;
    default:
      return year + separator + month + separator + day;
  }
}

std::string padded2(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

}  // namespace

PLT_API void _GETINTLINFO() {
  PLT_ENTRY_VOID();
  struct Key {
    const char* name;
    char* field;
    int size;
    const char* fallback;
  };
  plt::IntlInfo& intl = info();
  const Key keys[] = {
      {"s1159", intl.s1159, sizeof intl.s1159, "AM"},     {"s2359", intl.s2359, sizeof intl.s2359, "PM"},
      {"sTime", intl.sTime, sizeof intl.sTime, ":"},      {"sDate", intl.sDate, sizeof intl.sDate, "/"},
      {"sCurrency", intl.sCurrency, sizeof intl.sCurrency, "$"},
      {"sThousand", intl.sThousand, sizeof intl.sThousand, ","},
      {"sDecimal", intl.sDecimal, sizeof intl.sDecimal, "."},
  };
  // The empty default makes a missing key and an empty value both return length 0, so either one
  // gets the fallback.
  for (const Key& key : keys) {
    // The field's own size bounds the read, so a long value is cut, never written past the field.
    if (GetProfileString("Intl", key.name, "", key.field, key.size) == 0) lstrcpyn(key.field, key.fallback, key.size);
  }
}

// Reads a leading number with atof, without consulting sDecimal. Null or text that isn't numeric
// gives 0, and the result is 1 in these cases too.
PLT_API WORD _STRINGTODOUBLE(LPCSTR text, double* out) {
  PLT_ENTRY(0);
  // Zero-filled and one byte longer than the copy, so the text stays terminated when it is cut at
  // 79 characters.
  char work[80] = {};
  std::strncpy(work, text != nullptr ? text : "", sizeof work - 1);
  *out = std::atof(work);
  return 1;
}

// Uses a plain point and no grouping, whatever the task's settings. A value that isn't finite
// gives an empty string, still with result 1.
PLT_API WORD _DOUBLETOSTRING(double value, LPSTR out, WORD decimals) {
  PLT_ENTRY(0);
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  char digits[400] = {};
  int position = 0;
  int sign = 0;
  if (!std::isfinite(value) || fcvt_r(value, decimals, &position, &sign, digits, sizeof digits) != 0) {
    out[0] = '\0';
    return 1;
  }
  std::string text = sign != 0 ? "-" : "";
  // fcvt_r returns bare digits and the position of the point. For 0.05 with 2 decimals that is "5"
  // and -1, so one zero is inserted to give "0.05". If the leading zeros fill all the decimals,
  // just zeros are written.
  if (position <= 0) {
    text += "0.";
    if (-position < decimals) {
      text += std::string(-position, '0') + digits;
    } else {
      text += std::string(decimals, '0');
    }
  } else {
    std::string all = digits;
    // For 3.14159 with 2 decimals the digits "314" and position 1 give "3.14". The start of the
    // second part is limited to the length because substr throws beyond the end.
    text += all.substr(0, position) + "." + all.substr(std::min<size_t>(position, all.size()));
  }
  // From 15 decimals on, trailing zeros are dropped, so 2.5 stays "2.5". The point stops the
  // trimming, which keeps the zeros of 100.
  if (decimals >= 15) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  } else if (decimals == 0 && !text.empty() && text.back() == '.') {
    text.pop_back();
  }
  writeOut(out, text);
  return 1;
}

// An unknown style or layout leaves the output untouched. With "$", "," and "." as settings,
// -1234567 in style 1, layout 8 is choice 2, presentation 0, and gives "($1,234,567.00)".
PLT_API void _DFINTTOSTRING(LONG value, WORD style, WORD layout, LPSTR out, WORD decimals) {
  PLT_ENTRY_VOID();
  WORD choice;
  WORD presentation;
  if (!splitLayout(style, layout, &choice, &presentation)) return;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  static const WORD kZeros[3] = {0, 1, 2};
  std::string decimalPart;
  // Choice 3 takes the caller's decimals and must not index the table, which has three entries. An
  // integer has no fraction, so the decimals are zeros.
  if (choice > 0) decimalPart = std::string(info().sDecimal) + std::string(choice == 3 ? decimals : kZeros[choice], '0');
  if (style == 2) {
    // The hundredfold is taken in 64 bits, so large values keep their true percentage.
    writeOut(out, std::to_string(static_cast<int64_t>(value) * 100) + decimalPart + "%");
    return;
  }
  bool negative = value < 0;
  // Widened first, because the magnitude of the lowest LONG doesn't fit in 32 bits.
  std::string digits = std::to_string(std::llabs(static_cast<int64_t>(value)));
  bool grouping = style == 1 || presentation != 0;
  writeOut(out, present(style, presentation, negative, (grouping ? grouped(digits) : digits) + decimalPart));
}

// Rounds the magnitude and adds the sign form afterwards. With "," and "." as settings, 1234.5 in
// style 0, layout 4 is choice 1, presentation 1, and gives "1,234.50".
PLT_API void _DFFLOATTOSTRING(double value, WORD style, WORD layout, LPSTR out, WORD decimals) {
  PLT_ENTRY_VOID();
  WORD choice;
  WORD presentation;
  if (!splitLayout(style, layout, &choice, &presentation)) return;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  if (!std::isfinite(value)) {
    out[0] = '\0';
    return;
  }
  char decimalChar = info().sDecimal[0];
  if (style == 2) {
    int places = choice == 3 ? decimals : choice;
    std::string text = fixed(value * 100.0, places);
    size_t point = text.find('.');
    if (point != std::string::npos) text[point] = decimalChar;
    writeOut(out, text + "%");
    return;
  }
  // The choices map differently from the integer version: 0 is one place, 1 is two and 2 is none.
  // The percent branch above uses the choice itself as the number of places.
  static const WORD kPlaces[3] = {1, 2, 0};
  int places = choice == 3 ? decimals : kPlaces[choice];
  bool negative = std::signbit(value);
  std::string text = fixed(std::fabs(value), places);
  size_t point = text.find('.');
  bool grouping = style == 1 || presentation != 0;
  std::string body;
  if (grouping) {
    // Without a point, find returns npos and substr takes the whole text. Grouping before the
    // fraction is appended keeps separators out of the decimals.
    body = grouped(text.substr(0, point));
    if (point != std::string::npos) body += std::string(info().sDecimal) + text.substr(point + 1);
  } else {
    if (point != std::string::npos) text[point] = decimalChar;
    body = text;
  }
  writeOut(out, present(style, presentation, negative, body));
}

// The low word of dayMonth is the day and the high word the month. Odd styles show the full year.
// Styles 0 and 1 use month names, and the later pairs select joinDate orders 0, 1 and 2: style 5
// gives "3/14/1995" with "/". A style above 7 leaves the output untouched.
PLT_API void _DATETOSTRING(DWORD dayMonth, WORD year, LPSTR out, LPCSTR separator, WORD style) {
  PLT_ENTRY_VOID();
  if (style > 7) return;
  int day = LOWORD(dayMonth);
  int month = HIWORD(dayMonth);
  std::string sep = separator != nullptr ? separator : "";
  std::string shortYear = std::to_string(year % 100);
  std::string longYear = std::to_string(year);
  std::string y = style % 2 == 0 ? shortYear : longYear;
  int order = style / 2;
  std::string m = order == 0 ? monthName(month) : std::to_string(month);
  std::string text = joinDate(order == 0 ? 0 : order - 1, std::to_string(day), m, y, sep);
  writeOut(out, text);
}

// Even styles use the 12-hour clock with a designator, and styles 0 and 1 include seconds.
// 13:05:09 in style 0 gives "01:05:09 PM" with ":" and "PM".
PLT_API void _TIMETOSTRING(WORD hour, WORD minute, WORD second, LPSTR out, LPCSTR separator, WORD style) {
  PLT_ENTRY_VOID();
  if (style > 3) return;
  std::string sep = separator != nullptr ? separator : "";
  bool twelveHour = style % 2 == 0;
  int shownHour = hour;
  std::string designator;
  if (twelveHour) {
    designator = hour < 12 ? info().s1159 : info().s2359;
    // Midnight and noon both show as 12, and 13 becomes 1.
    shownHour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  }
  std::string text = padded2(shownHour) + sep + padded2(minute);
  if (style < 2) text += sep + padded2(second);
  if (twelveHour) text += " " + designator;
  writeOut(out, text);
}

PLT_API WORD _MYDATESTRINGTODMY(LPCSTR text, int16_t* dmy, const BYTE* dateFormat) {
  PLT_ENTRY(0);
  dmy[pltdll::kDmyDay] = dmy[pltdll::kDmyMonth] = dmy[pltdll::kDmyYear] = 0;
  WORD code = pltdll::recordWord(dateFormat, pltdll::kDateFormatCode);
  static const pltdll::DmyField kDayFirst[3] = {pltdll::kDmyDay, pltdll::kDmyMonth, pltdll::kDmyYear};
  static const pltdll::DmyField kMonthFirst[3] = {pltdll::kDmyMonth, pltdll::kDmyDay, pltdll::kDmyYear};
  static const pltdll::DmyField kYearFirst[3] = {pltdll::kDmyYear, pltdll::kDmyMonth, pltdll::kDmyDay};
  const pltdll::DmyField* order = code == 101 ? kDayFirst : code == 102 ? kMonthFirst : code == 103 ? kYearFirst
                                                                                                      : nullptr;
  const char* p = text != nullptr ? text : "";
  if (order != nullptr) {
    for (int field = 0; field < 3; ++field) {
      // The width limit also splits text without separators: under code 101, "14031995" gives 14,
      // 3 and 1995.
      int widest = field == 2 && code != 103 ? 4 : 2;
      int value = 0;
      for (int taken = 0; taken < widest && *p >= '0' && *p <= '9'; ++taken) value = value * 10 + (*p++ - '0');
      dmy[order[field]] = static_cast<int16_t>(value);
      if (field < 2) {
        // Text that ends before the third field fails with 0. The fields read so far stay stored,
        // and the year isn't adjusted.
        if (*p == '\0') return 0;
        if (*p < '0' || *p > '9') ++p;
      }
    }
  }
  // Years below 100 belong to the 1900s: 95 becomes 1995.
  if (dmy[pltdll::kDmyYear] < 100) dmy[pltdll::kDmyYear] = static_cast<int16_t>(dmy[pltdll::kDmyYear] + 1900);
  return 1;
}

PLT_API WORD _MYDATEDMYTOSTRING(const int16_t* dmy, LPSTR out, const BYTE* dateFormat) {
  PLT_ENTRY(0);
  WORD code = pltdll::recordWord(dateFormat, pltdll::kDateFormatCode);
  bool century = pltdll::recordWord(dateFormat, pltdll::kDateFormatCentury) != 0;
  std::string sep(1, static_cast<char>(dateFormat[pltdll::kDateFormatSeparator]));
  int day = dmy[pltdll::kDmyDay];
  int month = dmy[pltdll::kDmyMonth];
  int year = dmy[pltdll::kDmyYear];
  char yearText[16];
  std::snprintf(yearText, sizeof yearText, century ? "%04d" : "%02d", century ? year : year % 100);
  // Codes 101 to 103 map to joinDate orders 0 to 2, and 100 is day first with a month name. Code
  // 102 with a century and "-" gives "03-14-1995".
  if (code < 100 || code > 103) {
    out[0] = '\0';
    return 1;
  }
  std::string m = code == 100 ? monthName(month) : padded2(month);
  std::string text = joinDate(code == 100 ? 0 : code - 101, padded2(day), m, yearText, sep);
  writeOut(out, text);
  return 1;
}

// The record must have room for seven words, in the order of the array below.
PLT_API void _GETDATETIME(LPWORD record) {
  PLT_ENTRY_VOID();
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  const WORD words[7] = {now.hour, now.minute, now.second, now.dayOfWeek, now.month, now.day, now.year};
  std::memcpy(record, words, sizeof words);
}

namespace {
// The samples live in the task state, so the returned pointer stays usable after the call, but the
// next call for the same sample overwrites its values.
const WORD* storeSample(WORD* sample, WORD first, WORD second, WORD third) {
  sample[0] = first;
  sample[1] = second;
  sample[2] = third;
  return sample;
}
}  // namespace

const WORD* GETDATEFORMATSAMPLE() {
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  return storeSample(plt::task().dateSample, now.day, now.month, now.year);
}

const WORD* GETTIMEFORMATSAMPLE() {
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  return storeSample(plt::task().timeSample, now.hour, now.minute, now.second);
}

namespace plt {

// The output needs 16 bytes. Date order 1 puts the day first, 2 the year first, and other values
// the month first; the remainders by 1000 bound the width of the year.
void scriptDateText(char* out) {
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  const IntlRecord& intl = task().intl;
  unsigned year = now.year - 1900;
  unsigned first = now.month, second = now.day, third = year;
  if (intl.dateOrder() == 1) {
    first = now.day;
    second = now.month;
  } else if (intl.dateOrder() == 2) {
    first = year;
    second = now.month;
    third = now.day;
  }
  std::snprintf(out, 16, "%02u%c%02u%c%02u", first % 1000, intl.dateSeparator(), second, intl.dateSeparator(),
                third % 1000);
}

// The output needs 24 bytes. Format 1 is the 24-hour clock without a designator; otherwise 15:07
// gives "03:07pm" with ":" and "pm", the designator following directly.
void scriptTimeText(char* out) {
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  const IntlRecord& intl = task().intl;
  if (intl.timeFormat() == 1) {
    std::snprintf(out, 24, "%02u%c%02u", now.hour, intl.timeSeparator(), now.minute);
    return;
  }
  unsigned hour = now.hour > 12 ? now.hour - 12 : now.hour;
  std::snprintf(out, 24, "%02u%c%02u%s", hour, intl.timeSeparator(), now.minute,
                now.hour < 12 ? intl.amText() : intl.pmText());
}

}  // namespace plt
