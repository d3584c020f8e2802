// The blocks every statement travels in to a connection window, and the text substitution of
// object references written between tildes.
//
//   SqlRequestBlock  u16 n (host variables), u16 SQL text handle, then n u16 value text handles
//                    (":HV1" is the first); 6 bytes grown to 4 + 2n by the substitution, 514
//                    bytes with n = 0 for a plain text
//   SqlBindBlock     a 514-byte request block whose text handle is a 50-byte bind record:
//                    u32 variable address, 40-byte placeholder name, u16 type, u32 length
//   blob block       52 bytes: u16 1, u16 0, u16 descriptor (table NUL column NUL where NUL in a
//                    300-byte block), u16 data handle, u32 data size, 40 zero bytes
//
// Every block is moveable, shareable and zero-filled; the core builds it right before its
// message and frees it, with the handles it holds, right after.
#pragma once

#include <cstdint>
#include <string>

#include "wintypes.h"

namespace plt::data {

namespace request_block {
constexpr size_t kCount = 0;
constexpr size_t kText = 2;
constexpr size_t kPlainSize = 514;
}  // namespace request_block

namespace bind_record {
constexpr size_t kSize = 50;
constexpr size_t kAddress = 0;
constexpr size_t kName = 4;
constexpr size_t kNameWidth = 40;
constexpr size_t kType = 44;
constexpr size_t kLength = 46;
}  // namespace bind_record

namespace blob_block {
constexpr size_t kSize = 52;
constexpr size_t kDescriptor = 4;
constexpr size_t kData = 6;
constexpr size_t kDataSize = 8;
constexpr size_t kDescriptorSize = 300;
}  // namespace blob_block

// A 514-byte request block holding a copy of the text, no substitution; 0 when memory is short.
HGLOBAL sqlTextBlock(const char* text);
// The request block of a command argument: an object's contents, a quoted literal, a direct
// command (a text with a blank) or the contents of the file it names, then substituted. 0 when
// the argument gives no text or memory is short.
HGLOBAL sqlRequestFromArgument(HWND formWindow, const char* argument, HWND connection);
// Substitutes the object references of the text (whose handle it takes over). Inside a quoted
// literal "~~" stands for one tilde of the value (outside one it is an empty reference, dropped).
HGLOBAL sqlSubstitute(HWND formWindow, HGLOBAL text, HWND connection);
// The bind block of a program variable; 0 when memory is short.
HGLOBAL sqlBindBlock(WORD type, const char* name, DWORD length, DWORD address);
// A blob block for a long value of the table's column in the rows of the where clause, with the
// caller's data (0 for a read). The descriptor is bounded: texts that do not fit its 300 bytes
// give 0, so that no long value is read from or written to a place other than the one named.
HGLOBAL sqlBlobBlock(const char* table, const char* column, const char* where, HGLOBAL data, DWORD size);
// Frees a request or bind block with its text and value handles, or a blob block with its
// descriptor (the blob's data stays the caller's).
void freeSqlBlock(HGLOBAL block);
void freeBlobBlock(HGLOBAL block);

// The number check of statement values: blanks, a sign, digits with at most one point (one digit
// at least), an exponent, blanks.
bool isSqlNumber(const std::string& text);

}  // namespace plt::data
