// The spin button: the press-and-repeat timeline on the layer clock, the arrows by style and keys.
#include <gtest/gtest.h>

#include <algorithm>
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

// The black pixels of the arrows in each row of a vertical button (each column of a horizontal one):
// the count less what the frame gives every line, without the frame's end lines.
std::vector<int> arrowPixels(HWND button, bool byColumn) {
  UpdateWindow(button);
  RECT client;
  GetClientRect(button, &client);
  HDC dc = GetDC(button);
  std::vector<int> counts(byColumn ? client.right : client.bottom, 0);
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++counts[byColumn ? x : y];
  ReleaseDC(button, dc);
  std::vector<int> inside(counts.begin() + 1, counts.end() - 1);
  int frame = *std::min_element(inside.begin(), inside.end());
  for (int& n : inside) n -= frame;
  return inside;
}

// The runs of lines that hold arrow pixels, and the blank lines between them.
struct Runs {
  std::vector<std::vector<int>> runs;
  std::vector<int> gaps;
};
Runs runsOf(const std::vector<int>& lines) {
  Runs r;
  int blank = 0;
  bool inRun = false;
  for (int n : lines) {
    if (n == 0) {
      ++blank;
      inRun = false;
      continue;
    }
    if (!inRun) {
      if (!r.runs.empty()) r.gaps.push_back(blank);
      r.runs.emplace_back();
    }
    r.runs.back().push_back(n);
    blank = 0;
    inRun = true;
  }
  return r;
}

// The two arrows of a button, small or large, upright or lying, are whole, mirror each other and
// stand apart: the divider and a blank line on each side of it lie between them.
TEST_F(Spin, ArrowsStandApartAndMirrorEachOther) {
  struct Case {
    LONG style;
    int width, height;
  };
  const Case cases[] = {{kSpinLineLeft, 16, 26}, {0, 18, 30}, {0, 20, 40}, {kSpinHorizontal, 40, 20}};
  for (const Case& c : cases) {
    HWND button = spin(c.style, c.width, c.height);
    Runs r = runsOf(arrowPixels(button, (c.style & kSpinHorizontal) != 0));
    ASSERT_EQ(r.runs.size(), 2u) << c.width << "x" << c.height;
    EXPECT_EQ(r.runs[1], std::vector<int>(r.runs[0].rbegin(), r.runs[0].rend())) << c.width << "x" << c.height;
    EXPECT_GE(r.gaps[0], 3) << c.width << "x" << c.height;
    // Each line of an arrow is one pixel longer at each end than the one before.
    for (size_t i = 1; i < r.runs[0].size(); ++i) EXPECT_EQ(r.runs[0][i] - r.runs[0][i - 1], 2) << c.width << "x" << c.height;
    DestroyWindow(button);
  }
}

}  // namespace
