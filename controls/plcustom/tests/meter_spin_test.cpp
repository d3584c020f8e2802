// The meter's percentage bar and the spin's repeating notifications on the layer's clock.
#include <gtest/gtest.h>

#include "test_host.h"

namespace {

using pctest::host;

// Fixes the clock before the host exists and releases it after the host is gone, so that timers
// started in a test run on the fixed time from beginning to end. Time then moves when a test calls
// PltTestAdvance, which makes exact notification counts possible.
class MeterSpin : public ::testing::Test {
 protected:
  void SetUp() override {
    PltClockFix(nullptr, 100000);
    pctest::createHost();
  }
  void TearDown() override {
    pctest::destroyHost();
    PltClockRelease();
  }
};

constexpr COLORREF kBar = RGB(0, 0, 128);
constexpr COLORREF kBackground = RGB(192, 192, 192);

// The meter answers colour queries itself when the parent gives no brush: a parent that answers
// one with a bar colour in the text colour.
void answerMeterColours() {
  host().colourAnswer = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  host().textColour = kBar;
}

TEST_F(MeterSpin, MeterShowsThePercentageOfItsMaximum) {
  answerMeterColours();
  HWND meter = pctest::createControl("PltMeter", "", 0, 0, 100, 200, 20);
  EXPECT_EQ(SendMessage(meter, MTM_GETMAX, 0, 0), 100);
  EXPECT_EQ(SendMessage(meter, MTM_GETPOS, 0, 0), 0);
  SendMessage(meter, MTM_SETMAX, 1000, 0);
  SendMessage(meter, MTM_SETPOS, 700, 0);
  UpdateWindow(meter);
  EXPECT_EQ(SendMessage(meter, MTM_GETMAX, 0, 0), 1000);
  EXPECT_EQ(SendMessage(meter, MTM_GETPOS, 0, 0), 700);
  // The bar covers 200 * 700 / 1000 = 140 columns, numbers 0 to 139, so these two neighbouring
  // pixels pin its end exactly.
  EXPECT_EQ(PltScreenPixel(139, 102), kBar);  // 70 % of 200 pixels
  EXPECT_EQ(PltScreenPixel(140, 102), kBackground);
  SendMessage(meter, MTM_SETPOS, 1500, 0);  // above the maximum: full
  UpdateWindow(meter);
  EXPECT_EQ(PltScreenPixel(199, 102), kBar);
  EXPECT_EQ(SendMessage(meter, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// With position 50 the bar ends at column 100 for a maximum of 100 and at column 50 for 200.
// Column 90 lies between them and shows which maximum was used for the last painting.
TEST_F(MeterSpin, SettingTheMaximumAloneDoesNotRepaint) {
  answerMeterColours();
  HWND meter = pctest::createControl("PltMeter", "", 0, 0, 100, 200, 20);
  SendMessage(meter, MTM_SETPOS, 50, 0);
  UpdateWindow(meter);
  SendMessage(meter, MTM_SETMAX, 200, 0);
  UpdateWindow(meter);
  EXPECT_EQ(PltScreenPixel(90, 102), kBar);  // still half
  InvalidateRect(meter, nullptr, FALSE);
  UpdateWindow(meter);
  EXPECT_EQ(PltScreenPixel(90, 102), kBackground);  // a quarter now
}

TEST_F(MeterSpin, VerticalMeterGrowsUpwardsInsideItsBevel) {
  answerMeterColours();
  HWND meter = pctest::createControl("PltMeter", "", MTS_VERT | MTS_LOWERED, 10, 100, 30, 120);
  SendMessage(meter, MTM_SETPOS, 25, 0);
  UpdateWindow(meter);
  // The control covers columns 10 to 39, so these are its outermost strips. The bar's quarter is
  // at most 30 of the 120 rows, from about row 190 down, which holds row 218 but not row 105.
  EXPECT_EQ(PltScreenPixel(10, 150), RGB(128, 128, 128));   // lowered: grey left strip
  EXPECT_EQ(PltScreenPixel(39, 150), RGB(255, 255, 255));   // white right strip
  EXPECT_EQ(PltScreenPixel(15, 218), kBar);                 // bottom quarter
  EXPECT_EQ(PltScreenPixel(15, 105), kBackground);
}

// A maximum of 0 allows no percentage to be worked out, so the meter has to leave its area alone
// whatever the position is.
TEST_F(MeterSpin, MeterWithoutMaximumPaintsNothing) {
  answerMeterColours();
  HWND meter = pctest::createControl("PltMeter", "", 0, 0, 100, 200, 20);
  SendMessage(meter, MTM_SETMAX, 0, 0);
  SendMessage(meter, MTM_SETPOS, 10, 0);
  UpdateWindow(meter);
  EXPECT_EQ(PltScreenPixel(2, 102), RGB(192, 192, 192));  // the host's own grey shows through
}

TEST_F(MeterSpin, SpinNotifiesAtThePressAndEvery150Milliseconds) {
  HWND spin = pctest::createControl("PltSpin", "", 0, 100, 100, 20, 40, 9);
  PltTestMouse(PLT_MOUSE_LDOWN, 110, 105);  // upper half
  PltPumpUntilIdle();
  ASSERT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(host().notifications[0].code, 1);
  EXPECT_EQ(host().notifications[0].id, 9);
  // 1000 ms hold six full periods of 150 ms (the sixth ends at 900), which with the one at the
  // press makes seven.
  PltTestAdvance(1000);
  EXPECT_EQ(host().notifications.size(), 7u);
  PltTestMouse(PLT_MOUSE_MOVE, 110, 135);  // slide to the lower half
  PltPumpUntilIdle();
  PltTestAdvance(300);
  EXPECT_EQ(host().notifications.back().code, 0);
  // The window word at offset 2 tells which part is pressed: 1 for the lower half here, 255 for
  // none, and 3 for a disabled spin, as the next test shows.
  EXPECT_EQ(GetWindowWord(spin, 2), 1);
  PltTestMouse(PLT_MOUSE_MOVE, 300, 250);  // outside: nothing pressed, nothing notified
  PltPumpUntilIdle();
  // The count is taken after the move has been handled. Two periods then pass with the button
  // still down, and two more after its release, and neither may add to it.
  const size_t before = host().notifications.size();
  PltTestAdvance(300);
  EXPECT_EQ(host().notifications.size(), before);
  PltTestMouse(PLT_MOUSE_LUP, 300, 250);
  PltPumpUntilIdle();
  PltTestAdvance(300);
  EXPECT_EQ(host().notifications.size(), before);
  EXPECT_EQ(GetWindowWord(spin, 2), 255);
  EXPECT_EQ(GetWindowWord(spin, 0), 0);
}

// An upright spin is split by height, the upper half giving 1 and the lower 0; a horizontal one is
// split by width, left giving 0 and right 1. On the 20 by 40 control, x = 5 and x = 15 fall on
// either side of the middle at 10.
TEST_F(MeterSpin, SpinHalvesByDirection) {
  struct Case {
    DWORD style;
    int x, y;
    int code;
  } const cases[] = {{0, 10, 5, 1}, {0, 10, 35, 0}, {SPS_HORIZ, 5, 20, 0}, {SPS_HORIZ, 15, 20, 1}};
  for (const Case& c : cases) {
    HWND spin = pctest::createControl("PltSpin", "", c.style, 100, 100, 20, 40);
    // The host is shared by all rows, so the notifications of the previous one must go before the
    // count of exactly one is checked.
    host().notifications.clear();
    PltTestMouse(PLT_MOUSE_LDOWN, 100 + c.x, 100 + c.y);
    PltTestMouse(PLT_MOUSE_LUP, 100 + c.x, 100 + c.y);
    PltPumpUntilIdle();
    ASSERT_EQ(host().notifications.size(), 1u);
    EXPECT_EQ(host().notifications[0].code, c.code) << c.style << " " << c.x << "," << c.y;
    DestroyWindow(spin);
  }
  // A spin created disabled starts in state 3, and enabling it must bring it back to 255, the
  // state with nothing pressed.
  HWND disabled = pctest::createControl("PltSpin", "", WS_DISABLED, 100, 100, 20, 40);
  EXPECT_EQ(GetWindowWord(disabled, 2), 3);
  EnableWindow(disabled, TRUE);
  EXPECT_EQ(GetWindowWord(disabled, 2), 255);
}

}  // namespace
