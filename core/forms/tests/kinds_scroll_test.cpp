// Scrolling of running forms: steps by scroll code, clamping to the range, the ranges that follow
// the client size, and the objects' windows moving with the surface.
#include <gtest/gtest.h>

#include "forms/window/form_scroll.h"
#include "kinds_test_support.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::KindsTest;

class ScrollTest : public KindsTest {
 protected:
  // Writes the scroll state straight into the form record. Both units are set whichever axis is
  // named, so one scroll step is 96 pixels in either direction.
  void setAxis(FormAxis axis, WORD range, WORD position) {
    FormView form(record());
    form.setUnit(FormAxis::across, 96);
    form.setUnit(FormAxis::down, 96);
    form.setScrollRange(axis, range);
    form.setScrollPos(axis, position);
  }
  WORD rangeOf(FormAxis axis) { return FormView(record()).scrollRange(axis); }
  WORD positionOf(FormAxis axis) { return FormView(record()).scrollPos(axis); }
};

TEST_F(ScrollTest, ScrollCodesStepWithinTheRange) {
  struct Case {
    WORD code;
    int16_t thumb;
    WORD from;
    WORD expected;
  };
  // The range is 10 and a page is 3 steps: 2 goes to 5, while 2 - 3 stops at 0 and 9 + 3 stops at
  // 10. The thumb value counts only for SB_THUMBPOSITION; SB_THUMBTRACK leaves the position alone
  // while the thumb is still being dragged.
  const Case vertical[] = {
      {SB_LINEDOWN, 0, 2, 3}, {SB_LINEUP, 0, 2, 1},      {SB_PAGEDOWN, 0, 2, 5}, {SB_PAGEUP, 0, 2, 0},
      {SB_PAGEDOWN, 0, 9, 10}, {SB_THUMBPOSITION, 7, 2, 7}, {SB_THUMBTRACK, 7, 2, 2}, {SB_TOP, 0, 6, 0},
      {SB_BOTTOM, 0, 3, 10},
  };
  for (const Case& c : vertical) {
    setAxis(FormAxis::down, 10, c.from);
    scrollFormVertically(window_, c.code, c.thumb);
    EXPECT_EQ(positionOf(FormAxis::down), c.expected) << "code " << c.code << " from " << c.from;
  }
  // Top and bottom are vertical only.
  setAxis(FormAxis::across, 10, 4);
  scrollFormHorizontally(window_, SB_BOTTOM, 0);
  EXPECT_EQ(positionOf(FormAxis::across), 4);
  scrollFormHorizontally(window_, SB_LINEDOWN, 0);
  EXPECT_EQ(positionOf(FormAxis::across), 5);
}

TEST_F(ScrollTest, ObjectWindowsMoveWithTheSurface) {
  int edit = add(kKindEditBox, "Edit", RECT{10, 150, 100, 170});
  createWindows();
  setAxis(FormAxis::down, 10, 0);
  // One step moves the edit window from 150 to 54. The form sits at the screen's origin, so the
  // screen rectangle can be compared with form coordinates directly.
  scrollFormVertically(window_, SB_LINEDOWN, 0);
  RECT placed;
  GetWindowRect(windowOf(edit), &placed);
  EXPECT_EQ(placed.top, 150 - 96);
  EXPECT_EQ(rectOf(edit).top, 150) << "the stored rectangle stays in form coordinates";
}

TEST_F(ScrollTest, RangesFollowTheClientSize) {
  {
    FormView form(record());
    form.setStyle(WS_VSCROLL | WS_HSCROLL);
  }
  setAxis(FormAxis::down, 0, 20);
  setAxis(FormAxis::across, 0, 1);
  // The range is what remains of 22 units after the visible ones: 480 / 96 = 5 leaves 17, and 960
  // / 96 = 10 leaves 12. The down position of 20 is then cut to 12, while 1 across still fits.
  sizeFormScrollBars(window_, 480, 960);  // 5 inches across, 10 down
  EXPECT_EQ(rangeOf(FormAxis::across), 17);
  EXPECT_EQ(rangeOf(FormAxis::down), 12);
  EXPECT_EQ(positionOf(FormAxis::down), 12) << "the position is limited to the range";
  EXPECT_EQ(positionOf(FormAxis::across), 1);
  EXPECT_EQ(FormView(record()).viewExtent(FormAxis::down), 960);
  int low, high;
  GetScrollRange(window_, SB_VERT, &low, &high);
  EXPECT_EQ(high, 12);

  // Once all 22 units are visible nothing is left to scroll, so the range and with it the position
  // fall to 0. The extra 5 pixels must not push the range below zero.
  sizeFormScrollBars(window_, 22 * 96 + 5, 22 * 96);
  EXPECT_EQ(rangeOf(FormAxis::across), 0);
  EXPECT_EQ(rangeOf(FormAxis::down), 0);
  EXPECT_EQ(positionOf(FormAxis::down), 0);
}

TEST_F(ScrollTest, ABarTheStyleLacksKeepsItsRange) {
  {
    FormView form(record());
    form.setStyle(WS_VSCROLL);
  }
  // Only the vertical style is set, so the 7 across must survive, while the range down is worked
  // out anew as 22 - 5 = 17.
  setAxis(FormAxis::across, 7, 0);
  sizeFormScrollBars(window_, 480, 480);
  EXPECT_EQ(rangeOf(FormAxis::across), 7);
  EXPECT_EQ(rangeOf(FormAxis::down), 17);
}

TEST_F(ScrollTest, ZeroUnitsDoNotDivideByZero) {
  {
    FormView form(record());
    form.setStyle(WS_VSCROLL);
    // setAxis is not used in this test, since it would set the unit back to 96. With a unit of 0
    // the range becomes 0.
    form.setUnit(FormAxis::down, 0);
  }
  sizeFormScrollBars(window_, 480, 480);
  EXPECT_EQ(rangeOf(FormAxis::down), 0);
}

}  // namespace
