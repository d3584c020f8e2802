#include "text_encoding.h"

#include "win16.h"

namespace sqldrivers {
namespace {

// The count of continuation bytes a UTF-8 lead byte announces; -1 for a byte that cannot lead.
int continuationsOf(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

// Well-formed UTF-8 in the shape of its sequences (lead bytes and their continuations).
bool isUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    int extra = continuationsOf(static_cast<unsigned char>(text[i++]));
    if (extra < 0 || static_cast<size_t>(extra) > text.size() - i) return false;
    for (int k = 0; k < extra; ++k)
      if ((static_cast<unsigned char>(text[i++]) & 0xC0) != 0x80) return false;
  }
  return true;
}

bool isAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

using Conversion = int (*)(LPCSTR, int, LPSTR, int);

std::string converted(const std::string& text, Conversion convert) {
  int length = static_cast<int>(text.size());
  std::string out(static_cast<size_t>(convert(text.data(), length, nullptr, 0)), '\0');
  convert(text.data(), length, out.data(), static_cast<int>(out.size()) + 1);
  return out;
}

}  // namespace

bool holdsBytes(const std::string& value) { return value.find('\0') != std::string::npos; }

std::string textToServer(const std::string& ansi) {
  if (isAscii(ansi) || holdsBytes(ansi)) return ansi;
  return converted(ansi, PltAnsiToUtf8);
}

std::string textFromServer(const std::string& utf8) {
  if (isAscii(utf8) || !isUtf8(utf8)) return utf8;
  return converted(utf8, PltUtf8ToAnsi);
}

}  // namespace sqldrivers
