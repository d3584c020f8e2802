// PLTDLL formatted output: the _OUTPUT engine and its front-ends.
#include <cmath>
#include <cstring>
#include <string>

#include "base/format.h"
#include "kernel.h"
#include "pltdll/numbers.h"

namespace {

// The caller's variable arguments, stepped through by the engine.
struct ArgumentList {
  // Held in a struct so that the helpers, which take it by reference, all advance the same list:
  // an argument read by one is gone for the next.
  va_list list;
};

// One conversion's settings.
struct Spec {
  bool left = false;
  bool plus = false;
  bool blank = false;
  bool alternate = false;
  char pad = ' ';
  int width = 0;
  // -1 means none was given, which differs from 0: "%f" then gets 6 decimals, while "%.0f" prints
  // a whole number.
  int precision = -1;
  // Without it integer conversions use only the low 16 bits of their argument.
  bool longSize = false;
  bool nearPointer = false;
  // Makes the m conversion read its two separator characters before the amount.
  bool separatorsFromArguments = false;
};

constexpr size_t kLongestString = 800;  // strings this long or longer print as "(null)"
constexpr int kMoneyDecimals = 30;

// Leaves `p` at the first character that is no digit. With no digits it returns 0, so a missing
// width is 0 and a lone '.' means precision 0.
int readNumber(LPCSTR& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    // The value stops growing once it reaches 100000, so it never exceeds 999999 and cannot
    // overflow; further digits are still skipped.
    if (value < 100000) value = value * 10 + (*p - '0');
    ++p;
  }
  return value;
}

// Builds the text from the last digit to the first: 26 in base 16 gives 'a', then '1' in front of
// it. The loop runs at least once, so 0 becomes "0".
std::string unsignedDigits(uint32_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return text;
}

// Sign text of a value that is not negative: '+' or blank by the flags.
std::string positiveSign(const Spec& spec) {
  if (spec.plus) return "+";
  if (spec.blank) return " ";
  return "";
}

std::string formatInteger(ArgumentList& args, const Spec& spec, char conversion) {
  bool isSigned = conversion == 'd' || conversion == 'i';
  // Reads 32 bits whatever the size prefix, since a 16-bit argument is promoted to int when
  // passed; the cut to 16 bits comes afterwards.
  int32_t raw = va_arg(args.list, int32_t);
  uint32_t magnitude;
  std::string sign;
  if (isSigned) {
    // Without the l prefix an argument of 65535 prints as -1 with d and as 65535 with u.
    int32_t value = spec.longSize ? raw : static_cast<int16_t>(raw);
    // Negating as unsigned also works for the lowest value, whose magnitude of 2147483648 does not
    // fit an int32_t.
    magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    sign = value < 0 ? "-" : positiveSign(spec);
  } else {
    magnitude = spec.longSize ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
  }
  unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
  // A zero with precision 0 has no digits at all; a '+' or blank may still be printed for it.
  std::string digits = (spec.precision == 0 && magnitude == 0)
                           ? std::string()
                           : unsignedDigits(magnitude, base, conversion == 'X');
  // Precision is the least number of digits: 42 with ".5" becomes "00042". Sign and prefix are
  // added later and do not count.
  if (spec.precision > 0 && static_cast<int>(digits.size()) < spec.precision) {
    digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
  }
  std::string prefix;
  if (spec.alternate && magnitude != 0) {
    if (conversion == 'o') prefix = "0";
    if (conversion == 'x') prefix = "0x";
    if (conversion == 'X') prefix = "0X";
  }
  return sign + prefix + digits;
}

// Positional text of a digit string whose point falls after `position` digits.
std::string positional(const std::string& digits, int position) {
  // Zeros fill the gap behind the point: "5" at position -2 becomes "0.005".
  if (position <= 0) return "0." + std::string(static_cast<size_t>(-position), '0') + digits;
  // When all digits lie before the point, zeros fill up to it and no point is written: "12" at
  // position 4 becomes "1200".
  if (position >= static_cast<int>(digits.size())) {
    return digits + std::string(static_cast<size_t>(position) - digits.size(), '0');
  }
  return digits.substr(0, static_cast<size_t>(position)) + "." + digits.substr(static_cast<size_t>(position));
}

enum class FloatStyle { kFixed, kSignificant };

// The text of a double in fixed (precision decimals) or significant (precision digits) style;
// precision 0 cuts the value to a 32-bit integer.
std::string formatDouble(double value, int precision, FloatStyle style, const Spec& spec) {
  if (precision == 0) {
    double cut = std::trunc(value);
    // Values at or beyond the limits are clamped before the cast, because converting a double that
    // does not fit a LONG is undefined.
    LONG whole = (cut >= 2147483647.0) ? 2147483647 : (cut <= -2147483648.0) ? INT32_MIN : static_cast<LONG>(cut);
    std::string digits = unsignedDigits(whole < 0 ? 0u - static_cast<uint32_t>(whole) : static_cast<uint32_t>(whole), 10, false);
    return (whole < 0 ? "-" : positiveSign(spec)) + digits;
  }
  char buffer[kMaxFloatDigits + 1];
  SHORT position = 0;
  SHORT negative = 0;
  // Both converters return the digits, the place of the point and the sign separately.
  // `positional` lays out either result, so the e style adds no exponent here.
  if (style == FloatStyle::kFixed) {
    FLOATTOFSTRING(buffer, value, static_cast<SHORT>(precision), &position, &negative);
  } else {
    FLOATTOESTRING(buffer, value, static_cast<SHORT>(precision), &position, &negative);
  }
  return (negative ? "-" : positiveSign(spec)) + positional(buffer, position);
}

// Groups the integer digits of `text` (an optional '-', digits, an optional '.' and decimals) in
// threes and replaces the point by the decimal separator.
std::string groupMoney(const std::string& text, char thousands, char decimal) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t point = text.find('.');
  size_t integerEnd = point == std::string::npos ? text.size() : point;
  std::string out = text.substr(0, start);
  for (size_t i = start; i < integerEnd; ++i) {
    out += text[i];
    size_t remaining = integerEnd - i - 1;
    // A separator follows each digit that has a multiple of three digits after it: in "1234567"
    // that is the 1 and the 4, giving "1,234,567". The test for 0 keeps one from ending the
    // number.
    if (remaining > 0 && remaining % 3 == 0) out += thousands;
  }
  if (point != std::string::npos) {
    out += decimal;
    out += text.substr(point + 1, kMoneyDecimals);
  }
  return out;
}

std::string formatMoney(ArgumentList& args, const Spec& spec) {
  char thousands = ',';
  char decimal = '.';
  // The order of reading is the order the caller must pass: thousands separator, decimal
  // separator, amount.
  if (spec.separatorsFromArguments) {
    thousands = static_cast<char>(va_arg(args.list, int) & 0xFF);
    decimal = static_cast<char>(va_arg(args.list, int) & 0xFF);
  }
  std::string text;
  // The precision also decides the argument's type: a double from 1 up, otherwise a 32-bit
  // integer, even without the l prefix.
  if (spec.precision >= 1) {
    // Default settings keep '+' and blank out of the text, as `groupMoney` knows only a leading
    // '-' and would count another sign as a digit: "+123" would become "+,123".
    Spec plain;
    text = formatDouble(va_arg(args.list, double), spec.precision, FloatStyle::kFixed, plain);
  } else {
    int32_t value = va_arg(args.list, int32_t);
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    text = (value < 0 ? "-" : "") + unsignedDigits(magnitude, 10, false);
  }
  return groupMoney(text, thousands, decimal);
}

// g and G: the e style outside 3.5568518599221574e-15 .. 2.8114749767e14 by magnitude.
std::string formatGeneral(double value, int precision, const Spec& spec) {
  double magnitude = std::fabs(value);
  // Zero lies below the lower limit and so takes the significant style. With precision 0 the
  // choice has no effect, since `formatDouble` returns before looking at the style.
  bool significant = magnitude > 2.8114749767e14 || magnitude < 3.5568518599221574e-15;
  return formatDouble(value, precision, significant ? FloatStyle::kSignificant : FloatStyle::kFixed, spec);
}

std::string formatPointer(ArgumentList& args, const Spec& spec) {
  DWORD far = PointerToFar(va_arg(args.list, void*));
  char text[16];
  if (spec.nearPointer) {
    wsprintf(text, "%04X", LOWORD(far));
  } else {
    wsprintf(text, "%04X:%04X", HIWORD(far), LOWORD(far));
  }
  return text;
}

std::string formatString(ArgumentList& args, const Spec& spec) {
  const char* text = va_arg(args.list, const char*);
  if (text == nullptr) return "(null)";
  // Looks at no more than 800 characters, so a longer text is not read to its end. The test
  // precedes the precision, so such a text prints as "(null)" even with "%.5s".
  size_t length = strnlen(text, kLongestString);
  if (length >= kLongestString) return "(null)";
  if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < length) length = static_cast<size_t>(spec.precision);
  return std::string(text, length);
}

// Pads `text` to the width of the spec.
void appendPadded(std::string& out, const std::string& text, const Spec& spec) {
  // The width is a minimum: longer text is added whole, never cut.
  if (static_cast<int>(text.size()) >= spec.width) {
    out += text;
    return;
  }
  size_t fill = static_cast<size_t>(spec.width) - text.size();
  if (spec.left) {
    out += text;
    out.append(fill, spec.pad);
  } else if (spec.pad == '0' && !text.empty() && (text[0] == '-' || text[0] == '+')) {
    // The sign goes before the zeros: -42 in width 6 becomes "-00042", not "000-42".
    out += text[0];
    out.append(fill, '0');
    out.append(text, 1);
  } else {
    out.append(fill, spec.pad);
    out += text;
  }
}

// Reads flags, width, precision and prefixes after a '%'.
Spec readSpec(LPCSTR& p, ArgumentList& args) {
  Spec spec;
  for (;; ++p) {
    if (*p == '-') spec.left = true;
    else if (*p == '+') spec.plus = true;
    else if (*p == ' ') spec.blank = true;
    else if (*p == '#') spec.alternate = true;
    else break;
  }
  // The zero is looked for once, after the other flags, and must be taken before the width, whose
  // digits would otherwise swallow it.
  if (*p == '0') {
    spec.pad = '0';
    ++p;
  }
  if (*p == '*') {
    // A width from the arguments counts as a 16-bit number. A negative one means left alignment:
    // -8 gives width 8 with the padding behind.
    int width = static_cast<int16_t>(va_arg(args.list, int));
    if (width < 0) {
      spec.left = true;
      width = -width;
    }
    spec.width = width;
    ++p;
  } else {
    spec.width = readNumber(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      // A negative precision from the arguments acts like none, because the conversions treat all
      // values below 0 alike.
      spec.precision = static_cast<int16_t>(va_arg(args.list, int));
      ++p;
    } else {
      spec.precision = readNumber(p);
    }
  }
  // Prefixes may come in any order and repeat; h changes nothing, as 16 bits is already the
  // default.
  for (;; ++p) {
    if (*p == 'l' || *p == 'L') spec.longSize = true;
    else if (*p == 'h') continue;
    else if (*p == 'N') spec.nearPointer = true;
    else if (*p == 'S') spec.separatorsFromArguments = true;
    else break;
  }
  return spec;
}

void formatAll(ArgumentList& args, LPCSTR format, std::string& out) {
  for (LPCSTR p = format; *p != '\0';) {
    // A backslash followed by the letter n, two characters in the format, is turned into one
    // newline.
    if (*p == '\\' && p[1] == 'n') {
      out += '\n';
      p += 2;
      continue;
    }
    if (*p != '%') {
      out += *p++;
      continue;
    }
    ++p;
    Spec spec = readSpec(p, args);
    char conversion = *p;
    // A format that ends inside a conversion ends the output there; the unfinished conversion
    // prints nothing.
    if (conversion == '\0') break;
    ++p;
    switch (conversion) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        appendPadded(out, formatInteger(args, spec, conversion), spec);
        break;
      case 'c':
        // The string is built with its length, so a character of code 0 still counts as one.
        appendPadded(out, std::string(1, static_cast<char>(va_arg(args.list, int) & 0xFF)), spec);
        break;
      case 's':
        appendPadded(out, formatString(args, spec), spec);
        break;
      case 'p':
        appendPadded(out, formatPointer(args, spec), spec);
        break;
      case 'f':
        appendPadded(out, formatDouble(va_arg(args.list, double), spec.precision < 0 ? 6 : spec.precision,
                                       FloatStyle::kFixed, spec), spec);
        break;
      case 'e': case 'E':
        appendPadded(out, formatDouble(va_arg(args.list, double), spec.precision < 0 ? 6 : spec.precision,
                                       FloatStyle::kSignificant, spec), spec);
        break;
      case 'g': case 'G':
        appendPadded(out, formatGeneral(va_arg(args.list, double), spec.precision < 0 ? 6 : spec.precision, spec),
                     spec);
        break;
      case 'm':
        appendPadded(out, formatMoney(args, spec), spec);
        break;
      // Stores the number of characters produced so far through a 16-bit pointer and prints
      // nothing.
      case 'n':
        *va_arg(args.list, int16_t*) = static_cast<int16_t>(out.size());
        break;
      default:
        // An unknown letter prints itself and takes no value argument; this is also how "%%" gives
        // "%".
        out += conversion;
        break;
    }
  }
}

std::string formatToString(LPCSTR format, va_list arguments) {
  ArgumentList args;
  // The engine works on a copy, so the caller's own list is not advanced.
  va_copy(args.list, arguments);
  std::string out;
  formatAll(args, format, out);
  va_end(args.list);
  return out;
}

}  // namespace

namespace pltdll {
int formatBounded(LPSTR buffer, int size, LPCSTR format, va_list arguments) {
  // Returning here leaves the buffer untouched and keeps `size - 1` below from turning into a huge
  // unsigned number.
  if (size <= 0) return 0;
  std::string text = formatToString(format, arguments);
  // One byte is kept for the null: with size 5, "abcdef" is stored as "abcd" and 4 is returned,
  // the count written rather than the full length.
  size_t count = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}
}  // namespace pltdll

// Appends at `*position` and moves it behind the text, so calls can follow one another. No
// terminating null is written; the caller's buffer must have room for the whole text.
PLT_API SHORT _OUTPUT(va_list arguments, LPCSTR format, LPSTR* position) {
  std::string text = formatToString(format, arguments);
  std::memcpy(*position, text.data(), text.size());
  *position += text.size();
  return static_cast<SHORT>(text.size());
}

namespace {
// Shared body of the two front-ends below. It is given no size, so the buffer must hold the whole
// text and its null; the count returned leaves out the null.
SHORT printInto(LPSTR buffer, LPCSTR format, va_list arguments) {
  std::string text = formatToString(format, arguments);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<SHORT>(text.size());
}
}  // namespace

PLT_API SHORT _STRPRINTF(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  SHORT count = printInto(buffer, format, arguments);
  va_end(arguments);
  return count;
}

PLT_API SHORT _FSPRINTF(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  SHORT count = printInto(buffer, format, arguments);
  va_end(arguments);
  return count;
}

PLT_API SHORT WPRINTFPROC(WORD, WORD, WORD, WORD, WORD) { return 0; }
