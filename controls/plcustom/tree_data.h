// The tree's data as pure functions: the 128-byte records and their TAB-separated file form, the
// indented text form, the conversion of records into indented text, the node array built from
// indented text, and the sibling-group order of records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wintypes.h"

namespace plcustom::tree {

// TreeDataRecord: 128 bytes.
constexpr size_t kRecordSize = 128;
constexpr size_t kParent = 0;    // 32-bit signed: 0 for the top group
constexpr size_t kId = 4;        // 32-bit signed: 0 ends the valid records (from position 1 on)
constexpr size_t kText = 8;      // 80 bytes
constexpr size_t kData = 88;     // 30 bytes
constexpr size_t kType = 118;    // 16-bit signed
constexpr size_t kExtra = 120;   // 8 bytes
constexpr size_t kTextWidth = 80;
constexpr size_t kDataWidth = 30;
constexpr size_t kExtraWidth = 8;

// At most this many nodes (and records): node numbers are signed 16-bit values.
constexpr size_t kMostNodes = 32767;

int32_t recordParent(const BYTE* records, size_t index);
int32_t recordId(const BYTE* records, size_t index);

// The data-file form: one record per LF-ended line, fields parent, id, text, data, type, extra
// separated by TAB, CR dropped anywhere. Answers the records of the lines (one per LF, at most
// kMostNodes); text, data and extra are cut to their widths and fields longer than 255 characters
// are cut too.
std::vector<BYTE> parseRecordLines(const char* text, size_t length);

// The indented text as a file gives it: trailing LF, CR and blanks removed, then CR LF appended.
std::string normalizeText(const std::string& text);
// The indentation columns of a line (TAB 4, any other white space 1; codes 9 to 13 and 32).
int INDENTCOLUMNS(const std::string& line);

struct Node {
  int16_t number = 0;
  int16_t parent = 0;
  int16_t child = 0;
  int16_t sibling = 0;
  int16_t level = 0;
  int32_t key = 0;  // offset of its text (indented text) or record position (records)
  int16_t state = 101;
  int16_t expanded = 0;
  int16_t hiddenChild = 0;
};

// The nodes of an indented text: one per non-blank line (at most kMostNodes), linked by their
// columns; with `expandAll` every node is expanded, otherwise only node 1. `texts` receives each
// node's text without its indentation, NUL-terminated, back to back (the keys are offsets into it).
// With `recordKeys` the stripped texts are record positions and become the keys instead.
std::vector<Node> TREEBUILDNODES(const std::string& text, bool expandAll, bool recordKeys, std::string* texts);

// The records in sibling-group order as indented text: one line per record position reached, its
// position in decimal after one TAB per level, CR LF after each; `lines` receives the line count.
std::string recordsToIndent(const BYTE* records, size_t count, size_t* lines);

// The records rearranged into sibling-group order (the root's group, then each member's group,
// recursively); records not reached from the root group are left out, and the positions after
// the last record written keep their bytes.
std::vector<BYTE> sortRecords(const BYTE* records, size_t count);

}  // namespace plcustom::tree
