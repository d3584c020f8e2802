// wsprintf with the Windows 3.x format rules (see format.h) and MulDiv.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kernel.h"

namespace {

// Expands a printf-like format into a caller's buffer and, separately, scales integers through a
// 64-bit product. wvsprintf walks the format, collects flags, width and precision in a Field, and
// hands each converted value to writeNumber or writePadded. All text passes through Output, which
// alone enforces the length limit: past it characters are dropped while parsing goes on.
constexpr int kOutputLimit = 1023;  // characters; Windows gives wsprintf 1024 bytes with the NUL

// Does not own the buffer and cannot know its size: the caller must provide room for kOutputLimit
// characters plus the NUL. The text is unterminated until finish() runs.
class Output {
 public:
  explicit Output(char* buffer) : buffer_(buffer) {}
  void put(char c) {
    if (length_ < kOutputLimit) buffer_[length_++] = c;
  }
  void put(const char* text, int count) {
    for (int i = 0; i < count; ++i) put(text[i]);
  }
  void pad(char c, int count) {
    for (int i = 0; i < count; ++i) put(c);
  }
  // Returns the characters actually stored, without the NUL, not the length the full text would
  // have had.
  int finish() {
    buffer_[length_] = '\0';
    return length_;
  }

 private:
  char* buffer_;
  int length_ = 0;
};

struct Field {
  bool left = false, prefix = false, zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
};

// Parses a run of decimal digits (at most 4 significant: widths beyond the output limit are
// the same as the limit).
int parseNumber(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    // The test stops growth before an overflow, yet the remaining digits are still consumed:
    // "123456" yields 12345 and `p` ends after the 6.
    if (value < 10000) value = value * 10 + (*p - '0');
    ++p;
  }
  return value;
}

// A width smaller than the text never cuts it, and the '0' flag has no effect here.
void writePadded(Output& out, const Field& field, const char* body, int length) {
  int padding = field.width > length ? field.width - length : 0;
  if (!field.left) out.pad(' ', padding);
  out.put(body, length);
  if (field.left) out.pad(' ', padding);
}

// A number: sign or "0x" prefix, then at least `precision` digits, padded to the width with
// blanks or (flag '0', no precision, not left-aligned) with zeros after the sign or prefix.
void writeNumber(Output& out, const Field& field, bool negative, uint32_t magnitude, unsigned base, bool upper) {
  // Enough for any 32-bit value: ten digits in decimal, eight in hexadecimal. They are stored
  // lowest first and written backwards.
  char digits[16];
  int count = 0;
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (uint32_t v = magnitude; v != 0; v /= base) digits[count++] = alphabet[v % base];
  // Zero produces no digits in the loop above, so the default of 1 is what prints "0"; an explicit
  // precision of 0 prints no digit for it.
  int precision = field.precision < 0 ? 1 : field.precision;
  if (precision > kOutputLimit) precision = kOutputLimit;
  int zeros = precision > count ? precision - count : 0;
  const char* lead = negative ? "-" : (field.prefix && base == 16 && magnitude != 0) ? (upper ? "0X" : "0x") : "";
  int leadLength = int(std::strlen(lead));
  int length = leadLength + zeros + count;
  int padding = field.width > length ? field.width - length : 0;
  // "%06d" with -42 gives "-00042", but "%6.4d" gives " -0042", since a precision turns zero
  // padding off.
  bool zeroPad = field.zero && !field.left && field.precision < 0;
  if (!field.left && !zeroPad) out.pad(' ', padding);
  out.put(lead, leadLength);
  if (zeroPad) out.pad('0', padding);
  out.pad('0', zeros);
  while (count > 0) out.put(digits[--count]);
  if (field.left) out.pad(' ', padding);
}

}  // namespace

PLT_API int wvsprintf(LPSTR output, LPCSTR format, va_list arguments) {
  Output out(output);
  va_list args;
  // Works on a copy so that the caller's list is not advanced.
  va_copy(args, arguments);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.put(*p);
      continue;
    }
    ++p;
    Field field;
    // Flags may come in any order and repeat. A leading 0 is taken here, so "010" means zero
    // padding and width 10.
    for (;; ++p) {
      if (*p == '-') field.left = true;
      else if (*p == '#') field.prefix = true;
      else if (*p == '0') field.zero = true;
      else break;
    }
    field.width = parseNumber(p);
    if (*p == '.') {
      ++p;
      field.precision = parseNumber(p);
    }
    bool wide = false;
    // 'h' and no modifier are the same: values are 16 bits unless 'l' asks for 32.
    if (*p == 'l' || *p == 'h') wide = *p++ == 'l';
    switch (*p) {
      case 'd':
      case 'i': {
        // 70000 prints as 4464 with "%d" and as 70000 with "%ld".
        int32_t value = wide ? int32_t(va_arg(args, int)) : int16_t(va_arg(args, int));
        // Negating in unsigned arithmetic also works for the lowest int32_t, which has no positive
        // counterpart.
        uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
        writeNumber(out, field, value < 0, magnitude, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t value = wide ? uint32_t(va_arg(args, unsigned)) : uint16_t(va_arg(args, unsigned));
        writeNumber(out, field, false, value, *p == 'u' ? 10 : 16, *p == 'X');
        break;
      }
      case 'c': {
        // A zero character is stored like any other, and the returned length counts it and what
        // follows.
        char c = char(va_arg(args, int));
        writePadded(out, field, &c, 1);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (!text) text = "(null)";
        // The precision is an upper limit: "%.3s" with "window" writes "win".
        int length = 0;
        while (text[length] && (field.precision < 0 || length < field.precision)) ++length;
        writePadded(out, field, text, length);
        break;
      }
      case '\0':
        // Stepping back lets the loop's own increment land on the NUL; otherwise it would run past
        // the end of the format.
        --p;  // a lone '%' at the end writes nothing
        break;
      default:
        out.put(*p);  // "%%" and any character without a meaning: the character itself
        break;
    }
  }
  va_end(args);
  return out.finish();
}

PLT_API int wsprintf(LPSTR output, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int length = wvsprintf(output, format, arguments);
  va_end(arguments);
  return length;
}

// Rounds halves away from zero: -7 * 1 / 2 gives (7 + 1) / 2 = 4, hence -4. The -1 for a zero
// denominator or a result outside int looks the same as a genuine -1.
PLT_API int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = int64_t(number) * numerator;
  uint64_t magnitude = uint64_t(product < 0 ? -product : product);
  // Widened before the negation, because -INT_MIN does not fit in an int.
  uint64_t divisor = uint64_t(denominator < 0 ? -int64_t(denominator) : int64_t(denominator));
  uint64_t quotient = (magnitude + divisor / 2) / divisor;
  bool negative = (product < 0) != (denominator < 0);
  int64_t result = negative ? -int64_t(quotient) : int64_t(quotient);
  if (result > INT_MAX || result < INT_MIN) return -1;
  return int(result);
}
