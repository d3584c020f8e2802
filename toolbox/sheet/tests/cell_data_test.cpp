// Cell data: stores at the four levels, the governing value, number cells and notifications.
#include "sheet_fixture.h"

#include "sheet/cell_data.h"

namespace sheet::testing {
namespace {

// Stores data through the library's calls and checks the text or number a cell answers with, the
// record kept in the sheet, and the messages the fixture logs. A store passes through the target's
// cell type, which may convert, cut or refuse it; a read takes the cell's own value first, then
// the row's, the column's and the sheet's. A store to a whole column or the sheet empties the
// narrower levels it covers.
TEST_F(SheetTest, EmptyStoreOnACellWithoutRecordCreatesNothing) {
  EXPECT_TRUE(SSSETDATA(h, 3, 3, ""));
  EXPECT_EQ(findCell(*sheet, 3, 3), nullptr);
  EXPECT_EQ(sheet->dataCols, 1);
}

TEST_F(SheetTest, ColumnDefaultReplacesTheCellsOwnData) {
  ASSERT_TRUE(SSSETDATA(h, 2, 5, "own"));
  ASSERT_TRUE(SSSETDATA(h, 2, -1, "x"));
  EXPECT_EQ(data(2, 5), "x");
  EXPECT_EQ(data(2, 9), "x");
  EXPECT_EQ(data(3, 5), "");
}

TEST_F(SheetTest, SheetDefaultEmptiesEveryLevel) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "cell"));
  ASSERT_TRUE(SSSETDATA(h, -1, 4, "row"));
  ASSERT_TRUE(SSSETDATA(h, 6, -1, "col"));
  ASSERT_TRUE(SSSETDATA(h, -1, -1, "all"));
  // The probes take one spot per level: a cell with its own data, one under the row, one under the
  // column and one with nothing before.
  for (auto [c, r] : {std::pair{1, 1}, {3, 4}, {6, 2}, {9, 9}}) EXPECT_EQ(data(c, r), "all") << c << "," << r;
}

TEST_F(SheetTest, GoverningValueOrderIsCellRowColumnSheet) {
  // The levels are filled from widest to narrowest, since a sheet or column store made later would
  // wipe the cell's own data.
  ASSERT_TRUE(SSSETDATA(h, -1, -1, "sheet"));
  ASSERT_TRUE(SSSETDATA(h, 2, -1, "column"));
  EXPECT_EQ(data(2, 3), "column");
  ASSERT_TRUE(SSSETDATA(h, -1, 3, "row"));
  EXPECT_EQ(data(2, 3), "row");
  ASSERT_TRUE(SSSETDATA(h, 2, 3, "cell"));
  EXPECT_EQ(data(2, 3), "cell");
}

TEST_F(SheetTest, NumberStoresNeedTheirCellType) {
  EXPECT_FALSE(SSSETFLOAT(h, 1, 1, 1.5));
  EXPECT_EQ(findCell(*sheet, 1, 1), nullptr);
  setType(1, 1, floatType(2));
  EXPECT_TRUE(SSSETFLOAT(h, 1, 1, 1.5));
  EXPECT_EQ(findCell(*sheet, 1, 1)->value.kind, kNumber);
  EXPECT_EQ(data(1, 1), "1.50");
  double value = 0;
  EXPECT_TRUE(SSGETFLOAT(h, 1, 1, &value));
  EXPECT_EQ(value, 1.5);
  setType(2, 2, integerType());
  EXPECT_TRUE(SSSETINTEGER(h, 2, 2, 42));
  EXPECT_EQ(data(2, 2), "42");
  LONG integer = 0;
  EXPECT_TRUE(SSGETINTEGER(h, 2, 2, &integer));
  EXPECT_EQ(integer, 42);
  // Cell 1,1 holds a float: the call fails and still writes 0 over the 42 left in integer.
  EXPECT_FALSE(SSGETINTEGER(h, 1, 1, &integer));
  EXPECT_EQ(integer, 0);
}

TEST_F(SheetTest, FloatTextsFollowTheSheetsSeparators) {
  setType(1, 1, floatType(2));
  char format[3] = {'$', '.', ','};
  SSSETDEFFLOATFORMAT(h, format);
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "1,234.50"));
  EXPECT_EQ(findCell(*sheet, 1, 1)->value.number(), 1234.5);
  // With the comma as decimal sign and the point as thousands separator, the same text drops its
  // point and reads as 1,23450, that is 1.2345.
  char swapped[3] = {'$', ',', '.'};
  SSSETDEFFLOATFORMAT(h, swapped);
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "1,234.50"));
  EXPECT_DOUBLE_EQ(findCell(*sheet, 1, 1)->value.number(), 1.2345);
}

TEST_F(SheetTest, CheckBoxStoresSendTheirCommand) {
  CellTypeRecord check{};
  check.bytes[0] = kTypeCheckBox;
  setType(1, 1, check);
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "1"));
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "0"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, 0x0111u);
  EXPECT_EQ(HIWORD(log[0].lParam), 0x3B);
  EXPECT_EQ(HIWORD(log[1].lParam), 0x3C);
}

TEST_F(SheetTest, EditedCellReadsTheEditorsText) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "stored"));
  sheet->editing = 1;
  recorder->editor = "typing";
  EXPECT_EQ(data(1, 1), "typing");
  sheet->editing = 0;
  EXPECT_EQ(data(1, 1), "stored");
}

TEST_F(SheetTest, CellTextStoreNotifiesWithExternalNumbers) {
  ASSERT_TRUE(SHEETSETCELLTEXT(*sheet, 3, 4, "abc", 3));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, 1288u);
  EXPECT_EQ(log[0].wParam, 77u);
  EXPECT_EQ(log[0].lParam, MAKELPARAM(3, 4));
  // The store also turns option 30 on, and it stays on until the call below clears it.
  EXPECT_EQ(SSGETBOOL(h, 30), 1);
  ASSERT_TRUE(SHEETSETCELLTEXT(*sheet, 3, 4, "abc", 3));  // unchanged text still notifies
  EXPECT_EQ(log.size(), 2u);
  SSSETBOOL(h, 30, 0);
  EXPECT_EQ(SSGETBOOL(h, 30), 0);
}

TEST_F(SheetTest, UserDataAndNullBuffers) {
  EXPECT_EQ(SSGETUSERDATA(h), 0);
  EXPECT_EQ(SSSETUSERDATA(h, 5), 0);
  EXPECT_EQ(SSSETUSERDATA(h, 9), 5);
  EXPECT_EQ(SSGETDATA(h, 1, 1, nullptr), 0);
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "hello"));
  EXPECT_EQ(SSGETDATALEN(h, 1, 1), 5);
  EXPECT_EQ(SSGETVALUELEN(h, 1, 1), 5);
}

TEST_F(SheetTest, RangeStopsAtTheFirstRefusedTarget) {
  CellTypeRecord letters = editType(0x80, 60, 1, 1);
  setType(3, 1, letters);
  // The letters type refuses the 1 in "a1". Columns 1 and 2 keep what they got, column 4 gets
  // nothing, and redraw is on afterwards although the range failed.
  EXPECT_FALSE(SSSETDATARANGE(h, 1, 1, 4, 1, "a1"));
  EXPECT_EQ(data(1, 1), "a1");
  EXPECT_EQ(data(2, 1), "a1");
  EXPECT_EQ(data(3, 1), "");
  EXPECT_EQ(data(4, 1), "");
  EXPECT_EQ(sheet->redraw, 1);
}

TEST_F(SheetTest, EditTypesCutCaseAndRefuseCharacters) {
  struct Case {
    const char* name;
    int maxLength, charSet, charCase;
    const char* text;
    bool accepted;
    const char* stored;
  };
  // Too long a text is cut, while a character outside the set refuses the whole store. Case 0
  // lowers, 2 raises and 1 leaves the letters; a length of 0 refuses the text.
  const Case cases[] = {
      {"cut to length", 3, 0, 1, "abcdef", true, "abc"},   {"lower case", 60, 0, 0, "ABC", true, "abc"},
      {"upper case", 60, 0, 2, "abc", true, "ABC"},        {"digits refuse comma", 60, 3, 1, "1,5", false, ""},
      {"digits take point", 60, 3, 1, "1.5", true, "1.5"}, {"names", 60, 2, 1, "Smith, J. Jr-x", true, "Smith, J. Jr-x"},
      {"names refuse colon", 60, 2, 1, "a:b", false, ""},  {"no length", 0, 0, 1, "a", false, ""},
  };
  for (const Case& c : cases) {
    // Without the clearing, a refused case could read back the text of the case before it.
    SSCLEAR(h, 1, 1);
    setType(1, 1, editType(0x80, c.maxLength, c.charSet, c.charCase));
    EXPECT_EQ(SSSETDATA(h, 1, 1, c.text) != 0, c.accepted) << c.name;
    EXPECT_EQ(data(1, 1), c.stored) << c.name;
  }
}

}  // namespace
}  // namespace sheet::testing
