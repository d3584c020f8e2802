// The reader of script source (.PLS): turns the text into tokens with their line and column.
// Outside input: any byte sequence is read safely; what is not a token becomes an error token.
#pragma once

#include <string>
#include <vector>

namespace pltcomp {

enum class TokenKind { kName, kInteger, kReal, kText, kSymbol, kEndOfLine, kEndOfFile, kError };

struct Token {
  TokenKind kind;
  std::string text;  // a name as written, a literal's text, a symbol ("<=", "(", ...), an error's message
  long long integer = 0;
  double real = 0.0;
  int line = 1;
  int column = 1;
};

// Splits the source into tokens. Comments (' and REM) run to the end of the line; ":" separates
// statements like a line end; a blank and "_" at the end of a line continue it on the next.
std::vector<Token> readTokens(const std::string& source);

}  // namespace pltcomp
