// Charts of table and spreadsheet ranges through our chart server: the range and style rules, a
// bar chart and a pie pasted as bitmaps into picture objects with the clipboard left empty, the
// same charts of a spreadsheet holding the table's cells drawn pixel for pixel alike, the
// refusals, and the server closed with the last form. The form with its two charts is written to
// the test folder (charts_form.png) to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/objects/charts.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "kinds_test_support.h"
#include "model/object_data.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::KindsTest;

// Tests the chart code from its parsing rules up to finished pictures. The range and style tests
// call their functions directly; the others use ChartTest, whose form holds a table, a spreadsheet
// and four pictures to draw into. A chart counts as drawn when its picture object holds a bitmap,
// and the clipboard it passed through must be empty afterwards. Table and spreadsheet charts are
// compared by their bitmap bytes, so the paired pictures must have the same size.
struct RangeCase {
  const char* name;
  const char* text;
  bool valid;
  ChartRange expected;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class ChartRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChartRangeTest, ParsesAsTheCellNamesSay) {
  ChartRange range;
  ASSERT_EQ(parseChartRange(GetParam().text, &range), GetParam().valid);
  // A refused range has no expected numbers, so only the refusal is checked.
  if (!GetParam().valid) return;
  EXPECT_EQ(range.firstColumn, GetParam().expected.firstColumn);
  EXPECT_EQ(range.firstRow, GetParam().expected.firstRow);
  EXPECT_EQ(range.lastColumn, GetParam().expected.lastColumn);
  EXPECT_EQ(range.lastRow, GetParam().expected.lastRow);
}

// The expected numbers are first column, first row, last column, last row. Two letters count in
// base 26 from A = 1, so AA is 26 + 1 = 27 and AB is 28. Rows end at 32767, the largest signed
// 16-bit number. The names become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, ChartRangeTest,
                         ::testing::Values(RangeCase{"B2_C9", "B2:C9", true, {2, 2, 3, 9}},
                                           RangeCase{"lower_case", "b2:c9", true, {2, 2, 3, 9}},
                                           RangeCase{"two_letters", "AA1:AB3", true, {27, 1, 28, 3}},
                                           RangeCase{"no_colon", "B2", false, {}},
                                           RangeCase{"three_letters", "ABC1:ABD2", false, {}},
                                           RangeCase{"row_zero", "A0:B2", false, {}},
                                           RangeCase{"no_row", "A:B2", false, {}},
                                           RangeCase{"no_letters", "12:B2", false, {}},
                                           RangeCase{"last_16_bit_row", "A1:B32767", true, {1, 1, 2, 32767}},
                                           RangeCase{"row_beyond_16_bits", "A1:B32768", false, {}},
                                           RangeCase{"row_beyond_int", "A1:B99999999999", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Options are added to the kind's number, as in 4 + 512, and change bits of the style. An unknown
// kind such as 99 gives 0, the same as kind 1.
TEST(ChartStyle, FollowsTheKindAndItsOptions) {
  EXPECT_EQ(chartStyle(3), 0x2000);
  EXPECT_EQ(chartStyle(4 + 512), 0x2800);
  EXPECT_EQ(chartStyle(3 + 256 + 1024), 0x1000);
  EXPECT_EQ(chartStyle(6), 0x600C);
  EXPECT_EQ(chartStyle(1), 0);
  EXPECT_EQ(chartStyle(99), 0);
}

// GSCreateChart's arguments after the destination and the source.
struct ChartArgs {
  const char* range;
  int32_t type;
  const char* label;
  // The default lets the malformed cases below leave the legend out.
  const char* legend = "";
};

class ChartTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    bars_ = add(kKindPicture, "Bars", RECT{10, 10, 250, 170});
    pie_ = add(kKindPicture, "Pie", RECT{260, 10, 390, 170});
    // The sheet's charts, as large as the table's, are drawn alike.
    sheetBars_ = add(kKindPicture, "SheetBars", RECT{10, 180, 250, 340});
    // 130 by 160 like "Pie", so that the two pies can be compared byte by byte.
    add(kKindPicture, "SheetPie", RECT{260, 180, 390, 340});
    table_ = add(kKindTable, "Sales", RECT{10, 180, 190, 290});
    add(kKindSpreadsheet, "Sheet", RECT{200, 180, 390, 290});
    // Windows are made once the objects are in place; an object added later has none, which the
    // malformed cases make use of.
    createWindows();
    // Tabs part the cells and line ends the rows, so B1:C3 holds 3 and 5, 4 and 1, 6 and 2, with
    // the labels in column A.
    SETOBJECTDATA(window_, table_, MAKELONG(NEWTEXTHANDLE("North\t3\t5\r\nSouth\t4\t1\r\nEast\t6\t2\r\n"), 0),
                  kDataText, 0);
  }
  // Gives the table column titles and the sheet the table's titles and cells.
  void fillSheetLikeTheTable() {
    // Columns count from 1 and the array from 0, so column 2 gets "1993". Row 0 takes the titles.
    const char* titles[] = {"Region", "1993", "1994"};
    for (int c = 1; c <= 3; ++c) {
      ASSERT_NE(objectBuiltinSetText(window_, "Sales", titles[c - 1], 0, c), 0);
      ASSERT_NE(objectBuiltinSetText(window_, "Sheet", titles[c - 1], 0, c), 0);
    }
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) {
        char text[kObjectTextSize] = {};
        // The cells are copied as the table gives them back, so both sources hold the same text.
        GETOBJECTTEXT(window_, "Sales", r, c, text);
        ASSERT_EQ(objectBuiltinSetText(window_, "Sheet", text, r, c), 1);
      }
    }
    // Reads one title back, to be sure that row 0 really took it before charts rely on it as a
    // legend.
    char title[kObjectTextSize] = {};
    GETOBJECTTEXT(window_, "Sales", 0, 2, title);
    ASSERT_STREQ(title, "1993");
  }
  // The bitmap is asked for its size first, because the buffer must hold the full width in bytes
  // of each row times the height.
  std::vector<BYTE> bitmapBits(int index) {
    auto bitmap = static_cast<HBITMAP>(dataOf(index));
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    return bits;
  }
  void TearDown() override {
    // The chart server is closed while the form still exists; the base class takes the form down
    // afterwards.
    _CLOSEGSW();
    KindsTest::TearDown();
  }
  // The format word may carry other bits, so it is masked before the comparison.
  bool hasBitmap(int index) { return (dataFormatOf(index) & kDataFormatMask) == kDataBitmap && dataOf(index) != 0; }
  static bool clipboardEmpty() { return CountClipboardFormats() == 0; }

  int32_t chart(const char* destination, const char* source, const ChartArgs& a) {
    return CREATECHART(window_, destination, source, a.range, a.type, a.label, a.legend);
  }

  int bars_ = -1, pie_ = -1, table_ = -1, sheetBars_ = -1;
};

TEST_F(ChartTest, ABarChartAndAPieGoIntoPictureObjects) {
  EXPECT_EQ(CREATECHART(window_, "Bars", "Sales", "B1:C3", 3, "A", "0"), 1);
  EXPECT_TRUE(hasBitmap(bars_));
  EXPECT_TRUE(clipboardEmpty());
  EXPECT_EQ(CREATECHART(window_, "Pie", "Sales", "B1:B3", 1, "%", "A"), 1);
  EXPECT_TRUE(hasBitmap(pie_));
  EXPECT_TRUE(clipboardEmpty());
  // Each chart is drawn at the size of its object.
  BITMAP info{};
  GetObject(static_cast<HBITMAP>(dataOf(bars_)), sizeof info, &info);
  // The sizes follow from the rectangles in SetUp: 250 - 10 = 240 and 170 - 10 = 160 for the bars,
  // 390 - 260 = 130 for the pie.
  EXPECT_EQ(info.bmWidth, 240);
  EXPECT_EQ(info.bmHeight, 160);
  GetObject(static_cast<HBITMAP>(dataOf(pie_)), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 130);
  EXPECT_EQ(info.bmHeight, 160);
  // The window has to be painted with the new bitmaps before it is written to the picture file.
  InvalidateRect(window_, nullptr, TRUE);
  PltPumpUntilIdle();
  std::string picture = (std::filesystem::temp_directory_path() / "charts_form.png").string();
  EXPECT_TRUE(PltWriteWindowPNG(window_, picture.c_str()));
}

// The sheet's values, labels (column A) and legends (the header row, legend row 0; the first
// column for the pie's percentages) are the table's: the charts come out alike.
TEST_F(ChartTest, ASpreadsheetChartsAsATableWithTheSameCells) {
  fillSheetLikeTheTable();
  struct Pair {
    const char* tableChart;
    const char* sheetChart;
    ChartArgs args;
  };
  for (const Pair& c : {Pair{"Bars", "SheetBars", {"B1:C3", 3, "A", "0"}}, Pair{"Pie", "SheetPie", {"B1:B3", 1, "%", "A"}}}) {
    ASSERT_EQ(chart(c.tableChart, "Sales", c.args), 1) << c.tableChart;
    ASSERT_EQ(chart(c.sheetChart, "Sheet", c.args), 1) << c.sheetChart;
    // Looked up by name, since the index of "SheetPie" is not kept.
    int table = _FINDOBJECT(window_, c.tableChart, nullptr, nullptr), sheet = _FINDOBJECT(window_, c.sheetChart, nullptr, nullptr);
    ASSERT_TRUE(hasBitmap(sheet)) << c.sheetChart;
    EXPECT_TRUE(clipboardEmpty()) << c.sheetChart;
    // Compared inside EXPECT_TRUE so that a difference does not print both bitmaps byte by byte.
    EXPECT_TRUE(bitmapBits(sheet) == bitmapBits(table)) << c.sheetChart;
  }
  // Other headers give another legend, another number another bar.
  std::vector<BYTE> before = bitmapBits(sheetBars_);
  // Only the title of column 3 changes, from "1994", so a different bitmap can come only from the
  // legend.
  ASSERT_EQ(objectBuiltinSetText(window_, "Sheet", "Next year", 0, 3), 1);
  ASSERT_EQ(chart("SheetBars", "Sheet", {"B1:C3", 3, "A", "0"}), 1);
  EXPECT_TRUE(bitmapBits(sheetBars_) != before) << "the legend is the header row";
  // Taken afresh, so that the next difference comes from the number alone: row 2, column 2 goes
  // from 4 to 9.
  before = bitmapBits(sheetBars_);
  ASSERT_EQ(objectBuiltinSetText(window_, "Sheet", "9", 2, 2), 1);
  ASSERT_EQ(chart("SheetBars", "Sheet", {"B1:C3", 3, "A", "0"}), 1);
  EXPECT_TRUE(bitmapBits(sheetBars_) != before) << "the values are the cells";
}

TEST_F(ChartTest, AnOutsideLibraryDrawsAChartThroughTheExport) {
  HINSTANCE library = LoadLibrary("PLTAPITEST.DLL");
  // In the 16-bit interface LoadLibrary answers an error code below 32 when it fails, not a null
  // handle.
  ASSERT_GE(library, 32u);
  using Chart = int16_t (*)(HWND);
  auto chartForm = reinterpret_cast<Chart>(GetProcAddress(library, "CHARTFORM"));
  ASSERT_NE(chartForm, nullptr);
  // The library returns ten times the first result plus the second: 1 * 10 + 0 = 10.
  EXPECT_EQ(chartForm(window_), 10) << "the bars drawn, the percentages of bars refused";
  EXPECT_TRUE(hasBitmap(bars_));
  EXPECT_FALSE(hasBitmap(pie_));
  EXPECT_TRUE(clipboardEmpty());
  FreeLibrary(library);
}

// The refusals come from the range, the source, the label column or the kind. CV is column 3 * 26
// + 22 = 100, so A1:CV100 asks for 10000 cells, more than the 8192 allowed.
TEST_F(ChartTest, MalformedChartsAnswerZeroAndPasteNothing) {
  add(kKindSpreadsheet, "Windowless");
  struct Case {
    const char* why;
    const char* source;
    ChartArgs args;
  };
  for (const Case& c : {Case{"no colon", "Sales", {"B1", 3, "A"}}, Case{"three letters", "Sales", {"ABC1:ABD2", 3, "A"}},
                        Case{"no such source", "Nobody", {"B1:C3", 3, "A"}}, Case{"not a table", "Pie", {"B1:C3", 3, "A"}},
                        Case{"percent of bars", "Sales", {"B1:C3", 3, "%"}},
                        Case{"long label column", "Sales", {"B1:C3", 3, "ABC"}},
                        Case{"spreadsheet without window", "Windowless", {"B1:C3", 3, "A"}},
                        Case{"more than 8192 cells", "Sales", {"A1:CV100", 3, "A"}},
                        Case{"percent of sheet bars", "Sheet", {"B1:C3", 3, "%"}}}) {
    EXPECT_EQ(chart("Bars", c.source, c.args), 0) << c.why;
  }
  // All cases aim at the same picture, so one look after the loop shows that none of them left a
  // bitmap.
  EXPECT_FALSE(hasBitmap(bars_));
  EXPECT_EQ(_CLOSEGSW(), 1);
  EXPECT_EQ(_CLOSEGSW(), 1) << "closing twice is harmless";
}

}  // namespace
