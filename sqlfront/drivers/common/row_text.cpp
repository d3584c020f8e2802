#include "row_text.h"

#include "kernel/locked_block.h"
#include "sql_type_codes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sqldrivers {

namespace {

// The length of a value's answer text.
size_t answerSize(CellView cell) { return cell.bytes ? 2 + 2 * cell.text.size() : cell.text.size(); }

// Writes the value's answer text at `into`; answers the byte after it.
char* writeAnswerText(char* into, CellView cell) {
  if (!cell.bytes) return std::copy(cell.text.begin(), cell.text.end(), into);
  static const char* digits = "0123456789abcdef";
  *into++ = '\\';
  *into++ = 'x';
  for (unsigned char c : cell.text) {
    *into++ = digits[c >> 4];
    *into++ = digits[c & 15];
  }
  return into;
}

// Rows [first, end) of the result, its row count clipped to the result's end.
struct RowRange {
  RowRange(const ResultSet& rows, size_t from, size_t count)
      : result(rows), first(from), end(from + std::min(count, rows.rowCount() - std::min(from, rows.rowCount()))) {}

  // Each value and the TAB after it, the last TAB taken back for the row's CR LF (a row of no
  // values is its CR LF alone). Without binary values every value's answer is its bytes, so
  // the size comes from the count of the values and of their bytes.
  size_t linesSize() const {
    if (!result.holdsBinary()) {
      auto [values, bytes] = result.valuesOfRows(first, end);
      size_t size = bytes + values + (end - first);
      for (size_t r = first; r < end; ++r) size += result.columnCount(r) == 0 ? 1 : 0;
      return size;
    }
    size_t size = 0;
    for (size_t r = first; r < end; ++r) {
      size_t row = 0;
      result.forEachCell(r, [&row](CellView cell) { row += answerSize(cell) + 1; });
      size += row + (row > 0 ? 1 : 2);
    }
    return size;
  }
  void writeLines(char* into) const {
    for (size_t r = first; r < end; ++r) {
      char* line = into;
      result.forEachCell(r, [&into](CellView cell) {
        into = writeAnswerText(into, cell);
        *into++ = '\t';
      });
      if (into != line) --into;
      *into++ = '\r';
      *into++ = '\n';
    }
  }

  const ResultSet& result;
  size_t first, end;
};

// A shared global block of `size` bytes and a NUL, its bytes written by fill(address); 0 when
// memory fails.
template <class Fill>
WORD filledBlock(size_t size, Fill fill) {
  if (size >= 0xFFFFFFFFu) return 0;
  HGLOBAL handle = GlobalAlloc(GHND | GMEM_SHARE, static_cast<DWORD>(size + 1));
  if (handle == 0) return 0;
  if (platform::LockedBlock<char> handleLock(handle); char* into = handleLock.get()) fill(into);
  return handle;
}

}  // namespace

std::string answerText(CellView cell) {
  std::string text(answerSize(cell), '\0');
  writeAnswerText(text.data(), cell);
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
  RowRange rows(result, first, count);
  std::string lines(rows.linesSize(), '\0');
  rows.writeLines(lines.data());
  return lines;
}

WORD rowsBlock(const ResultSet& result, size_t first, size_t count) {
  RowRange rows(result, first, count);
  return filledBlock(rows.linesSize(), [&](char* into) { rows.writeLines(into); });
}

WORD bytesBlock(const void* bytes, size_t size) {
  return filledBlock(size, [&](char* into) { memcpy(into, bytes, size); });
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
