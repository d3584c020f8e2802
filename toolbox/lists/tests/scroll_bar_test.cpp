// The scroll bar kxScrlBar: its buttons by style, the press timeline on the layer clock, leaving
// and coming back to a held button, and a press on the empty middle.
#include <gtest/gtest.h>

#include <vector>

#include "base/tests/edit_fixture.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/scroll_bar.h"

namespace {

using edit_test::received;

std::vector<DWORD> ticks(WORD code) {
  std::vector<DWORD> list;
  for (const auto& r : received())
    if (r.message == WM_VSCROLL && r.code == code) list.push_back(r.tick);
  return list;
}

// Moves the pointer off the held button from inside the press loop at a given tick; the bar's
// repaint of the released button then lets the mouse button go.
struct Script {
  DWORD leaveAt = 0;
  POINT off{};
  LONG barProc = 0;
  bool left = false;
} script;
LRESULT scriptedParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = edit_test::parentProc(hwnd, message, wParam, lParam);
  if (message == WM_VSCROLL && !script.left && GetTickCount() >= script.leaveAt) {
    SetCursorPos(script.off.x, script.off.y);
    script.left = true;
  }
  return result;
}
LRESULT scriptedBar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && script.left) PltTestMouse(PLT_MOUSE_LUP, script.off.x, script.off.y);
  return CallWindowProc(LongToWndProc(script.barProc), hwnd, message, wParam, lParam);
}

class ScrollBar : public edit_test::EditWindow {
 protected:
  void TearDown() override {
    PltClockRelease();
    SetWindowLong(parent_, GWL_WNDPROC, WndProcToLong(edit_test::parentProc));
    edit_test::EditWindow::TearDown();
  }
  static POINT at(HWND hwnd, int x, int y) {
    POINT p{SHORT(x), SHORT(y)};
    ClientToScreen(hwnd, &p);
    return p;
  }
};

TEST_F(ScrollBar, ClickSendsOneMessageAfter120ms) {
  PltClockFix(nullptr, 1000);
  HWND bar = make("kxScrlBar", "", kScrlBarLine, 18, 200);
  ASSERT_NE(bar, 0);
  POINT up = at(bar, 5, 3);
  PltTestClick(up.x, up.y);
  PltPumpUntilIdle();
  EXPECT_EQ(ticks(SB_LINEUP), std::vector<DWORD>{1120});
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBar, ButtonsFromTheEndsInwards) {
  PltClockFix(nullptr, 1000);
  HWND bar = make("kxScrlBar", "", kScrlBarLine | kScrlBarPage | kScrlBarHomeEnd, 18, 200);
  int h = GetSystemMetrics(SM_CYVSCROLL) - 2;
  struct Case {
    int y;
    int code;  // -1: nothing
  } cases[] = {{2, SB_TOP}, {h + 3, SB_PAGEUP}, {2 * h + 4, SB_LINEUP}, {100, -1},
               {200 - 2 * h - 4, SB_LINEDOWN}, {200 - h - 3, SB_PAGEDOWN}, {198, SB_BOTTOM}};
  for (const Case& c : cases) {
    received().clear();
    POINT p = at(bar, 5, c.y);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
    if (c.code < 0) {
      EXPECT_TRUE(received().empty()) << "y " << c.y;
    } else {
      EXPECT_EQ(ticks(WORD(c.code)).size(), 1u) << "y " << c.y;
    }
  }
}

TEST_F(ScrollBar, HoldingRepeatsAndStopsOffTheButton) {
  PltClockFix(nullptr, 5000);
  HWND bar = make("kxScrlBar", "", kScrlBarLine, 18, 200);
  SetWindowLong(parent_, GWL_WNDPROC, WndProcToLong(scriptedParent));
  script = Script{};
  script.off = at(bar, 5, 100);
  script.leaveAt = 5400;
  script.barProc = SetWindowLong(bar, GWL_WNDPROC, WndProcToLong(scriptedBar));
  POINT on = at(bar, 5, 195);
  PltTestMouse(PLT_MOUSE_LDOWN, on.x, on.y);
  PltPumpUntilIdle();
  std::vector<DWORD> down = ticks(SB_LINEDOWN);
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.front(), 5120u);
  EXPECT_EQ(down.back(), 5420u);  // the pointer left after this one: no more
  for (size_t i = 1; i < down.size(); ++i) EXPECT_EQ(down[i] - down[i - 1], 50u);
  EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
