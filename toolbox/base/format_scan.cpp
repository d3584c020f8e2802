// PLTDLL formatted input: _STRSCANF.
#include <cstdarg>
#include <cstring>
#include <string>

#include "base/format.h"
#include "base/strings.h"
#include "kernel.h"
#include "pltdll/numbers.h"

namespace {

struct ArgumentList {
  va_list list;
};

// The state of one scan: the input, the position in it and the fields stored.
struct Scan {
  LPCSTR input;
  LPCSTR at;
  int stored = 0;
};

struct Field {
  bool suppress = false;
  int width = 0;  // 0: no limit
  bool wide = false;   // 32-bit integers, doubles
};

void skipWhite(Scan& scan) {
  while (pltdll::isWhite(*scan.at)) ++scan.at;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = pltdll::lowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// Characters left for the field: its width or, without one, as many as the input holds.
size_t fieldLimit(const Field& field) { return field.width > 0 ? static_cast<size_t>(field.width) : SIZE_MAX; }

// Reads an integer in `base` (0: by its prefix). False when no digit was found; the position
// then stays where it was.
bool readInteger(Scan& scan, const Field& field, int base, uint32_t& value) {
  LPCSTR p = scan.at;
  size_t limit = fieldLimit(field);
  size_t used = 0;
  bool negative = false;
  if (used < limit && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
    ++used;
  }
  if (base == 0) {
    base = 10;
    if (used < limit && *p == '0') {
      base = 8;
      if (used + 1 < limit && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
        base = 16;
        p += 2;
        used += 2;
      }
    }
  }
  uint32_t result = 0;
  bool any = false;
  while (used < limit && *p != '\0' && digitValue(*p) < base) {
    result = result * static_cast<uint32_t>(base) + static_cast<uint32_t>(digitValue(*p));
    ++p;
    ++used;
    any = true;
  }
  if (!any) return false;
  scan.at = p;
  value = negative ? 0u - result : result;
  return true;
}

// Reads sign, digits, point, digits and exponent; false when no digit was found.
bool readReal(Scan& scan, const Field& field, double& value) {
  LPCSTR p = scan.at;
  size_t limit = fieldLimit(field);
  size_t used = 0;
  std::string text;
  auto take = [&] {
    text += *p++;
    ++used;
  };
  auto digits = [&] {
    bool any = false;
    while (used < limit && pltdll::isDigit(*p)) {
      take();
      any = true;
    }
    return any;
  };
  if (used < limit && (*p == '-' || *p == '+')) take();
  bool any = digits();
  if (used < limit && *p == '.') {
    take();
    any = digits() || any;
  }
  if (!any) return false;
  if (used < limit && (*p == 'e' || *p == 'E')) {
    LPCSTR keep = p;
    size_t keepUsed = used;
    std::string keepText = text;
    take();
    if (used < limit && (*p == '-' || *p == '+')) take();
    if (!digits()) {
      p = keep;
      used = keepUsed;
      text = keepText;
    }
  }
  scan.at = p;
  STRINGTOFLOAT(text.c_str(), &value);
  return true;
}

void storeInteger(ArgumentList& args, const Field& field, uint32_t value) {
  if (field.wide) {
    *va_arg(args.list, int32_t*) = static_cast<int32_t>(value);
  } else {
    *va_arg(args.list, int16_t*) = static_cast<int16_t>(value);
  }
}

// A character set of the form [abc], [^abc] or [a..z,A..Z]; `p` is just behind '['. Leaves `p`
// behind ']'. Returns false when a range ends below its start.
bool readSet(LPCSTR& p, bool member[256]) {
  bool invert = *p == '^';
  if (invert) ++p;
  std::memset(member, 0, 256);
  bool ranges = p[0] != '\0' && p[1] == '.' && p[2] == '.' && p[3] != '\0' && p[3] != ']';
  bool valid = true;
  if (ranges) {
    while (*p != '\0' && *p != ']') {
      if (p[1] != '.' || p[2] != '.' || p[3] == '\0') break;
      auto from = static_cast<uint8_t>(p[0]);
      auto to = static_cast<uint8_t>(p[3]);
      if (to < from) valid = false;
      for (int c = from; c <= to; ++c) member[c] = true;
      p += 4;
      if (*p == ',') ++p;
    }
  } else {
    for (; *p != '\0' && *p != ']'; ++p) member[static_cast<uint8_t>(*p)] = true;
  }
  while (*p != '\0' && *p != ']') ++p;
  if (*p == ']') ++p;
  if (invert) {
    for (int c = 1; c < 256; ++c) member[c] = !member[c];
  }
  member[0] = false;
  return valid;
}

// Copies characters accepted by `accept` into the destination (unless suppressed), terminated
// when `terminate`. False when none was accepted.
template <typename Accept>
bool readCharacters(Scan& scan, ArgumentList& args, const Field& field, bool terminate, Accept accept) {
  size_t limit = fieldLimit(field);
  LPCSTR begin = scan.at;
  while (static_cast<size_t>(scan.at - begin) < limit && *scan.at != '\0' && accept(*scan.at)) ++scan.at;
  if (scan.at == begin) return false;
  if (!field.suppress) {
    char* dest = va_arg(args.list, char*);
    std::memcpy(dest, begin, static_cast<size_t>(scan.at - begin));
    if (terminate) dest[scan.at - begin] = '\0';
    ++scan.stored;
  }
  return true;
}

enum class Step { kGoOn, kEndOfInput, kStop };

Step convert(Scan& scan, ArgumentList& args, LPCSTR& f) {
  Field field;
  if (*f == '*') {
    field.suppress = true;
    ++f;
  }
  while (pltdll::isDigit(*f)) field.width = field.width * 10 + (*f++ - '0');
  for (;; ++f) {
    if (*f == 'l' || *f == 'F') field.wide = true;
    else if (*f == 'h' || *f == 'N' || *f == 'L') continue;
    else break;
  }
  char conversion = pltdll::lowerAscii(*f);
  if (conversion == '\0') return Step::kStop;
  ++f;
  if (conversion == 'n') {
    if (!field.suppress) storeInteger(args, field, static_cast<uint32_t>(scan.at - scan.input));
    return Step::kGoOn;
  }
  if (conversion != 'c' && conversion != '[') skipWhite(scan);
  if (*scan.at == '\0') return Step::kEndOfInput;
  switch (conversion) {
    case 'd': case 'u': case 'o': case 'x': case 'i': {
      int base = conversion == 'o' ? 8 : conversion == 'x' ? 16 : conversion == 'i' ? 0 : 10;
      uint32_t value = 0;
      if (!readInteger(scan, field, base, value)) break;
      if (!field.suppress) {
        storeInteger(args, field, value);
        ++scan.stored;
      }
      return Step::kGoOn;
    }
    case 'e': case 'f': case 'g': {
      double value = 0;
      if (!readReal(scan, field, value)) break;
      if (!field.suppress) {
        if (field.wide) {
          *va_arg(args.list, double*) = value;
        } else {
          *va_arg(args.list, float*) = static_cast<float>(value);
        }
        ++scan.stored;
      }
      return Step::kGoOn;
    }
    case 'c': {
      Field chars = field;
      if (chars.width == 0) chars.width = 1;
      if (readCharacters(scan, args, chars, false, [](char) { return true; })) return Step::kGoOn;
      break;
    }
    case 's':
      if (readCharacters(scan, args, field, true, [](char c) { return !pltdll::isWhite(c); })) return Step::kGoOn;
      break;
    case '[': {
      bool member[256];
      if (!readSet(f, member)) return Step::kStop;
      if (readCharacters(scan, args, field, true, [&](char c) { return member[static_cast<uint8_t>(c)]; })) {
        return Step::kGoOn;
      }
      break;
    }
    case 'p': {
      uint32_t first = 0;
      Field hex = field;
      if (!readInteger(scan, hex, 16, first)) break;
      uint32_t offset = 0;
      bool far = field.wide && *scan.at == ':';
      if (far) {
        ++scan.at;
        readInteger(scan, hex, 16, offset);
      }
      if (field.suppress) break;
      if (field.wide) {
        *va_arg(args.list, void**) = FarToPointer(MAKELONG(offset, first));
      } else {
        *va_arg(args.list, uint16_t*) = static_cast<uint16_t>(first);
      }
      ++scan.stored;
      return Step::kGoOn;
    }
    default:
      // Not a conversion: the character must match the input like a literal.
      if (*scan.at != conversion) return Step::kStop;
      ++scan.at;
      return Step::kGoOn;
  }
  // The conversion found nothing it accepts: it stores nothing, but its destination is passed
  // over so that the following fields still reach their own.
  if (!field.suppress) va_arg(args.list, void*);
  return Step::kGoOn;
}

}  // namespace

PLT_API SHORT _STRSCANF(LPCSTR input, LPCSTR format, ...) {
  ArgumentList args;
  va_start(args.list, format);
  Scan scan{input, input};
  bool endOfInput = false;
  for (LPCSTR f = format; *f != '\0' && !endOfInput;) {
    if (pltdll::isWhite(*f)) {
      skipWhite(scan);
      while (pltdll::isWhite(*f)) ++f;
      continue;
    }
    if (*f != '%') {
      if (*scan.at == '\0') {
        endOfInput = true;
        break;
      }
      if (*scan.at != *f) break;
      ++scan.at;
      ++f;
      continue;
    }
    ++f;
    Step step = convert(scan, args, f);
    if (step == Step::kEndOfInput) endOfInput = true;
    if (step == Step::kStop) break;
  }
  va_end(args.list);
  if (endOfInput && scan.stored == 0) return -1;
  return static_cast<SHORT>(scan.stored);
}
