// "Spin" driven by messages and injected mouse input under the test clock.
#include <gtest/gtest.h>

#include <vector>

#include "nvctl_test_host.h"

namespace {

constexpr WORD kSpinId = 55;
// The spin lies at 50,150 (screen), 20 by 40: upper button centre 10,10, lower 10,30, gap at y 20.
constexpr int kLeft = 50;
constexpr int kTop = 150;

class Spin : public ::testing::Test {
 protected:
  HWND spin = 0;
  void SetUp() override {
    // The clock is fixed before any window exists, so the ticks in the notifications don't depend
    // on the speed of the machine. TearDown releases it after the windows are gone.
    PltClockFix(nullptr, 100000);
    nvtest::createHost();
    create(0);
  }
  void TearDown() override {
    nvtest::destroyHost();
    PltClockRelease();
  }
  // Replaces just the spin and keeps the host. The records are cleared before the new window is
  // made, so the notification of its creation stays in the list.
  void create(DWORD style) {
    if (spin != 0) DestroyWindow(spin);
    nvtest::host().notifications.clear();
    spin = CreateWindow("Spin", "", WS_CHILD | WS_VISIBLE | style, kLeft, kTop, 20, 40, nvtest::host().window,
                        static_cast<HMENU>(kSpinId), PltProgramInstance(), nullptr);
    ASSERT_NE(spin, 0);
    PltPumpUntilIdle();
  }
  // The value is 16 bits wide and signed: a low word of 0xFFFB is read as -5.
  int16_t value() { return static_cast<int16_t>(LOWORD(SendMessage(spin, SPINM_GETVALUE, 0, 0))); }
  void setRange(int16_t low, int16_t high) {
    // The lower bound travels in the low word and the upper bound in the high word, each cast to
    // WORD so that a negative bound doesn't spill into the other half.
    SendMessage(spin, SPINM_SETRANGE, 0, MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
  }
};

TEST_F(Spin, CreationNotifiesOnceAndSettingTheValueAlwaysNotifies) {
  ASSERT_EQ(nvtest::host().notifications.size(), 1u);
  EXPECT_EQ(nvtest::host().notifications[0].id, kSpinId);
  EXPECT_EQ(nvtest::host().notifications[0].sender, spin);
  EXPECT_EQ(nvtest::host().notifications[0].code, 1);
  EXPECT_EQ(SendMessage(spin, SPINM_GETRANGE, 0, 0), 0);
  setRange(-5, 10);
  EXPECT_EQ(static_cast<DWORD>(SendMessage(spin, SPINM_GETRANGE, 0, 0)), MAKELONG(static_cast<WORD>(-5), 10));
  SendMessage(spin, SPINM_SETVALUE, 50, 0);  // no range test
  SendMessage(spin, SPINM_SETVALUE, 50, 0);  // unchanged, notified all the same
  EXPECT_EQ(value(), 50);
  // One from the creation and one for each SPINM_SETVALUE; setting the range adds none.
  EXPECT_EQ(nvtest::host().notifications.size(), 3u);
  EXPECT_EQ(SendMessage(spin, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Spin, StepsWithinTheRangeOrWrapAround) {
  // A start outside the range is part of the table. From 50 in 1 to 10, up stays at 50 without
  // wrap and goes to 1 with it, while down gives 49.
  struct Case {
    int16_t low, high, start;
    bool wrap;
    bool upper;
    int16_t expected;
  } const cases[] = {
      {1, 10, 5, false, true, 6},   {1, 10, 5, false, false, 4},  {1, 10, 10, false, true, 10},
      {1, 10, 10, true, true, 1},   {1, 10, 1, false, false, 1},  {1, 10, 1, true, false, 10},
      {1, 10, 50, false, true, 50}, {1, 10, 50, true, true, 1},   {1, 10, 50, false, false, 49},
      {-3, -1, -2, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.upper ? " up" : " down") << (c.wrap ? " wrap" : ""));
    create(c.wrap ? SPINS_WRAP : 0);
    setRange(c.low, c.high);
    SendMessage(spin, SPINM_SETVALUE, static_cast<WORD>(c.start), 0);
    nvtest::host().notifications.clear();
    // SPINM_STEP is sent without parameters, so the cursor decides which button steps: 10 below
    // the top is the upper one, 30 the lower.
    SetCursorPos(kLeft + 10, kTop + (c.upper ? 10 : 30));
    SendMessage(spin, SPINM_STEP, 0, 0);
    EXPECT_EQ(value(), c.expected);
    // A step that runs into the end of the range changes nothing and notifies nobody.
    EXPECT_EQ(nvtest::host().notifications.size(), c.expected != c.start ? 1u : 0u);
    // This window word names the button of the step, 1 for upper and 2 for lower, even when the
    // value stayed the same.
    EXPECT_EQ(GetWindowWord(spin, 6), c.upper ? 1 : 2);
  }
}

TEST_F(Spin, NoStepOffTheButtons) {
  setRange(1, 10);
  SendMessage(spin, SPINM_SETVALUE, 5, 0);
  // The first point is the gap; the other two lie in opposite corners, inside the window but
  // outside the button shapes.
  for (POINT p : {POINT{10, 20}, POINT{1, 1}, POINT{19, 39}}) {
    SetCursorPos(kLeft + p.x, kTop + p.y);
    SendMessage(spin, SPINM_STEP, 0, 0);
    EXPECT_EQ(value(), 5);
  }
  // A press in the gap between the buttons does nothing at all.
  nvtest::host().notifications.clear();
  PltTestClick(kLeft + 10, kTop + 20);
  PltPumpUntilIdle();
  EXPECT_TRUE(nvtest::host().notifications.empty());
}

TEST_F(Spin, HoldingAButtonRepeatsEvery150Ms) {
  setRange(1, 100);
  SendMessage(spin, SPINM_SETVALUE, 5, 0);
  nvtest::host().notifications.clear();
  std::vector<int16_t> values;
  // Held on the upper button for two steps, then moved onto the lower one for two more, then let go.
  nvtest::host().onNotify = [&](const nvtest::Notification&) {
    values.push_back(value());
    // The mouse input is injected from inside the notification, so it falls between two repeats.
    // From 5 the values run 6, 7 on the upper button, then 6, 5 on the lower.
    if (values.size() == 2) PltTestMouse(PLT_MOUSE_MOVE, kLeft + 10, kTop + 30);
    // Letting go ends the repeats; the capture must be free again afterwards.
    if (values.size() == 4) PltTestMouse(PLT_MOUSE_LUP, kLeft + 10, kTop + 30);
  };
  PltTestMouse(PLT_MOUSE_LDOWN, kLeft + 10, kTop + 10);
  PltPumpUntilIdle();
  EXPECT_EQ(values, (std::vector<int16_t>{6, 7, 6, 5}));
  const auto& n = nvtest::host().notifications;
  ASSERT_EQ(n.size(), 4u);
  // Neighbouring ticks are compared, so the change from one button to the other must keep the same
  // 150 ms beat.
  for (size_t i = 1; i < n.size(); ++i) EXPECT_EQ(n[i].tick - n[i - 1].tick, 150u) << i;
  EXPECT_EQ(GetWindowWord(spin, 6), 2);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Spin, PaintsTwoBlackButtonsOnTheButtonFace) {
  InvalidateRect(spin, nullptr, TRUE);
  PltPumpUntilIdle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(PltScreenPixel(kLeft + 10, kTop + 10), RGB(0, 0, 0));
  EXPECT_EQ(PltScreenPixel(kLeft + 10, kTop + 30), RGB(0, 0, 0));
  EXPECT_EQ(PltScreenPixel(kLeft + 10, kTop + 20), face);
  // The corner shows the face colour, so the black doesn't fill the whole window.
  EXPECT_EQ(PltScreenPixel(kLeft + 0, kTop + 0), face);
}

}  // namespace
