// Sheet creation, the boolean options and the sheet properties.
#include "sheet_fixture.h"

namespace sheet::testing {
namespace {

// Sets options, limits, blocks and modes through the SS calls, then reads them back through the
// getters or straight from the Sheet's fields. Each test starts on the new sheet that the fixture
// opens, so no setting carries over to the next. Refused or clamped input is judged by what the
// sheet holds afterwards, often together with the return value.
TEST_F(SheetTest, NewSheetStartsOnTheFirstDataCell) {
  EXPECT_EQ(sheet->activeRow, 1);
  EXPECT_EQ(sheet->topRow, 1);
  EXPECT_EQ(sheet->activeCol, 1);
  EXPECT_EQ(sheet->leftCol, 1);
  SHORT col = 0, row = 0;
  SSGETACTIVECELL(h, &col, &row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(SSGETBOOL(h, 7), 1);
  EXPECT_EQ(SSGETBOOL(h, 25), 1);
}

TEST_F(SheetTest, HeaderRowOptionActsOnItsHeight) {
  open(0x0100);
  EXPECT_EQ(SSGETBOOL(h, 3), 0);
  EXPECT_EQ(SHEETFINDROW(*sheet, 0)->height, 0.0);
  EXPECT_EQ(SSSETBOOL(h, 3, 1), 0);
  EXPECT_EQ(SHEETFINDROW(*sheet, 0)->height, -1.0);
  // Only the zero height gave way to -1.0 above; a height already set, here 3.0, must survive
  // turning the option on again.
  SHEETFINDROW(*sheet, 0)->height = 3.0;
  EXPECT_EQ(SSSETBOOL(h, 3, 1), 0);
  EXPECT_EQ(SHEETFINDROW(*sheet, 0)->height, 3.0);
}

TEST_F(SheetTest, OptionRulesFromTheTable) {
  SSSETBOOL(h, 13, 1);
  EXPECT_EQ(SSSETBOOL(h, 6, 1), 0);
  EXPECT_EQ(sheet->selBlockOptions, 0);
  EXPECT_EQ(SSSETBOOL(h, 31, 1), 0);
  EXPECT_EQ(SSGETBOOL(h, 40), 0);
  EXPECT_EQ(SSSETBOOL(h, -1, 1), 0);
  // A nonzero userResize has to stay as it is when option 5 is turned on: 2 remains 2.
  sheet->userResize = 2;
  EXPECT_EQ(SSSETBOOL(h, 5, 1), 1);
  EXPECT_EQ(sheet->userResize, 2);
}

TEST_F(SheetTest, LimitsClampAndCutTheData) {
  struct Case {
    int given, stored;
  };
  // 40000 does not fit a SHORT and arrives as 40000 - 65536 = -25536, so it is stored as 32000
  // just like -5.
  for (Case c : {Case{-5, 32000}, Case{40000 - 65536, 32000}, Case{31999, 31999}}) {
    SSSETMAXCOLS(h, static_cast<SHORT>(c.given));
    EXPECT_EQ(SSGETMAXCOLS(h), c.stored) << c.given;
  }
  ASSERT_TRUE(SSSETDATA(h, 1, 20, "x"));
  ASSERT_TRUE(SSSETDATA(h, 1, 5, "y"));
  SSSETMAXROWS(h, 10);
  SHORT cols = 0, rows = 0;
  SSGETDATACNT(h, &cols, &rows);
  // Row 20 lies past the new limit of 10, so the data extent has to shrink, while the text in row
  // 5 stays.
  EXPECT_LE(rows, 10);
  EXPECT_EQ(data(1, 5), "y");
}

TEST_F(SheetTest, LimitRemovesOrCutsTheBlock) {
  POINT first{1, 12}, last{3, 15};
  SSSETSELECTBLOCK(h, &first, &last);
  SSSETMAXROWS(h, 10);
  EXPECT_EQ(sheet->blockCol1, -1);
  POINT a{1, 5}, b{3, 15};
  // The limit goes back up so that rows 5 to 15 lie within it when the block is set. Lowering it
  // then cuts the end to 10, whereas the block from 12 to 15 above lay wholly outside and was
  // removed.
  SSSETMAXROWS(h, 500);
  SSSETSELECTBLOCK(h, &a, &b);
  SSSETMAXROWS(h, 10);
  EXPECT_EQ(sheet->blockRow2, 10);
}

TEST_F(SheetTest, VirtualModeOwnsTheRowLimit) {
  SSSETBOOL(h, 28, 1);
  EXPECT_EQ(SSGETMAXROWS(h), 32000);
  // With option 28 on, this call leaves the limit alone; SSVSETMAX changes it, and -1 brings back
  // 32000.
  SSSETMAXROWS(h, 10);
  EXPECT_EQ(SSGETMAXROWS(h), 32000);
  SSVSETMAX(h, 100);
  EXPECT_EQ(SSGETMAXROWS(h), 100);
  SSVSETMAX(h, -1);
  EXPECT_EQ(SSGETMAXROWS(h), 32000);
}

TEST_F(SheetTest, SelectBlockReadsAndRewrites) {
  POINT first{2, 2}, last{2, 2};
  SSSETSELECTBLOCK(h, &first, &last);
  POINT a{}, b{};
  // A block of one cell is not reported as a selection.
  EXPECT_FALSE(SSGETSELECTBLOCK(h, &a, &b));
  POINT colFirst{3, -32767}, colLast{3, -1};
  SSSETSELECTBLOCK(h, &colFirst, &colLast);
  // The call writes the normalized row into the caller's own point, -32767 becoming -1.
  EXPECT_EQ(colFirst.y, -1);
  EXPECT_TRUE(SSGETSELECTBLOCK(h, &a, &b));
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.y, 0);  // the block starts at the header row
  EXPECT_EQ(b.y, -1);
}

TEST_F(SheetTest, CursorsModesFreezeAndEditMode) {
  EXPECT_EQ(SSGETCURSOR(h, 3), 0);
  SSSETCURSOR(h, 0xFF, 1234);
  // The mask 0xFF covers eight kinds, one per bit from 1 to 128, and each must return the cursor.
  for (int kind = 1; kind <= 128; kind <<= 1) EXPECT_EQ(SSGETCURSOR(h, static_cast<SHORT>(kind)), 1234);
  EXPECT_EQ(SSSETOPERATIONMODE(h, 7), 0);
  EXPECT_EQ(SSGETOPERATIONMODE(h), 0);
  EXPECT_FALSE(SSSETEDITMODE(h, TRUE));
  EXPECT_FALSE(SSGETEDITMODE(h));
  SSSETFREEZE(h, 3, 2);
  // Three frozen columns and two frozen rows put the first scrolling cell at column 4, row 3; the
  // active cell does not move.
  EXPECT_EQ(sheet->leftCol, 4);
  EXPECT_EQ(sheet->topRow, 3);
  EXPECT_EQ(sheet->activeCol, 1);
  EXPECT_EQ(sheet->activeRow, 1);
}

TEST_F(SheetTest, UserResizeOfTheSheetAndSingleColumns) {
  EXPECT_EQ(SSSETUSERRESIZECOL(h, 2, 2), 0);
  EXPECT_EQ(SSGETUSERRESIZECOL(h, 2), 2);
  EXPECT_EQ(SSSETUSERRESIZECOL(h, -1, 2), 1);
  EXPECT_EQ(SSGETUSERRESIZECOL(h, -1), 2);
  EXPECT_EQ(SSGETUSERRESIZECOL(h, 2), 0);  // reset with the sheet
  EXPECT_EQ(SSGETUSERRESIZECOL(h, 900), -1);
}

}  // namespace
}  // namespace sheet::testing
