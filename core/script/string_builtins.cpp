// Text, number and numeric built-ins (see string_builtins.h).
#include "script/string_builtins.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "script/builtins.h"
#include "script/value_stack.h"

namespace plt::script {

namespace {

// Implements the script language's text functions on zero-terminated buffers, along with its
// numeric functions and random numbers. Text lengths are generally capped at kMaxText, and results
// are written with their terminator into a buffer the caller supplies, which should have kTextSlot
// bytes. Positions count from 1 and are checked before they are turned into offsets. Out-of-range
// arguments give an empty text, 0 or the unchanged text instead of an error.
size_t textLength(const char* text) { return strnlen(text, kMaxText); }

// memmove allows the result to overlap the input, as when leading blanks are trimmed within one
// buffer. The terminator is written after the move, so it cannot spoil the source.
size_t copyText(const char* from, size_t length, char* out) {
  std::memmove(out, from, length);
  out[length] = '\0';
  return length;
}

// The pseudo-random generator's state belongs to the library, not to a task.
uint32_t gRandomState = 1;

}  // namespace

// Characters above 127 come out negative: byte 200 gives -56.
int32_t scriptAsc(const char* text) { return static_cast<signed char>(text[0]); }

void scriptChr(int32_t code, char* out) {
  // The remainder is by 255, so 256 gives character 1 and 510 gives 0, an empty text. 255 itself
  // is kept, and negative codes use their low byte.
  if (code > 255) code %= 255;
  out[0] = static_cast<char>(code & 0xFF);
  out[1] = '\0';
}

size_t scriptStrLong(int32_t value, char* out) {
  // At most 11 characters ("-2147483648"), well inside the slot.
  char* end = std::to_chars(out, out + kTextSlot - 1, value).ptr;
  *end = '\0';
  return static_cast<size_t>(end - out);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3. From 1e15 on the
// exponent form appears, as in 1e+15.
void scriptStrReal(double value, char* out) { std::snprintf(out, kTextSlot, "%.15lg", value); }

namespace {

// Every power of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Adds the decimal digits from `p` on (up to `end`) to `*value`, as its lower digits (modulo
// 2^64); answers where they end.
const char* addDigits(const char* p, const char* end, uint64_t* value) {
  uint64_t v = *value;
  // Characters below '0' wrap to large unsigned values, so a single comparison rejects both sides
  // of the digit range.
  for (unsigned digit; p < end && (digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0') <= 9; ++p) {
    v = v * 10 + digit;
  }
  *value = v;
  return p;
}

}  // namespace

double scriptVal(const char* text) { return scriptVal(text, textLength(text)); }

// `length` must be below kTextSlot, since the slower path copies the number into a local slot and
// adds a terminator.
double scriptVal(const char* text, size_t length) {
  // The C conversion's grammar only: blanks, a sign, digits with "." and an exponent.
  const char* const end = text + length;
  const char* p = text;
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  const char* start = p;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  // The digits' value as an integer (exact while there are at most 19 of them) and how many
  // follow the point.
  uint64_t mantissa = 0;
  const char* const whole = p;
  p = addDigits(p, end, &mantissa);
  size_t digits = static_cast<size_t>(p - whole), fraction = 0;
  if (p < end && *p == '.') {
    const char* const decimals = ++p;
    p = addDigits(p, end, &mantissa);
    fraction = static_cast<size_t>(p - decimals);
    digits += fraction;
  }
  // A sign or a point alone is no number: "-." and "abc" both give 0.
  if (digits == 0) return 0.0;
  const bool exponent = p < end && (*p == 'e' || *p == 'E');
  // "-12.50" reaches here with mantissa 1250 and fraction 2, so 1250 / 100 gives -12.5 once the
  // sign is applied. Nineteen digits still fit in 64 bits; longer numbers may have wrapped and
  // take the slower path.
  if (!exponent && digits <= 19 && mantissa <= (uint64_t{1} << 53) && fraction < std::size(kExactPowersOfTen)) {
    // Both operands exact: the division's one rounding gives the nearest double, what the C
    // conversion gives.
    const double value = static_cast<double>(mantissa) / kExactPowersOfTen[fraction];
    return negative ? -value : value;
  }
  if (exponent) {
    const char* e = p + 1;
    if (e < end && (*e == '+' || *e == '-')) ++e;
    // The exponent counts just when a digit follows; "5e+" is converted as "5".
    if (e < end && isDecimalDigit(*e)) {
      while (e < end && isDecimalDigit(*e)) ++e;
      p = e;
    }
  }
  char number[kTextSlot];
  copyText(start, static_cast<size_t>(p - start), number);
  // Locale-independent: the number holds only digits, a sign, "." and an exponent.
  return std::strtod(number, nullptr);
}

void scriptSpace(int16_t count, char* out) { scriptString(count, ' ', out); }

// Negative values have high bits set after the shift and give 0, like values above 255.
// scriptString turns character 0 into an empty text.
int stringCharacterOfLong(int32_t value) { return (value > 255 || (value >> 16) != 0) ? 0 : (value & 0xFF); }

// Unlike the integer form, a negative value is not refused here: its low byte is used.
int stringCharacterOfReal(double value) { return value > 255.0 ? 0 : (truncateToLong(value) & 0xFF); }

int stringCharacterOfText(const char* text) { return static_cast<unsigned char>(text[0]); }

void scriptString(int16_t count, int character, char* out) {
  if (count <= 0 || character == 0) {
    out[0] = '\0';
    return;
  }
  size_t n = count > static_cast<int16_t>(kMaxText) ? kMaxText : static_cast<size_t>(count);
  std::memset(out, character, n);
  out[n] = '\0';
}

size_t scriptLeft(const char* text, int16_t count, char* out) {
  size_t length = textLength(text);
  size_t n = count <= 0 ? 0 : (static_cast<size_t>(count) > length ? length : static_cast<size_t>(count));
  return copyText(text, n, out);
}

size_t scriptRight(const char* text, int16_t count, char* out) {
  size_t length = textLength(text);
  size_t n = count <= 0 ? 0 : (static_cast<size_t>(count) > length ? length : static_cast<size_t>(count));
  // For "HELLO" and count 2 the copy starts at 5 - 2 = 3 and yields "LO".
  return copyText(text + length - n, n, out);
}

size_t scriptMid(const char* text, int16_t start, int16_t length, char* out) {
  size_t size = textLength(text);
  if (start <= 0 || static_cast<size_t>(start) > size || length == 0) {
    out[0] = '\0';
    return 0;
  }
  size_t rest = size - static_cast<size_t>(start - 1);
  // A negative length means the rest of the text. For "ABCDE" with start 2 and length 3, rest is 4
  // and the result is "BCD".
  size_t n = (length < 0 || static_cast<size_t>(length) > rest) ? rest : static_cast<size_t>(length);
  return copyText(text + start - 1, n, out);
}

int16_t scriptInstr(int16_t start, const char* text, const char* searched) {
  // Measured up to kTextSlot and not kMaxText, so that an over-long text can be told from one that
  // just fits, and refused below.
  size_t size = strnlen(text, kTextSlot);
  size_t wanted = strnlen(searched, kTextSlot);
  if (start <= 0 || static_cast<size_t>(start) > size) return 0;
  if (size == 0) return 0;
  if (wanted == 0) return start;
  if (size > kMaxText || wanted > kMaxText) return 0;
  char haystack[kTextSlot], needle[kTextSlot];
  copyText(text, size, haystack);
  copyText(searched, wanted, needle);
  // Searching "ABCABC" for "BC" from 3 begins at offset 2 and finds offset 4, answered as position
  // 5. The copies give strstr terminated texts.
  const char* found = std::strstr(haystack + start - 1, needle);
  return found == nullptr ? 0 : static_cast<int16_t>(found - haystack + 1);
}

size_t scriptLtrim(const char* text, char* out) {
  size_t length = textLength(text), from = 0;
  while (from < length && text[from] == ' ') ++from;
  return copyText(text + from, length - from, out);
}

size_t scriptRtrim(const char* text, char* out) {
  size_t length = textLength(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  return copyText(text, length, out);
}

// Overwrites in place and never lengthens the text: "ABCDEF" with start 5 and "XYZ" has room for 2
// and becomes "ABCDXY". `replacement` must not overlap `out`, which is written before the
// replacement is read.
void scriptReplace(const char* text, int16_t start, const char* replacement, int16_t count, char* out) {
  size_t size = textLength(text);
  copyText(text, size, out);
  size_t available = textLength(replacement);
  if (start <= 0 || static_cast<size_t>(start) > size || count == 0 || available == 0) return;
  size_t n = (count < 0 || static_cast<size_t>(count) > available) ? available : static_cast<size_t>(count);
  size_t room = size - static_cast<size_t>(start - 1);
  if (n > room) n = room;
  std::memcpy(out + start - 1, replacement, n);
}

double numericBuiltin(WORD code, double x) {
  switch (code) {
    case kBiAbs: return std::fabs(x);
    case kBiSgn: return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    // Zero and negative input give 0 instead of NaN, and the logarithm is guarded in the same way.
    case kBiSqr: return x > 0 ? std::sqrt(x) : 0.0;
    case kBiCos: return std::cos(x);
    case kBiSin: return std::sin(x);
    case kBiTan: return std::tan(x);
    case kBiAtn: return std::atan(x);
    case kBiExp: return std::exp(x);
    case kBiLog: return x > 0 ? std::log(x) : 0.0;
    // Cuts toward zero while the next case rounds down: -2.5 gives -2 here and -3 there.
    case kBiFix: return std::trunc(x);
    case kBiInt: return std::floor(x);
    case kBiRandomize: scriptRandomize(static_cast<WORD>(truncateToLong(x))); return 1.0;
    default: return 0.0;
  }
}

int scriptRandom() {
  // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 1 the new
  // state is 1103527590, and the answer, always within 0 to 32767, is 16838.
  gRandomState = gRandomState * 1103515245u + 12345u;
  return static_cast<int>((gRandomState / 65536u) % 32768u);
}

void scriptRandomize(WORD seed) { gRandomState = seed; }

}  // namespace plt::script

// Trims spaces on both sides and answers the last remaining character as a signed value, 0 when
// nothing remains: " ab " leaves "ab" and answers 98. `result` needs room for kMaxText characters
// and the terminator.
PLT_API int16_t _PLTRIM(LPCSTR text, LPSTR result) {
  char left[plt::script::kTextSlot];
  plt::script::scriptLtrim(text ? text : "", left);
  plt::script::scriptRtrim(left, result);
  size_t n = std::strlen(result);
  return n == 0 ? 0 : static_cast<signed char>(result[n - 1]);
}
