// Columns and rows: widths, hiding, insertion and deletion with formula positions, user values.
#include "sheet_fixture.h"

#include "sheet/formula.h"

namespace sheet::testing {
namespace {

// Every test here drives the sheet through its handle and then reads the result back as cell text,
// record fields or getter output. Inserting or deleting a column or row must carry cell data
// along, and for columns the positions of formulas too. Width changes also have side effects, on
// the active cell and on widths set earlier.
TEST_F(SheetTest, HidingTheActiveColumnMovesTheActiveCell) {
  sheet->activeCol = 3;
  ASSERT_TRUE(SSSETCOLWIDTH(h, 3, 0.0));
  EXPECT_EQ(sheet->activeCol, 4);
  // With three columns there is nothing to the right of column 3, so hiding it must send the
  // active cell left to 2.
  SSSETMAXCOLS(h, 3);
  sheet->activeCol = 3;
  ASSERT_TRUE(SSSETCOLWIDTH(h, 3, 0.0));
  EXPECT_EQ(sheet->activeCol, 2);
}

TEST_F(SheetTest, DefaultWidthResetsDataColumnsOnly) {
  ASSERT_TRUE(SSSETCOLWIDTH(h, 2, 20.0));
  ASSERT_TRUE(SSSETCOLWIDTH(h, 0, 5.0));
  // Column -1 stands for the default: column 2 loses its own 20 and goes back to the -1 marker,
  // while header column 0 keeps its 5.
  ASSERT_TRUE(SSSETCOLWIDTH(h, -1, 12.0));
  EXPECT_EQ(sheet->defaultColWidth, 12.0);
  EXPECT_EQ(SHEETFINDCOL(*sheet, 2)->width, -1.0);
  EXPECT_EQ(SHEETFINDCOL(*sheet, 0)->width, 5.0);
}

TEST_F(SheetTest, DefaultWidthsInPixelsAtNinetySixDots) {
  SHORT px = 0;
  ASSERT_TRUE(SSGETCOLWIDTHINPIXELS(h, 1, &px));
  EXPECT_EQ(px, 65);
  SSSETUNITTYPE(h, 2);
  SSGETCOLWIDTHINPIXELS(h, 1, &px);
  EXPECT_EQ(px, 64);
  SSSETUNITTYPE(h, 1);
  // Eight pixels a unit and one for the grid line: (97 - 1) / 8 = 12.
  ASSERT_TRUE(SSSETCOLWIDTHINPIXELS(h, 2, 97));
  EXPECT_DOUBLE_EQ(SSGETCOLWIDTH(h, 2), 12.0);
}

TEST_F(SheetTest, InsertingColumnsShiftsDataAndFormulas) {
  for (int c = 1; c <= 5; ++c) ASSERT_TRUE(SSSETDATA(h, c, 1, std::to_string(c).c_str()));
  auto formula = std::make_unique<Formula>();
  formula->col = 4;
  formula->row = 1;
  Formula* held = addFormula(*sheet, std::move(formula));
  ASSERT_TRUE(SSINSCOL(h, 2));
  EXPECT_EQ(data(2, 1), "");
  EXPECT_EQ(data(3, 1), "2");
  EXPECT_EQ(data(6, 1), "5");
  // The extent counts header column 0 as well, so five data columns make 6 and the insertion makes
  // 7.
  EXPECT_EQ(sheet->dataCols, 7);
  EXPECT_EQ(held->col, 5);
  // Columns 2 to 4 are three new ones, so "2" moves from 3 to 6 and the formula from 5 to 8.
  ASSERT_TRUE(SSINSCOLRANGE(h, 2, 4));
  EXPECT_EQ(data(6, 1), "2");
  EXPECT_EQ(held->col, 8);
}

TEST_F(SheetTest, InsertAtTheLimitDropsTheLastColumn) {
  ASSERT_TRUE(SSSETDATA(h, 500, 1, "last"));
  ASSERT_TRUE(SSSETDATA(h, 499, 1, "before"));
  ASSERT_TRUE(SSINSCOL(h, 1));
  EXPECT_EQ(data(500, 1), "before");
}

TEST_F(SheetTest, InsertBeyondTheColumnsInUse) {
  EXPECT_FALSE(SSINSCOL(h, 9));
  EXPECT_TRUE(SSINSROW(h, 9));
  EXPECT_FALSE(SSDELCOL(h, 0));
}

TEST_F(SheetTest, DeletingColumnsShiftsBackAndKeepsTheExtentAboveZero) {
  for (int c = 1; c <= 4; ++c) ASSERT_TRUE(SSSETDATA(h, c, 1, std::to_string(c).c_str()));
  ASSERT_TRUE(SSDELCOL(h, -2));
  EXPECT_EQ(data(4, 1), "");
  ASSERT_TRUE(SSDELCOL(h, 1));
  EXPECT_EQ(data(1, 1), "2");
  ASSERT_TRUE(SSDELCOLRANGE(h, 1, 2));
  EXPECT_EQ(sheet->dataCols, 1);
  EXPECT_EQ(data(1, 1), "");
}

TEST_F(SheetTest, RowsMoveWithTheirCells) {
  ASSERT_TRUE(SSSETDATA(h, 2, 2, "b"));
  ASSERT_TRUE(SSSETDATA(h, 2, 3, "c"));
  ASSERT_TRUE(SSINSROW(h, 2));
  EXPECT_EQ(data(2, 3), "b");
  EXPECT_EQ(data(2, 4), "c");
  ASSERT_TRUE(SSDELROWRANGE(h, 1, 3));
  EXPECT_EQ(data(2, 1), "c");
}

TEST_F(SheetTest, UserValuesAndMeasures) {
  LONG value = 5;
  // A failed read still writes the output, so the 5 must become 0.
  EXPECT_FALSE(SSGETCOLUSERDATA(h, 3, &value));
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(SSSETROWUSERDATA(h, 3, 1234));
  EXPECT_TRUE(SSGETROWUSERDATA(h, 3, &value));
  EXPECT_EQ(value, 1234);
  double height = 9;
  EXPECT_TRUE(SSGETMAXTEXTROWHEIGHT(h, 7, &height));
  EXPECT_EQ(height, 0.0);
  ASSERT_TRUE(SSSETDATA(h, 1, 2, "abcd"));
  double width = 0;
  EXPECT_TRUE(SSGETMAXTEXTCOLWIDTH(h, 1, &width));
  // Four characters of 8 pixels less one make 31 pixels, or 3.875 units.
  EXPECT_DOUBLE_EQ(width, (4 * 8 - 1) / 8.0);
}

}  // namespace
}  // namespace sheet::testing
