// The command line of PRESSA: source, destination, an optional password and the option "/C"
// (compress) or "/D" (expand), separated by blanks, all upper-cased first.
#pragma once

#include <cstddef>

namespace pressa {

// Buffer sizes, each with its closing NUL.
inline constexpr size_t kCommandLineSize = 256;
inline constexpr size_t kSourceSize = 156;
inline constexpr size_t kDestinationSize = 136;
inline constexpr size_t kPasswordSize = 128;
inline constexpr size_t kOptionSize = 26;

struct PressaCommandLine {
  char line[kCommandLineSize] = {};  // the upper-cased copy the tokens were taken from
  char source[kSourceSize] = {};
  char destination[kDestinationSize] = {};
  char password[kPasswordSize] = {};
  char option[kOptionSize] = {};
  bool expand = false;  // the option's second character is "D"
};

// Copies `text` (at most 255 characters are kept) into parsed.line, upper-cases it with the ANSI
// upper-casing and splits it at blanks (0x20 only; a TAB belongs to its token; runs of blanks count
// as one). Token 1 is the source and token 2 the destination; token 3 is the option when it begins
// with "/C" or "/D", else the password, with token 4 then the option. Returns false, and leaves
// nothing to run, when the source or the destination is missing or longer than its buffer; a longer
// password or option is cut to its buffer (only the first 80 password characters and two option
// characters count anyway).
bool parsePressaCommandLine(const char* text, PressaCommandLine& parsed);

}  // namespace pressa
