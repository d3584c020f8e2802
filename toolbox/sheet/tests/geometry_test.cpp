// Column widths in pixels by unit type at 96 and 120 dots per inch, and the grid line positions
// with frozen columns.
#include "sheet_fixture.h"

#include "sheet/geometry.h"

namespace sheet::testing {
namespace {

// Widths are checked as pixels under a forced screen resolution and unit type, and column
// positions under a frozen column and a scrolled view. The cases write both settings straight into
// the sheet, so the results do not depend on the real screen.
struct WidthCase {
  const char* name;
  int dpi;
  int unitType;
  double width;
  int pixels;  // -1: eight character widths and the grid line(s)
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ColumnPixels : public SheetTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ColumnPixels, FollowTheUnitAndTheScreen) {
  const WidthCase& c = GetParam();
  sheet->logPixelsX = static_cast<int16_t>(c.dpi);
  sheet->unitType = static_cast<int16_t>(c.unitType);
  int expected = c.pixels;
  // The character width depends on the font, so this expectation is computed: one grid line pixel
  // at 96 dots, two at 120.
  if (expected == -1) expected = 8 * sheet->charWidth + 1 + (c.dpi == 120 ? 1 : 0);
  EXPECT_EQ(COLUNITSTOPX(*sheet, c.width), expected);
}

// A width of -1 is the default of 8 units: 8 * 8 + 1 = 65 at 96 dots and 8 * 10 + 2 = 82 at 120.
// -2 and -4 stand for a half and a quarter of it, 33 and 17. In twips no grid line is added.
INSTANTIATE_TEST_SUITE_P(
    Geometry, ColumnPixels,
    ::testing::Values(WidthCase{"units_default_96", 96, 1, -1.0, 65}, WidthCase{"twips_default_96", 96, 2, -1.0, 64},
                      WidthCase{"chars_default_96", 96, 0, -1.0, -1}, WidthCase{"units_half_96", 96, 1, -2.0, 33},
                      WidthCase{"units_quarter_96", 96, 1, -4.0, 17}, WidthCase{"hidden_has_no_grid_line", 96, 1, 0.0, 0},
                      WidthCase{"units_default_120_one_pixel_more", 120, 1, -1.0, 82},
                      WidthCase{"chars_default_120", 120, 0, -1.0, -1}, WidthCase{"twips_default_120", 120, 2, -1.0, 80},
                      WidthCase{"units_ten_120", 120, 1, 10.0, 102}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(SheetTest, ScrolledColumnsLeftOfTheViewTakeItsPosition) {
  ASSERT_TRUE(SSSETFREEZE(h, 1, 0));
  sheet->leftCol = 5;
  int header = SHEETCOLWIDTHPX(*sheet, 0), column = SHEETCOLWIDTHPX(*sheet, 1);
  EXPECT_EQ(SHEETCOLPOS(*sheet, sheet->leftCol, 1), -1 + header);                // the frozen column
  EXPECT_EQ(SHEETCOLPOS(*sheet, sheet->leftCol, 5), -1 + header + column);       // first shown after it
  EXPECT_EQ(SHEETCOLPOS(*sheet, sheet->leftCol, 3), SHEETCOLPOS(*sheet, sheet->leftCol, 5));  // scrolled away
  // Columns 1, 5 and 6 lie before column 7, hence three widths; the hidden 2 to 4 add nothing.
  EXPECT_EQ(SHEETCOLPOS(*sheet, sheet->leftCol, 7), -1 + header + 3 * column);
}

}  // namespace
}  // namespace sheet::testing
