// Lines of a text file read from an open file, as the scripts' ReadLine$ and PrintFile read them.
#pragma once

#include <string>

#include "win16.h"

namespace plt::forms {

constexpr size_t kTextLineLimit = 255;

// How a line read with readTextLine ended.
enum class LineEnd {
  kNewline,    // at an LF; the file stands just behind it
  kEndOfText,  // at a byte that ends the text (NUL, Ctrl-Z, with endAt255 also 255)
  kEndOfFile,  // the file had no more bytes (or could not be read)
};

struct TextLine {
  std::string text;  // without the CR just before the end, at most kTextLineLimit characters
  bool anyByte = false;  // a byte was read for the line (false: nothing was left to read)
  LineEnd end = LineEnd::kEndOfFile;
};

// Reads the line at the file's position in pieces of 255 bytes: the bytes up to the first LF,
// NUL or Ctrl-Z (and byte 255 when endAt255), its first 255 kept and the rest of a longer line
// read and dropped. After an LF the file stands just behind it; after the other ends, and at the
// end of the file, where the last piece read stopped.
TextLine readTextLine(HFILE file, bool endAt255);

}  // namespace plt::forms
