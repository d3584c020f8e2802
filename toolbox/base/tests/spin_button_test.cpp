// The spin button: the press-and-repeat timeline on the layer clock, the arrows by style and keys.
#include <gtest/gtest.h>

#include <vector>

#include "base/spin_button.h"
#include "edit_fixture.h"
#include "gdi.h"
#include "kernel.h"

namespace {

using edit_test::received;

class Spin : public edit_test::EditWindow {
 protected:
  void TearDown() override {
    PltClockRelease();
    edit_test::EditWindow::TearDown();
  }
  HWND spin(LONG style, int width = 20, int height = 30) { return make("KXSpinBtn", "", style, width, height); }
  static POINT at(HWND hwnd, int x, int y) {
    POINT p{SHORT(x), SHORT(y)};
    ClientToScreen(hwnd, &p);
    return p;
  }
  static std::vector<DWORD> ticks(UINT message, WORD code) {
    std::vector<DWORD> list;
    for (const auto& r : received())
      if (r.message == message && r.code == code) list.push_back(r.tick);
    return list;
  }
};

// Releases the button from inside the repeat loop once a second has passed since the press.
DWORD releaseAt = 0;
POINT releasePoint{};
LRESULT releasingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = edit_test::parentProc(hwnd, message, wParam, lParam);
  if (message == WM_VSCROLL && GetTickCount() >= releaseAt) PltTestMouse(PLT_MOUSE_LUP, releasePoint.x, releasePoint.y);
  return result;
}

TEST_F(Spin, ShortClickSendsOneMessageAfter120ms) {
  PltClockFix(nullptr, 10000);
  HWND button = spin(0);
  POINT p = at(button, 10, 5);
  PltTestClick(p.x, p.y);
  PltPumpUntilIdle();
  EXPECT_EQ(ticks(WM_VSCROLL, SB_LINEUP), std::vector<DWORD>{10120});
  EXPECT_EQ(GetWindowWord(button, 0), 0);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Spin, HoldingRepeatsEvery50ms) {
  PltClockFix(nullptr, 20000);
  HWND button = spin(0);
  SetWindowLong(parent_, GWL_WNDPROC, WndProcToLong(releasingParent));
  releaseAt = 21000;
  releasePoint = at(button, 10, 25);
  PltTestMouse(PLT_MOUSE_LDOWN, releasePoint.x, releasePoint.y);
  PltPumpUntilIdle();
  std::vector<DWORD> down = ticks(WM_VSCROLL, SB_LINEDOWN);
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.front(), 20120u);
  for (size_t i = 1; i < down.size(); ++i) EXPECT_EQ(down[i] - down[i - 1], 50u);
  EXPECT_EQ(down.back(), 21020u);  // the first message at or after the release time
  EXPECT_TRUE(ticks(WM_VSCROLL, SB_LINEUP).empty());
  SetWindowLong(parent_, GWL_WNDPROC, WndProcToLong(edit_test::parentProc));
}

TEST_F(Spin, ArrowsByStyleAndKeys) {
  struct Case {
    LONG style;
    int key;
    UINT message;
    int code;  // -1: nothing
  } cases[] = {
      {0, VK_UP, WM_VSCROLL, SB_LINEUP},
      {0, VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
      {kSpinFirstOnly, VK_DOWN, WM_VSCROLL, -1},
      {kSpinFirstOnly, VK_LEFT, WM_VSCROLL, SB_LINEUP},
      {kSpinSecondOnly | kSpinHorizontal, VK_RIGHT, WM_HSCROLL, SB_LINEDOWN},
      {kSpinSecondOnly | kSpinHorizontal, VK_UP, WM_HSCROLL, -1},
  };
  for (const Case& c : cases) {
    HWND button = spin(c.style);
    SetFocus(button);
    received().clear();
    key(c.key);
    std::vector<DWORD> sent = ticks(c.message, WORD(c.code < 0 ? 0 : c.code));
    if (c.code < 0) EXPECT_TRUE(received().empty()) << "style " << c.style << " key " << c.key;
    else EXPECT_EQ(sent.size(), 1u) << "style " << c.style << " key " << c.key;
    DestroyWindow(button);
  }
  EXPECT_EQ(SendMessage(spin(0), WM_GETDLGCODE, 0, 0), 1);
}

TEST_F(Spin, OneArrowFillsTheButton) {
  PltClockFix(nullptr, 5000);
  HWND button = spin(kSpinFirstOnly);
  POINT low = at(button, 10, 27);  // the lower half still belongs to the only arrow
  PltTestClick(low.x, low.y);
  PltPumpUntilIdle();
  EXPECT_EQ(ticks(WM_VSCROLL, SB_LINEUP).size(), 1u);
}

}  // namespace
