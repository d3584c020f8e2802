// Script source tokens.
#include "pls_lexer.h"

#include <cctype>
#include <cstdlib>
#include <strings.h>

namespace pltcomp {

namespace {

// Splits script source into a flat token list in one pass from left to right. The loop in
// Reader::run picks a scanner by the current character, and the order of its tests settles
// characters with two roles, such as an underscore or a dot. The scanners share one position and
// its line and column, and each leaves the position on the first character it did not use. Bad
// input becomes an error token in the list and scanning goes on, so the caller has to look for
// such tokens.
bool isNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0xC0; }
bool isNamePart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0xC0; }
bool isSuffix(char c) { return c == '$' || c == '%' || c == '#' || c == '&' || c == '!'; }

class Reader {
 public:
  explicit Reader(const std::string& source) : s_(source) {}

  std::vector<Token> run() {
    while (at_ < s_.size()) {
      char c = s_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
        advance();
      } else if (c == '\n') {
        // The token is added before the line count moves, so it carries the line it ends.
        add(TokenKind::kEndOfLine, "\n");
        advance();
        newLine();
      } else if (c == '\'') {
        skipToLineEnd();
      } else if (c == ':') {
        // A colon ends a statement as a line break does, but the line number stays; only the
        // token's text tells the two apart.
        add(TokenKind::kEndOfLine, ":");
        // This test must come before the one for names, since an underscore can also start a name.
        advance();
      } else if (c == '_' && continuation()) {
        // The line break is passed over without a token, so the statement runs on, while the line
        // count still moves to keep later positions right.
        skipToLineEnd();
        if (at_ < s_.size()) {
          advance();
          newLine();
        }
      } else if (c == '"') {
        text();
      } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && at_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_ + 1])))) {
        number();
      } else if (c == '&' && at_ + 1 < s_.size() && (s_[at_ + 1] == 'H' || s_[at_ + 1] == 'h')) {
        hexNumber();
      } else if (isNameStart(static_cast<unsigned char>(c))) {
        name();
      } else {
        symbol();
      }
    }
    // Added even when the source already ends in a line break, so the last statement is always
    // closed; empty source gives just these two tokens.
    add(TokenKind::kEndOfLine, "\n");
    add(TokenKind::kEndOfFile, "");
    return tokens_;
  }

 private:
  void advance() {
    ++at_;
    ++column_;
  }
  void newLine() {
    ++line_;
    column_ = 1;
  }
  void add(TokenKind kind, std::string text) {
    // Columns count from 1, so a start column of 0 means none was noted and the current column is
    // used.
    tokens_.push_back(Token{kind, std::move(text), 0, 0.0, line_, startColumn_ ? startColumn_ : column_});
    startColumn_ = 0;
  }
  void skipToLineEnd() {
    while (at_ < s_.size() && s_[at_] != '\n') advance();
  }
  // "_" preceded by a blank and followed by nothing but blanks up to the line end.
  bool continuation() const {
    if (at_ == 0 || (s_[at_ - 1] != ' ' && s_[at_ - 1] != '\t')) return false;
    for (size_t k = at_ + 1; k < s_.size() && s_[k] != '\n'; ++k) {
      if (s_[k] != ' ' && s_[k] != '\t' && s_[k] != '\r') return false;
    }
    return true;
  }
  void text() {
    startColumn_ = column_;
    advance();
    std::string value;
    while (true) {
      if (at_ >= s_.size() || s_[at_] == '\n') {
        // The line break is left unread, so the main loop still ends the statement and counts the
        // line.
        add(TokenKind::kError, "text without its closing quote");
        return;
      }
      if (s_[at_] == '"') {
        if (at_ + 1 < s_.size() && s_[at_ + 1] == '"') {  // "" stands for one quote
          value += '"';
          advance();
          advance();
          continue;
        }
        advance();
        break;
      }
      value += s_[at_];
      advance();
    }
    add(TokenKind::kText, value);
  }
  void number() {
    startColumn_ = column_;
    size_t begin = at_;
    bool real = false;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) advance();
    if (at_ < s_.size() && s_[at_] == '.') {
      real = true;
      advance();
      while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) advance();
    }
    // The exponent is taken only if a digit follows, directly or after a sign: "1E+5" is one
    // number, while "2E" gives 2 and then the name E.
    if (at_ + 1 < s_.size() && (s_[at_] == 'E' || s_[at_] == 'e') &&
        (std::isdigit(static_cast<unsigned char>(s_[at_ + 1])) ||
         ((s_[at_ + 1] == '-' || s_[at_ + 1] == '+') && at_ + 2 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_ + 2]))))) {
      real = true;
      advance();
      advance();
      while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) advance();
    }
    if (at_ < s_.size() && s_[at_] == '#') {  // 1# is a double constant
      real = true;
      advance();
    }
    std::string digits = s_.substr(begin, at_ - begin);
    if (!digits.empty() && digits.back() == '#') digits.pop_back();
    Token t{real ? TokenKind::kReal : TokenKind::kInteger, digits, 0, 0.0, line_, startColumn_};
    startColumn_ = 0;
    if (real) {
      t.real = std::strtod(digits.c_str(), nullptr);
    } else {
      // More than 12 digits become -1 before any conversion, so the limit below rejects them;
      // 4294967295 passes and 4294967296 does not.
      t.integer = digits.size() > 12 ? -1 : std::strtoll(digits.c_str(), nullptr, 10);
      if (t.integer < 0 || t.integer > 0xFFFFFFFFLL) {
        tokens_.push_back(Token{TokenKind::kError, "number too large", 0, 0.0, line_, t.column});
        return;
      }
    }
    tokens_.push_back(t);
  }
  void hexNumber() {
    startColumn_ = column_;
    advance();
    advance();
    size_t begin = at_;
    while (at_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[at_]))) advance();
    std::string digits = s_.substr(begin, at_ - begin);
    // Eight digits fill 32 bits, so &HFFFFFFFF, or 4294967295, is the largest value.
    if (digits.empty() || digits.size() > 8) {
      add(TokenKind::kError, "bad hexadecimal number");
      return;
    }
    Token t{TokenKind::kInteger, "&H" + digits, std::strtoll(digits.c_str(), nullptr, 16), 0.0, line_, startColumn_};
    startColumn_ = 0;
    tokens_.push_back(t);
  }
  void name() {
    startColumn_ = column_;
    size_t begin = at_;
    while (at_ < s_.size() && isNamePart(static_cast<unsigned char>(s_[at_]))) advance();
    if (at_ < s_.size() && isSuffix(s_[at_])) advance();
    std::string word = s_.substr(begin, at_ - begin);
    // The whole word is compared in any case, so "Rem" starts a comment but "Remark" is a name.
    if (strcasecmp(word.c_str(), "REM") == 0) {
      // Without this reset the next token would be given the column of the comment.
      startColumn_ = 0;
      skipToLineEnd();
      return;
    }
    add(TokenKind::kName, word);
  }
  void symbol() {
    startColumn_ = column_;
    // Pairs are tried first, or "<=" would come out as "<" and "=".
    static const char* const kTwo[] = {"<=", ">=", "<>"};
    for (const char* two : kTwo) {
      if (s_.compare(at_, 2, two) == 0) {
        advance();
        advance();
        add(TokenKind::kSymbol, two);
        return;
      }
    }
    char c = s_[at_];
    advance();
    if (std::string("+-*/\\^=<>(),;.").find(c) != std::string::npos) {
      add(TokenKind::kSymbol, std::string(1, c));
    } else {
      add(TokenKind::kError, "unexpected character");
    }
  }

  const std::string& s_;
  size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
  int startColumn_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> readTokens(const std::string& source) { return Reader(source).run(); }

}  // namespace pltcomp
