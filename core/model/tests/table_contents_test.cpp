// Table contents and their line index: the text operations as tables of cases, the object API
// through a table object of a form, and a model check of random writes, inserts and deletes
// against a grid in memory, with the kept index compared to a freshly built one after each step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/table_cells.h"
#include "model/table_contents.h"
#include "model/table_props.h"
#include "model_test_support.h"
#include "win16.h"

namespace plt {
namespace {

// Drives table contents at two levels and compares the outcome with expected texts and index
// entries. The lower level works on a bare pair of text and index handles, held by Contents; the
// upper one goes through a table object that TableObjectTest adds to a form. Texts enter as global
// memory blocks made here and come back as strings through textOf. After an edit the index handle
// is decoded with entriesOf and set against freshEntries, which indexes the same text from
// scratch, so an index that was patched wrongly shows even when the text is right.
HGLOBAL textBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
  std::memcpy(platform::LockedBlock<>(block).get(), text.c_str(), text.size() + 1);
  return block;
}

// The search for the NUL is bounded by the block's size, so a block without one is read to its end
// and no further.
std::string textOf(HGLOBAL block) {
  platform::LockedBlock<const char> blockLock(block);
  const char* p = blockLock.get();
  std::string text(p, strnlen(p, GlobalSize(block)));
  return text;
}

// One line as the index stores it. The length includes the line break: "x\ty\r\nz" gives {0,5} for
// x, TAB, y, CR, LF and {5,1} for z.
struct Entry {
  DWORD offset;
  WORD length;
  bool operator==(const Entry&) const = default;
};
// Lets the test library print entries readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << "{" << e.offset << "," << e.length << "}"; }

// Decodes an index block: a DWORD line count at 0, a WORD that must be zero at 4, then six bytes
// for a line, offset before length. The header is as long as an entry, so line k, counted from 1,
// sits at k * 6. A zero handle gives an empty list, which lets a table without an index be
// compared too.
std::vector<Entry> entriesOf(HGLOBAL index) {
  std::vector<Entry> entries;
  if (index == 0) return entries;
  platform::LockedBlock<const uint8_t> indexLock(index);
  const uint8_t* p = indexLock.get();
  DWORD n = getU32(p, 0);
  EXPECT_EQ(getU16(p, 4), 0);
  for (DWORD k = 1; k <= n; ++k) entries.push_back(Entry{getU32(p, k * 6), getU16(p, k * 6 + 4)});
  return entries;
}

// The reference for a kept index. It depends on the text alone, and the temporary block is freed
// before returning.
std::vector<Entry> freshEntries(HGLOBAL text) {
  HGLOBAL index = buildTableLineIndex(text, nullptr);
  std::vector<Entry> entries = entriesOf(index);
  GlobalFree(index);
  return entries;
}

// Owns a text block and its index for one test. Edits receive the address of c and may put other
// handles in it, so the destructor frees what c holds at the end, not what the constructor made.
struct Contents {
  explicit Contents(const std::string& text) {
    c.text = textBlock(text);
    rebuildTableLineIndex(&c);
  }
  ~Contents() {
    GlobalFree(c.text);
    if (c.index != 0) GlobalFree(c.index);
  }
  std::string text() const { return textOf(c.text); }
  TableContents c;
};

// Index building ------------------------------------------------------------------------------

struct IndexCase {
  const char* name;
  const char* text;
  // Also gives the expected line count, through its size.
  std::vector<Entry> entries;
};
// Failure messages show the case's name, as the generated test names hold just a number.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class TableIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(TableIndex, EntriesAndLineCount) {
  const IndexCase& c = GetParam();
  HGLOBAL text = textBlock(c.text);
  // A start value that no case expects, so a count that was not written is noticed, above all for
  // the empty text, where 0 is right.
  DWORD lines = 99;
  HGLOBAL index = TABLEBUILDINDEX(text, &lines);
  ASSERT_NE(index, 0);
  EXPECT_EQ(entriesOf(index), c.entries);
  EXPECT_EQ(lines, c.entries.size());
  EXPECT_EQ(TABLECOUNTLINES(text), c.entries.size());
  // The block's size is a multiple of 300 bytes, which is the header plus 49 entries for the
  // smallest one.
  EXPECT_EQ(GlobalSize(index) % 300, 0u);
  for (size_t k = 0; k < c.entries.size(); ++k) {
    // The scan and the index agree on every line's offset.
    EXPECT_EQ(TABLELINEOFFSET(static_cast<int32_t>(k + 1), text, index), static_cast<int32_t>(c.entries[k].offset));
    EXPECT_EQ(TABLELINEOFFSET(static_cast<int32_t>(k + 1), text, 0), static_cast<int32_t>(c.entries[k].offset));
  }
  GlobalFree(index);
  GlobalFree(text);
}

// In "a\rb\nc\r\n" the CR at offset 1 closes a line of two bytes; the LF after b closes nothing,
// so the second line runs from 2 through the final CR LF, five bytes. The test names are built
// from numbers because the library accepts letters, digits and underscores there, not the blanks
// and commas of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Texts, TableIndex,
    ::testing::Values(IndexCase{"six bytes, last line unterminated", "x\ty\r\nz", {{0, 5}, {5, 1}}},
                      IndexCase{"empty", "", {}},
                      IndexCase{"ending with a break has no empty last line", "a\r\nb\r\n", {{0, 3}, {3, 3}}},
                      IndexCase{"lone CR ends a line, lone LF does not", "a\rb\nc\r\n", {{0, 2}, {2, 5}}},
                      IndexCase{"empty lines", "\r\n\r\nx", {{0, 2}, {2, 2}, {4, 1}}}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return "case" + std::to_string(info.index); });

// With an index, a line past the end gives the text's length, here 6; without one, the same
// request gives -1. Callers therefore have to handle both answers. A text handle of 0 yields no
// index at all.
TEST(TableIndexBounds, OffsetsOutsideTheLines) {
  Contents t("ab\r\ncd");
  EXPECT_EQ(tableLineOffset(t.c, 0), 0);
  EXPECT_EQ(tableLineOffset(t.c, 3), 6);  // past the last line: the end of the text
  // Borrows the text handle; t still frees it.
  TableContents unindexed{t.c.text, 0};
  EXPECT_EQ(tableLineOffset(unindexed, 3), -1);
  EXPECT_EQ(buildTableLineIndex(0, nullptr), 0);
}

TEST(TableText, UnterminatedBlockGetsItsNul) {
  // Allocated without zero filling and exactly as long as the text, so there is no NUL to find.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(platform::LockedBlock<>(block).get(), "abc", 3);
  EXPECT_EQ(tableTextLength(block), 3u);
  // Takes the handle's address, since making room for the NUL may change the handle. The block
  // must have at least four bytes afterwards.
  ASSERT_TRUE(terminateTableText(&block));
  EXPECT_EQ(textOf(block), "abc");
  EXPECT_GE(GlobalSize(block), 4u);
  GlobalFree(block);
}

// Cell reads -----------------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  const char* line;
  // Counted from 0, unlike the columns of the write functions: cell 1 of "a\tb\tc" is "b".
  int cell;
  // An additional separator next to TAB; 0 leaves TAB as the single one.
  char separator;
  bool strip;
  // Differs from display where a colour code leads the cell: the field drops the code, the display
  // text keeps it for whoever paints it.
  const char* field;    // tableFieldCopy
  const char* display;  // tableDisplayText without grouping
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class TableCellRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TableCellRead, FieldAndDisplayText) {
  const ReadCase& c = GetParam();
  CellReading reading{c.separator, c.strip};
  char buffer[300];
  // The return value is the number of characters copied, without the NUL.
  EXPECT_EQ(tableFieldCopy(c.cell, c.line, buffer, sizeof buffer, reading), static_cast<int>(std::strlen(c.field)));
  EXPECT_STREQ(buffer, c.field);
  tableDisplayText(c.cell, c.line, buffer, sizeof buffer, reading, false);
  EXPECT_STREQ(buffer, c.display);
}

// The escape character and the digits after it are separate literals because a hex escape takes in
// all the hex digits that follow; joined, "\x1b37" would be one escape and not three characters.
// The "beyond the last cell" cases make sure a missing cell yields an empty string and not text of
// the next line.
INSTANTIATE_TEST_SUITE_P(
    Lines, TableCellRead,
    ::testing::Values(ReadCase{"second cell", "a\tb\tc\r\nnext", 1, 0, true, "b", "b"},
                      ReadCase{"beyond the last cell", "a\tb", 5, 0, true, "", ""},
                      ReadCase{"beyond the last cell of the last line", "z", 1, 0, true, "", ""},
                      ReadCase{"semicolon separates in reading", "x;y", 1, ';', true, "y", "y"},
                      ReadCase{"separator 0: TAB only", "x;y", 0, 0, true, "x;y", "x;y"},
                      ReadCase{"blanks stripped", "  42 \tq", 0, 0, true, "42", "42"},
                      ReadCase{"blanks kept", "  42 \tq", 0, 0, false, "  42 ", "  42 "},
                      ReadCase{"colour code skipped, blank after it stays", "\x1b" "37 blue", 0, 0, true, " blue",
                               "\x1b" "37 blue"},
                      ReadCase{"colour code at the end of the line", "\x1b" "3", 0, 0, true, "", "\x1b" "3"},
                      ReadCase{"LF is a character of a cell", "a\nb\tc", 0, 0, true, "a\nb", "a\nb"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return "case" + std::to_string(info.index); });

TEST(TableCellRead, ThousandsGroupingStaysInsideTheBuffer) {
  CellReading reading{};
  char buffer[64];
  const std::pair<const char*, const char*> cases[] = {
      {"1234567.89", "1,234,567.89"}, {"1234.5", "1,234.5"}, {"1234", "1234"}, {"123.4", "123.4"},
      {"-1234.5", "-1234.5"},         {"1.2.3456", "1.2.3456"}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(tableDisplayText(0, in, buffer, sizeof buffer, reading, true), static_cast<int>(std::strlen(out))) << in;
    EXPECT_STREQ(buffer, out) << in;
  }
  // A long number cut to the buffer, never past it.
  std::string digits(200, '7');
  // The fraction makes the number one that gets grouped, so the cut is tested together with the
  // commas. A 16-byte buffer takes 15 characters and the NUL, and 15 is also what is returned.
  digits += ".5";
  char small[16];
  EXPECT_EQ(tableDisplayText(0, digits.c_str(), small, sizeof small, reading, true), 15);
  EXPECT_EQ(std::strlen(small), 15u);
}

// Text writes ----------------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  const char* before;
  // Counted from 1 for 'r', 'i' and 'd'.
  int row;
  int column;
  // Read for 'r' and 'i' alone; the other kinds ignore it.
  const char* text;
  char kind;  // 'r' replace, 'i' insert, 'd' delete row, 'C' insert column, 'D' delete column (row = rows)
  const char* after;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class TableTextWrite : public ::testing::TestWithParam<WriteCase> {};

// Runs one edit and checks two things: the resulting text, and that the index adjusted along the
// way equals one built new from that text.
TEST_P(TableTextWrite, TextAndKeptIndex) {
  const WriteCase& c = GetParam();
  Contents t(c.before);
  // A semicolon separates cells when a row is read, but a cell added by a write is set off with a
  // TAB: "x;y" with "z" in column 3 becomes "x;y\tz".
  CellReading reading{';', true};
  DWORD added = 0;
  // Stays false for an unknown kind, so a mistyped case fails instead of passing unedited.
  bool done = false;
  switch (c.kind) {
    case 'r': done = replaceTableCell(&t.c, c.row, c.column, c.text, reading); break;
    case 'i': done = insertTableText(&t.c, c.row, c.column, c.text, reading, &added); break;
    case 'd': done = deleteTableRow(&t.c, c.row, c.column, reading); break;
    case 'C': done = insertTableColumn(&t.c, c.row, c.column, reading); break;
    case 'D': done = deleteTableColumn(&t.c, c.row, c.column, reading); break;
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(t.text(), c.after);
  EXPECT_EQ(entriesOf(t.c.index), freshEntries(t.c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TableTextWrite,
    ::testing::Values(
        WriteCase{"cell (5,3) of the six-byte text", "x\ty\r\nz", 5, 3, "new", 'r',
                  "x\ty\r\nz\r\n\r\n\r\n\t\tnew\r\n"},
        WriteCase{"shorter text", "abc\tdef\r\nghi", 1, 2, "D", 'r', "abc\tD\r\nghi"},
        WriteCase{"the only cell emptied", "a", 1, 1, "", 'r', ""},
        WriteCase{"the unterminated last line emptied", "x\r\na", 2, 1, "", 'r', "x\r\n"},
        WriteCase{"a terminated line emptied stays", "x\r\na\r\n", 2, 1, "", 'r', "x\r\n\r\n"},
        WriteCase{"an LF first joins the lone CR before the row", "a\rb\rc", 2, 1, "\nx", 'r', "a\r\nx\rc"},
        WriteCase{"TABs spread over the following cells", "a\tb\tc", 1, 1, "1\t2", 'r', "1\t2\tb\tc"},
        WriteCase{"a written cell is separated by TAB", "x;y", 1, 3, "z", 'r', "x;y\tz"},
        WriteCase{"a cell with line breaks makes lines", "a\r\nb\r\nc", 2, 1, "1\r\n2", 'r', "a\r\n1\r\n2\r\nc"},
        WriteCase{"empty row before a one-line text", "one", 1, 1, "\r\n", 'i', "\r\none"},
        WriteCase{"empty row before row 2", "a\r\nb\r\n", 2, 1, "\r\n", 'i', "a\r\n\r\nb\r\n"},
        WriteCase{"multi-line insertion", "a\r\nb", 2, 1, "\r\nx\r\ny\r\n", 'i', "a\r\n\r\nx\r\ny\r\nb"},
        WriteCase{"insertion inside a row", "ab\tcd\r\ne", 1, 2, "\r\n", 'i', "ab\t\r\ncd\r\ne"},
        WriteCase{"delete row 1 of two", "a\r\nb\r\n", 1, 1, "\b", 'd', "b\r\n"},
        WriteCase{"delete row 2 of two", "a\r\nb\r\n", 2, 1, "\b", 'd', "a\r\n"},
        WriteCase{"delete the unterminated last row", "a\r\nb", 2, 1, "\b", 'd', "a"},
        WriteCase{"delete after a lone CR", "a\rb\rc", 2, 1, "\b", 'd', "a\rc"},
        WriteCase{"delete the only row", "a", 1, 1, "\b", 'd', ""},
        WriteCase{"insert column 2", "a\tb\r\nc", 3, 2, "", 'C', "a\t\tb\r\nc\t\t\r\n\t\t\r\n"},
        WriteCase{"delete column 1", "a\tb\r\nc;d\r\n", 2, 1, "", 'D', "b\r\nd\r\n"},
        WriteCase{"delete column of short rows", "a\r\nb\tc", 2, 2, "", 'D', "a\t\r\nb\t"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return "case" + std::to_string(info.index); });

// The object API ---------------------------------------------------------------------------------

class TableObjectTest : public testing::FormTest {
 protected:
  // The base class prepares the form first, as the table is added to it.
  void SetUp() override {
    FormTest::SetUp();
    id_ = add(kKindTable, "grid");
    ASSERT_GT(id_, 0);
  }
  // Tests keep the object's id and look up its position for each call, because the table functions
  // take a position.
  int at() const { return index(static_cast<WORD>(id_)); }
  // Row goes in the low word, column in the high one. Row 0 reads the column titles and column 0
  // the row numbers.
  std::string cell(int row, int column) {
    char buffer[300];
    TABLEGETCELLTEXT(window_, at(), MAKELONG(row, column), buffer, sizeof buffer);
    return buffer;
  }
  // Reads the slot anew, so the value is the one left by the latest call.
  int field(size_t offset) {
    TableSlot slot;
    readTableSlot(record(), at(), &slot);
    return TablePropsView(slot.props).get(offset);
  }
  // A snapshot of the table's handles. Take a new one after an edit, which may have replaced text
  // or index.
  TableSlot slot() {
    TableSlot s;
    readTableSlot(record(), at(), &s);
    return s;
  }
  // In mode 1 the new block stays with the table, so the tests do not free it.
  void attach(const std::string& text) { _SETTABLECONTAINS(record(), static_cast<int16_t>(at()), textBlock(text), 1); }
  int32_t id_ = 0;
};

TEST_F(TableObjectTest, AttachingResetsStateAndCountsRows) {
  {
    // Sets values that attaching has to overwrite: current row 4 must become 0 and first row 7
    // must become 1. The inner block ends the view before the table is changed.
    TablePropsView view(slot().props);
    view.set(table::kCurrentRow, 4);
    view.set(table::kFirstRow, 7);
  }
  attach("x\ty\r\nz");
  EXPECT_EQ(field(table::kRows), 2);
  EXPECT_EQ(field(table::kCurrentRow), 0);
  EXPECT_EQ(field(table::kFirstRow), 1);
  EXPECT_EQ(entriesOf(slot().index), (std::vector<Entry>{{0, 5}, {5, 1}}));
  EXPECT_EQ(cell(1, 2), "y");
  EXPECT_EQ(cell(2, 1), "z");
  // An untitled column shows its letter, so column 2 is "B"; column 0 gives the row's number as
  // text.
  EXPECT_EQ(cell(0, 2), "B");
  EXPECT_EQ(cell(2, 0), "2");
  EXPECT_EQ(cell(9, 9), "");
  // A zero handle detaches the contents: text, index and row count all go back to 0.
  _SETTABLECONTAINS(record(), static_cast<int16_t>(at()), 0, 2);
  EXPECT_EQ(slot().text, 0);
  EXPECT_EQ(slot().index, 0);
  EXPECT_EQ(field(table::kRows), 0);
}

TEST_F(TableObjectTest, RowCountStopsAtTheTablesLimit) {
  std::string text;
  // 33000 rows of three bytes make 99000 bytes, so the text passes both the row limit and 64 KB.
  // The count must stop at 32000, and a write to row 32001 is refused with -1.
  for (int i = 0; i < 33000; ++i) text += "r\r\n";
  attach(text);
  EXPECT_EQ(field(table::kRows), 32000);
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 32001, 1, "x"), -1);
}

TEST_F(TableObjectTest, WritesGrowRowsColumnsAndTitles) {
  attach("x\ty\r\nz");
  // Returns the length of the text written. The table grows to reach the cell, from two rows to 5
  // and out to column 12, whose title is the twelfth letter.
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 5, 12, "new"), 3);
  EXPECT_EQ(field(table::kRows), 5);
  EXPECT_EQ(field(table::kColumns), 12);
  EXPECT_EQ(cell(0, 12), "L");
  EXPECT_EQ(cell(5, 12), "new");
  // Titles hold 31 characters, and the return value counts what was kept, not what was passed.
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 0, 3, "A title much longer than thirty-one characters"), 31);
  EXPECT_EQ(cell(0, 3), "A title much longer than thirty");
  // Column 256 and row -1 are out of range and give -1.
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 1, 256, "x"), -1);
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), -1, 1, "x"), -1);
  // A table that never had contents gets them on the first write.
  int32_t other = add(kKindTable, "other");
  EXPECT_EQ(TABLEEDITTEXT(window_, index(static_cast<WORD>(other)), 2, 1, "b"), 1);
  char buffer[8];
  TABLEGETCELLTEXT(window_, index(static_cast<WORD>(other)), MAKELONG(2, 1), buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "b");
}

TEST_F(TableObjectTest, InsertAndDeleteRowsKeepTheState) {
  attach("a\r\nb\r\nc\r\n");
  {
    TablePropsView view(slot().props);
    // Both positions start on the last row, which the deletions below remove.
    view.set(table::kCurrentRow, 3);
    view.set(table::kFirstRow, 3);
  }
  // A lone line break inserts an empty row and a backspace deletes the row; the results 2 and 1
  // are the lengths of these texts.
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 1, 1, "\r\n"), 2);
  EXPECT_EQ(field(table::kRows), 4);
  EXPECT_EQ(cell(2, 1), "a");
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 1, 1, "\b"), 1);
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 1, 1, "\b"), 1);
  EXPECT_EQ(cell(1, 1), "b");
  EXPECT_EQ(field(table::kRows), 2);
  // One insertion and two deletions leave two rows, b and c. Current and first row were 3 and must
  // now be 2, the last row there is.
  EXPECT_EQ(field(table::kCurrentRow), 2);
  EXPECT_EQ(field(table::kFirstRow), 2);
  TABLEEDITTEXT(window_, at(), 1, 1, "\b");
  TABLEEDITTEXT(window_, at(), 1, 1, "\b");
  EXPECT_EQ(field(table::kRows), 0);
  // With the last row gone, no current cell may remain.
  EXPECT_EQ(field(table::kCurrentColumn), 0);
}

TEST_F(TableObjectTest, ColumnsInsertedAndDeleted) {
  attach("a\tb\r\nc\td\r\n");
  {
    TablePropsView view(slot().props);
    view.set(table::kRows, 2);
    view.set(table::kColumns, 2);
    // Gives column 2 a colour that can be recognised after the insertion.
    view.column(2)[table::kColumnColor] = 5;
  }
  EXPECT_EQ(TABLEINSERTCOL(window_, at(), 0, 2, "New"), 3);
  EXPECT_EQ(field(table::kColumns), 3);
  EXPECT_EQ(cell(0, 2), "New");
  // The old column 2 moves to 3 with its title and cells, and rows get an empty cell in between.
  EXPECT_EQ(cell(0, 3), "B");
  EXPECT_EQ(cell(1, 3), "b");
  EXPECT_EQ(cell(2, 2), "");
  EXPECT_EQ(TablePropsView(slot().props).columnColor(2), 5);  // keeps the colour of the column there
  // Position 9 lies well past the three columns and is refused with -1; deleting a column that
  // does not exist gives 0 instead.
  EXPECT_EQ(TABLEINSERTCOL(window_, at(), 0, 9, "x"), -1);
  EXPECT_EQ(TABLEDELETECOL(window_, at(), 0, 1), 1);
  EXPECT_EQ(cell(0, 1), "New");
  // Row 2 was "c", empty, "d"; without its first cell, "d" is in column 2.
  EXPECT_EQ(cell(2, 2), "d");
  EXPECT_EQ(field(table::kColumns), 2);
  EXPECT_EQ(TABLEDELETECOL(window_, at(), 0, 5), 0);
}

// The first line alone supplies titles. Widths come from the full field at 8 pixels a character: 4
// give 32 and 40 give 320, though the third title is cut to 31. Going back, a title is padded to
// its column's width, 320 / 8 = 40 characters, hence the 9 blanks.
TEST_F(TableObjectTest, TitlesFromTextAndBack) {
  std::string forty(40, 'w');
  HGLOBAL titles = textBlock("Name\tCity\t" + forty + "\r\nignored");
  TABLESETTITLES(record(), at(), titles);
  // The titles were taken over by value, so the block is still the caller's to free; the same
  // holds for mode 10 below, unlike mode 1.
  GlobalFree(titles);
  EXPECT_EQ(field(table::kColumns), 3);
  EXPECT_EQ(TablePropsView(slot().props).columnWidth(1), 32);
  EXPECT_EQ(TablePropsView(slot().props).columnWidth(3), 320);
  EXPECT_EQ(cell(0, 3), std::string(31, 'w'));
  HGLOBAL text = TABLETITLESTEXT(record(), at());
  EXPECT_EQ(textOf(text), "Name\tCity\t" + std::string(31, 'w') + std::string(9, ' ') + "\r\n");
  GlobalFree(text);
  // Mode 10 of the export does the same; two fields of four characters give two 32-pixel columns.
  HGLOBAL two = textBlock("abcd\tefgh");
  _SETTABLECONTAINS(record(), static_cast<int16_t>(at()), two, 10);
  GlobalFree(two);
  EXPECT_EQ(field(table::kColumns), 2);
  EXPECT_EQ(TablePropsView(slot().props).columnWidth(2), 32);
}

TEST_F(TableObjectTest, SearchesAndCellCopies) {
  attach("Ann\tParis\r\nbob\tRome\r\n\r\nCid\tOslo\r\n");
  {
    TablePropsView view(slot().props);
    view.set(table::kRows, 4);
  }
  EXPECT_EQ(TABLESCANROW(window_, at(), 1, 1, "Paris"), 2);
  EXPECT_EQ(TABLESCANROW(window_, at(), 1, 1, "paris"), 0);  // case-sensitive
  // Row 0 searches the titles, here the default letters, and "C" is the third.
  EXPECT_EQ(TABLESCANROW(window_, at(), 0, 1, "C"), 3);
  // Searching down a column ignores case, unlike the search along a row.
  EXPECT_EQ(TABLESCANCOL(window_, at(), 1, 1, "BOB"), 2);
  EXPECT_EQ(TABLESCANCOL(window_, at(), 1, 1, "cid"), 0);  // stops at the empty line
  // The wanted texts lie one after another, separated by NULs, and pair up with the column numbers
  // in columns. Row 4 must match in both, again without regard to case, and the empty row 3 does
  // not stop this search. With a count of 0 nothing is found.
  const char texts[] = "cid\0OSLO";
  const WORD columns[] = {1, 2};
  EXPECT_EQ(TABLEFINDROW(window_, at(), 2, texts, columns), 4);
  EXPECT_EQ(TABLEFINDROW(window_, at(), 0, texts, columns), 0);
  // The copy is a 256-byte block that the caller frees. A cell beyond the row's last one gives 0
  // and no block.
  HGLOBAL copy = TABLECELLPTR(window_, at(), 2, 2, FALSE);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(textOf(copy), "Rome");
  EXPECT_EQ(GlobalSize(copy), 256u);
  GlobalFree(copy);
  EXPECT_EQ(TABLECELLPTR(window_, at(), 2, 5, FALSE), 0);
  // Starting at -1 shows that the row is set to 0 even when the call reports that there is no
  // current cell.
  int row = -1, column = -1;
  EXPECT_FALSE(TABLEGETCURCELL(window_, at(), &row, &column));
  EXPECT_EQ(row, 0);
}

TEST_F(TableObjectTest, CellCopyTurnsLineFeedsIntoBreaks) {
  // The requested copy loses the outer blanks and the colour code, and its inner LF becomes CR LF.
  attach("  \x1b" "12one\ntwo  \tx");
  HGLOBAL copy = TABLECELLPTR(window_, at(), 1, 1, TRUE);
  EXPECT_EQ(textOf(copy), "one\r\ntwo");
  GlobalFree(copy);
}

// Without properties, contents can still be attached and read, while edits report -1, the search 0
// and the title export no block.
TEST_F(TableObjectTest, TableWithoutPropertyBlockSurvives) {
  {
    FormView form(record());
    GlobalFree(form.object(at()).props());
    // The handle is cleared along with the freed block, so later calls see a missing block and not
    // a stale handle.
    form.object(at()).setU16(slot::kProps, 0);
  }
  attach("a\tb");
  char buffer[8];
  EXPECT_EQ(TABLEGETCELLTEXT(window_, at(), MAKELONG(1, 2), buffer, sizeof buffer), 1);
  EXPECT_EQ(TABLEEDITTEXT(window_, at(), 1, 1, "x"), -1);
  EXPECT_EQ(TABLESCANROW(window_, at(), 1, 1, "a"), 0);
  EXPECT_EQ(TABLEINSERTCOL(window_, at(), 0, 1, "x"), -1);
  EXPECT_EQ(TABLETITLESTEXT(record(), at()), 0);
}

TEST_F(TableObjectTest, TextReadFromAFileWithoutItsNul) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(platform::LockedBlock<>(block).get(), "a\tbc", 4);
  {
    FormView form(record());
    // Puts the block straight into the slot, bypassing the attach call, so the read meets four
    // bytes without a NUL and must stop at the block's size.
    form.object(at()).setU16(slot::kData, block);
  }
  EXPECT_EQ(cell(1, 2), "bc");
}

// Random writes, inserts and deletes against a grid in memory.
TEST_F(TableObjectTest, RandomEditsMatchAGrid) {
  // A fixed seed repeats the same edits on each run, so a failing step can be reproduced.
  std::mt19937 random(20261227);
  std::vector<std::vector<std::string>> grid;  // lines of cells
  // Cells the grid does not have read as empty, as they do in the table.
  auto cellOf = [&](int r, int c) -> std::string {
    if (r > static_cast<int>(grid.size())) return "";
    const auto& line = grid[r - 1];
    return c <= static_cast<int>(line.size()) ? line[c - 1] : "";
  };
  // Mirrors how the table adds empty rows when an edit names a row past its end.
  auto extendTo = [&](int r) {
    while (static_cast<int>(grid.size()) < r) grid.emplace_back();
  };
  // Zero to five letters; the empty word tests clearing a cell.
  auto word = [&] {
    std::string w;
    int length = static_cast<int>(random() % 6);
    for (int i = 0; i < length; ++i) w += static_cast<char>('a' + random() % 26);
    return w;
  };
  for (int step = 0; step < 600; ++step) {
    int r = 1 + static_cast<int>(random() % 14);
    int c = 1 + static_cast<int>(random() % 6);
    // Of ten values, six write, two insert and two delete. The table starts without contents, so
    // the first edit has to create them.
    int what = static_cast<int>(random() % 10);
    std::string done;
    if (what < 6) {
      std::string w = word();
      ASSERT_EQ(TABLEEDITTEXT(window_, at(), r, c, w.c_str()), static_cast<int>(w.size()));
      extendTo(r);
      auto& line = grid[r - 1];
      while (static_cast<int>(line.size()) < c) line.emplace_back();
      line[c - 1] = w;
      done = "write " + w;
    } else if (what < 8) {
      ASSERT_EQ(TABLEEDITTEXT(window_, at(), r, 1, "\r\n"), 2);
      extendTo(r);
      // Rows are added up to r before the new one goes in: with 3 rows, inserting at 5 gives 6.
      grid.insert(grid.begin() + (r - 1), std::vector<std::string>());
      done = "insert";
    } else {
      ASSERT_EQ(TABLEEDITTEXT(window_, at(), r, 1, "\b"), 1);
      extendTo(r);
      // A delete past the end also adds the rows first: with 3 rows, deleting row 5 leaves 4.
      grid.erase(grid.begin() + (r - 1));
      done = "delete";
    }
    // Names the step and the edit in the message of any failure below.
    SCOPED_TRACE("step " + std::to_string(step) + ": " + done + " at " + std::to_string(r) + "," + std::to_string(c));
    TableSlot s = slot();
    // Checked before the cells, so a damaged index is reported as such and not as a wrong cell.
    ASSERT_EQ(entriesOf(s.index), freshEntries(s.text));
    ASSERT_EQ(tableLineCount(TableContents{s.text, s.index}), grid.size());
    // Goes one row past the grid and, with column 7, one past the columns ever written, so stray
    // text beyond the edges is caught too.
    for (int rr = 1; rr <= static_cast<int>(grid.size()) + 1; ++rr) {
      for (int cc = 1; cc <= 7; ++cc) ASSERT_EQ(cell(rr, cc), cellOf(rr, cc)) << rr << "," << cc;
    }
  }
}

}  // namespace
}  // namespace plt
