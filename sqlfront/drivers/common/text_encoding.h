// Text between the program and the servers. The program's texts are ANSI (code page 1252), the
// servers speak UTF-8: statements and the values sent are turned into UTF-8, the texts answered
// back into ANSI. A value holding NUL bytes is a long value of bytes and is never turned.
#pragma once

#include <string>
#include <string_view>

namespace sqldrivers {

// True for a value that goes to the server as bytes (a BLOB or BYTEA value): one holding NUL.
bool holdsBytes(std::string_view value);
// True when no byte of the text is above 127: a text no turn changes.
bool isAscii(std::string_view text);
// The UTF-8 form of an ANSI text; a value holding NUL bytes comes back unchanged.
std::string textToServer(const std::string& ansi);
// The ANSI form of a server's UTF-8 text; a character that has no ANSI form becomes "?". A text
// that is not UTF-8 at all (written by an older program in a single-byte code) is taken as ANSI
// already and comes back unchanged.
std::string textFromServer(const std::string& utf8);
// The same two turns done on the text where it lies: a text that needs no turn (every ASCII text)
// is neither copied nor touched.
void makeServerText(std::string& text);
void makeProgramText(std::string& text);

}  // namespace sqldrivers
