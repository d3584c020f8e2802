// A table's contents (`TableContents`) and its line index (`TableLineIndex`), as two global
// blocks, and every operation on them that does not need the table object.
//
// The text is NUL-terminated. Rows are lines: a line ends with CR LF or a lone CR; an LF that does
// not follow a CR is a character of a cell. Cells are separated by TAB and, in reading, by the
// task's table separator when it is set; writes always put TAB. A cell may begin with ESC and two
// hexadecimal digits (text and background colour), which readers skip. A line whose first byte is
// 3 has the title look; a cell "{name}" names a picture or text file.
//
// The index is a block of 6-byte entries: entry 0 holds the u32 line count n (its last two bytes
// 0); entry k (1 <= k <= n) the u32 offset of line k and its u16 length with its terminator (2 for
// CR LF, 1 for a lone CR; the last line without a terminator counts its characters; a length
// beyond 65,535 is kept as 65,535 and never read back as a length). A text ending with a line
// break has no empty last line. Without an index (handle 0) lines are found by scanning.
//
// Every change keeps the index in step: a change of k bytes inside line r changes entry r's length
// by k and the offsets of entries r + 1 to n by k; a change that adds or removes line breaks
// rebuilds the index. Text blocks grow by at least an eighth of their size, so that filling a
// table cell by cell does not copy the whole text each time. Growth failures leave the contents
// as they were and report false.
#pragma once

#include <cstdint>
#include <string>

#include "wintypes.h"

namespace plt {

constexpr char kTableColorPrefix = 27;  // ESC: two colour digits follow
constexpr char kTableTitleRow = 3;      // a line that begins with it has the title look
constexpr size_t kTableIndexEntry = 6;

// How cells are read: the extra separator (0: TAB only) and whether blanks around a cell go.
struct CellReading {
  char separator = 0;
  bool stripBlanks = true;
};

// The two handles of a table's contents; either may be 0.
struct TableContents {
  HGLOBAL text = 0;
  HGLOBAL index = 0;
};

// The task's reading: its table separator and its "STRIPTABLEBLANKS" setting.
CellReading taskCellReading();

// True for TAB and the reading's separator.
inline bool isCellSeparator(char c, const CellReading& reading) {
  return c == '\t' || (reading.separator != 0 && c == reading.separator);
}

// Bytes of the text before its NUL, never beyond its block (0 for no text).
DWORD tableTextLength(HGLOBAL text);
// Gives the text a NUL inside its block (grows it by one byte when it has none); false when it
// cannot. The handle may change.
bool terminateTableText(HGLOBAL* text);
// Lines of a text counted by scanning (TABLECOUNTLINES).
DWORD countTableLines(const char* text);
// The number of lines: entry 0 of the index, or counted.
DWORD tableLineCount(const TableContents& contents);
// Byte offset of `line` (TABLELINEOFFSET): with an index 0 below 1, the text's end above n, else
// the entry's offset; without one the text is scanned, -1 when it ends before the line.
int32_t tableLineOffset(const TableContents& contents, int32_t line);

// Copies cell `cell` (from 0) of the line at `line` into `buffer` of `size` bytes
// (TABLEFIELDCOPY): separators skipped, then (stripping) leading blanks, then an ESC and at most two
// characters after it; copied up to a separator, CR or NUL, at most size - 1 characters; trailing
// blanks dropped when stripping. The buffer is empty and the result 0 when the line ends first.
int tableFieldCopy(int cell, const char* line, char* buffer, int size, const CellReading& reading);
// The cell as the painting shows it (TABLEDISPLAYTEXT): as tableFieldCopy but the colour prefix
// stays; with `groupThousands` a text of digits and points holding a point gets a comma after
// every third character before its last point. Result: the length, commas included.
int tableDisplayText(int cell, const char* line, char* buffer, int size, const CellReading& reading,
                     bool groupThousands);

// A new index of the text (TABLEBUILDINDEX); 0 for no text or when memory is short. `lines`
// (may be null) receives the line count, counted by scanning when the index cannot be had.
HGLOBAL buildTableLineIndex(HGLOBAL text, DWORD* lines);
// Frees the old index and builds a new one; false when it could not be built (the index is 0).
bool rebuildTableLineIndex(TableContents* contents);

// Appends lines until `row` (from 1) exists; the row's offset in `offset`. False when the text or
// the index cannot grow (nothing changed).
bool makeTableRow(TableContents* contents, DWORD row, DWORD* offset);
// Makes cell `column` (from 1) of `row` exist, appending TABs to the row; its offset in `offset`.
bool makeTableCell(TableContents* contents, DWORD row, int column, DWORD* offset,
                   const CellReading& reading);
// Replaces the cell's text by `text` (TABs in it become separators of the row).
bool replaceTableCell(TableContents* contents, DWORD row, int column, const char* text,
                      const CellReading& reading);
// Inserts `text` at the start of the cell. With CR LF at column 1 this puts an empty row before
// `row`. Result in `addedLines`: how many lines the text now has more.
bool insertTableText(TableContents* contents, DWORD row, int column, const char* text,
                     const CellReading& reading, DWORD* addedLines);
// Removes the row (from the cell on to its end, with the line break before it, or for row 1 the
// one after it) and rebuilds the index.
bool deleteTableRow(TableContents* contents, DWORD row, int column, const CellReading& reading);
// Inserts a TAB at the start of cell `column` of every row from 1 to `rows` (a new empty cell).
bool insertTableColumn(TableContents* contents, DWORD rows, int column, const CellReading& reading);
// Removes cell `column` and the separator after it from every row from 1 to `rows`.
bool deleteTableColumn(TableContents* contents, DWORD rows, int column, const CellReading& reading);

// The text of cell `column` (from 1) of line `row` (from 1) as TABLEFIELDCOPY gives it (at most
// 258 characters, colour code dropped); empty when the line or cell is not there. `firstByte`
// (may be null) receives the line's first byte (kTableTitleRow for the title look), 0 without one.
constexpr int kTableCellCopy = 259;
std::string tableCellText(const TableContents& contents, int32_t row, int column, char* firstByte = nullptr);

}  // namespace plt

// TABLEBUILDINDEX: a new index of the text, its line count in `lines`.
HGLOBAL TABLEBUILDINDEX(HGLOBAL text, DWORD* lines);
// TABLECOUNTLINES: line breaks plus one when the text after the last one is not empty.
DWORD TABLECOUNTLINES(HGLOBAL text);
// TABLELINEOFFSET: see plt::tableLineOffset.
int32_t TABLELINEOFFSET(int32_t line, HGLOBAL text, HGLOBAL index);
// TABLEFIELDCOPY with the task's separator and "STRIPTABLEBLANKS".
int TABLEFIELDCOPY(int cell, const char* line, char* buffer, int size);
// TABLEDISPLAYTEXT with the task's separator, "STRIPTABLEBLANKS" and "sthousand".
int TABLEDISPLAYTEXT(int cell, const char* line, char* buffer, int size);
