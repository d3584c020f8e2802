// The tree's data as pure functions (see tree_data.h).
#include "tree_data.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "custom_control.h"

namespace plcustom::tree {

namespace {

// Limit for one field of a data-file line; parseRecordLines drops the characters beyond it but
// still finds the next separator.
constexpr size_t kFieldLength = 255;
// Limit for one line of indented text, counted with its indentation, so deep indentation leaves
// less room for the text.
constexpr size_t kLineLength = 255;
constexpr size_t kNodeTextLength = 127;

bool isWhite(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// A signed decimal number: leading white space and one sign, digits up to the first other
// character; no digits give 0. The value wraps as a 32-bit number would.
uint32_t readNumber(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && isWhite(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  uint32_t value = 0;
  // Unsigned arithmetic makes the wrap well defined: "4294967297" gives 1, and "-1" becomes
  // 0xFFFFFFFF, which the callers cast back to -1.
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10u + static_cast<uint32_t>(field[i] - '0');
  return negative ? 0u - value : value;
}

// Clears the whole width first and copies at most width - 1 bytes, so the stored text always ends
// in a NUL. An 8-byte field therefore holds 7 characters.
void putText(BYTE* record, size_t offset, size_t width, const std::string& field) {
  std::memset(record + offset, 0, width);
  std::memcpy(record + offset, field.data(), std::min(field.size(), width - 1));
}

void storeField(BYTE* record, int index, const std::string& field) {
  switch (index) {
    case 0: ctl::putDword(record, kParent, readNumber(field)); break;
    case 1: ctl::putDword(record, kId, readNumber(field)); break;
    case 2: putText(record, kText, kTextWidth, field); break;
    case 3: putText(record, kData, kDataWidth, field); break;
    // Only the low 16 bits of the number are kept, so 65537 is stored as 1.
    case 4: ctl::putWord(record, kType, static_cast<WORD>(readNumber(field))); break;
    // Reached with index 5 only, since parseRecordLines passes no index above that.
    default: putText(record, kExtra, kExtraWidth, field); break;
  }
}

}  // namespace

int32_t recordParent(const BYTE* records, size_t index) {
  return static_cast<int32_t>(ctl::getDword(records, static_cast<int>(index * kRecordSize + kParent)));
}
int32_t recordId(const BYTE* records, size_t index) {
  return static_cast<int32_t>(ctl::getDword(records, static_cast<int>(index * kRecordSize + kId)));
}

// Works as a small state machine: characters gather in field, a TAB stores it and moves to the
// next index, and an LF closes the record. Records start zeroed, so fields a line does not supply
// read as 0 or empty text.
std::vector<BYTE> parseRecordLines(const char* text, size_t length) {
  // Counting the LFs first fixes the size of the result; text after the last LF makes no record.
  const size_t lines = std::min<size_t>(std::count(text, text + length, '\n'), kMostNodes);
  std::vector<BYTE> records(lines * kRecordSize, 0);
  std::string field;
  int index = 0;
  size_t position = 0;
  for (size_t i = 0; i < length && position < lines; ++i) {
    const char c = text[i];
    BYTE* record = records.data() + position * kRecordSize;
    if (c == '\t') {
      // A TAB can close fields 0 to 4 only. Later TABs still raise index, which keeps surplus
      // columns from being stored over the extra field.
      if (index <= 4) storeField(record, index, field);
      ++index;
      field.clear();
    } else if (c == '\n') {
      // The line end closes a type or an extra field. A line ending in an earlier field leaves
      // that field zeroed: after "0 TAB 1 TAB Root" the parent and id are set and the text is
      // empty.
      if (index == 4 || index == 5) storeField(record, index, field);
      index = 0;
      ++position;
      field.clear();
    } else if (c != '\r' && field.size() < kFieldLength) {
      field += c;
    }
  }
  return records;
}

// Trailing TABs are not trimmed and stop the trimming of what stands before them. Empty text
// becomes a lone CR LF.
std::string normalizeText(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ')) --end;
  return text.substr(0, end) + "\r\n";
}

int INDENTCOLUMNS(const std::string& line) {
  int columns = 0;
  for (unsigned char c : line) {
    if (!isWhite(c)) break;
    // A TAB adds 4 wherever it stands, without tab stops: a blank followed by a TAB gives 5
    // columns, not 4.
    columns += c == '\t' ? 4 : 1;
  }
  return columns;
}

std::vector<Node> TREEBUILDNODES(const std::string& text, bool expandAll, bool recordKeys, std::string* texts) {
  // The lines: each runs to the next CR or LF, and the line ends after it are skipped, so blank
  // lines make no node; the first line counts even when empty.
  std::vector<std::string> lines;
  size_t pos = 0;
  // The body runs before the test, so even empty text yields one line. That guarantees n is at
  // least 1, which the use of nodes[0] at the end relies on.
  do {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.substr(pos, std::min(end - pos, kLineLength)));
    pos = end;
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
  } while (pos < text.size() && lines.size() < kMostNodes);

  const size_t n = lines.size();
  std::vector<Node> nodes(n);
  std::vector<int> columns(n);
  texts->clear();
  for (size_t i = 0; i < n; ++i) {
    columns[i] = INDENTCOLUMNS(lines[i]);
    // For a line of nothing but white space start equals its size, and the stripped text is empty.
    const size_t start = std::min(lines[i].size(), static_cast<size_t>(
                                                      std::find_if(lines[i].begin(), lines[i].end(),
                                                                   [](char c) { return !isWhite(static_cast<unsigned char>(c)); }) -
                                                      lines[i].begin()));
    const std::string stripped = lines[i].substr(start, kNodeTextLength);
    Node& node = nodes[i];
    node.number = static_cast<int16_t>(i + 1);
    // Whole steps of 4 columns, so 6 columns give level 1. The links below compare columns
    // instead: a line at 6 after one at 4 becomes its child although both have level 1.
    node.level = static_cast<int16_t>(columns[i] / 4);
    if (recordKeys) {
      node.key = static_cast<int32_t>(readNumber(stripped));
    } else {
      // The offset is taken before the text is appended. Texts "ab" and "c" get keys 0 and 3, the
      // NUL included.
      node.key = static_cast<int32_t>(texts->size());
      *texts += stripped;
      *texts += '\0';
    }
  }
  // Children: the next line with more columns. Siblings: the next line with equal columns before
  // any line with fewer, found with a stack of the lines still waiting for theirs.
  std::vector<size_t> waiting;
  // The waiting stack holds strictly rising columns. For columns 0, 4, 4, 0 node 1 gets child 2,
  // node 2 gets sibling 3, and the last line drops node 3 from the stack and becomes sibling 4 of
  // node 1. Links are 1-based, with 0 for none.
  for (size_t j = 0; j < n; ++j) {
    if (j > 0 && columns[j] > columns[j - 1]) {
      nodes[j - 1].child = static_cast<int16_t>(j + 1);
      nodes[j].parent = static_cast<int16_t>(j);
    }
    while (!waiting.empty() && columns[waiting.back()] > columns[j]) waiting.pop_back();
    if (!waiting.empty() && columns[waiting.back()] == columns[j]) {
      nodes[waiting.back()].sibling = static_cast<int16_t>(j + 1);
      // Siblings take over the parent already found for the one before them, so only a first child
      // needs the comparison above.
      nodes[j].parent = nodes[waiting.back()].parent;
      waiting.pop_back();
    }
    waiting.push_back(j);
  }
  for (Node& node : nodes) {
    if (expandAll) {
      node.expanded = 1;
    } else {
      // Collapsing moves the link to hiddenChild, so code that follows child sees shown nodes
      // only, and toggleNode can move it back.
      node.hiddenChild = node.child;
      node.child = 0;
    }
  }
  if (!expandAll) {
    nodes[0].child = nodes[0].hiddenChild;
    nodes[0].hiddenChild = 0;
    nodes[0].expanded = 1;
  }
  return nodes;
}

// Position 0 is always written first at level 0, and the walk starts at position 1. Siblings are
// expected side by side, since a next sibling is sought only in the adjacent record. For (parent,
// id) records (0,1), (1,2), (1,3), (2,4) the positions come out as 0, 1, 3, 2 at levels 0, 1, 2,
// 1.
std::string recordsToIndent(const BYTE* records, size_t n, size_t* lines) {
  std::string out = "0\r\n";
  *lines = 1;
  if (n == 0) return out;
  // For each record j: the first i > j whose id is 0 or whose parent is j's id.
  std::vector<size_t> nextZero(n, n);
  for (size_t i = n; i-- > 1;) nextZero[i - 1] = recordId(records, i) == 0 ? i : nextZero[i];
  std::map<int32_t, std::vector<size_t>> byParent;
  // Positions are added in rising order, which the upper_bound search in firstAfter depends on.
  for (size_t i = 0; i < n; ++i) byParent[recordParent(records, i)].push_back(i);
  auto firstAfter = [&](size_t j) {
    size_t best = nextZero[j];
    auto found = byParent.find(recordId(records, j));
    if (found != byParent.end()) {
      auto it = std::upper_bound(found->second.begin(), found->second.end(), j);
      if (it != found->second.end()) best = std::min(best, *it);
    }
    return best;
  };
  std::vector<std::pair<size_t, int>> stack;
  std::vector<bool> visited(n, false);
  int level = 1;
  size_t j = 1;
  size_t k = 1;
  auto sameParentNext = [&](size_t at) {
    return at + 1 < n && recordParent(records, at + 1) == recordParent(records, at);
  };
  // k counts lines written while j is the position being written. Because k rises on every pass,
  // the walk ends after at most n lines whatever the parent links say.
  while (k < n) {
    if (recordId(records, k) == 0) break;
    out.append(static_cast<size_t>(level), '\t');
    out += std::to_string(j) + "\r\n";
    if (j < n) visited[j] = true;
    const size_t i = j < n ? firstAfter(j) : n;
    // Descends only when the record found really is a child: firstAfter may also stop at a record
    // with id 0. The visited test keeps links that loop back from being entered again.
    if (i < n && recordId(records, i) != 0 && recordParent(records, i) == recordId(records, j) && !visited[i]) {
      // Remembers where to resume: once the child's branch ends, the adjacent sibling of j is
      // tried at the saved level.
      stack.emplace_back(j, level);
      ++level;
      j = i;
    } else if (sameParentNext(j)) {
      ++j;
    } else {
      while (!stack.empty()) {
        std::tie(j, level) = stack.back();
        stack.pop_back();
        if (sameParentNext(j)) {
          ++j;
          break;
        }
      }
    }
    ++k;
  }
  *lines = k;
  return out;
}

// Groups records by parent, then writes each group whole before descending into its members one
// after another. Ids 1, 2, 3, 4, 5 with parents 0, 0, 1, 2, 1 come out as 1, 2, 3, 5, 4.
std::vector<BYTE> sortRecords(const BYTE* records, size_t count) {
  std::vector<BYTE> out(records, records + count * kRecordSize);
  struct Group {
    int32_t key;
    std::vector<size_t> members;
  };
  std::vector<Group> groups;
  std::map<int32_t, size_t> groupOf;
  size_t valid = 0;
  for (; valid < count && recordId(records, valid) != 0; ++valid) {
    const int32_t parent = recordParent(records, valid);
    auto found = groupOf.find(parent);
    if (found == groupOf.end()) {
      found = groupOf.emplace(parent, groups.size()).first;
      groups.push_back(Group{parent, {}});
    }
    groups[found->second].members.push_back(valid);
  }
  auto root = groupOf.find(0);
  // Without a record of parent 0 there is nowhere to start, and the copy is returned unchanged.
  if (root == groupOf.end()) return out;
  size_t written = 0;
  // The recursion of the group order, with an explicit stack: (group, next member to descend into).
  std::vector<std::pair<size_t, size_t>> stack;
  auto visit = [&](size_t g) {
    // Stops once as many records are written as are valid, which also ends the descent when parent
    // links form a loop.
    if (written >= valid) return;
    for (size_t member : groups[g].members) {
      if (written >= count) break;
      std::memcpy(out.data() + written * kRecordSize, records + member * kRecordSize, kRecordSize);
      ++written;
    }
    stack.emplace_back(g, 0);
  };
  visit(root->second);
  while (!stack.empty()) {
    auto& [g, next] = stack.back();
    if (next >= groups[g].members.size()) {
      stack.pop_back();
      continue;
    }
    // The member is fetched and next advanced before visit is called, because visit grows the
    // stack and may leave g and next referring to freed memory.
    const size_t member = groups[g].members[next++];
    auto child = groupOf.find(recordId(records, member));
    if (child != groupOf.end()) visit(child->second);
    if (written >= valid) break;
  }
  return out;
}

}  // namespace plcustom::tree
