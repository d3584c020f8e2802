// The status bar kxStatusBar: pane layout by units, shared widths, texts, the gauge, the mouse
// record to the parent and the bar without panes.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "base/tests/edit_fixture.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/status_bar.h"

namespace {

WORD lastMouse[5];
int mouseReports = 0;
LRESULT mouseParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStatusMouse) {
    memcpy(lastMouse, reinterpret_cast<const WORD*>(lParam), sizeof lastMouse);
    ++mouseReports;
    return 0;
  }
  return edit_test::parentProc(hwnd, message, wParam, lParam);
}

class StatusBarTest : public edit_test::EditWindow {
 protected:
  void TearDown() override {
    SetWindowLong(parent_, GWL_WNDPROC, WndProcToLong(edit_test::parentProc));
    edit_test::EditWindow::TearDown();
  }
  static RECT rectOf(HWND bar, int id) {
    RECT r{};
    SendMessage(bar, kStatusPaneRect, id, reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

TEST_F(StatusBarTest, PaneWidthsAndShares) {
  StatusPaneDef panes[] = {{1, 2, 100, "left", kPaneUnitPixels},
                           {2, 2, -1, "middle", kPaneUnitPixels},
                           {3, 2, 50, nullptr, kPaneUnitPixels}};
  HWND bar = KXCREATESTATUSBAR(parent_, 0, 0, 0, 500, 24, panes, 3);
  ASSERT_NE(bar, 0);
  RECT middle = rectOf(bar, 2);  // one pixel inside the pane on every side
  EXPECT_EQ(middle.left, 104 + 1);
  EXPECT_EQ(middle.right - middle.left, 342 - 2);
  // Two shared panes split the rest equally; the remainder falls away.
  StatusPaneDef shared[] = {{1, 0, -1, nullptr, kPaneUnitPixels}, {2, 1, -1, nullptr, kPaneUnitPixels}};
  SendMessage(bar, kStatusSetPanes, 2, reinterpret_cast<LPARAM>(shared));
  EXPECT_EQ(rectOf(bar, 1).right - rectOf(bar, 1).left, (500 - 1) / 2 - 2);
  EXPECT_EQ(rectOf(bar, 2).left, (500 - 1) / 2 + 1 + 1);
  // Per cent of the client width follows a resize; 1440 twips are one logical inch.
  StatusPaneDef units[] = {{1, 0, 50, nullptr, kPaneUnitClientPercent}, {2, 0, 1440, nullptr, kPaneUnitTwips}};
  SendMessage(bar, kStatusSetPanes, 2, reinterpret_cast<LPARAM>(units));
  EXPECT_EQ(rectOf(bar, 1).right - rectOf(bar, 1).left, 250 - 2);
  MoveWindow(bar, 0, 0, 300, 24, TRUE);
  EXPECT_EQ(rectOf(bar, 1).right - rectOf(bar, 1).left, 150 - 2);
  HDC dc = GetDC(0);
  int inch = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(0, dc);
  EXPECT_EQ(rectOf(bar, 2).right - rectOf(bar, 2).left, inch - 2);
}

TEST_F(StatusBarTest, TextsAndUnknownIds) {
  StatusPaneDef panes[] = {{7, 0, 100, "ready", 0}};
  HWND bar = KXCREATESTATUSBAR(parent_, kPaneUnitPixels, 0, 0, 300, 24, panes, 1);
  char text[64] = "x";
  SendMessage(bar, kStatusGetText, 7, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "ready");
  EXPECT_EQ(SendMessage(bar, kStatusSetText, 7, reinterpret_cast<LPARAM>("busy")), 1);
  SendMessage(bar, kStatusGetText, 7, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "busy");
  EXPECT_EQ(SendMessage(bar, kStatusSetText, 8, reinterpret_cast<LPARAM>("none")), 0);
  // A buffer in a global block is filled only to the block's end, and terminated.
  HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 3);
  platform::LockedBlock<char> smallLock(small);
  char* block = smallLock.get();
  SendMessage(bar, kStatusGetText, 7, reinterpret_cast<LPARAM>(block));
  EXPECT_STREQ(block, "bu");
  smallLock.unlock();
  GlobalFree(small);
  BYTE attributes[kStatusAttributesSize];
  SendMessage(bar, kStatusGetAttributes, 0, reinterpret_cast<LPARAM>(attributes));
  EXPECT_EQ(attributes[12] | attributes[13] << 8 | attributes[14] << 16, 0xFFFFFF);  // highlight: white
}

TEST_F(StatusBarTest, GaugeShowsItsShare) {
  int16_t range[3] = {0, 200, 1};
  StatusPaneDef panes[] = {{1, 0, 200, range, kPaneGauge | kPaneUnitPixels}};
  HWND bar = KXCREATESTATUSBAR(parent_, 0, 10, 10, 300, 24, panes, 1);
  SendMessage(bar, kStatusGaugeValue, 1, 50);
  PltPumpUntilIdle();
  RECT r = rectOf(bar, 1);  // inside the frame: the gauge's own area
  HDC dc = GetDC(bar);
  COLORREF filled = GetPixel(dc, r.left + 2, r.top + 2), empty = GetPixel(dc, r.right - 3, r.top + 2);
  COLORREF edge = GetPixel(dc, r.left + (r.right - r.left) / 4 + 2, r.top + 2);
  ReleaseDC(bar, dc);
  EXPECT_EQ(filled, GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(empty, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(edge, GetSysColor(COLOR_BTNFACE));  // just past the first quarter
}

TEST_F(StatusBarTest, ClicksReportThePane) {
  SetWindowLong(parent_, GWL_WNDPROC, WndProcToLong(mouseParent));
  StatusPaneDef panes[] = {{5, 0, 100, "a", kPaneUnitPixels}};
  HWND bar = KXCREATESTATUSBAR(parent_, 0, 0, 0, 300, 24, panes, 1);
  PltPumpUntilIdle();
  mouseReports = 0;
  SendMessage(bar, WM_LBUTTONDOWN, 0, MAKELONG(50, 12));
  EXPECT_EQ(lastMouse[0], 5);
  EXPECT_EQ(lastMouse[4], 1);
  SendMessage(bar, WM_RBUTTONUP, 0, MAKELONG(250, 12));  // right of the last pane
  EXPECT_EQ(static_cast<int16_t>(lastMouse[0]), -1);
  EXPECT_EQ(lastMouse[1], 250);
  EXPECT_EQ(lastMouse[4], 5);
  EXPECT_EQ(mouseReports, 2);
}

}  // namespace
