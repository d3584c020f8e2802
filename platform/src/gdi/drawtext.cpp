// DrawText: text formatted into a rectangle by the DT_ flags.
#include <algorithm>
#include <cstring>

#include "text.h"

using namespace gdi;

namespace {

// Formats text into a rectangle and either draws it or only measures it. stripPrefixes turns the
// bytes into glyphs marked for underlining, breakLines divides these into lines, and DrawText
// places each line by the format flags and draws it in runs between tabs. Layout::width serves the
// line breaking, the alignment and the start of each run, so a change to it moves all three
// together.
struct Glyph {
  uint8_t c;
  bool underline;  // the character after an '&' prefix
};

using Line = std::vector<Glyph>;

// A doubled '&' yields one plain '&', and a single one at the very end is dropped: "A&&B&C" gives
// A, &, B and C, with only C underlined.
std::vector<Glyph> stripPrefixes(const uint8_t* text, int count, bool noPrefix) {
  std::vector<Glyph> out;
  for (int i = 0; i < count; ++i) {
    if (!noPrefix && text[i] == '&') {
      if (i + 1 < count && text[i + 1] == '&') {
        out.push_back({'&', false});
        ++i;
      } else if (i + 1 < count) {
        out.push_back({text[i + 1], true});
        ++i;
      }
      continue;
    }
    out.push_back({text[i], false});
  }
  return out;
}

struct Layout {
  DcObject& dc;
  const RealFont& rf;
  bool expandTabs;
  int tabWidth;  // device pixels

  int width(const Line& line, size_t from, size_t to) const {
    int x = 0;
    for (size_t i = from; i < to; ++i) {
      if (line[i].c == '\t' && expandTabs) {
        // Goes to the next stop strictly beyond x: with tabWidth 40, x 37 moves to 40 and x 40 to
        // 80. tabWidth must not be 0, which DrawText ensures with its minimum of 1.
        x = (x / tabWidth + 1) * tabWidth;
        continue;
      }
      x += rf.widths[line[i].c] + lengthToDevice(dc.s, dc.s.charExtra);
    }
    return x;
  }
};

// Splits the text into lines at CR / LF (unless single line) and, with word breaks, where a word
// would pass the right edge.
std::vector<Line> breakLines(const std::vector<Glyph>& text, bool singleLine, bool wordBreak, int width,
                             const Layout& layout) {
  // Starting with one paragraph makes empty text count as one empty line, which still has a
  // height.
  std::vector<Line> paragraphs(1);
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i].c;
    if (!singleLine && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1].c == '\n') ++i;
      paragraphs.emplace_back();
      continue;
    }
    paragraphs.back().push_back(text[i]);
  }
  if (!wordBreak || singleLine) return paragraphs;
  std::vector<Line> lines;
  for (const Line& p : paragraphs) {
    size_t start = 0;
    if (p.empty()) {
      lines.emplace_back();
      continue;
    }
    while (start < p.size()) {
      size_t end = start, lastBreak = std::string::npos;
      while (end < p.size()) {
        size_t wordEnd = end;
        while (wordEnd < p.size() && p[wordEnd].c != ' ') ++wordEnd;
        // A word that does not fit ends the line only if an earlier break was found. A first word
        // wider than the rectangle is taken whole, and the check below then ends its line.
        if (layout.width(p, start, wordEnd) > width && lastBreak != std::string::npos) break;
        lastBreak = wordEnd;
        end = wordEnd;
        if (end < p.size()) ++end;  // the blank after the word
        if (layout.width(p, start, wordEnd) > width) break;
      }
      size_t stop = lastBreak == std::string::npos ? p.size() : lastBreak;
      lines.emplace_back(p.begin() + start, p.begin() + stop);
      // Skipping blanks starts the next line at a word, and moves start forward even when the line
      // just added is empty.
      start = stop;
      while (start < p.size() && p[start].c == ' ') ++start;
    }
  }
  return lines;
}

}  // namespace

PLT_API int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect || (!text && count != 0)) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    // The second byte is the tab stop in average character widths. It is cleared from format
    // afterwards, or its bits would be read as flags such as DT_CALCRECT.
    tabChars = (format >> 8) & 0xFF;
    if (tabChars == 0) tabChars = 8;
    format &= 0xFF;
  }
  const RealFont& rf = realizeFont(*dc);
  Layout layout{*dc, rf, (format & DT_EXPANDTABS) != 0, std::max(1, tabChars * rf.tm.tmAveCharWidth)};
  IRect box = rectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  std::vector<Glyph> glyphs = stripPrefixes(reinterpret_cast<const uint8_t*>(text), count, (format & DT_NOPREFIX) != 0);
  bool single = (format & DT_SINGLELINE) != 0;
  std::vector<Line> lines = breakLines(glyphs, single, (format & DT_WORDBREAK) != 0, box.width(), layout);
  int lineHeight = rf.tm.tmHeight + ((format & DT_EXTERNALLEADING) ? rf.tm.tmExternalLeading : 0);
  int total = lineHeight * static_cast<int>(lines.size());
  // Only right and bottom are rewritten, from the widest line and the total height; nothing is
  // drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, layout.width(l, 0, l.size()));
    int lx, ly;
    toLogical(dc->s, box.left + widest, box.top + total, lx, ly);
    rect->right = static_cast<int16_t>(lx);
    rect->bottom = static_cast<int16_t>(ly);
    return yToLogical(dc->s, total);
  }
  int top = box.top;
  if (single && (format & DT_VCENTER)) top = box.top + (box.height() - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM)) top = box.bottom - lineHeight;
  const IRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
  Fill textColor = solidFill(resolveColor(*dc, dc->s.textColor));
  for (const Line& line : lines) {
    int width = layout.width(line, 0, line.size());
    int left = box.left;
    if (format & DT_CENTER) left = box.left + (box.width() - width) / 2;
    else if (format & DT_RIGHT) left = box.right - width;
    // Runs between tabs, each drawn at its place.
    size_t i = 0;
    // Equality is allowed so that an empty line or a tab at the end gives an empty last run; the
    // break below ends the loop.
    while (i <= line.size()) {
      size_t j = i;
      while (j < line.size() && !(line[j].c == '\t' && layout.expandTabs)) ++j;
      std::vector<uint8_t> run;
      for (size_t k = i; k < j; ++k) run.push_back(line[k].c);
      int x = left + layout.width(line, 0, i);
      std::vector<int> adv = runAdvances(*dc, rf, run.data(), static_cast<int>(run.size()), nullptr);
      drawRun(*dc, rf, x, top, run.data(), static_cast<int>(run.size()), adv, clip, true);
      int pen = x;
      for (size_t k = i; k < j; ++k) {
        if (line[k].underline) {
          // One pixel row, as bottom is exclusive. adv counts from the start of the run, hence k -
          // i.
          IRect u{pen, top + rf.tm.tmAscent + 1, pen + adv[k - i], top + rf.tm.tmAscent + 2};
          paintRect(*dc, clip ? intersect(u, *clip) : u, textColor, R2_COPYPEN);
        }
        pen += adv[k - i];
      }
      if (j >= line.size()) break;
      i = j + 1;
    }
    top += lineHeight;
  }
  return yToLogical(dc->s, total);
}
