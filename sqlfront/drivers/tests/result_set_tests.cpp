// The rows of an answer as the drivers keep them: values in one text, found again by row and
// column whatever their kinds, through many growths and after a turn that changes lengths.
#include <gtest/gtest.h>

#include <string>

#include "kernel/locked_block.h"
#include "row_text.h"
#include "server_session.h"

namespace {

using sqldrivers::CellView;
using sqldrivers::ResultSet;

// Row r: its number, NULL on odd rows, a binary value of r NUL bytes (empty on row 0).
ResultSet numberedRows(size_t count) {
  ResultSet rows;
  for (size_t r = 0; r < count; ++r) {
    rows.startRow();
    rows.addValue(std::to_string(r));
    if (r % 2 == 1) rows.addNull();
    else rows.addValue("even " + std::to_string(r));
    rows.addValue(std::string(r % 7, '\0'), true);
  }
  return rows;
}

TEST(ResultSetTest, EveryValueIsFoundWithItsKindThroughManyGrowths) {
  const size_t count = 20000;
  ResultSet rows = numberedRows(count);
  ASSERT_EQ(rows.rowCount(), count);
  for (size_t r = 0; r < count; ++r) {
    ASSERT_EQ(rows.columnCount(r), 3u);
    CellView number = rows.cell(r, 0), middle = rows.cell(r, 1), bytes = rows.cell(r, 2);
    ASSERT_TRUE(number && !number.bytes);
    ASSERT_EQ(number.text, std::to_string(r));
    ASSERT_EQ(static_cast<bool>(middle), r % 2 == 0) << r;
    if (middle) {
      ASSERT_EQ(middle.text, "even " + std::to_string(r));
    }
    ASSERT_TRUE(bytes && bytes.bytes);
    ASSERT_EQ(bytes.text, std::string(r % 7, '\0'));
    ASSERT_FALSE(rows.cell(r, 3)) << "past the row's end";
  }
}

TEST(ResultSetTest, RowsMayDifferInLengthAndAnEmptyTextIsNoNull) {
  ResultSet rows;
  rows.addRow({std::string("a"), sqldrivers::Cell(), std::string()});
  rows.startRow();
  rows.addRow({std::string("last")});
  ASSERT_EQ(rows.rowCount(), 3u);
  EXPECT_EQ(rows.columnCount(0), 3u);
  EXPECT_EQ(rows.columnCount(1), 0u);
  EXPECT_FALSE(rows.cell(1, 0));
  EXPECT_FALSE(rows.cell(0, 1));
  EXPECT_TRUE(rows.cell(0, 2));
  EXPECT_EQ(rows.cell(0, 2).text, "");
  EXPECT_EQ(rows.cell(2, 0).text, "last");
}

TEST(ResultSetTest, TurningTextsKeepsBinaryValuesAndNeighboursInPlace) {
  ResultSet rows;
  rows.addRow({std::string("ab"), std::string("\xC3\xA9t\xC3\xA9"), sqldrivers::Cell(std::string("\xC3\xA9", 2), true)});
  rows.addRow({sqldrivers::Cell(), std::string("x")});
  rows.convertTexts([](std::string& text) {
    std::string shorter;
    for (char c : text) {
      if (c != '\xC3') shorter += c == '\xA9' ? 'e' : c;
    }
    text = shorter + "!";
  });
  EXPECT_EQ(rows.cell(0, 0).text, "ab!");
  EXPECT_EQ(rows.cell(0, 1).text, "ete!");
  EXPECT_EQ(rows.cell(0, 2).text, "\xC3\xA9");
  EXPECT_TRUE(rows.cell(0, 2).bytes);
  EXPECT_FALSE(rows.cell(1, 0));
  EXPECT_EQ(rows.cell(1, 1).text, "x!");
  EXPECT_EQ(rows.allBytes(), "ab!ete!\xC3\xA9x!");
}

// The text of a rows block as the driver answers it, the block freed.
std::string blockRows(WORD handle) {
  std::string text;
  if (platform::LockedBlock<const char> held(handle); held) text.assign(held.get(), GlobalSize(handle));
  GlobalFree(handle);
  return text;
}

TEST(ResultSetTest, RowLinesAreMeasuredAlikeWithAndWithoutBinaryValues) {
  // The same rows, the second set with a binary row after them.
  ResultSet texts, mixed;
  for (ResultSet* rows : {&texts, &mixed}) {
    rows->addRow({std::string("a"), sqldrivers::Cell(), std::string()});
    rows->startRow();
    rows->addRow({std::string("last"), std::string("12.50")});
  }
  mixed.addRow({sqldrivers::Cell(std::string("\0\x7F", 2), true), std::string("z")});
  struct Case {
    const ResultSet* rows;
    size_t first, count;
    std::string lines;
  } cases[] = {
      {&texts, 0, 3, "a\t\t\r\n\r\nlast\t12.50\r\n"},
      {&texts, 1, 1, "\r\n"},
      {&texts, 2, 5, "last\t12.50\r\n"},
      {&texts, 3, 1, ""},
      {&texts, 7, 2, ""},
      {&mixed, 1, 9, "\r\nlast\t12.50\r\n\\x007f\tz\r\n"},
      {&mixed, 2, 1, "last\t12.50\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sqldrivers::rowLines(*c.rows, c.first, c.count), c.lines) << c.first << " " << c.count;
    // The block holds the same text and its NUL.
    EXPECT_EQ(blockRows(sqldrivers::rowsBlock(*c.rows, c.first, c.count)), c.lines + std::string(1, '\0'))
        << c.first << " " << c.count;
  }
}

}  // namespace
