// Table contents and line index (see table_contents.h).
#include "model/table_contents.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

constexpr DWORD kIndexStep = 300;  // bytes: the index grows by 50 entries at a time
constexpr DWORD kTextSlack = 50;
constexpr WORD kMaxStoredLength = 0xFFFF;
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

// A locked block read as bytes or as text.
class Locked : public platform::LockedBlock<> {
 public:
  using HeapBlockLock::HeapBlockLock;
  uint8_t* bytes() const { return get(); }
  char* text() const { return reinterpret_cast<char*>(get()); }
};

// Grows the block to hold at least `needed` bytes, by at least an eighth of its size.
bool ensureRoom(HGLOBAL* block, DWORD needed, DWORD slack) {
  DWORD size = GlobalSize(*block);
  if (size >= needed) return true;
  DWORD grown = std::max(needed + slack, size + size / 8);
  HGLOBAL moved = GlobalReAlloc(*block, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (moved == 0 && grown > needed) moved = GlobalReAlloc(*block, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (moved == 0) return false;
  *block = moved;
  return true;
}

// Entries the index block holds after entry 0.
DWORD heldEntries(HGLOBAL index) {
  DWORD size = GlobalSize(index);
  return size >= kTableIndexEntry ? size / kTableIndexEntry - 1 : 0;
}

// The line count of a locked index, never more than its block holds.
DWORD indexCount(HGLOBAL index, const uint8_t* p) { return std::min<DWORD>(getU32(p, 0), heldEntries(index)); }

inline size_t entryAt(DWORD line) { return line * kTableIndexEntry; }

// Bytes of the text before its NUL: from the last line's start when the index knows it, so that
// large contents are not walked for each cell.
DWORD contentsLength(const TableContents& contents) {
  if (contents.text == 0) return 0;
  DWORD size = GlobalSize(contents.text);
  DWORD from = 0;
  if (contents.index != 0) {
    Locked index(contents.index);
    if (index.bytes() != nullptr) {
      DWORD n = indexCount(contents.index, index.bytes());
      if (n > 0) from = std::min<DWORD>(getU32(index.bytes(), entryAt(n)), size);
    }
  }
  Locked text(contents.text);
  if (text.text() == nullptr) return 0;
  return from + static_cast<DWORD>(strnlen(text.text() + from, size - from));
}
inline WORD storedLength(DWORD length) { return static_cast<WORD>(std::min<DWORD>(length, kMaxStoredLength)); }

void putEntry(uint8_t* p, DWORD line, DWORD offset, DWORD length) {
  putU32(p, entryAt(line), offset);
  putU16(p, entryAt(line) + 4, storedLength(length));
}

// Adds `delta` to the length of entry `line` and to the offsets of the entries after it.
void shiftIndex(HGLOBAL index, DWORD line, int32_t delta) {
  if (index == 0 || delta == 0) return;
  Locked locked(index);
  uint8_t* p = locked.bytes();
  if (p == nullptr) return;
  DWORD n = indexCount(index, p);
  if (line >= 1 && line <= n) {
    DWORD length = getU16(p, entryAt(line) + 4);
    if (length != kMaxStoredLength) putU16(p, entryAt(line) + 4, storedLength(static_cast<DWORD>(static_cast<int32_t>(length) + delta)));
  }
  for (DWORD k = std::max<DWORD>(line + 1, 1); k <= n; ++k) putU32(p, entryAt(k), getU32(p, entryAt(k)) + delta);
}

// The last line, when it is `line` and a change left it without characters and without a break,
// is no line any more: the text now ends after the line before it.
void dropEmptiedLastLine(const TableContents& contents, DWORD line) {
  if (contents.index == 0 || contents.text == 0) return;
  Locked index(contents.index);
  uint8_t* p = index.bytes();
  if (p == nullptr || line < 1 || indexCount(contents.index, p) != line) return;
  const DWORD offset = getU32(p, entryAt(line));
  Locked text(contents.text);
  if (text.text() == nullptr || offset >= GlobalSize(contents.text) || text.text()[offset] != '\0') return;
  putEntry(p, line, 0, 0);
  putU32(p, 0, line - 1);
}

// Whether `inserted`, written at `at`, changes the line breaks: it holds a CR, or it begins with an
// LF that joins the lone CR before it into one CR LF.
bool changesBreaks(const char* text, DWORD at, const char* inserted) {
  return std::strchr(inserted, '\r') != nullptr || (inserted[0] == '\n' && at > 0 && text[at - 1] == '\r');
}

// Offset of the end of the line at `offset` (its CR or the NUL).
DWORD lineEnd(const char* text, DWORD offset) {
  const char* p = text + offset;
  while (*p != '\0' && *p != '\r') ++p;
  return static_cast<DWORD>(p - text);
}

// Length of the line break at `offset` (2 for CR LF, 1 for CR, 0 for none).
DWORD breakLength(const char* text, DWORD offset) {
  if (text[offset] != '\r') return 0;
  return text[offset + 1] == '\n' ? 2 : 1;
}

bool endsWithBreak(const char* text, DWORD length) {
  if (length == 0) return false;
  if (text[length - 1] == '\r') return true;
  return length >= 2 && text[length - 1] == '\n' && text[length - 2] == '\r';
}

// Opens a gap of `count` bytes at `at` in the text (length without NUL), growing it first.
bool openGap(HGLOBAL* text, DWORD length, DWORD at, DWORD count) {
  if (!ensureRoom(text, length + count + 1, kTextSlack)) return false;
  Locked locked(*text);
  if (locked.text() == nullptr) return false;
  std::memmove(locked.text() + at + count, locked.text() + at, length - at + 1);
  return true;
}

// Removes `count` bytes at `at` (length without NUL).
void closeGap(HGLOBAL text, DWORD length, DWORD at, DWORD count) {
  Locked locked(text);
  if (locked.text() == nullptr) return;
  std::memmove(locked.text() + at, locked.text() + at + count, length - at - count + 1);
}

// The offset of cell `column` (from 1) inside the line at `offset`, with the number of separators
// that were missing before the line's end (0 when the cell exists).
DWORD findCell(const char* text, DWORD offset, int column, const CellReading& reading, int* missing) {
  const char* p = text + offset;
  int found = 0;
  while (found < column - 1) {
    while (*p != '\0' && *p != '\r' && !isCellSeparator(*p, reading)) ++p;
    if (*p == '\0' || *p == '\r') break;
    ++p;
    ++found;
  }
  *missing = column - 1 - found;
  return static_cast<DWORD>(p - text);
}

// Length of the cell at `offset`, up to a separator, CR or NUL.
DWORD cellLength(const char* text, DWORD offset, const CellReading& reading) {
  const char* p = text + offset;
  while (*p != '\0' && *p != '\r' && !isCellSeparator(*p, reading)) ++p;
  return static_cast<DWORD>(p - (text + offset));
}

// Shared walk of tableFieldCopy and tableDisplayText.
int copyCell(int cell, const char* line, char* buffer, int size, const CellReading& reading, bool skipColor) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  if (line == nullptr) return 0;
  const char* p = line;
  for (int i = 0; i < cell; ++i) {
    while (*p != '\0' && *p != '\r' && !isCellSeparator(*p, reading)) ++p;
    if (*p == '\0' || *p == '\r') return 0;
    ++p;
  }
  if (reading.stripBlanks) {
    while (*p == ' ') ++p;
  }
  if (skipColor && *p == kTableColorPrefix) {
    ++p;
    for (int i = 0; i < 2 && *p != '\0' && *p != '\r' && !isCellSeparator(*p, reading); ++i) ++p;
  }
  int length = 0;
  while (length < size - 1 && p[length] != '\0' && p[length] != '\r' && !isCellSeparator(p[length], reading)) {
    buffer[length] = p[length];
    ++length;
  }
  if (reading.stripBlanks) {
    while (length > 0 && buffer[length - 1] == ' ') --length;
  }
  buffer[length] = '\0';
  return length;
}

// The text grouped by thousands when it is made of digits and points and holds a point.
std::string groupedThousands(const std::string& text) {
  size_t point = text.rfind('.');
  if (point == std::string::npos || text.find_first_not_of("0123456789.") != std::string::npos) return text;
  std::string grouped;
  for (size_t i = 0; i < point; ++i) {
    grouped += text[i];
    size_t after = point - i - 1;
    if (after > 0 && after % 3 == 0) grouped += ',';
  }
  return grouped + text.substr(point);
}

// Writes `text` as the contents' new text (the handle keeps its identity when it can) and
// rebuilds the index.
bool replaceWholeText(TableContents* contents, const std::string& text) {
  if (!ensureRoom(&contents->text, static_cast<DWORD>(text.size() + 1), kTextSlack)) return false;
  {
    Locked locked(contents->text);
    if (locked.text() == nullptr) return false;
    std::memcpy(locked.text(), text.c_str(), text.size() + 1);
  }
  rebuildTableLineIndex(contents);
  return true;
}

// Calls `edit` with each line of the text from 1 to max(lines, rows) as a string without its
// break, whether it is within `rows`; lines beyond the text are empty. Gathers the new text.
template <typename Edit>
std::string editLines(const char* text, DWORD rows, Edit edit) {
  std::string out;
  const char* p = text;
  for (DWORD line = 1;; ++line) {
    bool existing = *p != '\0';
    if (!existing && line > rows) break;
    const char* end = p;
    while (*end != '\0' && *end != '\r') ++end;
    std::string content(p, end);
    DWORD brk = breakLength(end, 0);
    if (line <= rows) edit(&content);
    out += content;
    if (brk > 0) {
      out.append(end, brk);
    } else if (!existing || line < rows) {
      out += "\r\n";  // the rows after it must exist, each ended as a made row is
    }
    p = end + brk;
  }
  return out;
}

// Offset of the start of cell `column` in a line string, appending TABs when it is short.
size_t cellStartIn(std::string* line, int column, const CellReading& reading) {
  size_t at = 0;
  for (int found = 0; found < column - 1; ++found) {
    while (at < line->size() && !isCellSeparator((*line)[at], reading)) ++at;
    if (at >= line->size()) {
      line->append(static_cast<size_t>(column - 1 - found), '\t');
      return line->size();
    }
    ++at;
  }
  return at;
}

}  // namespace

DWORD tableTextLength(HGLOBAL text) {
  if (text == 0) return 0;
  Locked locked(text);
  if (locked.text() == nullptr) return 0;
  return static_cast<DWORD>(strnlen(locked.text(), GlobalSize(text)));
}

bool terminateTableText(HGLOBAL* text) {
  if (*text == 0) return false;
  DWORD size = GlobalSize(*text);
  if (tableTextLength(*text) < size) return true;
  if (!ensureRoom(text, size + 1, 0)) return false;
  Locked locked(*text);
  if (locked.text() == nullptr) return false;
  locked.text()[size] = '\0';
  return true;
}

namespace {
// The first CR of the text at p, or its terminating NUL (the library's scan, many bytes a step).
const char* lineEnd(const char* p) { return p + std::strcspn(p, "\r"); }
}  // namespace

DWORD countTableLines(const char* text) {
  if (text == nullptr) return 0;
  DWORD lines = 0;
  const char* p = text;
  const char* lineStart = p;
  while (*(p = lineEnd(p)) != '\0') {
    ++lines;
    p += breakLength(p, 0);
    lineStart = p;
  }
  return p > lineStart ? lines + 1 : lines;
}

DWORD tableLineCount(const TableContents& contents) {
  if (contents.index != 0) {
    Locked locked(contents.index);
    if (locked.bytes() != nullptr) return indexCount(contents.index, locked.bytes());
  }
  if (contents.text == 0) return 0;
  Locked text(contents.text);
  return countTableLines(text.text());
}

int32_t tableLineOffset(const TableContents& contents, int32_t line) {
  if (contents.text == 0) return -1;
  if (contents.index != 0) {
    Locked locked(contents.index);
    const uint8_t* p = locked.bytes();
    if (p != nullptr) {
      if (line < 1) return 0;
      DWORD n = indexCount(contents.index, p);
      if (static_cast<DWORD>(line) > n) return static_cast<int32_t>(contentsLength(contents));
      return static_cast<int32_t>(std::min<DWORD>(getU32(p, entryAt(line)), GlobalSize(contents.text) - 1));
    }
  }
  Locked text(contents.text);
  const char* start = text.text();
  if (start == nullptr) return -1;
  if (line <= 1) return 0;
  const char* p = start;
  for (int32_t breaks = 0; breaks < line - 1;) {
    if (*p == '\0') return -1;
    if (*p == '\r') {
      ++breaks;
      p += breakLength(p, 0);
    } else {
      ++p;
    }
  }
  return static_cast<int32_t>(p - start);
}

int tableFieldCopy(int cell, const char* line, char* buffer, int size, const CellReading& reading) {
  return copyCell(cell, line, buffer, size, reading, true);
}

int tableDisplayText(int cell, const char* line, char* buffer, int size, const CellReading& reading,
                     bool groupThousands) {
  int length = copyCell(cell, line, buffer, size, reading, false);
  if (!groupThousands || length == 0) return length;
  std::string grouped = groupedThousands(std::string(buffer, static_cast<size_t>(length)));
  length = static_cast<int>(std::min<size_t>(grouped.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, grouped.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

HGLOBAL buildTableLineIndex(HGLOBAL text, DWORD* lines) {
  if (lines != nullptr) *lines = 0;
  if (text == 0) return 0;
  Locked locked(text);
  const char* start = locked.text();
  if (start == nullptr) return 0;
  DWORD n = countTableLines(start);
  if (lines != nullptr) *lines = n;
  DWORD bytes = (n + 1) * kTableIndexEntry;
  bytes = (bytes + kIndexStep - 1) / kIndexStep * kIndexStep;
  HGLOBAL index = GlobalAlloc(kBlockFlags, bytes);
  if (index == 0) return 0;
  Locked entries(index);
  uint8_t* p = entries.bytes();
  DWORD line = 0;
  const char* q = start;
  const char* lineStart = q;
  while (*(q = lineEnd(q)) != '\0') {
    q += breakLength(q, 0);
    putEntry(p, ++line, static_cast<DWORD>(lineStart - start), static_cast<DWORD>(q - lineStart));
    lineStart = q;
  }
  if (q > lineStart) putEntry(p, ++line, static_cast<DWORD>(lineStart - start), static_cast<DWORD>(q - lineStart));
  putU32(p, 0, line);
  return index;
}

bool rebuildTableLineIndex(TableContents* contents) {
  if (contents->index != 0) GlobalFree(contents->index);
  contents->index = buildTableLineIndex(contents->text, nullptr);
  return contents->index != 0;
}

bool makeTableRow(TableContents* contents, DWORD row, DWORD* offset) {
  if (contents->text == 0 || row < 1) return false;
  DWORD n = tableLineCount(*contents);
  if (row <= n) {
    int32_t at = tableLineOffset(*contents, static_cast<int32_t>(row));
    if (at < 0) return false;
    *offset = static_cast<DWORD>(at);
    return true;
  }
  DWORD length = contentsLength(*contents);
  bool terminated;
  {
    Locked text(contents->text);
    terminated = n == 0 || endsWithBreak(text.text(), length);
  }
  DWORD added = (terminated ? 0 : 2) + 2 * (row - n);
  if (contents->index != 0 && !ensureRoom(&contents->index, (row + 2) * kTableIndexEntry, 0)) return false;
  if (!ensureRoom(&contents->text, length + added + 3, kTextSlack)) return false;
  Locked text(contents->text);
  char* p = text.text();
  if (p == nullptr) return false;
  Locked index(contents->index);
  uint8_t* entries = index.bytes();
  if (!terminated) {
    std::memcpy(p + length, "\r\n", 2);
    if (entries != nullptr) putEntry(entries, n, getU32(entries, entryAt(n)), length + 2 - getU32(entries, entryAt(n)));
    length += 2;
  }
  for (DWORD k = n + 1; k <= row; ++k) {
    if (entries != nullptr) putEntry(entries, k, length, 2);
    std::memcpy(p + length, "\r\n", 2);
    length += 2;
  }
  p[length] = '\0';
  if (entries != nullptr) putU32(entries, 0, row);
  *offset = length - 2;
  return true;
}

bool makeTableCell(TableContents* contents, DWORD row, int column, DWORD* offset, const CellReading& reading) {
  DWORD rowOffset;
  if (column < 1 || !makeTableRow(contents, row, &rowOffset)) return false;
  int missing;
  DWORD at;
  {
    Locked text(contents->text);
    if (text.text() == nullptr) return false;
    at = findCell(text.text(), rowOffset, column, reading, &missing);
  }
  if (missing > 0) {
    DWORD length = contentsLength(*contents);
    if (!openGap(&contents->text, length, at, static_cast<DWORD>(missing))) return false;
    Locked text(contents->text);
    std::memset(text.text() + at, '\t', static_cast<size_t>(missing));
    shiftIndex(contents->index, row, missing);
    at += static_cast<DWORD>(missing);
  }
  *offset = at;
  return true;
}

bool replaceTableCell(TableContents* contents, DWORD row, int column, const char* text, const CellReading& reading) {
  DWORD at;
  if (!makeTableCell(contents, row, column, &at, reading)) return false;
  DWORD length = contentsLength(*contents);
  DWORD old;
  bool newBreaks;
  {
    Locked locked(contents->text);
    old = cellLength(locked.text(), at, reading);
    newBreaks = changesBreaks(locked.text(), at, text);
  }
  DWORD fresh = static_cast<DWORD>(std::strlen(text));
  if (fresh > old) {
    if (!openGap(&contents->text, length, at + old, fresh - old)) return false;
  } else if (fresh < old) {
    closeGap(contents->text, length, at + fresh, old - fresh);
  }
  {
    Locked locked(contents->text);
    std::memcpy(locked.text() + at, text, fresh);
  }
  if (newBreaks) {
    rebuildTableLineIndex(contents);  // the cell's line breaks make new lines
  } else {
    shiftIndex(contents->index, row, static_cast<int32_t>(fresh) - static_cast<int32_t>(old));
    dropEmptiedLastLine(*contents, row);
  }
  return true;
}

bool insertTableText(TableContents* contents, DWORD row, int column, const char* text, const CellReading& reading,
                     DWORD* addedLines) {
  *addedLines = 0;
  DWORD at, rowOffset;
  if (!makeTableCell(contents, row, column, &at, reading) || !makeTableRow(contents, row, &rowOffset)) return false;
  DWORD before = tableLineCount(*contents);
  DWORD length = contentsLength(*contents);
  DWORD count = static_cast<DWORD>(std::strlen(text));
  if (count == 0) return true;
  if (!openGap(&contents->text, length, at, count)) return false;
  bool newBreaks;
  {
    Locked locked(contents->text);
    std::memcpy(locked.text() + at, text, count);
    newBreaks = changesBreaks(locked.text(), at, text);
  }
  const char* firstBreak = std::strchr(text, '\r');
  bool oneLineBefore = count >= 2 && firstBreak == text + count - 2 && text[count - 1] == '\n' && at == rowOffset;
  if (!newBreaks) {
    shiftIndex(contents->index, row, static_cast<int32_t>(count));
  } else if (oneLineBefore && contents->index != 0 &&
             ensureRoom(&contents->index, (before + 2) * kTableIndexEntry, 0)) {
    // A new line before the row: its entries move one place down.
    Locked locked(contents->index);
    uint8_t* p = locked.bytes();
    std::memmove(p + entryAt(row + 1), p + entryAt(row), (before - row + 1) * kTableIndexEntry);
    putEntry(p, row, rowOffset, count);
    for (DWORD k = row + 1; k <= before + 1; ++k) putU32(p, entryAt(k), getU32(p, entryAt(k)) + count);
    putU32(p, 0, before + 1);
  } else {
    rebuildTableLineIndex(contents);
  }
  DWORD after = tableLineCount(*contents);
  *addedLines = after > before ? after - before : 0;
  return true;
}

bool deleteTableRow(TableContents* contents, DWORD row, int column, const CellReading& reading) {
  DWORD at, rowOffset;
  if (!makeTableCell(contents, row, column, &at, reading) || !makeTableRow(contents, row, &rowOffset)) return false;
  DWORD length = contentsLength(*contents);
  {
    Locked locked(contents->text);
    const char* p = locked.text();
    DWORD end = lineEnd(p, at);
    DWORD count = end - at;
    DWORD before = 0;
    if (row == 1) {
      count += breakLength(p, end);
    } else if (rowOffset >= 2 && p[rowOffset - 1] == '\n' && p[rowOffset - 2] == '\r') {
      before = 2;  // the previous line's CR LF
    } else if (rowOffset >= 1 && p[rowOffset - 1] == '\r') {
      before = 1;  // its lone CR
    }
    char* q = locked.text();
    std::memmove(q + at, q + at + count, length - at - count + 1);
    length -= count;
    if (before > 0) std::memmove(q + rowOffset - before, q + rowOffset, length - rowOffset + 1);
  }
  rebuildTableLineIndex(contents);
  return true;
}

bool insertTableColumn(TableContents* contents, DWORD rows, int column, const CellReading& reading) {
  if (contents->text == 0 || column < 1 || !terminateTableText(&contents->text)) return false;
  std::string text;
  {
    Locked locked(contents->text);
    text = editLines(locked.text(), rows, [&](std::string* line) {
      size_t at = cellStartIn(line, column, reading);
      line->insert(at, 1, '\t');
    });
  }
  return replaceWholeText(contents, text);
}

bool deleteTableColumn(TableContents* contents, DWORD rows, int column, const CellReading& reading) {
  if (contents->text == 0 || column < 1 || !terminateTableText(&contents->text)) return false;
  std::string text;
  {
    Locked locked(contents->text);
    text = editLines(locked.text(), rows, [&](std::string* line) {
      size_t at = cellStartIn(line, column, reading);
      size_t end = at;
      while (end < line->size() && !isCellSeparator((*line)[end], reading)) ++end;
      if (end < line->size()) ++end;  // the separator after the cell
      line->erase(at, end - at);
    });
  }
  return replaceWholeText(contents, text);
}

CellReading taskCellReading() {
  return CellReading{task().fieldSeparator, task().settings.stripTableBlanks != 0};
}

}  // namespace plt

using namespace plt;

HGLOBAL TABLEBUILDINDEX(HGLOBAL text, DWORD* lines) { return buildTableLineIndex(text, lines); }

DWORD TABLECOUNTLINES(HGLOBAL text) {
  if (text == 0) return 0;
  Locked locked(text);
  if (locked.text() == nullptr || tableTextLength(text) >= GlobalSize(text)) return 0;
  return countTableLines(locked.text());
}

int32_t TABLELINEOFFSET(int32_t line, HGLOBAL text, HGLOBAL index) {
  return tableLineOffset(TableContents{text, index}, line);
}

int TABLEFIELDCOPY(int cell, const char* line, char* buffer, int size) {
  return tableFieldCopy(cell, line, buffer, size, taskCellReading());
}

namespace plt {

std::string tableCellText(const TableContents& contents, int32_t row, int column, char* firstByte) {
  if (firstByte != nullptr) *firstByte = 0;
  int32_t offset = tableLineOffset(contents, row);
  if (offset < 0 || contents.text == 0 || static_cast<DWORD>(offset) >= tableTextLength(contents.text)) return {};
  platform::LockedBlock<const char> text(contents.text);
  if (!text) return {};
  const char* line = text.get() + offset;
  if (firstByte != nullptr) *firstByte = line[0];
  char cell[kTableCellCopy] = {};
  TABLEFIELDCOPY(column - 1, line, cell, sizeof cell);
  return cell;
}

}  // namespace plt

int TABLEDISPLAYTEXT(int cell, const char* line, char* buffer, int size) {
  return tableDisplayText(cell, line, buffer, size, taskCellReading(), task().settings.sThousand != 0);
}
