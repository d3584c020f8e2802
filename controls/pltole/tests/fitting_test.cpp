// The control's best-fit size and its scroll steps as figures.
#include <gtest/gtest.h>

#include <ostream>

#include "fitting.h"
#include "win16.h"

namespace {

using namespace pltole;

// Checks the fitting and scrolling arithmetic as plain numbers, without a window. Each table row
// carries its inputs and the expected result, and a parameterized test passes it to bestFit or
// scrollStep. Row names serve both as test names and in failure messages.
struct FitCase {
  const char* name;
  int objectWidth, objectHeight, clientWidth, clientHeight;
  int width, height;
};
// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class BestFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(BestFit, KeepsTheProportionsInsideTheClientArea) {
  const FitCase& c = GetParam();
  Size fit = bestFit(c.objectWidth, c.objectHeight, c.clientWidth, c.clientHeight);
  EXPECT_EQ(fit.width, c.width);
  EXPECT_EQ(fit.height, c.height);
}

// The object may grow as well as shrink: 30 by 30 in 200 by 60 becomes 60 by 60, limited by the
// height. An object of zero width has no proportions to keep and takes the whole client area.
INSTANTIATE_TEST_SUITE_P(Cases, BestFit,
                         ::testing::Values(FitCase{"twice as high", 40, 80, 100, 100, 50, 99},
                                           FitCase{"twice as wide", 80, 40, 100, 100, 99, 50},
                                           FitCase{"square in a wide area", 30, 30, 200, 60, 60, 60},
                                           FitCase{"tall in a flat area", 10, 100, 300, 50, 5, 41},
                                           FitCase{"no width fills the area", 0, 50, 120, 80, 120, 80}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "twice
                           // as high" becomes twice_as_high. Two row names must not become equal
                           // this way.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

struct ScrollCase {
  const char* name;
  int code, thumb, position, offset;
  bool moves;
  int newPosition, newOffset;
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollStep : public ::testing::TestWithParam<ScrollCase> {};

// An object 1000 pixels wide in a 300-pixel view, on a bar of 0..100.
TEST_P(ScrollStep, MovesByLinesAndPagesWithinTheObject) {
  const ScrollCase& c = GetParam();
  ScrollResult result;
  ASSERT_EQ(scrollStep(c.code, c.thumb, 300, 1000, c.position, 0, 100, c.offset, &result), c.moves);
  // For a step that is refused, such as SB_ENDSCROLL, the result is not looked at.
  if (!c.moves) return;
  EXPECT_EQ(result.position, c.newPosition);
  EXPECT_EQ(result.offset, c.newOffset);
}

// The object can move 1000 - 300 = 700 pixels. A line is 300 / 8 = 37 pixels, or 37 * 100 / 700 =
// 5 on the bar; a page is 300 pixels, or 42 on the bar, so 5 becomes 47. A page from 600 stops at
// 700 and 100. A line up at the start still counts as a move.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollStep,
                         ::testing::Values(ScrollCase{"line down", SB_LINEDOWN, 0, 0, 0, true, 5, 37},
                                           ScrollCase{"page down", SB_PAGEDOWN, 0, 5, 37, true, 47, 337},
                                           ScrollCase{"page past the end", SB_PAGEDOWN, 0, 90, 600, true, 100, 700},
                                           ScrollCase{"line up at the start", SB_LINEUP, 0, 0, 0, true, 0, 0},
                                           ScrollCase{"thumb", SB_THUMBPOSITION, 50, 10, 70, true, 15, 110},
                                           ScrollCase{"end of tracking", SB_ENDSCROLL, 0, 10, 70, false, 0, 0}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(ScrollStepRange, AnObjectThatFitsTheViewDoesNotScroll) {
  ScrollResult result;
  // An object exactly as wide as the view leaves a scrolling distance of 0, and a narrower one a
  // negative distance.
  EXPECT_FALSE(scrollStep(SB_LINEDOWN, 0, 300, 300, 0, 0, 100, 0, &result));
  EXPECT_FALSE(scrollStep(SB_LINEDOWN, 0, 300, 120, 0, 0, 100, 0, &result));
}

}  // namespace
