// The tree's data as pure functions: records and their file form, indented text, the nodes built
// from it, records turned into indented text, and the sibling-group order; the script entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "test_host.h"
#include "tree_data.h"

namespace {

using namespace plcustom::tree;

// Reads a text field by its offset in the record; the field must end with a zero byte.
std::string textAt(const std::vector<BYTE>& records, size_t index, size_t offset) {
  return reinterpret_cast<const char*>(records.data() + index * kRecordSize + offset);
}
int16_t typeAt(const std::vector<BYTE>& records, size_t index) {
  return static_cast<int16_t>(ctl::getWord(records.data(), static_cast<int>(index * kRecordSize + kType)));
}

TEST(TreeRecords, DataFileLinesGiveTheirFields) {
  // The fields are parent, id, text, data, type and extra, split by tabs. Four line ends make four
  // records, and "last\t8" has none, so it is lost.
  const std::string text = "0\t5\tTop\tx\t3\tabc\n0\t5\tTop\n1\t2\tRoot\t\t0\n  -7\t+9x\t" + std::string(100, 'w') +
                           "\t" + std::string(40, 'd') + "\t70000\tlongextra\tmore\nlast\t8";
  const std::vector<BYTE> r = parseRecordLines(text.data(), text.size());
  ASSERT_EQ(r.size(), 4 * kRecordSize);  // the text after the last LF is not stored
  EXPECT_EQ(recordParent(r.data(), 0), 0);
  EXPECT_EQ(recordId(r.data(), 0), 5);
  EXPECT_EQ(textAt(r, 0, kText), "Top");
  EXPECT_EQ(textAt(r, 0, kData), "x");
  EXPECT_EQ(typeAt(r, 0), 3);
  EXPECT_EQ(textAt(r, 0, kExtra), "abc");
  EXPECT_EQ(recordId(r.data(), 1), 5);
  EXPECT_EQ(textAt(r, 1, kText), "");  // ended by the LF: not stored
  EXPECT_EQ(textAt(r, 2, kText), "Root");
  // Number fields skip leading blanks, take a sign and stop at the first other character: "+9x" is
  // 9.
  EXPECT_EQ(recordParent(r.data(), 3), -7);
  EXPECT_EQ(recordId(r.data(), 3), 9);
  // Texts that are too long are cut, not refused: 79 of 100 characters remain here and 29 of 40 in
  // the data.
  EXPECT_EQ(textAt(r, 3, kText), std::string(79, 'w'));
  EXPECT_EQ(textAt(r, 3, kData), std::string(29, 'd'));
  // The type is a 16-bit field, so 70000 wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(typeAt(r, 3), static_cast<int16_t>(70000));
  EXPECT_EQ(textAt(r, 3, kExtra), "");  // a seventh field drops the sixth
  // Carriage returns are ignored wherever they stand, inside a field as well as before the line
  // end.
  const std::string crs = "0\r\t4\t\rA\r\t\t1\r\n";
  const std::vector<BYTE> c = parseRecordLines(crs.data(), crs.size());
  EXPECT_EQ(recordId(c.data(), 0), 4);
  EXPECT_EQ(textAt(c, 0, kText), "A");
}

TEST(TreeText, NormalisingAndIndentation) {
  // Line ends within the text stay as they are. Blank lines at the end are removed and exactly one
  // CR LF closes the text, even when nothing else is left.
  EXPECT_EQ(normalizeText("a\n\tb"), "a\n\tb\r\n");
  EXPECT_EQ(normalizeText("a\r\n\r\n  \n \n"), "a\r\n");
  EXPECT_EQ(normalizeText(" \n\n"), "\r\n");
  EXPECT_EQ(INDENTCOLUMNS("\tx"), 4);
  EXPECT_EQ(INDENTCOLUMNS("    x"), 4);
  EXPECT_EQ(INDENTCOLUMNS("      x"), 6);
  // A tab counts as 4 columns and any other white space as 1, here 4 + 1 + 1.
  EXPECT_EQ(INDENTCOLUMNS("\t \x0Bx"), 6);
  EXPECT_EQ(INDENTCOLUMNS("\xA0x"), 0);  // no character from 128 up is white space
}

// The structure as "text:level:parent:child:hidden child:sibling" per node.
std::string shape(const std::vector<Node>& nodes, const std::string& texts) {
  // Links are node numbers counted from 1, with 0 for none: "first" with child 2 points to
  // nodes[1]. The key is the offset of the node's text in texts.
  std::string s;
  for (const Node& n : nodes) {
    s += std::string(texts.c_str() + n.key) + ":" + std::to_string(n.level) + ":" + std::to_string(n.parent) + ":" +
         std::to_string(n.child) + ":" + std::to_string(n.hiddenChild) + ":" + std::to_string(n.sibling) + " ";
  }
  return s;
}

TEST(TreeNodes, BuiltFromIndentedText) {
  struct Case {
    const char* name;
    const char* text;
    bool expandAll;
    const char* shape;
  } const cases[] = {
      {"sample collapsed", "first\r\n\tsecond\r\n\t\tthird\r\n\t\tfour\r\n\t\tfive\r\n\tsix\r\n\t\tseven\r\n\t\t\teight\r\n\t\tnine\r\n\tten\r\n",
       false,
       "first:0:0:2:0:0 second:1:1:0:3:6 third:2:2:0:0:4 four:2:2:0:0:5 five:2:2:0:0:0 six:1:1:0:7:10 "
       "seven:2:6:0:8:9 eight:3:7:0:0:0 nine:2:6:0:0:0 ten:1:1:0:0:0 "},
      {"tab and four blanks are one level", "R\r\n\tA\r\n    B\r\n", true, "R:0:0:2:0:0 A:1:1:0:0:3 B:1:1:0:0:0 "},
      {"six blanks are a child of four", "R\r\n    A\r\n      B\r\n", true, "R:0:0:2:0:0 A:1:1:3:0:0 B:1:2:0:0:0 "},
      {"an unlinked line", "A\r\n\t\tC\r\n\tD\r\n", true, "A:0:0:2:0:0 C:2:1:0:0:0 D:1:0:0:0:0 "},
      {"blank lines make no node", "A\r\n\r\n\r\n\tB\r\n", true, "A:0:0:2:0:0 B:1:1:0:0:0 "},
      {"an empty text is one empty node", "\r\n", false, ":0:0:0:0:0 "},
      {"two top-level lines", "A\r\nB\r\n", false, "A:0:0:0:0:2 B:0:0:0:0:0 "},
  };
  // In the collapsed sample, "second" has its children under the hidden link 3, not the child
  // link, yet the first node is always expanded. A level is the indent divided by 4, but a parent
  // is found by comparing columns: 6 blanks are level 1 too and still lie below 4. In "an unlinked
  // line", D gets level 1 but no parent, and no node links to it, since C already took the place
  // of A's child.
  for (const Case& c : cases) {
    std::string texts;
    const std::vector<Node> nodes = TREEBUILDNODES(c.text, c.expandAll, false, &texts);
    EXPECT_EQ(shape(nodes, texts), c.shape) << c.name;
    EXPECT_EQ(nodes[0].expanded, 1) << c.name;
    for (const Node& n : nodes) EXPECT_EQ(n.state, 101);
  }
  std::string texts;
  // With the third argument set, each line is read as a number and becomes the key itself, so no
  // texts are gathered. recordsToIndent produces text of this form.
  const std::vector<Node> keyed = TREEBUILDNODES("0\r\n\t1\r\n\t\t2\r\n", true, true, &texts);
  EXPECT_EQ(keyed[2].key, 2);
  EXPECT_TRUE(texts.empty());
}

// Records R(1), A(2, parent 1), B(3, parent 1), A1 and A2 (parent 2), B1 (parent 3), in an order.
std::vector<BYTE> records(const std::vector<std::pair<int, int>>& parentAndId) {
  // Only parent and id are filled in; the other fields stay zero.
  std::vector<BYTE> r(parentAndId.size() * kRecordSize, 0);
  for (size_t i = 0; i < parentAndId.size(); ++i) {
    ctl::putDword(r.data(), static_cast<int>(i * kRecordSize + kParent), static_cast<DWORD>(parentAndId[i].first));
    ctl::putDword(r.data(), static_cast<int>(i * kRecordSize + kId), static_cast<DWORD>(parentAndId[i].second));
  }
  return r;
}

TEST(TreeRecords, IndentedTextNeedsSiblingGroupOrder) {
  // R, A, B, A1, A2, B1.
  const std::vector<BYTE> grouped = records({{0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}});
  size_t lines = 0;
  // The lines hold record positions, not ids: A1, with id 4, is at position 3 and so appears as
  // "3" below A at position 1.
  EXPECT_EQ(recordsToIndent(grouped.data(), 6, &lines), "0\r\n\t1\r\n\t\t3\r\n\t\t4\r\n\t2\r\n\t\t5\r\n");
  EXPECT_EQ(lines, 6u);
  // R, A, A1, A2, B, B1: B and B1 are lost and A repeats.
  const std::vector<BYTE> mixed = records({{0, 1}, {1, 2}, {2, 4}, {2, 5}, {1, 3}, {3, 6}});
  EXPECT_EQ(recordsToIndent(mixed.data(), 6, &lines), "0\r\n\t1\r\n\t\t2\r\n\t\t3\r\n\t1\r\n\t1\r\n");
  // Sorting writes the root group first, then the children of each record written, in turn: R,
  // then A and B, then A1 and A2, then B1.
  const std::vector<BYTE> sorted = sortRecords(mixed.data(), 6);
  EXPECT_EQ(sorted, grouped);
  // A zero id ends the records: the tail is not read.
  const std::vector<BYTE> ended = records({{0, 1}, {1, 2}, {0, 0}, {1, 9}});
  EXPECT_EQ(recordsToIndent(ended.data(), 4, &lines), "0\r\n\t1\r\n");
  EXPECT_EQ(lines, 2u);
  // The zero id ends the sort as well, and the records behind it keep their bytes.
  EXPECT_EQ(sortRecords(ended.data(), 4), ended);
}

TEST(TreeRecords, SortKeepsUnreachedPositionsAndSurvivesCycles) {
  // 9 names a parent that no record has: not written, its bytes stay where they were.
  const std::vector<BYTE> orphan = records({{0, 1}, {9, 2}, {1, 3}});
  // The reached records 1 and 3 fill the first two positions. Nothing is written to the third,
  // which still holds its old record 3, so 3 appears twice and the orphan 2 is gone.
  const std::vector<BYTE> sorted = sortRecords(orphan.data(), 3);
  EXPECT_EQ(recordId(sorted.data(), 0), 1);
  EXPECT_EQ(recordId(sorted.data(), 1), 3);
  EXPECT_EQ(recordId(sorted.data(), 2), 3);
  // A record that is its own parent, and no root group.
  const std::vector<BYTE> cycle = records({{0, 1}, {2, 2}, {1, 3}});
  // The point is that the call returns at all; the order is not checked, only that the size is
  // unchanged.
  EXPECT_EQ(sortRecords(cycle.data(), 3).size(), cycle.size());
  const std::vector<BYTE> rootless = records({{5, 1}, {1, 2}});
  // Without a record whose parent is 0 nothing is reached, so the result equals the input.
  EXPECT_EQ(sortRecords(rootless.data(), 2), rootless);
}

class TreeEntries : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
};

TEST_F(TreeEntries, ScriptsBuildSortAndFreeRecordBlocks) {
  EXPECT_EQ(PLTREEBLDHDATAFROMMEM(nullptr), 0);
  EXPECT_EQ(PLTREEBLDHDATAFROMMEM("no line end"), 0);
  // Only the first line has a line end, so the block holds exactly one record and "Leaf" is
  // dropped.
  HGLOBAL one = PLTREEBLDHDATAFROMMEM("0\t1\tRoot\t\t0\n1\t2\tLeaf");
  ASSERT_NE(one, 0);
  EXPECT_EQ(GlobalSize(one), kRecordSize);
  EXPECT_EQ(PLTREEDELETEDATAHANDLE(one), 1);
  EXPECT_EQ(PLTREEDELETEDATAHANDLE(0), 0);
  EXPECT_EQ(PLTREEBLDHDATAFROMFILE(""), 0);
  EXPECT_EQ(PLTREEBLDHDATAFROMFILE("C:\\NO\\SUCH.TXT"), 0);

  HGLOBAL mixed = PLTREEBLDHDATAFROMMEM("0\t1\tR\t\t0\n1\t2\tA\t\t0\n2\t4\tA1\t\t0\n2\t5\tA2\t\t0\n1\t3\tB\t\t0\n3\t6\tB1\t\t0\n");
  ASSERT_NE(mixed, 0);
  EXPECT_EQ(PLTREESORTDATA(0, mixed), 0);
  // Sorts in place and answers the same handle, so there is still just one block to free. Without
  // a window it answers 0.
  EXPECT_EQ(PLTREESORTDATA(pctest::host().window, mixed), mixed);
  platform::LockedBlock<const BYTE> mixedLock(mixed);
  const BYTE* p = mixedLock.get();
  std::string order;
  for (size_t i = 0; i < 6; ++i) order += std::string(reinterpret_cast<const char*>(p + i * kRecordSize + kText)) + " ";
  // Unlocked before the block is deleted below, while the lock object is still in scope.
  mixedLock.unlock();
  EXPECT_EQ(order, "R A B A1 A2 B1 ");
  PLTREEDELETEDATAHANDLE(mixed);
}

}  // namespace
