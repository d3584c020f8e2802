// The report description language: its tokens, lexer, parser and error messages.
//
// A description is a NUL-terminated text in a global block. The parser runs one pass over it and
// calls the compiler's action of each grammar rule that has one (rule numbers as in ReportRule);
// at most one error message box is shown per compilation.
#pragma once

#include <cstdint>

#include "win16.h"

namespace report {

enum ReportToken : int16_t {
  kTokEnd = 0,
  kTokWord = 9,
  kTokMeasurement = 258, kTokInch, kTokCm, kTokFonts, kTokReport, kTokLayout, kTokPage, kTokPortrait,
  kTokMargins, kTokFont, kTokCenter, kTokLeft, kTokRight, kTokColumns, kTokAsc, kTokDesc, kTokBold,
  kTokUnderline, kTokItalic, kTokStrikeout, kTokComputes, kTokLabel, kTokBreakPage, kTokBreakLine,
  kTokBreak, kTokSum, kTokAvg, kTokCount, kTokMin, kTokMax, kTokHeader, kTokFooter, kTokString,
  kTokReal, kTokInt, kTokWidth, kTokOn, kTokLandscape,
  kTokOpenString = 296,  // a line end inside a string literal
};

// The value of one token: a string (at most 127 characters), a real or an integer.
struct TokenValue {
  char text[128] = {};
  float real = 0;
  int16_t integer = 0;
};

// Lexer over a description text; length counts the bytes before the terminating NUL.
class ReportLexer {
 public:
  ReportLexer(const char* text, uint32_t length) : text_(text), length_(length) {}
  // The next token; its value is left in value().
  int16_t nextToken();
  const TokenValue& value() const { return value_; }
  int16_t lastToken() const { return last_; }
  int tokenLine() const { return tokenLine_; }
  int column() const { return column_; }

 private:
  int readChar();
  void pushBack(int c);
  int16_t scan();

  const char* text_;
  uint32_t length_;
  uint32_t position_ = 0;
  int line_ = 1;
  int column_ = 1;
  int tokenLine_ = 1;
  int pushed_ = -2;  // -2: nothing pushed back
  int16_t last_ = 0;
  TokenValue value_;
};

// The keyword's name for a token from 258 to 295, or null.
const char* keywordName(int16_t token);

// What a compilation needs from its parser: one call per grammar rule that has an action. values
// holds the values the rule has read so far, in order (rule 6: number, face, size; rule 32: the
// font number; rules 24 to 27, 77, 78: the number; rule 50: column number, title, width; rule 52:
// the index; rule 62: the column; rule 66: column, label; rule 67: column); other rules get none.
class ReportActions {
 public:
  virtual ~ReportActions() = default;
  virtual void act(int rule, const TokenValue* values) = 0;
};

// One compilation's error reporting: the first error shows a message box; later ones stay silent.
class ReportErrors {
 public:
  explicit ReportErrors(const ReportLexer& lexer) : lexer_(lexer) {}
  // A syntax error (caption "syntax error") described by the last token read.
  void syntax();
  // A semantic error: "at line %d : " and the formatted message of string id with the number.
  void semantic(int stringId, int number);
  // The ordering check's message (string 525).
  void ordering();
  bool shown() const { return shown_; }

 private:
  void show(const char* text, const char* caption);
  const ReportLexer& lexer_;
  bool shown_ = false;
};

// Parses the whole text, running the actions. 0 when the text was accepted, 1 otherwise.
int REPORTPARSE(ReportLexer& lexer, ReportActions& actions, ReportErrors& errors);

// The text and caption of the last compilation message shown (for tests and logs).
const char* lastReportMessage();
const char* lastReportCaption();

}  // namespace report
