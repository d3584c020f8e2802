// lstrcmp and lstrcmpi: the word-sort order of code page 1252 (see ansi.h and charset.cpp).
//
// Strings are compared level by level: the base characters of both, then their accents, then
// (lstrcmp only) their case, then the ignorable hyphens and apostrophes with their positions.
#include <vector>

#include "charset.h"
#include "kernel.h"

namespace {

using plt::ansi::CollationElement;

struct SortKey {
  std::vector<CollationElement> elements;  // the characters that take part in the first levels
  std::vector<uint32_t> ignorables;        // (position << 8 | kind) of each hyphen or apostrophe
};

SortKey sortKeyOf(LPCSTR text) {
  SortKey key;
  if (!text) return key;
  for (const char* p = text; *p; ++p) {
    CollationElement elements[2];
    int count = plt::ansi::collationElements(BYTE(*p), elements);
    if (elements[0].primary == 0) {
      key.ignorables.push_back(uint32_t(p - text) << 8 | elements[0].secondary);
      continue;
    }
    key.elements.insert(key.elements.end(), elements, elements + count);
  }
  return key;
}

int sign(int value) {
  return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Compares one level over the element sequences; the shorter sequence first when one is a prefix.
template <typename Level>
int compareLevel(const std::vector<CollationElement>& a, const std::vector<CollationElement>& b, Level level) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    int difference = int(level(a[i])) - int(level(b[i]));
    if (difference != 0) return sign(difference);
  }
  return sign(int(a.size()) - int(b.size()));
}

int compareIgnorables(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

int compare(LPCSTR a, LPCSTR b, bool withCase) {
  SortKey left = sortKeyOf(a), right = sortKeyOf(b);
  int result = compareLevel(left.elements, right.elements, [](const CollationElement& e) { return e.primary; });
  if (result == 0)
    result = compareLevel(left.elements, right.elements, [](const CollationElement& e) { return e.secondary; });
  if (result == 0 && withCase)
    result = compareLevel(left.elements, right.elements, [](const CollationElement& e) { return e.tertiary; });
  if (result == 0) result = compareIgnorables(left.ignorables, right.ignorables);
  return result;
}

}  // namespace

PLT_API int lstrcmp(LPCSTR a, LPCSTR b) {
  return compare(a, b, true);
}

PLT_API int lstrcmpi(LPCSTR a, LPCSTR b) {
  return compare(a, b, false);
}
