// The text line reader (see text_file_lines.h).
#include "forms/paint/text_file_lines.h"

#include <algorithm>

namespace plt::forms {

namespace {

constexpr UINT kLinePiece = 255;
constexpr char kCtrlZ = 26;

bool endsText(char c, bool endAt255) {
  return c == '\0' || c == kCtrlZ || (endAt255 && static_cast<unsigned char>(c) == 0xFF);
}

}  // namespace

TextLine readTextLine(HFILE file, bool endAt255) {
  TextLine line;
  char piece[kLinePiece];
  for (;;) {
    // Position of this piece, needed to step back behind an LF: with start 1000 and the LF at
    // index 12 the file is set to 1013.
    LONG start = _llseek(file, 0, 1);
    UINT got = _lread(file, piece, kLinePiece);
    if (got == 0 || got == static_cast<UINT>(HFILE_ERROR)) break;
    size_t end = 0;
    while (end < got && piece[end] != '\n' && !endsText(piece[end], endAt255)) ++end;
    if (end > 0) line.anyByte = true;
    // One byte beyond the limit is kept so that the CR test below sees the real end: 255
    // characters plus CR keep all 255, while a CR as character 255 of a longer line stays.
    if (line.text.size() < kTextLineLimit + 1) line.text.append(piece, std::min(end, kTextLineLimit + 1 - line.text.size()));
    if (end < got) {
      if (piece[end] == '\n') {
        line.anyByte = true;
        line.end = LineEnd::kNewline;
        _llseek(file, start + static_cast<LONG>(end) + 1, 0);
      } else {
        line.end = LineEnd::kEndOfText;
      }
      break;
    }
  }
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  if (line.text.size() > kTextLineLimit) line.text.resize(kTextLineLimit);
  return line;
}

}  // namespace plt::forms
