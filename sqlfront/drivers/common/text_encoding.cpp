#include "text_encoding.h"

#include "win16.h"

namespace sqldrivers {
namespace {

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
  if (isAscii(utf8) || !PltIsUtf8(utf8.data(), static_cast<int>(utf8.size()))) return utf8;
  return converted(utf8, PltUtf8ToAnsi);
}

}  // namespace sqldrivers
