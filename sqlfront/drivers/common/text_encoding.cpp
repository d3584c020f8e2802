/*
 * Turns text in place between ANSI and UTF-8, testing first whether a turn is needed; the copying
 * forms wrap the in-place ones.
 */
#include "text_encoding.h"

#include "win16.h"

namespace sqldrivers {
namespace {

using Conversion = int (*)(LPCSTR, int, LPSTR, int);

std::string converted(const std::string& text, Conversion convert) {
  int length = static_cast<int>(text.size());
  // The first call, given no buffer, only measures; the second fills, its size counting the
  // string's closing NUL too.
  std::string out(static_cast<size_t>(convert(text.data(), length, nullptr, 0)), '\0');
  convert(text.data(), length, out.data(), static_cast<int>(out.size()) + 1);
  return out;
}

}  // namespace

bool holdsBytes(std::string_view value) { return value.find('\0') != std::string_view::npos; }

// Every byte is looked at (no early end), which lets the compiler take many bytes at a time.
bool isAscii(std::string_view text) {
  // OR keeps a top bit once seen: 0x61 and 0xE9 give 0xE9; empty text stays 0.
  unsigned char high = 0;
  for (char c : text) high |= static_cast<unsigned char>(c);
  return high < 0x80;
}

void makeServerText(std::string& text) {
  if (!isAscii(text) && !holdsBytes(text)) text = converted(text, PltAnsiToUtf8);
}

void makeProgramText(std::string& text) {
  // Bytes C3 A9 become E9; a lone E9 is not UTF-8 and stays.
  if (!isAscii(text) && PltIsUtf8(text.data(), static_cast<int>(text.size()))) text = converted(text, PltUtf8ToAnsi);
}

std::string textToServer(const std::string& ansi) {
  std::string text = ansi;
  makeServerText(text);
  return text;
}

std::string textFromServer(const std::string& utf8) {
  std::string text = utf8;
  makeProgramText(text);
  return text;
}

}  // namespace sqldrivers
