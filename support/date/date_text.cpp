// Reading and writing date texts (see date_text.h).
#include "date/date_text.h"

#include <cstdio>

#include "date/text_fields.h"

namespace pldate {
namespace {

// Translates date texts to Ymd values and back, led by a table that gives each style its field
// order and separator. readDate checks the style and length, picks out the fields by order and
// then tests them against the calendar. formatDate checks style and date first, joins ready-made
// fields and leaves the time to writeTimeField. The style check must come first in both, since
// infoOf indexes the table without a check of its own.
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The field order of a style's text.
enum class Order {
  MonthDayYear,  // 0, 1
  DayMonthYear,  // 2, 3, 4
  YearMonthDay,  // 5, 6
  Compact,       // 7: yymmdd
  DayName,       // 8, 9, 13: dd Mon yy
  NameDay,       // 10, 14: Mon dd yy
  Stamp,         // 11: Mon dd yyyy hh:mmAM
  Timestamp,     // 12: yyyy-mm-dd-hh:mm:ss.ffffff
};

// Only writing uses the separator; reading goes by the order and does not compare the characters
// between fields.
struct DateStyleInfo {
  Order order;
  char separator;
};

// Styles 0 to 14; style + 100 is the same text with a four-digit year (not for 11 and 12).
constexpr DateStyleInfo kDateStyles[15] = {
    {Order::MonthDayYear, '/'}, {Order::MonthDayYear, '-'}, {Order::DayMonthYear, '/'},
    {Order::DayMonthYear, '.'}, {Order::DayMonthYear, '-'}, {Order::YearMonthDay, '/'},
    {Order::YearMonthDay, '.'}, {Order::Compact, 0},         {Order::DayName, ' '},
    {Order::DayName, '-'},      {Order::NameDay, ' '},       {Order::Stamp, ' '},
    {Order::Timestamp, '-'},    {Order::DayName, '/'},       {Order::NameDay, '/'}};

constexpr int16_t kFourDigitStyles = 100;

// The remainder maps 108 to row 8. The style must have passed isDateStyle, as 115 or a negative
// style would index outside the 15 rows.
const DateStyleInfo& infoOf(int16_t style) { return kDateStyles[style % kFourDigitStyles]; }
bool fourDigitYear(int16_t style) {
  return style >= kFourDigitStyles || infoOf(style).order == Order::Stamp || infoOf(style).order == Order::Timestamp;
}

// A short rest (fewer than 4 characters from the year field to the end) reads as a year of 1900 on.
int32_t centuryOfShortRest(std::string_view text, size_t yearAt, int32_t year) {
  // min keeps the unsigned subtraction from wrapping when the year field lies past the end.
  // Everything after the year counts: in 01/02/99 the rest is 2 characters and gives 1999, but two
  // trailing blanks make it 4 and the year stays 99.
  return text.size() - std::min(yearAt, text.size()) < 4 ? year + 1900 : year;
}

int32_t monthOfName(std::string_view name) {
  for (int32_t month = 1; month <= 12; ++month)
    if (equalsIgnoreCase(name, kMonthNames[month - 1])) return month;
  // 0 is no month, so checkDate turns an unknown name into kBadMonth.
  return 0;
}

bool lengthFits(std::string_view text, int16_t style) {
  // The compact styles need an exact length because their fields are cut at fixed positions.
  switch (style) {
    case 7: return text.size() == 6;
    case 107: return text.size() == 8;
    case 11: return text.size() >= 18;
  }
  // The minimum is the shortest text with one-digit numbers: 7 for "1 Jan 9", 5 for "1/1/9".
  switch (infoOf(style).order) {
    case Order::DayName:
    case Order::NameDay: return text.size() >= 7;
    default: return text.size() >= 5;
  }
}

// Three numbers: the first where the text starts, the others each at the next digit.
void readThreeNumbers(std::string_view text, NumberField (&numbers)[3], size_t (&starts)[3]) {
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    starts[i] = pos;
    numbers[i] = readNumber(text, pos);
    // Going on at a digit steps over separators of any length, and a '-' between fields is not
    // taken for a sign. When no digit is left, the remaining numbers read as 0.
    pos = nextDigit(text, numbers[i].end);
  }
}

void readFields(std::string_view text, int16_t style, Ymd& date) {
  switch (infoOf(style).order) {
    case Order::MonthDayYear:
    case Order::DayMonthYear: {
      NumberField n[3];
      size_t at[3];
      readThreeNumbers(text, n, at);
      const bool monthFirst = infoOf(style).order == Order::MonthDayYear;
      date.month = monthFirst ? n[0].value : n[1].value;
      date.day = monthFirst ? n[1].value : n[0].value;
      date.year = centuryOfShortRest(text, at[2], n[2].value);
      return;
    }
    case Order::YearMonthDay:
    case Order::Timestamp: {
      NumberField n[3];
      size_t at[3];
      readThreeNumbers(text, n, at);
      // With the year in front, its own digit count decides: 99 becomes 1999, while 0099 stays 99.
      date.year = n[0].digits < 4 ? n[0].value + 1900 : n[0].value;
      date.month = n[1].value;
      date.day = n[2].value;
      return;
    }
    case Order::Compact: {
      // Nothing separates the fields, so each is cut out before it is read: 991231 gives 1999, 12
      // and 31. The substr positions rely on the exact length checked by lengthFits.
      const size_t yearDigits = style >= kFourDigitStyles ? 4 : 2;
      date.year = readNumber(text.substr(0, yearDigits), 0).value + (yearDigits == 2 ? 1900 : 0);
      date.month = readNumber(text.substr(yearDigits, 2), 0).value;
      date.day = readNumber(text.substr(yearDigits + 2, 2), 0).value;
      return;
    }
    case Order::DayName: {
      const NumberField day = readNumber(text, 0);
      // One separator follows the day, then three letters and another separator: in "5 Jan 99" the
      // day ends at 1, the name starts at 2 and the year at 6.
      const size_t nameAt = day.end + 1;
      const size_t yearAt = nameAt + 4;
      date.day = day.value;
      date.month = monthOfName(fieldAt(text, nameAt, 3));
      date.year = centuryOfShortRest(text, yearAt, readNumber(text, yearAt).value);
      return;
    }
    case Order::NameDay:
    case Order::Stamp: {
      // The name and its separator fill positions 0 to 3, so the day is looked for at 4.
      const NumberField day = readNumber(text, 4);
      const size_t yearAt = nextDigit(text, day.end);
      date.month = monthOfName(fieldAt(text, 0, 3));
      date.day = day.value;
      // In a stamp the time after the year counts toward the rest, so a year written there with
      // two digits is not moved to 1900 on.
      date.year = centuryOfShortRest(text, yearAt, readNumber(text, yearAt).value);
      return;
    }
  }
}

// The year field: two digits (year mod 100) or four (year mod 10000); negative years keep their
// sign and one digit (year mod 10) or three (year mod 1000).
std::string yearField(int32_t year, bool fourDigits) {
  char field[16];
  // The remainder keeps the sign of the year, so -45 is written as -5 or, with four places, as
  // -045; 2005 gives 05 or 2005.
  if (year < 0)
    std::snprintf(field, sizeof field, fourDigits ? "%-3.3i" : "%-1.1i", fourDigits ? year % 1000 : year % 10);
  else
    std::snprintf(field, sizeof field, fourDigits ? "%4.4i" : "%2.2i", fourDigits ? year % 10000 : year % 100);
  return field;
}

std::string twoDigits(int32_t value) {
  char field[16];
  std::snprintf(field, sizeof field, "%2.2i", value);
  return field;
}

}  // namespace

bool isDateStyle(int16_t style) {
  if (style >= 0 && style <= 14) return true;
  return style >= 100 && style <= 114 && style != 111 && style != 112;
}

int16_t readDate(std::string_view text, int16_t style, Ymd& date) {
  // Cleared first, so a bad style or a short text does not leave the caller's old values in place.
  date = Ymd{};
  if (!isDateStyle(style)) return kBadDateStyle;
  if (!lengthFits(text, style)) return kTooShort;
  readFields(text, style, date);
  if (const int16_t code = checkDate(date)) return code;
  // Tested last, so a bad month or day is reported before a year out of range.
  return fitsShort(date.year) ? kOk : kNoSuchDay;
}

int16_t formatDate(const Ymd& date, int16_t style, const Hms& time, std::string& text) {
  if (!isDateStyle(style)) return kBadDateStyle;
  // Must come before the month name is looked up, as the month is used as an index there.
  if (const int16_t code = checkDate(date)) return code;
  const std::string year = yearField(date.year, fourDigitYear(style));
  const std::string month = twoDigits(date.month);
  const std::string day = twoDigits(date.day);
  const std::string name = kMonthNames[date.month - 1];
  const std::string sep(1, infoOf(style).separator);
  switch (infoOf(style).order) {
    case Order::MonthDayYear: text = month + sep + day + sep + year; break;
    case Order::DayMonthYear: text = day + sep + month + sep + year; break;
    case Order::YearMonthDay: text = year + sep + month + sep + day; break;
    case Order::Compact: text = year + month + day; break;
    case Order::DayName: text = day + sep + name + sep + year; break;
    case Order::NameDay: text = name + sep + day + sep + year; break;
    // The zero time puts a field of full width in place before writeTimeField gets the text.
    case Order::Stamp: text = name + " " + day + " " + year + " 00:00AM"; break;
    case Order::Timestamp: text = year + "-" + month + "-" + day + "-00:00:00.000000"; break;
  }
  writeTimeField(text, style, time);
  return kOk;
}

const char* monthName(int32_t month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }
const char* weekdayName(int32_t weekday) { return weekday >= 0 && weekday <= 6 ? kWeekdayNames[weekday] : ""; }

}  // namespace pldate
