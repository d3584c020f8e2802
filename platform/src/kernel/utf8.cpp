// Code page 1252 <-> UTF-8 for text that leaves the system (fonts, terminal, host names).
#include "charset.h"
#include "kernel.h"

namespace {

// Writes whole characters into dest (size bytes) while they fit and counts everything, as
// snprintf does; a character that does not fit ends the written part.
class Writer {
 public:
  Writer(LPSTR dest, int size) : dest_(dest), size_(dest ? size : 0) {}
  void put(const char* bytes, int count) {
    if (written_ == length_ && length_ + count <= size_ - 1) {
      for (int i = 0; i < count; ++i) dest_[written_++] = bytes[i];
    }
    length_ += count;
  }
  void put(char c) { put(&c, 1); }
  int finish() {
    if (size_ > 0) dest_[written_] = '\0';
    return length_;
  }

 private:
  LPSTR dest_;
  int size_;
  int written_ = 0;
  int length_ = 0;
};

int lengthOf(LPCSTR source, int length) {
  if (length >= 0) return length;
  int n = 0;
  while (source[n]) ++n;
  return n;
}

// Decodes one UTF-8 sequence at `p` (of `left` bytes). Answers the code point (0xFFFFFFFF for a
// malformed sequence) and sets `used` to the bytes taken (at least 1).
uint32_t decode(const BYTE* p, int left, int& used) {
  used = 1;
  BYTE lead = p[0];
  if (lead < 0x80) return lead;
  int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
  if (extra < 0 || extra >= left) return 0xFFFFFFFF;
  uint32_t code = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0xFFFFFFFF;
    code = code << 6 | (p[i] & 0x3F);
  }
  static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFFFFFF;
  used = extra + 1;
  return code;
}

}  // namespace

PLT_API DWORD PltAnsiToUnicode(BYTE c) {
  return platform::ansi::unicodeOf(c);
}

PLT_API int PltUnicodeToAnsi(DWORD codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
  for (int c = 0x80; c < 0xA0; ++c)
    if (platform::ansi::unicodeOf(BYTE(c)) == codePoint) return c;
  return -1;
}

PLT_API int PltAnsiToUtf8(LPCSTR source, int length, LPSTR dest, int size) {
  Writer out(dest, size);
  int n = lengthOf(source, length);
  for (int i = 0; i < n; ++i) {
    uint32_t code = platform::ansi::unicodeOf(BYTE(source[i]));
    if (code < 0x80) {
      out.put(char(code));
    } else if (code < 0x800) {
      const char sequence[2] = {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
      out.put(sequence, 2);
    } else {
      const char sequence[3] = {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
      out.put(sequence, 3);
    }
  }
  return out.finish();
}

PLT_API BOOL PltIsUtf8(LPCSTR source, int length) {
  int n = lengthOf(source, length);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(source);
  for (int i = 0, used = 0; i < n; i += used)
    if (decode(bytes + i, n - i, used) == 0xFFFFFFFF) return FALSE;
  return TRUE;
}

PLT_API int PltUtf8ToAnsi(LPCSTR source, int length, LPSTR dest, int size) {
  Writer out(dest, size);
  int n = lengthOf(source, length);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(source);
  for (int i = 0; i < n;) {
    int used;
    uint32_t code = decode(bytes + i, n - i, used);
    int ansi = code == 0xFFFFFFFF ? -1 : PltUnicodeToAnsi(code);
    out.put(ansi < 0 ? '?' : char(ansi));
    i += used;
  }
  return out.finish();
}
