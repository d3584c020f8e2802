// The lexer of report descriptions and the keyword table.
#include <cstring>

#include "lang/report_lang.h"

namespace report {
namespace {

// The keywords in token order, from MEASUREMENT (258) to LANDSCAPE (295).
const char* const kKeywords[] = {
    "MEASUREMENT", "INCH", "CM", "FONTS", "REPORT", "LAYOUT", "PAGE", "PORTRAIT", "MARGINS", "FONT",
    "CENTER", "LEFT", "RIGHT", "COLUMNS", "ASC", "DESC", "BOLD", "UNDERLINE", "ITALIC", "STRIKEOUT",
    "COMPUTES", "LABEL", "BREAKPAGE", "BREAKLINE", "BREAK", "SUM", "AVG", "COUNT", "MIN", "MAX",
    "HEADER", "FOOTER", "STRING", "REAL", "INT", "WIDTH", "ON", "LANDSCAPE"};

// The table index is added to the first keyword token, so the table and the enum must keep the
// same order: INCH at index 1 gives 259. The comparison ignores case.
int16_t lookUp(const char* word) {
  for (int i = 0; i < 38; ++i)
    if (lstrcmpi(word, kKeywords[i]) == 0) return static_cast<int16_t>(kTokMeasurement + i);
  return kTokWord;
}

bool isAsciiAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

const char* keywordName(int16_t token) {
  return token >= kTokMeasurement && token <= kTokLandscape ? kKeywords[token - kTokMeasurement] : nullptr;
}

// The next byte as a signed character; 0 at the terminating NUL, -1 behind it.
int ReportLexer::readChar() {
  // A pushed-back character was counted in column_ when first read, so it returns before the
  // increment. There is one slot only; a second push would replace the first.
  if (pushed_ != -2) {
    int c = pushed_;
    pushed_ = -2;
    return c;
  }
  ++column_;
  if (!text_ || position_ > length_) return -1;
  if (position_ == length_) {
    // Stepping past the length makes the next call return -1 instead of a second 0.
    ++position_;
    return 0;
  }
  return static_cast<signed char>(text_[position_++]);
}

void ReportLexer::pushBack(int c) { pushed_ = c; }

int16_t ReportLexer::nextToken() {
  last_ = scan();
  return last_;
}

int16_t ReportLexer::scan() {
  for (;;) {
    tokenLine_ = line_;
    int c = readChar();
    while (c == ' ') c = readChar();
    // An apostrophe starts a comment that runs through the line end; scanning then resumes on the
    // next line.
    if (c == '\'') {
      while (c != '\n' && c > 0) c = readChar();
      if (c <= 0) return kTokEnd;
      ++line_;
      column_ = 1;
      continue;
    }
    if (c == -1) return kTokEnd;
    if (c == '"') {
      int n = 0;
      for (;;) {
        c = readChar();
        if (c == '"') {
          // A doubled quote stands for one: "a""b" yields a"b. The second quote is used up and c,
          // still a quote, is stored below.
          int after = readChar();
          if (after != '"') {
            pushBack(after);
            break;
          }
        } else if (c <= 0) {
          return kTokEnd;
        } else if (c == '\n') {
          value_.text[n] = 0;
          return kTokOpenString;
        } else if (c == '\r') {
          continue;
        }
        // Characters beyond 127 are read but dropped, so the closing quote is still found.
        if (n < 127) value_.text[n++] = static_cast<char>(c);
      }
      value_.text[n] = 0;
      return kTokString;
    }
    if ((c >= '0' && c <= '9') || c == '.') {
      uint16_t whole = 0;
      if (c == '.') {
        // Looks one character ahead: .5 is a real, while a point without a digit is returned as
        // its own token.
        int next = readChar();
        pushBack(next);
        if (!(next >= '0' && next <= '9')) return '.';
      } else {
        while (c >= '0' && c <= '9') {
          // Kept to 16 bits, so 70000 becomes 4464.
          whole = static_cast<uint16_t>(whole * 10 + (c - '0'));
          c = readChar();
        }
        if (c != '.') {
          pushBack(c);
          value_.integer = static_cast<int16_t>(whole);
          return kTokInt;
        }
      }
      double fraction = 0, divisor = 10;
      // For 2.75 this adds 7 / 10 and 5 / 100, giving 0.75.
      for (c = readChar(); c >= '0' && c <= '9'; c = readChar(), divisor *= 10) fraction += (c - '0') / divisor;
      pushBack(c);
      value_.real = static_cast<float>(static_cast<int16_t>(whole) + fraction);
      value_.integer = static_cast<int16_t>(whole);
      return kTokReal;
    }
    if (c <= 0 || !IsCharAlpha(static_cast<char>(c))) {
      // Control characters 7 to 13, tab and line ends among them, are skipped like blanks. Other
      // characters are returned as their own code, and a 0 thus becomes kTokEnd.
      if (c >= 7 && c <= 13) {
        if (c == '\n') {
          ++line_;
          column_ = 1;
        }
        continue;
      }
      return static_cast<int16_t>(c);
    }
    char word[128];
    int n = 0;
    while (c > 0 && (isAsciiAlnum(c) || (n == 0 && IsCharAlpha(static_cast<char>(c))))) {
      if (n < 127) word[n++] = static_cast<char>(c);
      c = readChar();
    }
    word[n] = 0;
    pushBack(c);
    int16_t token = lookUp(word);
    // The syntax error message quotes this text for plain words and keywords; n + 1 includes the
    // NUL.
    if (token < kTokString || token > kTokInt) std::memcpy(value_.text, word, n + 1);
    return token;
  }
}

}  // namespace report
