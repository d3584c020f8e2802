// The designer's arithmetic, case by case: where the frame's children go, the snap grid, the
// scroll ranges of the design area, the toolbox's keyboard moves, the palette's columns and the
// renumbering of the tab order.
#include <gtest/gtest.h>

#include <vector>

#include "designer/command_processor.h"
#include "designer/design_scrolling.h"
#include "designer/designer_settings.h"
#include "designer/designer_state.h"
#include "designer/tab_order.h"
#include "designer/toolbox.h"
#include "designer_test_support.h"
#include "win16.h"

namespace plt::testing {
namespace {

using designer::childLayout;

// One row of the layout table: the inputs and the expected rectangles, each as left, top, right,
// bottom. Rows without rulers leave the three ruler rectangles empty, and the test does not
// compare them.
struct LayoutCase {
  const char* name;
  int dpi;
  bool rulers;
  RECT surface, horizontal, vertical, corner;
};
// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class ChildLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A 640 by 480 client area under a status line 20 pixels high.
TEST_P(ChildLayoutTest, StatusLineRulersAndSurfaceShareTheClientArea) {
  const LayoutCase& c = GetParam();
  designer::ChildLayout layout = childLayout(640, 480, 20, c.dpi, c.dpi, c.rulers);
  EXPECT_EQ(layout.status, (RECT{0, 0, 640, 20}));
  EXPECT_EQ(layout.surface, c.surface);
  // Without rulers only the status line and the surface have a defined place.
  if (!c.rulers) return;
  EXPECT_EQ(layout.rulers[0], c.horizontal);
  EXPECT_EQ(layout.rulers[1], c.vertical);
  EXPECT_EQ(layout.rulers[2], c.corner);
}

// The ruler thickness is dpi / 6, so 16 at 96 dpi and 20 at 120. In Rulers120 the status line ends
// at y = 20, the corner fills (0, 20) to (20, 40), and the surface starts at (20, 40), right of
// one ruler and below the other.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChildLayoutTest,
    ::testing::Values(LayoutCase{"NoRulers96", 96, false, {0, 20, 640, 480}, {}, {}, {}},
                      LayoutCase{"NoRulers120", 120, false, {0, 20, 640, 480}, {}, {}, {}},
                      LayoutCase{"Rulers96", 96, true, {16, 36, 640, 480}, {16, 20, 640, 36}, {0, 36, 16, 480},
                                 {0, 20, 16, 36}},
                      LayoutCase{"Rulers120", 120, true, {20, 40, 640, 480}, {20, 20, 640, 40}, {0, 40, 20, 480},
                                 {0, 20, 20, 40}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The second argument of `gridStep` asks for the finer grid. At 120 dpi the steps are 7 and 4, so
// two fine steps do not make a coarse one.
TEST(DesignerSnap, CoordinatesGoToTheNearestGridLine) {
  EXPECT_EQ(designer::gridStep(96, false), 6);
  EXPECT_EQ(designer::gridStep(96, true), 3);
  EXPECT_EQ(designer::gridStep(120, false), 7);
  EXPECT_EQ(designer::gridStep(120, true), 4);
  // The rows fix the rounding too: 33 lies halfway between 30 and 36 and goes up, -9 goes to -6,
  // -4 by 6 goes to 0, and 4 by 3 goes to 6. A step of 0 leaves the coordinate as it is.
  struct Case {
    int value, step, expected;
  } cases[] = {{30, 6, 30}, {32, 6, 30}, {33, 6, 36}, {35, 6, 36}, {0, 6, 0},
               {-2, 6, 0},  {-4, 6, 0},  {-9, 6, -6}, {3, 3, 3},   {4, 3, 6},  {7, 0, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(designer::snapCoordinate(c.value, c.step), c.expected) << c.value << " by " << c.step;
}

// The maximum is 22 less the whole steps in view, plus one, and not below 0. A view of 480 at 96
// shows 5 steps, giving 22 - 5 + 1 = 18; 2208 is 23 steps and gives 0.
TEST(DesignerScrolling, TheDesignAreaIsTwentyTwoStepsAndAnUnsetUnitScrollsNothing) {
  struct Case {
    int view, unit, expected;
  } cases[] = {{480, 96, 18}, {96, 96, 22}, {2112, 96, 1}, {2200, 96, 1}, {2208, 96, 0}, {5000, 96, 0},
               {600, 120, 18}, {480, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(designer::scrollMaximum(c.view, c.unit), c.expected) << c.view << " pixels at " << c.unit;
}

// Buttons are numbered row by row in two columns, so even indexes form the first column, and up
// and down move by 2. Down from 16 of 18 goes on at the top of the second column, 1. With 17
// buttons cell 17 is empty, so down from 15 goes to 0. A result of -1 means the selection stays.
TEST(DesignerToolbox, KeysMoveTheSelectionThroughTheColumnsAndWrap) {
  struct Case {
    const char* what;
    int selected, buttons;
    UINT key;
    int expected;
  } cases[] = {
      {"down from the last of the first column", 16, 18, VK_DOWN, 1},
      {"up from the first of the second column", 1, 18, VK_UP, 16},
      {"right from the last wraps", 17, 18, VK_RIGHT, 0},
      {"left from the first wraps", 0, 18, VK_LEFT, 17},
      {"down onto the empty last cell skips to the other column", 15, 17, VK_DOWN, 0},
      {"home", 9, 18, VK_HOME, 0},
      {"end", 3, 18, VK_END, 17},
      {"home on the first does nothing", 0, 18, VK_HOME, -1},
      {"end on the last does nothing", 17, 18, VK_END, -1},
      {"home with nothing selected", -1, 18, VK_HOME, 0},
      {"down in the middle", 4, 18, VK_DOWN, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(designer::keyedButton(c.selected, c.buttons, 2, c.key), c.expected) << c.what;
  // Tool commands do not run in sequence with the button index, and an index past the last button
  // gives -1.
  EXPECT_EQ(designer::toolCommand(0), 50);
  EXPECT_EQ(designer::toolCommand(7), 550);
  EXPECT_EQ(designer::toolCommand(17), 58);
  EXPECT_EQ(designer::toolCommand(18), -1);
}

// The rows fit twelve buttons to a column with two columns at least: 24 still fit in two, 25 need
// a third and 37 a fourth.
TEST(DesignerToolbox, PaletteColumnsGrowPastEighteenButtons) {
  struct Case {
    int buttons, columns;
  } cases[] = {{1, 2}, {18, 2}, {19, 2}, {24, 2}, {25, 3}, {27, 3}, {37, 4}};
  for (const Case& c : cases) EXPECT_EQ(designer::paletteColumns(c.buttons), c.columns) << c.buttons;
}

// Places count from 1 and are clamped to the list, and the return value is the place really taken.
// Moving 2 to 9 among four ids puts 20 last and returns 4.
TEST(DesignerTabOrder, AnIdMovesToItsNewPlaceAndTheOthersMakeRoom) {
  struct Case {
    const char* what;
    int from, to;
    std::vector<WORD> expected;
    int place;
  } cases[] = {
      {"third to first", 3, 1, {30, 10, 20, 40}, 1},
      {"first to third", 1, 3, {20, 30, 10, 40}, 3},
      {"zero counts as first", 2, 0, {20, 10, 30, 40}, 1},
      {"beyond the count counts as last", 2, 9, {10, 30, 40, 20}, 4},
      {"same place", 2, 2, {10, 20, 30, 40}, 2},
  };
  for (const Case& c : cases) {
    // `moveInOrder` changes the vector it is given, so each case starts from a fresh one.
    std::vector<WORD> order{10, 20, 30, 40};
    EXPECT_EQ(designer::moveInOrder(order, c.from, c.to), c.place) << c.what;
    EXPECT_EQ(order, c.expected) << c.what;
  }
}

// The ids on either side of each range are tested: 41 to 42 and 401 to 415 count, while 40, 43,
// 400 and 416 do not.
TEST(DesignerCommands, OnlyFillPatternIdsAreFillPatterns) {
  for (int id : {41, 42, 401, 408, 415}) EXPECT_TRUE(designer::isFillPattern(id)) << id;
  for (int id : {0, 40, 43, 100, 400, 416, 1040}) EXPECT_FALSE(designer::isFillPattern(id)) << id;
}

}  // namespace
}  // namespace plt::testing
