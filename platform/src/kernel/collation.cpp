// lstrcmp and lstrcmpi: the word-sort order of code page 1252 (see ansi.h and charset.cpp).
//
// Strings are compared level by level: the base characters of both, then their accents, then
// (lstrcmp only) their case, then the ignorable hyphens and apostrophes with their positions.
// Each level is one pass over both strings, without copying them.
#include <initializer_list>

#include "charset.h"
#include "kernel.h"

namespace {

using platform::ansi::CollationElement;

// Steps through the collation elements of a string, leaving out the ignorable characters.
class Elements {
 public:
  explicit Elements(LPCSTR text) : p_(text ? text : "") {}

  // The next element, or false at the end of the string.
  bool next(CollationElement& element) {
    while (index_ == count_) {
      if (*p_ == '\0') return false;
      count_ = platform::ansi::collationElements(BYTE(*p_++), pending_);
      index_ = 0;
      if (pending_[0].primary == 0) count_ = 0;  // ignorable
    }
    element = pending_[index_++];
    return true;
  }

 private:
  const char* p_;
  CollationElement pending_[2] = {};
  int count_ = 0;
  int index_ = 0;
};

// Steps through the ignorable characters of a string: (position << 8 | kind) of each.
class Ignorables {
 public:
  explicit Ignorables(LPCSTR text) : start_(text ? text : ""), p_(start_) {}

  bool next(uint32_t& key) {
    for (; *p_; ++p_) {
      CollationElement elements[2];
      platform::ansi::collationElements(BYTE(*p_), elements);
      if (elements[0].primary != 0) continue;
      key = uint32_t(p_ - start_) << 8 | elements[0].secondary;
      ++p_;
      return true;
    }
    return false;
  }

 private:
  const char* start_;
  const char* p_;
};

enum Level { kPrimary, kSecondary, kTertiary };

unsigned weight(const CollationElement& element, Level level) {
  return level == kPrimary ? element.primary : level == kSecondary ? element.secondary : element.tertiary;
}

// Compares one level; a string that runs out first is the smaller.
int compareLevel(LPCSTR a, LPCSTR b, Level level) {
  Elements left(a), right(b);
  for (;;) {
    CollationElement x, y;
    bool hasLeft = left.next(x), hasRight = right.next(y);
    if (!hasLeft || !hasRight) return hasLeft ? 1 : hasRight ? -1 : 0;
    unsigned wx = weight(x, level), wy = weight(y, level);
    if (wx != wy) return wx < wy ? -1 : 1;
  }
}

// The string with fewer ignorables first; else the first difference in position or kind.
int compareIgnorables(LPCSTR a, LPCSTR b) {
  Ignorables left(a), right(b);
  int firstDifference = 0;
  for (;;) {
    uint32_t x, y;
    bool hasLeft = left.next(x), hasRight = right.next(y);
    if (!hasLeft || !hasRight) return hasLeft ? 1 : hasRight ? -1 : firstDifference;
    if (firstDifference == 0 && x != y) firstDifference = x < y ? -1 : 1;
  }
}

// The primary weight of each character that makes one collation element and is not ignorable; 0
// for NUL, the ignorables and the characters that make two elements.
struct SinglePrimaries {
  SinglePrimaries() {
    for (int c = 1; c < 256; ++c) {
      CollationElement elements[2];
      int count = platform::ansi::collationElements(BYTE(c), elements);
      weight[c] = count == 1 ? elements[0].primary : 0;
    }
  }
  uint16_t weight[256] = {};
};

// The first level's answer when the leading characters of single elements decide it: a primary
// difference there, or one string ending where the other goes on with such a character. 0 leaves
// it open (an ignorable, a character of two elements, or both strings alike up to their ends), and
// the levels are compared in full. Most comparisons of different texts end here, on their first
// character.
int quickPrimary(LPCSTR a, LPCSTR b) {
  static const SinglePrimaries primaries;
  const uint16_t* weight = primaries.weight;
  const BYTE* x = reinterpret_cast<const BYTE*>(a);
  const BYTE* y = reinterpret_cast<const BYTE*>(b);
  for (;; ++x, ++y) {
    unsigned wx = weight[*x], wy = weight[*y];
    if (*x == 0 || *y == 0) return *x == 0 && *y == 0 ? 0 : *x == 0 ? (wy != 0 ? -1 : 0) : (wx != 0 ? 1 : 0);
    if (wx == 0 || wy == 0) return 0;
    if (wx != wy) return wx < wy ? -1 : 1;
  }
}

int compare(LPCSTR a, LPCSTR b, bool withCase) {
  if (int quick = quickPrimary(a ? a : "", b ? b : "")) return quick;
  for (Level level : {kPrimary, kSecondary, kTertiary}) {
    if (level == kTertiary && !withCase) break;
    if (int result = compareLevel(a, b, level)) return result;
  }
  return compareIgnorables(a, b);
}

}  // namespace

PLT_API int lstrcmp(LPCSTR a, LPCSTR b) {
  return compare(a, b, true);
}

PLT_API int lstrcmpi(LPCSTR a, LPCSTR b) {
  return compare(a, b, false);
}
