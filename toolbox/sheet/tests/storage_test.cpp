// Sheet storage: the sparse tables' growth, limits, coordinates, deletion and the caches.
#include "sheet_fixture.h"

#include "sheet/sparse_table.h"

namespace sheet::testing {
namespace {

// Checks SparseTable by itself first, then the row, column and cell lookups of a Sheet. The table
// tests follow how chunks and slots grow when an index is ensured, and which indexes and moves are
// refused. Limits are exclusive throughout: 501 admits indexes 0 to 500. The sheet tests build on
// the default of 500 columns and rows, with index 0 as the header.
TEST(SparseTableGrowth, ChunksAndDirectoryGrowAsSpecified) {
  struct Case {
    const char* name;
    int index;
    size_t chunkCount;
    size_t slots;  // of the chunk holding the index
  };
  // The slot counts fit the position within a chunk of 32 plus 17, capped at 32: position 0 gives
  // 17, 15 and 31 give 32. Index 32 is position 0 of the next chunk, hence 17 slots again but 6
  // chunks.
  const Case cases[] = {{"index 0", 0, 5, 17}, {"index 31", 31, 5, 32}, {"index 32", 32, 6, 17}, {"index 15", 15, 5, 32}};
  for (const Case& c : cases) {
    SparseTable<int> table;
    int* item = nullptr;
    ASSERT_EQ(table.ensure(c.index, 501, nullptr, &item), SparseTable<int>::Ensure::kCreated) << c.name;
    EXPECT_EQ(table.chunkCount(), c.chunkCount) << c.name;
    EXPECT_EQ(table.slotCount(c.index / 32), c.slots) << c.name;
  }
}

TEST(SparseTableGrowth, LimitsOccupiedSlotsAndMoves) {
  SparseTable<int> table;
  int* item = nullptr;
  ASSERT_EQ(table.ensure(500, 501, nullptr, &item), SparseTable<int>::Ensure::kCreated);
  *item = 5;
  int* refused = nullptr;
  EXPECT_EQ(table.ensure(501, 501, nullptr, &refused), SparseTable<int>::Ensure::kFailed);
  int* again = nullptr;
  // Ensuring an occupied slot must hand back the same item with its 5, not a cleared one.
  EXPECT_EQ(table.ensure(500, 501, nullptr, &again), SparseTable<int>::Ensure::kExisted);
  EXPECT_EQ(*again, 5);
  EXPECT_EQ(table.lookup(501, 501), nullptr);
  EXPECT_TRUE(table.move(3, 2, 10, 501));   // empty range
  EXPECT_FALSE(table.move(4, 4, 4, 501));   // onto itself
  EXPECT_FALSE(table.move(5, 3, 1, 501));   // last before first - 1
  EXPECT_TRUE(table.move(500, 500, 100, 501));
  ASSERT_NE(table.lookup(100, 501), nullptr);
  EXPECT_EQ(*table.lookup(100, 501), 5);
  EXPECT_EQ(table.lookup(500, 501), nullptr);
}

TEST_F(SheetTest, CoordinatesMapExternalNumbersAndCapAtTheLimit) {
  int row = 0;
  normalizeCoords(*sheet, nullptr, &row);
  EXPECT_EQ(row, 0);
  row = 600;
  normalizeCoords(*sheet, nullptr, &row);
  EXPECT_EQ(row, 500);
  // With two header rows, the external number 0 means the last of them, index 1, and -32767 the
  // first, index 0.
  sheet->headerRows = 2;
  row = 0;
  normalizeCoords(*sheet, nullptr, &row);
  EXPECT_EQ(row, 1);
  row = -32767;
  normalizeCoords(*sheet, nullptr, &row);
  EXPECT_EQ(row, 0);
  sheet->maxRows = -1;
  EXPECT_EQ(sheet->rowLimit(), kNoLimit);
}

TEST_F(SheetTest, ColumnLimitAdmitsTheLastIndexOnly) {
  EXPECT_EQ(sheet->colLimit(), 501);
  EXPECT_NE(ensureCol(*sheet, 500), nullptr);
  EXPECT_EQ(ensureCol(*sheet, 501), nullptr);
}

TEST_F(SheetTest, EnsureKeepsAnExistingRecord) {
  ColumnRecord* col = ensureCol(*sheet, 3);
  ASSERT_NE(col, nullptr);
  col->width = 7.5;
  EXPECT_EQ(ensureCol(*sheet, 3)->width, 7.5);
  // The extent is the highest index plus one, so column 3 gives 4.
  EXPECT_EQ(sheet->allocCols, 4);
}

TEST_F(SheetTest, DeletingColumnsTakesTheirCellsAndRespectsTheExtent) {
  ASSERT_TRUE(SSSETDATA(h, 2, 2, "x"));
  // allocCols is the first index past the extent, so deleting there is refused.
  EXPECT_FALSE(deleteCol(*sheet, sheet->allocCols));
  EXPECT_TRUE(deleteCol(*sheet, 2));  // no column record, but its cell goes
  EXPECT_EQ(findCell(*sheet, 2, 2), nullptr);
  EXPECT_EQ(data(2, 2), "");
}

TEST_F(SheetTest, FreeingStorageEmptiesEveryLookupAndTheCaches) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "cached"));
  // Looking the cell up before the storage goes lets any cached pointer be filled, so one left
  // behind would show in the lookups below.
  ASSERT_NE(findCell(*sheet, 1, 1), nullptr);
  SHEETFREESTORAGE(*sheet);
  EXPECT_EQ(findCell(*sheet, 1, 1), nullptr);
  EXPECT_EQ(SHEETFINDROW(*sheet, 1), nullptr);
  EXPECT_EQ(SHEETFINDCOL(*sheet, 0), nullptr);
}

}  // namespace
}  // namespace sheet::testing
