// Block copy, move and swap, and sorting.
#include "sheet_fixture.h"

namespace sheet::testing {
namespace {

// Fills cells with values that tell where they came from, shifts or sorts blocks of them, and
// reads single cells to see what arrived. A block is given by its first and last column and row,
// with -1 for whole rows or columns; copy, move and swap then take the target's top left corner,
// while a sort takes its keys and orders from a SortSpec.
void fillColumn(HWND h, int col, int first, int last) {
  for (int r = first; r <= last; ++r) SSSETDATA(h, static_cast<SHORT>(col), static_cast<SHORT>(r), std::to_string(r).c_str());
}

TEST_F(SheetTest, OverlappingMovesKeepEveryValue) {
  fillColumn(h, 1, 5, 10);
  // Rows 7 to 10 are both source and target. Copying from the top would put 5 into row 7 before
  // its own 7 was read; done right, row 7 ends with 5 and row 12 with 10.
  ASSERT_TRUE(SSMOVERANGE(h, -1, 5, -1, 10, -1, 7));
  EXPECT_EQ(data(1, 5), "");
  EXPECT_EQ(data(1, 6), "");
  for (int r = 7; r <= 12; ++r) EXPECT_EQ(data(1, r), std::to_string(r - 2)) << r;
  ASSERT_TRUE(SSMOVERANGE(h, 1, 7, 1, 12, 1, 3));
  for (int r = 3; r <= 8; ++r) EXPECT_EQ(data(1, r), std::to_string(r + 2)) << r;
  EXPECT_EQ(data(1, 9), "");
  ASSERT_TRUE(SSMOVERANGE(h, 1, 3, 1, 8, 1, 3));  // onto itself
  EXPECT_EQ(data(1, 3), "5");
  ASSERT_TRUE(SSCOPYRANGE(h, 1, 3, 1, 8, 1, 3));
  EXPECT_EQ(data(1, 8), "10");
}

TEST_F(SheetTest, CopiesDropWhatPassesTheLimit) {
  SSSETMAXROWS(h, 10);
  fillColumn(h, 2, 1, 4);
  // Four rows from row 8 would end at 11, one past the limit of 10: the value 4 is dropped, yet
  // the call succeeds.
  ASSERT_TRUE(SSCOPYRANGE(h, 2, 1, 2, 4, 3, 8));
  EXPECT_EQ(data(3, 8), "1");
  EXPECT_EQ(data(3, 10), "3");
  EXPECT_EQ(data(2, 4), "4");
  EXPECT_FALSE(SSCOPYRANGE(h, 2, 1, 2, 4, 3, -1));
}

TEST_F(SheetTest, SwappingColumnsExchangesEverything) {
  ASSERT_TRUE(SSSETCOLWIDTH(h, 2, 20.0));
  ASSERT_TRUE(SSSETDATA(h, 2, 1, "two"));
  ASSERT_TRUE(SSSETDATA(h, 5, 3, "five"));
  ASSERT_TRUE(SSSETFORMULA(h, 5, -1, "1+1", FALSE));
  // Whole columns take their width and their column-level formula along, so row 7, which has no
  // formula of its own, shows the exchange.
  ASSERT_TRUE(SSSWAPRANGE(h, 2, -1, 2, -1, 5, -1));
  EXPECT_EQ(data(5, 1), "two");
  EXPECT_EQ(data(2, 3), "five");
  EXPECT_EQ(SHEETFINDCOL(*sheet, 5)->width, 20.0);
  EXPECT_EQ(SSGETFORMULALEN(h, 2, 7), 3);
  EXPECT_EQ(SSGETFORMULALEN(h, 5, 7), 0);
}

TEST_F(SheetTest, MovedFormulasRecalculateInTheirNewCell) {
  setType(-1, -1, integerType());
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 2));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1*10", TRUE));
  ASSERT_TRUE(SSMOVERANGE(h, 2, 1, 2, 1, 4, 4));
  // The formula still reads A1 after the move; with the dependencies rebuilt first, the store of 3
  // reaches it in 4,4 and gives 3 * 10.
  ASSERT_TRUE(SSBUILDDEPENDENCIES(h));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 3));
  EXPECT_EQ(data(4, 4), "30");
  EXPECT_EQ(data(2, 1), "");
}

TEST_F(SheetTest, CopiedTextsAreTheirOwn) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "original"));
  ASSERT_TRUE(SSCOPYRANGE(h, 1, 1, 1, 1, 2, 2));
  ASSERT_TRUE(SSCLEAR(h, 1, 1));
  EXPECT_EQ(data(2, 2), "original");
}

// A key of -1 leaves its slot unused; order 1 sorts ascending, 2 descending.
SortSpec byColumn(int key, int order) { return SortSpec{0, static_cast<int16_t>(key), static_cast<int16_t>(order), -1, 0, -1, 0}; }

TEST_F(SheetTest, SortingRowsCarriesTheirCells) {
  setType(1, -1, integerType());
  const int keys[] = {3, 1, 4, 2};
  for (int r = 1; r <= 4; ++r) {
    ASSERT_TRUE(SSSETINTEGER(h, 1, r, keys[r - 1]));
    ASSERT_TRUE(SSSETDATA(h, 2, r, ("row" + std::to_string(keys[r - 1])).c_str()));
  }
  SortSpec spec = byColumn(1, 1);
  ASSERT_TRUE(SSSORT(h, 1, 1, 2, 4, &spec));
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(data(1, r), std::to_string(r));
    EXPECT_EQ(data(2, r), "row" + std::to_string(r));
  }
  EXPECT_EQ(SSGETMAXROWS(h), 500);
}

TEST_F(SheetTest, SortOrdersEmptiesMixedKindsAndSecondKeys) {
  setType(1, 1, integerType());
  setType(1, 2, floatType(1));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 10));
  ASSERT_TRUE(SSSETFLOAT(h, 1, 2, 9.5));
  SortSpec spec = byColumn(1, 1);
  ASSERT_TRUE(SSSORT(h, -1, 1, -1, 3, &spec));  // row 3 has an empty key: last
  // Integer and float keys compare as numbers; as texts, "10" would come before "9.5".
  EXPECT_EQ(data(1, 1), "9.5");
  EXPECT_EQ(data(1, 2), "10");
  spec.order1 = 2;
  ASSERT_TRUE(SSSORT(h, -1, 1, -1, 3, &spec));
  EXPECT_EQ(data(1, 1), "");  // descending: empty first
  open(0);
  for (auto [r, a, b] : {std::tuple{1, "x", "2"}, std::tuple{2, "x", "1"}, std::tuple{3, "a", "9"}}) {
    ASSERT_TRUE(SSSETDATA(h, 1, r, a));
    ASSERT_TRUE(SSSETDATA(h, 2, r, b));
  }
  SortSpec two{0, 1, 1, 2, 1, -1, 0};
  ASSERT_TRUE(SSSORT(h, 1, 1, 2, 3, &two));
  // Column 1 decides first and column 2 only between the two x rows, giving a9, x1, x2.
  EXPECT_EQ(data(1, 1) + data(2, 1) + data(2, 2) + data(2, 3), "a912");
  SortSpec refused = byColumn(1, 0);
  EXPECT_FALSE(SSSORT(h, 1, 1, 2, 3, &refused));
  EXPECT_TRUE(SSSORT(h, 1, 1, 2, 3, nullptr));
}

TEST_F(SheetTest, TextAndIntegerKeysCompareAsTexts) {
  setType(1, 2, integerType());
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "b"));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 2, 10));
  SortSpec spec = byColumn(1, 1);
  ASSERT_TRUE(SSSORT(h, 1, 1, 1, 2, &spec));
  EXPECT_EQ(data(1, 1), "10");
  EXPECT_EQ(data(1, 2), "b");
}

}  // namespace
}  // namespace sheet::testing
