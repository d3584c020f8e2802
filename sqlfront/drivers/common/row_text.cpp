#include "row_text.h"

#include "kernel/locked_block.h"
#include "sql_type_codes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sqldrivers {

void appendAnswerText(std::string& into, CellView cell) {
  if (!cell.bytes) {
    into += cell.text;
    return;
  }
  static const char* digits = "0123456789abcdef";
  into += "\\x";
  for (unsigned char c : cell.text) {
    into += digits[c >> 4];
    into += digits[c & 15];
  }
}

std::string answerText(CellView cell) {
  std::string text;
  appendAnswerText(text, cell);
  return text;
}

std::string titleLine(const std::vector<std::string>& titles) {
  std::string line;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (i > 0) line += '\t';
    line += titles[i];
  }
  return line + "\r\n";
}

std::string rowLines(const ResultSet& result, size_t first, size_t count) {
  size_t end = first + std::min(count, result.rowCount() - std::min(first, result.rowCount()));
  size_t size = 0;
  for (size_t r = first; r < end; ++r) {
    for (size_t c = 0, columns = result.columnCount(r); c < columns; ++c) {
      CellView cell = result.cell(r, c);
      size += (cell.bytes ? 2 + 2 * cell.text.size() : cell.text.size()) + 1;
    }
    size += 2;
  }
  std::string lines;
  lines.reserve(size);
  for (size_t r = first; r < end; ++r) {
    for (size_t c = 0, columns = result.columnCount(r); c < columns; ++c) {
      if (c > 0) lines += '\t';
      appendAnswerText(lines, result.cell(r, c));
    }
    lines += "\r\n";
  }
  return lines;
}

WORD bytesBlock(const void* bytes, size_t size) {
  HGLOBAL handle = GlobalAlloc(GHND | GMEM_SHARE, static_cast<DWORD>(size + 1));
  if (handle == 0) return 0;
  if (platform::LockedBlock<void> handleLock(handle); void* into = handleLock.get()) {
    memcpy(into, bytes, size);
  }
  return handle;
}

WORD textBlock(const std::string& text) { return bytesBlock(text.data(), text.size()); }

int sqlTypeCode(const std::string& typeName) {
  std::string name = typeName;
  for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
  using namespace sql_type;
  if (has("BIGINT") || has("INT8")) return kBigInt;
  if (has("SMALLINT") || has("INT2")) return kSmallInt;
  if (has("INT")) return kInteger;
  if (has("BOOL")) return kBit;
  if (has("TIMESTAMP")) return kTimestamp;
  if (has("DATE")) return kDate;
  if (has("TIME")) return kTime;
  if (has("NUMERIC")) return kNumeric;
  if (has("DEC")) return kDecimal;
  if (has("DOUBLE") || has("FLOAT8")) return kDouble;
  if (has("REAL") || has("FLOAT")) return kReal;
  if (has("BLOB") || has("BYTEA")) return kLongVarBinary;
  if (has("VARCHAR") || has("VARYING")) return kVarChar;
  if (has("CHAR")) return kChar;
  if (has("TEXT") || has("CLOB")) return kLongVarChar;
  return kVarChar;
}

}  // namespace sqldrivers
