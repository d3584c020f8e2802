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
  void setAxis(size_t range, WORD rangeValue, size_t position, WORD positionValue) {
    FormView form(record());
    form.setU16(header::kHUnit, 96);
    form.setU16(header::kVUnit, 96);
    form.setU16(range, rangeValue);
    form.setU16(position, positionValue);
  }
  WORD read(size_t offset) {
    FormView form(record());
    return form.u16(offset);
  }
};

TEST_F(ScrollTest, ScrollCodesStepWithinTheRange) {
  struct Case {
    WORD code;
    int16_t thumb;
    WORD from;
    WORD expected;
  };
  const Case vertical[] = {
      {SB_LINEDOWN, 0, 2, 3}, {SB_LINEUP, 0, 2, 1},      {SB_PAGEDOWN, 0, 2, 5}, {SB_PAGEUP, 0, 2, 0},
      {SB_PAGEDOWN, 0, 9, 10}, {SB_THUMBPOSITION, 7, 2, 7}, {SB_THUMBTRACK, 7, 2, 2}, {SB_TOP, 0, 6, 0},
      {SB_BOTTOM, 0, 3, 10},
  };
  for (const Case& c : vertical) {
    setAxis(header::kVScrollRange, 10, header::kVScrollPos, c.from);
    scrollFormVertically(window_, c.code, c.thumb);
    EXPECT_EQ(read(header::kVScrollPos), c.expected) << "code " << c.code << " from " << c.from;
  }
  // Top and bottom are vertical only.
  setAxis(header::kHScrollRange, 10, header::kHScrollPos, 4);
  scrollFormHorizontally(window_, SB_BOTTOM, 0);
  EXPECT_EQ(read(header::kHScrollPos), 4);
  scrollFormHorizontally(window_, SB_LINEDOWN, 0);
  EXPECT_EQ(read(header::kHScrollPos), 5);
}

TEST_F(ScrollTest, ObjectWindowsMoveWithTheSurface) {
  int edit = add(kKindEditBox, "Edit", RECT{10, 150, 100, 170});
  createWindows();
  setAxis(header::kVScrollRange, 10, header::kVScrollPos, 0);
  scrollFormVertically(window_, SB_LINEDOWN, 0);
  RECT placed;
  GetWindowRect(windowOf(edit), &placed);
  EXPECT_EQ(placed.top, 150 - 96);
  EXPECT_EQ(rectOf(edit).top, 150) << "the stored rectangle stays in form coordinates";
}

TEST_F(ScrollTest, RangesFollowTheClientSize) {
  {
    FormView form(record());
    form.setU32(header::kStyle, WS_VSCROLL | WS_HSCROLL);
  }
  setAxis(header::kVScrollRange, 0, header::kVScrollPos, 20);
  setAxis(header::kHScrollRange, 0, header::kHScrollPos, 1);
  sizeFormScrollBars(window_, 480, 960);  // 5 inches across, 10 down
  EXPECT_EQ(read(header::kHScrollRange), 17);
  EXPECT_EQ(read(header::kVScrollRange), 12);
  EXPECT_EQ(read(header::kVScrollPos), 12) << "the position is limited to the range";
  EXPECT_EQ(read(header::kHScrollPos), 1);
  EXPECT_EQ(read(header::kViewHeight), 960);
  int low, high;
  GetScrollRange(window_, SB_VERT, &low, &high);
  EXPECT_EQ(high, 12);

  sizeFormScrollBars(window_, 22 * 96 + 5, 22 * 96);
  EXPECT_EQ(read(header::kHScrollRange), 0);
  EXPECT_EQ(read(header::kVScrollRange), 0);
  EXPECT_EQ(read(header::kVScrollPos), 0);
}

TEST_F(ScrollTest, ABarTheStyleLacksKeepsItsRange) {
  {
    FormView form(record());
    form.setU32(header::kStyle, WS_VSCROLL);
  }
  setAxis(header::kHScrollRange, 7, header::kHScrollPos, 0);
  sizeFormScrollBars(window_, 480, 480);
  EXPECT_EQ(read(header::kHScrollRange), 7);
  EXPECT_EQ(read(header::kVScrollRange), 17);
}

TEST_F(ScrollTest, ZeroUnitsDoNotDivideByZero) {
  {
    FormView form(record());
    form.setU32(header::kStyle, WS_VSCROLL);
    form.setU16(header::kVUnit, 0);
  }
  sizeFormScrollBars(window_, 480, 480);
  EXPECT_EQ(read(header::kVScrollRange), 0);
}

}  // namespace
