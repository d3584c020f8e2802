// The typed value of a data field and its texts (see data_field_values.h).
#include "model/data_field_values.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "kernel/locked_block.h"
#include "pltdll/date_records.h"
#include "model/far_heap.h"
#include "model/field_time_text.h"
#include "model/intl_format.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// Converts a field record's typed value to text and back. Both directions start with a FieldView,
// which locks the record and turns down a block that is too small. fieldValueText picks the
// conversion by value type, unless a shown text stands in for the formatted value. storeFieldText
// parses by the same types, writes the value, then drops the shown text and reports whether the
// record changed. The functions at the end wrap these two for callers that pass far-heap texts and
// handles.
constexpr int32_t kEmptyLong = 0x7FFFFFFF;
// Hour 24 lies outside the 0 to 23 that timeText accepts, so an empty time turns into an empty
// text.
constexpr WORD kEmptyHour = 24;
constexpr WORD kTypingPassword = 4;
constexpr WORD kCaseLower = 1;
constexpr WORD kCaseUpper = 2;
constexpr size_t kNumberText = 64;

// The record's bytes, locked for the view; valid() only for a whole record.
class FieldView {
 public:
  explicit FieldView(HGLOBAL record) : p_(record) {
    // Unlocking a block that is too small makes valid() false, so the reads at fixed offsets
    // cannot run past its end.
    if (p_ && GlobalSize(record) < data_field::kSize) p_.unlock();
  }
  bool valid() const { return static_cast<bool>(p_); }
  uint8_t* p() const { return p_.get(); }
  WORD word(size_t offset) const { return getU16(p_.get(), offset); }
  WORD type() const { return word(data_field::kValueType); }
  double realValue() const {
    // The low 32 bits are stored first. The halves are joined as an integer and the bits copied,
    // so the record needs no alignment for a double.
    uint64_t bits = getU32(p_.get(), data_field::kValue) |
                    (static_cast<uint64_t>(getU32(p_.get(), data_field::kValue + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  void setReal(double value) const {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(p_.get(), data_field::kValue, static_cast<uint32_t>(bits));
    putU32(p_.get(), data_field::kValue + 4, static_cast<uint32_t>(bits >> 32));
  }
  void triple(int16_t* out) const {
    // Three signed 16-bit words at value offsets 0, 2 and 4: the parts of a date, or hours,
    // minutes and seconds.
    for (int i = 0; i < 3; ++i) out[i] = getI16(p_.get(), data_field::kValue + 2 * i);
  }
  void setTriple(const int16_t* values) const {
    for (int i = 0; i < 3; ++i) putI16(p_.get(), data_field::kValue + 2 * i, values[i]);
  }

 private:
  platform::LockedBlock<uint8_t> p_;
};

// The date format record: the century flag of the field's code, the order code given.
void dateFormat(const FieldView& f, WORD code, BYTE* format) {
  // Clearing first leaves zero in the format bytes that are not set below.
  std::memset(format, 0, pltdll::kDateFormatSize);
  WORD fieldCode = f.word(data_field::kFormat3);
  // Only the low bit of the field's format word is the century flag; the order comes from the code
  // argument, so plain and formatted dates share the flag.
  pltdll::setRecordWord(format, pltdll::kDateFormatCentury, fieldCode & 1);
  format[pltdll::kDateFormatSeparator] = static_cast<BYTE>(task().intl.dateSeparator() != 0 ? task().intl.dateSeparator() : '/');
  pltdll::setRecordWord(format, pltdll::kDateFormatCode, code);
  pltdll::setRecordWord(format, pltdll::kDateFormatSpin, f.word(data_field::kFormatTail));
}

// The order code of the task's date order (0 month-day-year, 1 day-month-year, 2 year-month-day).
WORD taskDateCode() {
  switch (task().intl.dateOrder()) {
    case 1: return 101;
    case 2: return 103;
    default: return 102;
  }
}

// A date that exists (years from 0, months 1 to 12, days within the month).
bool validDate(const int16_t* dmy) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int day = dmy[pltdll::kDmyDay], month = dmy[pltdll::kDmyMonth], year = dmy[pltdll::kDmyYear];
  if (year < 0 || month < 1 || month > 12 || day < 1) return false;
  // Century years are leap years only when 400 divides them: 2000 has a 29 February, 1900 does
  // not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

char timeSeparator() { return task().intl.timeSeparator() != 0 ? task().intl.timeSeparator() : ':'; }

std::string farText(DWORD address) { return address != 0 ? std::string(FARTEXT(address)) : std::string(); }

std::string dateText(const FieldView& f, WORD code) {
  int16_t dmy[3];
  f.triple(dmy);
  // Day 0 marks the empty date, so it ends here with no text before any formatting.
  if (dmy[0] < 1 || !validDate(dmy)) return {};
  BYTE format[pltdll::kDateFormatSize];
  dateFormat(f, code, format);
  char out[32] = {};
  _MYDATEDMYTOSTRING(dmy, out, format);
  return out;
}

// The time in a style of _TIMETOSTRING (0 12-hour with seconds, 1 24-hour with seconds, 2 and 3
// the same without seconds).
std::string timeText(const FieldView& f, WORD style) {
  int16_t hms[3];
  f.triple(hms);
  // The empty time, 24:00:00, fails the hour test and gives no text.
  if (hms[0] < 0 || hms[0] > 23 || hms[1] < 0 || hms[1] > 59 || hms[2] < 0 || hms[2] > 59) return {};
  char separator[2] = {timeSeparator(), '\0'};
  char out[32] = {};
  _TIMETOSTRING(static_cast<WORD>(hms[0]), static_cast<WORD>(hms[1]), static_cast<WORD>(hms[2]), out, separator, style);
  return out;
}

// Longs beyond -2147483647 .. 2147483647 by their text: more than ten digits, or ten digits
// beyond the bounds.
bool longInRange(const std::string& text) {
  size_t start = text.find_first_not_of(" ");
  if (start == std::string::npos) return false;
  // The sign is skipped and the bound is the same on both sides, so -2147483648 is refused just as
  // 2147483648 is.
  size_t digitsFrom = start + ((text[start] == '-' || text[start] == '+') ? 1 : 0);
  size_t digitsEnd = digitsFrom;
  while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
  std::string digits = text.substr(digitsFrom, digitsEnd - digitsFrom);
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  if (digits.size() > 10) return false;
  if (digits.size() < 10) return true;
  // With ten digits on both sides, comparing as text orders like comparing numbers: "2147483648"
  // differs in the last digit, compares greater and is refused.
  return digits <= "2147483647";
}

}  // namespace

std::string fieldValueText(HGLOBAL record, bool formatted) {
  FieldView f(record);
  if (!f.valid()) return {};
  // A shown text replaces only the formatted result; a plain request still gets the value itself.
  if (formatted && getU32(f.p(), data_field::kShownText) != 0) return farText(getU32(f.p(), data_field::kShownText));
  switch (f.type()) {
    case kFieldText:
    case kFieldMasked: {
      std::string text = farText(getU32(f.p(), data_field::kValue));
      // Each character becomes '#', so the painted text keeps its length while the plain text
      // stays readable for editing.
      if (formatted && f.type() == kFieldText && f.word(data_field::kFormat1) == kTypingPassword) {
        text.assign(text.size(), '#');
      }
      return text;
    }
    case kFieldLong: {
      auto value = static_cast<int32_t>(getU32(f.p(), data_field::kValue));
      if (value == kEmptyLong) return {};
      char out[kNumberText] = {};
      if (formatted) {
        _DFINTTOSTRING(value, f.word(data_field::kFormat1), f.word(data_field::kFormat3), out, f.word(data_field::kFormat2));
      } else {
        std::snprintf(out, sizeof out, "%ld", static_cast<long>(value));
      }
      return out;
    }
    case kFieldDouble: {
      double value = f.realValue();
      // An exact comparison works here because storeFieldText writes this same constant for an
      // empty number.
      if (value == DBL_MAX) return {};
      char out[kNumberText] = {};
      if (formatted) {
        _DFFLOATTOSTRING(value, f.word(data_field::kFormat1), f.word(data_field::kFormat3), out, f.word(data_field::kFormat2));
      } else {
        // Fifteen significant digits hide the binary rounding, so a stored 0.1 reads back as
        // "0.1".
        std::snprintf(out, sizeof out, "%.15lg", value);
      }
      return out;
    }
    case kFieldDate: {
      // The plain text uses the same order code that storeFieldText parses with, so an edited date
      // is read back in the order it was given out.
      if (!formatted) return dateText(f, taskDateCode());
      // The codes come in pairs that share an order, and their low bit is the century flag. Code 5
      // gives 102, month-day-year, with the flag set by dateFormat; code 4 gives the same order
      // without it. Codes from 8 up use 100.
      static const WORD kCodes[] = {100, 100, 101, 101, 102, 102, 103, 103};
      WORD code = f.word(data_field::kFormat3);
      return dateText(f, code < 8 ? kCodes[code] : 100);
    }
    case kFieldTime: {
      constexpr WORD kTwelveHoursWithoutSeconds = 2;
      WORD code = f.word(data_field::kFormat3);
      // Format codes 0 to 3 are passed on as the time style. Larger codes and plain requests use
      // style 2, so the plain text carries no seconds.
      return timeText(f, formatted && code <= 3 ? code : kTwelveHoursWithoutSeconds);
    }
    default:
      return {};
  }
}

// With `shown` set only the shown text is replaced and the typed value stays as it is. Otherwise
// the value is stored by type, and the shown text is dropped at the end. The returns of false on
// the way leave the record untouched.
bool storeFieldText(HGLOBAL record, const std::string& input, bool shown) {
  FieldView f(record);
  if (!f.valid()) return false;
  uint8_t* p = f.p();
  DWORD shownText = getU32(p, data_field::kShownText);
  if (shown) {
    // An equal text returns before the free and the copy, so the address held in the record stays
    // good.
    if (farText(shownText) == input && (shownText != 0 || input.empty())) return false;
    FARFREE(shownText);
    putU32(p, data_field::kShownText, input.empty() ? 0 : _OPTILSTRCPY(0, input.c_str()));
    return true;
  }
  bool changed = false;
  std::string text = input;
  switch (f.type()) {
    case kFieldText:
    case kFieldMasked: {
      if (f.type() == kFieldText) {
        WORD textCase = f.word(data_field::kFormat3);
        for (char& c : text) {
          // Only the letters a to z and A to Z change case; accented characters pass through as
          // they are. Masked fields are not folded.
          if (textCase == kCaseUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
          if (textCase == kCaseLower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
      }
      DWORD old = getU32(p, data_field::kValue);
      // This breaks rather than returns, so that a shown text is still dropped below when the
      // value itself is the same.
      if (farText(old) == text && (old != 0 || text.empty())) break;
      FARFREE(old);
      putU32(p, data_field::kValue, text.empty() ? 0 : _OPTILSTRCPY(0, text.c_str()));
      changed = true;
      break;
    }
    case kFieldLong: {
      int32_t old = static_cast<int32_t>(getU32(p, data_field::kValue));
      // The range is tested before strtol, which would clamp. "3000000000" has ten digits above
      // the bound, so the field becomes empty.
      int32_t value = text.empty() || !longInRange(text) ? kEmptyLong : static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
      putU32(p, data_field::kValue, static_cast<uint32_t>(value));
      changed = value != old;
      break;
    }
    case kFieldDouble: {
      double old = f.realValue();
      // Starting from the largest double makes an empty text store the empty value.
      double value = DBL_MAX;
      if (!text.empty()) _STRINGTODOUBLE(text.c_str(), &value);
      f.setReal(value);
      // The comparison is on the bits, so a change from 0.0 to -0.0 counts as a change.
      changed = std::memcmp(&old, &value, sizeof value) != 0;
      break;
    }
    case kFieldDate: {
      // The zeros are the empty date, stored as they are when the text is empty.
      int16_t old[3], dmy[3] = {0, 0, 0};
      f.triple(old);
      if (!text.empty()) {
        BYTE format[pltdll::kDateFormatSize];
        dateFormat(f, taskDateCode(), format);
        // A text that is not a whole date, or names no calendar day, is refused: the field keeps
        // its value.
        if (_MYDATESTRINGTODMY(text.c_str(), dmy, format) == 0 || !validDate(dmy)) return false;
      }
      f.setTriple(dmy);
      changed = std::memcmp(old, dmy, sizeof dmy) != 0;
      break;
    }
    case kFieldTime: {
      // The parts start as 24:00:00, the empty time, which is what an empty text stores.
      int16_t old[3], hms[3] = {static_cast<int16_t>(kEmptyHour), 0, 0};
      f.triple(old);
      if (!text.empty()) readFieldTime(text, timeSeparator(), {task().intlInfo.s1159, task().intlInfo.s2359}, hms);
      f.setTriple(hms);
      changed = std::memcmp(old, hms, sizeof hms) != 0;
      break;
    }
    default:
      return false;
  }
  // A shown text left in place would go on hiding the new value in formatted output. Dropping it
  // counts as a change even when the value stayed equal, because the painted text may differ.
  if (shownText != 0) {
    FARFREE(shownText);
    putU32(p, data_field::kShownText, 0);
    changed = true;
  }
  return changed;
}

}  // namespace plt

using namespace plt;

DWORD FIELDVALUETOTEXT(HGLOBAL record, WORD formatted) {
  std::string text = fieldValueText(record, formatted != 0);
  FieldView view(record);
  WORD type = view.valid() ? view.type() : 0;
  // Text types answer 0 for no text, while the other types get an allocated empty text. A record
  // that fails the view counts as type 0, the text type, and so gives 0 too.
  if (text.empty() && (type == kFieldText || type == kFieldMasked)) return 0;
  return _OPTILSTRCPY(0, text.c_str());
}

HGLOBAL FIELDVALUETOHANDLE(HGLOBAL record) {
  std::string text = fieldValueText(record, false);
  return NEWTEXTHANDLE(text.c_str());
}

PLT_API WORD TEXTTOFIELDVALUE(HGLOBAL record, DWORD text, WORD shown) {
  PLT_ENTRY(0);
  std::string input = farText(text);
  // The caller hands over its far-heap text: it is copied into `input` first and then freed here,
  // whatever storeFieldText answers.
  FARFREE(text);
  return storeFieldText(record, input, shown != 0) ? 1 : 0;
}
