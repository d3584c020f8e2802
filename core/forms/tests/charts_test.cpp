// Charts of table ranges through our chart server: the range and style rules, a bar chart and a
// pie pasted as bitmaps into picture objects with the clipboard left empty, the refusals, and the
// server closed with the last form. The form with its two charts is written to the test folder
// (charts_form.png) to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/charts.h"
#include "kinds_test_support.h"
#include "model/object_data.h"

namespace {

using namespace plt;
using plt::testing::KindsTest;

struct RangeCase {
  const char* name;
  const char* text;
  bool valid;
  ChartRange expected;
};
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class ChartRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChartRangeTest, ParsesAsTheCellNamesSay) {
  ChartRange range;
  ASSERT_EQ(parseChartRange(GetParam().text, &range), GetParam().valid);
  if (!GetParam().valid) return;
  EXPECT_EQ(range.firstColumn, GetParam().expected.firstColumn);
  EXPECT_EQ(range.firstRow, GetParam().expected.firstRow);
  EXPECT_EQ(range.lastColumn, GetParam().expected.lastColumn);
  EXPECT_EQ(range.lastRow, GetParam().expected.lastRow);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ChartRangeTest,
                         ::testing::Values(RangeCase{"B2_C9", "B2:C9", true, {2, 2, 3, 9}},
                                           RangeCase{"lower_case", "b2:c9", true, {2, 2, 3, 9}},
                                           RangeCase{"two_letters", "AA1:AB3", true, {27, 1, 28, 3}},
                                           RangeCase{"no_colon", "B2", false, {}},
                                           RangeCase{"three_letters", "ABC1:ABD2", false, {}},
                                           RangeCase{"row_zero", "A0:B2", false, {}},
                                           RangeCase{"no_row", "A:B2", false, {}},
                                           RangeCase{"no_letters", "12:B2", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartStyle, FollowsTheKindAndItsOptions) {
  EXPECT_EQ(chartStyle(3), 0x2000);
  EXPECT_EQ(chartStyle(4 + 512), 0x2800);
  EXPECT_EQ(chartStyle(3 + 256 + 1024), 0x1000);
  EXPECT_EQ(chartStyle(6), 0x600C);
  EXPECT_EQ(chartStyle(1), 0);
  EXPECT_EQ(chartStyle(99), 0);
}

class ChartTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    bars_ = add(kKindPicture, "Bars", RECT{10, 10, 250, 170});
    pie_ = add(kKindPicture, "Pie", RECT{260, 10, 390, 170});
    table_ = add(kKindTable, "Sales", RECT{10, 180, 390, 290});
    createWindows();
    SETOBJECTDATA(window_, table_, MAKELONG(NEWTEXTHANDLE("North\t3\t5\r\nSouth\t4\t1\r\nEast\t6\t2\r\n"), 0),
                  kDataText, 0);
  }
  void TearDown() override {
    _CLOSEGSW();
    KindsTest::TearDown();
  }
  bool hasBitmap(int index) { return (dataFormatOf(index) & kDataFormatMask) == kDataBitmap && dataOf(index) != 0; }
  static bool clipboardEmpty() { return CountClipboardFormats() == 0; }

  int bars_ = -1, pie_ = -1, table_ = -1;
};

TEST_F(ChartTest, ABarChartAndAPieGoIntoPictureObjects) {
  EXPECT_EQ(GSCREATECHART(window_, "Bars", "Sales", "B1:C3", 3, "A", "0"), 1);
  EXPECT_TRUE(hasBitmap(bars_));
  EXPECT_TRUE(clipboardEmpty());
  EXPECT_EQ(GSCREATECHART(window_, "Pie", "Sales", "B1:B3", 1, "%", "A"), 1);
  EXPECT_TRUE(hasBitmap(pie_));
  EXPECT_TRUE(clipboardEmpty());
  BITMAP info{};
  GetObject(static_cast<HBITMAP>(dataOf(bars_)), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 480);
  InvalidateRect(window_, nullptr, TRUE);
  PltPumpUntilIdle();
  std::string picture = (std::filesystem::temp_directory_path() / "charts_form.png").string();
  EXPECT_TRUE(PltWriteWindowPNG(window_, picture.c_str()));
}

TEST_F(ChartTest, MalformedChartsAnswerZeroAndPasteNothing) {
  struct Case {
    const char* why;
    const char* source;
    const char* range;
    int32_t type;
    const char* label;
  };
  for (const Case& c : {Case{"no colon", "Sales", "B1", 3, "A"}, Case{"three letters", "Sales", "ABC1:ABD2", 3, "A"},
                        Case{"no such source", "Nobody", "B1:C3", 3, "A"},
                        Case{"not a table", "Pie", "B1:C3", 3, "A"}, Case{"percent of bars", "Sales", "B1:C3", 3, "%"},
                        Case{"long label column", "Sales", "B1:C3", 3, "ABC"}}) {
    EXPECT_EQ(GSCREATECHART(window_, "Bars", c.source, c.range, c.type, c.label, ""), 0) << c.why;
  }
  EXPECT_FALSE(hasBitmap(bars_));
  EXPECT_EQ(_CLOSEGSW(), 1);
  EXPECT_EQ(_CLOSEGSW(), 1) << "closing twice is harmless";
}

}  // namespace
