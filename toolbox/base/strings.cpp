// PLTDLL string primitives: copies, searches, comparisons and in-place edits.
#include "base/strings.h"

#include <cstring>

namespace pltdll {

// Byte-wise routines over zero-terminated text, exported under upper-case names. Comparisons and
// substring searches go through compare, the bounded copies through copyUpTo, and the scans by
// character set, STRTOK among them, through inSet. The editing routines change the caller's buffer
// in place and answer its start, so calls can be nested. The one piece of state is tokenPosition,
// which links successive STRTOK calls.
bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

namespace {

// Difference of two characters taken as signed bytes, as the library's comparisons answer it.
SHORT charDifference(char a, char b) {
  // Bytes from 0x80 up count as negative, so they sort before ASCII: 'a' against 0xE9 gives 97 -
  // (-23) = 120.
  return static_cast<SHORT>(static_cast<signed char>(a) - static_cast<signed char>(b));
}

// Compares at most n characters, and n of 0 or less answers 0. Folding covers a to z only, so
// accented letters stay distinct.
SHORT compare(LPCSTR a, LPCSTR b, int n, bool foldCase) {
  for (int i = 0; i < n; ++i) {
    char ca = foldCase ? upperAscii(a[i]) : a[i];
    char cb = foldCase ? upperAscii(b[i]) : b[i];
    if (ca != cb) return charDifference(ca, cb);
    // Both characters are equal here, so one test ends both texts and nothing behind a terminator
    // is read.
    if (ca == '\0') return 0;
  }
  return 0;
}

LPSTR search(LPCSTR text, LPCSTR part, bool foldCase) {
  // An empty part is never found, whereas strstr would answer the text itself.
  if (*text == '\0' || *part == '\0') return nullptr;
  int partLength = static_cast<int>(std::strlen(part));
  for (LPCSTR p = text; *p != '\0'; ++p) {
    // Near the end of the text the terminator differs from the part's next character, so compare
    // stops there.
    if (compare(p, part, partLength, foldCase) == 0) return const_cast<LPSTR>(p);
  }
  return nullptr;
}

// strchr also finds the set's own terminator, so '\0' is excluded first; the loops of STRSPN and
// STRTOK rely on that to stop at the end of the text.
bool inSet(char c, LPCSTR set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Copies the first n bytes of source up to and including its terminator; true when the
// terminator was copied.
bool copyUpTo(LPSTR dest, LPCSTR source, int n) {
  for (int i = 0; i < n; ++i) {
    dest[i] = source[i];
    if (source[i] == '\0') return true;
  }
  return false;
}

char* tokenPosition = nullptr;  // the saved position of STRTOK, one for the whole library

}  // namespace
}  // namespace pltdll

using namespace pltdll;

PLT_API LPSTR STRCPY(LPSTR dest, LPCSTR source) { return std::strcpy(dest, source); }

PLT_API LPSTR STRNCPY(LPSTR dest, LPCSTR source, SHORT n) {
  copyUpTo(dest, source, n);
  return dest;
}

PLT_API LPSTR STRNNCPY(LPSTR dest, LPCSTR source, SHORT size) {
  if (size <= 0) return dest;
  // size counts the terminator: with size 4, "abcdef" becomes "abc".
  if (!copyUpTo(dest, source, size - 1)) dest[size - 1] = '\0';
  return dest;
}

PLT_API LPSTR STRPAD(LPSTR text, SHORT size) {
  if (size <= 0) return text;
  int length = static_cast<int>(std::strlen(text));
  // Fills up to size - 1 characters over the old terminator: "ab" with size 6 gets three spaces. A
  // longer text is cut there instead.
  for (int i = length; i < size - 1; ++i) text[i] = ' ';
  text[size - 1] = '\0';
  return text;
}

PLT_API LPSTR STRPCPY(LPSTR dest, LPCSTR source, SHORT size) {
  STRNNCPY(dest, source, size);
  return STRPAD(dest, size);
}

PLT_API LPSTR STRCAT(LPSTR dest, LPCSTR source) { return std::strcat(dest, source); }

PLT_API LPSTR STRNCAT(LPSTR dest, LPCSTR source, SHORT n) {
  copyUpTo(dest + std::strlen(dest), source, n);
  return dest;
}

PLT_API LPSTR STRNNCAT(LPSTR dest, LPCSTR source, SHORT size) {
  if (size <= 0) return dest;
  int length = static_cast<int>(std::strlen(dest));
  // size is the whole buffer, not the number of characters to add: "abc" plus "defg" with size 6
  // leaves 3 bytes for the copy and gives "abcde".
  if (length >= size - 1) {
    dest[size - 1] = '\0';
    return dest;
  }
  STRNNCPY(dest + length, source, static_cast<SHORT>(size - length));
  return dest;
}

PLT_API SHORT STRLEN(LPCSTR text) { return static_cast<SHORT>(std::strlen(text)); }
PLT_API LPSTR STREND(LPCSTR text) { return const_cast<LPSTR>(text + std::strlen(text)); }

PLT_API LPSTR STRLAST(LPCSTR text) {
  size_t length = std::strlen(text);
  // For an empty text this is the terminator, as there is no last character.
  return const_cast<LPSTR>(length == 0 ? text : text + length - 1);
}

PLT_API LPSTR STRCHR(LPCSTR text, SHORT c) {
  return const_cast<LPSTR>(std::strchr(text, static_cast<char>(c)));
}
PLT_API LPSTR STRRCHR(LPCSTR text, SHORT c) {
  return const_cast<LPSTR>(std::strrchr(text, static_cast<char>(c)));
}

PLT_API LPSTR STRSTR(LPCSTR text, LPCSTR part) { return search(text, part, false); }
PLT_API LPSTR STRISTR(LPCSTR text, LPCSTR part) { return search(text, part, true); }

PLT_API LPSTR STRPBRK(LPCSTR text, LPCSTR set) {
  for (LPCSTR p = text; *p != '\0'; ++p) {
    if (inSet(*p, set)) return const_cast<LPSTR>(p);
  }
  return nullptr;
}

PLT_API SHORT STRSPN(LPCSTR text, LPCSTR set) {
  SHORT n = 0;
  while (inSet(text[n], set)) ++n;
  return n;
}

PLT_API SHORT STRCSPN(LPCSTR text, LPCSTR set) {
  SHORT n = 0;
  while (text[n] != '\0' && !inSet(text[n], set)) ++n;
  return n;
}

PLT_API SHORT STRCMP(LPCSTR a, LPCSTR b) { return compare(a, b, 0x7FFFFFFF, false); }
PLT_API SHORT STRNCMP(LPCSTR a, LPCSTR b, SHORT n) { return compare(a, b, n, false); }
PLT_API SHORT STRICMP(LPCSTR a, LPCSTR b) { return compare(a, b, 0x7FFFFFFF, true); }
PLT_API SHORT STRNICMP(LPCSTR a, LPCSTR b, SHORT n) { return compare(a, b, n, true); }

PLT_API LPSTR STRCHK(LPCSTR text) {
  return (text[0] == '\0' || text[0] == ' ') ? nullptr : const_cast<LPSTR>(text);
}

PLT_API LPSTR STRUPR(LPSTR text) {
  for (LPSTR p = text; *p != '\0'; ++p) *p = upperAscii(*p);
  return text;
}

PLT_API LPSTR STRLWR(LPSTR text) {
  for (LPSTR p = text; *p != '\0'; ++p) *p = lowerAscii(*p);
  return text;
}

PLT_API LPSTR STRSET(LPSTR text, SHORT c) {
  for (LPSTR p = text; *p != '\0'; ++p) *p = static_cast<char>(c);
  return text;
}

PLT_API LPSTR STRNSET(LPSTR text, SHORT c, SHORT n) {
  for (int i = 0; i < n && text[i] != '\0'; ++i) text[i] = static_cast<char>(c);
  return text;
}

PLT_API LPSTR STRREV(LPSTR text) {
  size_t length = std::strlen(text);
  // Written without length - 1, which would wrap for an empty text. With length 5 the swaps are 0
  // and 1, and the middle character stays.
  for (size_t i = 0; i + 1 < length - i; ++i) {
    char keep = text[i];
    text[i] = text[length - 1 - i];
    text[length - 1 - i] = keep;
  }
  return text;
}

PLT_API LPSTR STRTOK(LPSTR text, LPCSTR delimiters) {
  // A text starts a new scan; null goes on from the saved position. "a,b" with "," yields "a",
  // "b", then null.
  char* p = text != nullptr ? text : tokenPosition;
  if (p == nullptr) return nullptr;
  while (inSet(*p, delimiters)) ++p;
  if (*p == '\0') {
    // With the position cleared, further calls with null answer null until a new text is given.
    tokenPosition = nullptr;
    return nullptr;
  }
  char* token = p;
  while (*p != '\0' && !inSet(*p, delimiters)) ++p;
  if (*p != '\0') {
    *p = '\0';
    tokenPosition = p + 1;
  } else {
    // The position stays on the terminator, so the next call finds no token and clears it.
    tokenPosition = p;
  }
  return token;
}

PLT_API LPSTR STRLTRIM(LPSTR text) {
  size_t skip = 0;
  while (isWhite(text[skip])) ++skip;
  // The ranges overlap, hence memmove; the extra byte is the terminator.
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
  return text;
}

PLT_API LPSTR STRRTRIM(LPSTR text) {
  size_t length = std::strlen(text);
  while (length > 0 && isWhite(text[length - 1])) --length;
  text[length] = '\0';
  return text;
}

PLT_API LPSTR STRTRIM(LPSTR text) { return STRLTRIM(STRRTRIM(text)); }

PLT_API LPSTR STRIP(LPSTR text, LPCSTR set) {
  // out never gets ahead of p, so characters are overwritten only after they were read.
  LPSTR out = text;
  for (LPSTR p = text; *p != '\0'; ++p) {
    if (!inSet(*p, set)) *out++ = *p;
  }
  *out = '\0';
  return text;
}

PLT_API LPSTR STRREPLACE(LPSTR text, LPCSTR pairs) {
  for (LPSTR p = text; *p != '\0'; ++p) {
    LPCSTR found = std::strchr(pairs, *p);
    // Even places in pairs hold the character to replace, odd ones its replacement: "a1b2" turns a
    // into 1 and b into 2.
    if (found != nullptr && (found - pairs) % 2 == 0 && found[1] != '\0') *p = found[1];
  }
  return text;
}

PLT_API LPSTR STRFORMAT(LPSTR text) {
  // Spaces go first, or those made from underscores would be lost too: "a b_c" becomes "ab c".
  STRIP(text, " ");
  for (LPSTR p = text; *p != '\0'; ++p) {
    if (*p == '_') *p = ' ';
  }
  return text;
}

PLT_API LPSTR STRINSERTCHAR(SHORT c, LPSTR text, SHORT position) {
  if (text == nullptr) return text;
  size_t length = std::strlen(text);
  if (position < 0 || static_cast<size_t>(position) > length) return text;
  // The tail moves with its terminator, so the buffer needs one spare byte. A position equal to
  // the length appends.
  std::memmove(text + position + 1, text + position, length - position + 1);
  text[position] = static_cast<char>(c);
  return text;
}

PLT_API LPSTR STRDELETECHAR(LPSTR text, SHORT position) {
  size_t length = std::strlen(text);
  if (position >= 0 && static_cast<size_t>(position) < length) {
    std::memmove(text + position, text + position + 1, length - position);
  }
  return text;
}

PLT_API LPSTR STRREMOVE(LPSTR text, SHORT a, SHORT b) {
  int first = a < b ? a : b;
  int last = a < b ? b : a;
  int length = static_cast<int>(std::strlen(text));
  if (first < 0 || first >= length) return text;
  if (last >= length) last = length - 1;
  // Both positions are removed too, in either order: "abcdef" with 4 and 1 loses "bcde", and the 2
  // bytes moved are "f" and the terminator.
  std::memmove(text + first, text + last + 1, length - last);
  return text;
}
