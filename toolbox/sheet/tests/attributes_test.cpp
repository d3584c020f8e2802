// Cell attributes: locks, colours, borders, fonts, cell types and clearing at the four levels.
#include "sheet_fixture.h"

#include "sheet/attributes.h"

namespace sheet::testing {
namespace {

// Sets attributes through the exported calls at one level and reads them back at single cells, to
// pin which level wins. The column comes before the row, and -1 widens the target: a row of -1
// means a whole column, a column of -1 a whole row, both the sheet. Some checks read the sheet's
// records, to see what a store left behind.
TEST_F(SheetTest, LocksFollowTheirLevels) {
  ASSERT_TRUE(SSSETLOCK(h, 2, 3, TRUE));
  EXPECT_EQ(SSGETLOCK(h, 2, 3), 1);
  // The sheet-wide store also drops the cell's own lock: the record stays but goes back to
  // inherit, so the 0 comes from the sheet.
  ASSERT_TRUE(SSSETLOCKRANGE(h, -1, -1, -1, -1, FALSE));
  EXPECT_EQ(SSGETLOCK(h, 2, 3), 0);
  EXPECT_EQ(findCell(*sheet, 2, 3)->lock, kLockInherit);
}

TEST_F(SheetTest, ColumnUnlockOverridesCellLocksOnALockedSheet) {
  open(0x0008);
  ASSERT_TRUE(SSSETLOCK(h, 2, 4, TRUE));
  // Cell 2,4 loses its own lock to this later column store, while 3,9, which nothing has set,
  // still reads as locked.
  ASSERT_TRUE(SSSETLOCK(h, 2, -1, FALSE));
  EXPECT_EQ(SSGETLOCK(h, 2, 4), 0);
  EXPECT_EQ(SSGETLOCK(h, 2, 9), 0);
  EXPECT_EQ(SSGETLOCK(h, 3, 9), 1);
}

TEST_F(SheetTest, LockEnforcementOnlyChangesTheCellTest) {
  ASSERT_TRUE(SSSETLOCK(h, 1, 1, TRUE));
  SSSETBOOL(h, 0, 0);
  EXPECT_FALSE(SHEETISCELLLOCKED(*sheet, 1, 1));
  EXPECT_EQ(SSGETLOCK(h, 1, 1), 1);
}

TEST_F(SheetTest, ColoursApplyOnlyWhatIsGiven) {
  COLORREF back = 0, text = 0;
  // 0xFFFFFFFF leaves that colour out of the store, so the background must equal that of the
  // untouched cell 5,5.
  ASSERT_TRUE(SSSETCOLOR(h, 1, 1, 0xFFFFFFFF, RGB(255, 0, 0)));
  SSGETCOLOR(h, 1, 1, &back, &text);
  EXPECT_EQ(text, RGB(255, 0, 0));
  COLORREF sheetBack = 0;
  SSGETCOLOR(h, 5, 5, &sheetBack, nullptr);
  EXPECT_EQ(back, sheetBack);
  ASSERT_TRUE(SSSETCOLOR(h, 3, 2, RGB(1, 2, 3), RGB(4, 5, 6)));
  ASSERT_TRUE(SSSETCOLORRANGE(h, 3, -1, 3, -1, RGB(9, 9, 9), 0xFFFFFFFF));
  SSGETCOLOR(h, 3, 2, &back, &text);
  EXPECT_EQ(back, RGB(9, 9, 9));
  COLORREF sheetText = 0;
  SSGETCOLOR(h, 8, 8, nullptr, &sheetText);
  EXPECT_EQ(text, sheetText);  // the cell's own text colour went with the column's change
}

TEST_F(SheetTest, RowColourWinsOverColumnColour) {
  ASSERT_TRUE(SSSETCOLOR(h, 2, -1, RGB(1, 1, 1), 0xFFFFFFFF));
  ASSERT_TRUE(SSSETCOLOR(h, -1, 3, RGB(2, 2, 2), 0xFFFFFFFF));
  COLORREF back = 0;
  SSGETCOLOR(h, 2, 3, &back, nullptr);
  EXPECT_EQ(back, RGB(2, 2, 2));
}

TEST_F(SheetTest, OutlineBorderDrawsTheBlocksEdges) {
  ASSERT_TRUE(SSSETBORDERRANGE(h, 1, 1, 3, 3, 0x10, 1, RGB(0, 0, 255)));
  struct Case {
    int col, row;
    WORD edges;
  };
  // Each cell gets only the edges that lie on the block's rim: 1,1 is the top left corner and gets
  // 1 | 4, 2,1 only the top 4, and the middle cell 2,2 none.
  for (const Case& c : {Case{1, 1, 1 | 4}, Case{2, 1, 4}, Case{3, 3, 2 | 8}, Case{1, 2, 1}}) {
    WORD edges = 0, style = 0;
    COLORREF colour = 0;
    ASSERT_TRUE(SSGETBORDER(h, c.col, c.row, &edges, &style, &colour)) << c.col << "," << c.row;
    EXPECT_EQ(edges, c.edges) << c.col << "," << c.row;
    EXPECT_EQ(colour, RGB(0, 0, 255));
  }
  WORD untouched = 99;
  EXPECT_FALSE(SSGETBORDER(h, 2, 2, &untouched, nullptr, nullptr));
  EXPECT_EQ(untouched, 99);
}

TEST_F(SheetTest, FontPrecedenceDiffersForHeaderRows) {
  LOGFONT a{}, b{};
  a.lfHeight = 20;
  b.lfHeight = 30;
  HFONT rowFont = CreateFontIndirect(&a), colFont = CreateFontIndirect(&b);
  ASSERT_TRUE(SSSETFONT(h, -1, 0, rowFont, TRUE));
  ASSERT_TRUE(SSSETFONT(h, -1, 2, rowFont, FALSE));
  ASSERT_TRUE(SSSETFONT(h, 1, -1, colFont, TRUE));
  LOGFONT got{};
  GetObject(SSGETFONT(h, 1, 0), sizeof got, &got);
  EXPECT_EQ(got.lfHeight, 20);  // header row: the row's font
  GetObject(SSGETFONT(h, 1, 2), sizeof got, &got);
  EXPECT_EQ(got.lfHeight, 30);  // data row: the column's font
  EXPECT_FALSE(SSSETFONT(h, 1, 1, 0, FALSE));
}

TEST_F(SheetTest, EditTypeTurnsAStoredNumberIntoText) {
  setType(1, 1, floatType(1));
  ASSERT_TRUE(SSSETFLOAT(h, 1, 1, 1.5));
  // No data call follows: changing the type alone converts the stored number.
  setType(1, 1, editType(0x80, 60, 0, 1));
  EXPECT_EQ(findCell(*sheet, 1, 1)->value.kind, kText);
  EXPECT_EQ(data(1, 1), "1.50");  // written by the edit type: two decimals
}

TEST_F(SheetTest, CellTypeOfFollowsThePrecedence) {
  setType(-1, 3, integerType());
  setType(2, -1, floatType(2));
  // Column 2 beats row 3 here, the reverse of the colours; in header row 0 the row beats the
  // column.
  EXPECT_EQ(typeCode(CELLTYPEOF(*sheet, 2, 3)), kTypeFloat);
  EXPECT_EQ(typeCode(CELLTYPEOF(*sheet, 2, 0)), kTypeStaticText);  // header row 0's own type
  EXPECT_EQ(typeCode(CELLTYPEOF(*sheet, 5, 3)), kTypeInteger);
}

TEST_F(SheetTest, ClearingTheSheetKeepsHeadersAndResetsTheExtent) {
  ASSERT_TRUE(SSSETDATA(h, 4, 7, "x"));
  ASSERT_TRUE(SSSETDATA(h, 0, 0, "corner"));
  ASSERT_TRUE(SSCLEARRANGE(h, -1, -1, -1, -1));
  // The extents lie one past the last used number, so 1 means that only the header is left.
  EXPECT_EQ(sheet->dataCols, 1);
  EXPECT_EQ(sheet->dataRows, 1);
  EXPECT_EQ(data(4, 7), "");
  EXPECT_EQ(data(0, 0), "corner");
  EXPECT_NE(SHEETFINDROW(*sheet, 0), nullptr);
  EXPECT_FALSE(SSCLEARRANGE(h, 9, -1, 9, -1));  // beyond allocCols: nothing to clear
  EXPECT_FALSE(SSCLEARRANGE(0, 1, 1, 1, 1));
}

}  // namespace
}  // namespace sheet::testing
