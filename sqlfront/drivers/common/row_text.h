// The texts a driver answers with: cells separated by TAB, rows ended by CR LF, in global blocks
// that the receiver frees.
#pragma once

#include <string>
#include <vector>

#include "server_session.h"

namespace sqldrivers {

// The text a value is answered as: a text as it is; a binary value as \x and two lower-case
// hexadecimal digits per byte (the way PostgreSQL writes bytea), so that no byte of it can end or
// split the answer. The value's bytes themselves come with the long-value read.
std::string answerText(CellView cell);
std::string titleLine(const std::vector<std::string>& titles);
// Rows [first, first + count) of the result, clipped to its end; NULL cells are empty, binary
// values in their answer text.
std::string rowLines(const ResultSet& result, size_t first, size_t count);
// The same rows written straight into a shared global block with a NUL; 0 when memory fails.
WORD rowsBlock(const ResultSet& result, size_t first, size_t count);
// A shared global block holding the text and a NUL; 0 when memory fails.
WORD textBlock(const std::string& text);
// A global block holding the bytes as given (for the value answers).
WORD bytesBlock(const void* bytes, size_t size);
// The ODBC-style SQL type code of a server's type name (12, a varying text, when unknown).
int sqlTypeCode(const std::string& typeName);

}  // namespace sqldrivers
