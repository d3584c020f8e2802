// The gauge control on the headless screen: its exports, sizing rules and what it paints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "gdi.h"
#include "gdi/testing.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/gauge.h"
#include "user.h"

namespace {

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class Gauge : public testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = parentProc;
      wc.hCursor = LoadCursor(0, IDC_ARROW);
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "GaugeTestParent";
      registered = RegisterClass(&wc) != 0;
    }
    parent_ = CreateWindow("GaugeTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 500, 0, 0, 0,
                           nullptr);
    ASSERT_NE(parent_, 0);
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND gauge(int height, LONG style = 0, const char* className = "kxGauge") {
    HWND hwnd = CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, height, parent_, 0, 0, nullptr);
    UpdateWindow(hwnd);
    return hwnd;
  }

  COLORREF pixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
  }

  HWND parent_ = 0;
};

TEST_F(Gauge, PositionAndRange) {
  HWND hwnd = gauge(300);
  ASSERT_NE(hwnd, 0);
  SHORT minimum = -1, maximum = -1, position = -1;
  EXPECT_NE(GAUGEGETRANGE(hwnd, &minimum, &maximum), 0);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 100);
  EXPECT_EQ(GAUGEGETPOS(hwnd, &position), 0);

  EXPECT_EQ(GAUGESETPOS(hwnd, 80), 0);  // the previous position
  EXPECT_EQ(GAUGESETPOS(hwnd, 101), 0);  // above the maximum: refused
  EXPECT_EQ(GAUGEGETPOS(hwnd, &position), 80);
  EXPECT_EQ(GAUGESETPOS(hwnd, 70), 80);
  EXPECT_EQ(GAUGESETPOS(hwnd, 80), 70);

  EXPECT_NE(GAUGESETRANGE(hwnd, 0, 50), 0);
  EXPECT_EQ(GAUGEGETPOS(hwnd, &position), 50);
  DestroyWindow(hwnd);
}

TEST_F(Gauge, InvalidWindowsAreRefused) {
  HWND plain = parent_;  // a window of another class: its words are not a gauge record
  SHORT value = 0;
  for (HWND hwnd : {HWND(0), plain, HWND(0x7FFF)}) {
    EXPECT_EQ(GAUGESETRANGE(hwnd, 0, 10), 0);
    EXPECT_EQ(GAUGEGETRANGE(hwnd, &value, &value), 0);
    EXPECT_EQ(GAUGESETPOS(hwnd, 1), 0);
    EXPECT_EQ(GAUGEGETPOS(hwnd, &value), 0);
    EXPECT_EQ(GAUGESETCOLORS(hwnd, 1, 1, 1, 1), 0);
    char title[] = "x";
    EXPECT_EQ(GAUGESETTITLE(hwnd, title), nullptr);
  }
}

TEST_F(Gauge, TitlesAreTrimmedCutAndHandedBack) {
  HWND hwnd = gauge(300, kGaugeTitleBox | kGaugeValueBox, "KxProGauge");
  ASSERT_NE(hwnd, 0);
  char first[] = "  Level \t";
  LPCSTR previous = GAUGESETTITLE(hwnd, first);
  ASSERT_NE(previous, nullptr);
  EXPECT_STREQ(previous, "");
  EXPECT_STREQ(first, "Level");  // trimmed in place

  std::string longTitle(60, 'T');
  longTitle[0] = 'A';
  std::string buffer = longTitle;
  previous = GAUGESETTITLE(hwnd, buffer.data());
  EXPECT_STREQ(previous, "Level");
  EXPECT_EQ(std::strlen(buffer.c_str()), 49u);
  char next[] = "Next";
  previous = GAUGESETTITLE(hwnd, next);
  EXPECT_EQ(std::string(previous), longTitle.substr(0, 49));
  DestroyWindow(hwnd);
}

TEST_F(Gauge, PaintsColumnAndBackgroundInItsColours) {
  HWND hwnd = gauge(300);
  ASSERT_NE(hwnd, 0);
  EXPECT_EQ(pixel(hwnd, 2, 2), RGB(128, 128, 128));  // background
  // The column's middle (x between W/5 and 13W/40, W = 120) near the bottom of the tube.
  const int x = 30, nearBottom = 300 - 300 / 10, high = 300 / 5;
  EXPECT_EQ(pixel(hwnd, x, nearBottom), RGB(255, 0, 0));
  EXPECT_EQ(pixel(hwnd, x, high), RGB(255, 255, 255));  // empty tube
  UINT objects = PltGdiLiveObjects(0);
  GAUGESETPOS(hwnd, 100);
  UpdateWindow(hwnd);
  EXPECT_EQ(pixel(hwnd, x, high), RGB(255, 0, 0));
  EXPECT_EQ(PltGdiLiveObjects(0), objects);  // painting leaves no font, brush, pen or bitmap behind

  EXPECT_EQ(GAUGESETCOLORS(hwnd, RGB(0, 0, 128), 0, 0, 0), 1);  // 0 keeps the column red
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  EXPECT_EQ(pixel(hwnd, 2, 2), RGB(0, 0, 128));
  EXPECT_EQ(pixel(hwnd, x, high), RGB(255, 0, 0));
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

// The font size the gauge fixed at creation: line height and character width, the words behind
// its four colours.
std::pair<int, int> fontSize(HWND hwnd) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, 0));
  platform::LockedBlock<const BYTE> handleLock(handle);
  const BYTE* bytes = handleLock.get();
  std::pair<int, int> size{bytes[16] | (bytes[17] << 8), bytes[18] | (bytes[19] << 8)};
  return size;
}

TEST_F(Gauge, BoxesShowUnlessTheGaugeIsTooLowForThem) {
  // A title wider than the gauge gives a box across the whole client width; below its text a
  // strip of the white fill shows at the left. The value box is white left of its number. Shrunk
  // below 10 line heights (the font size stays), the gauge drops both boxes.
  for (bool shrink : {false, true}) {
    HWND hwnd = gauge(300, kGaugeTitleBox | kGaugeValueBox);
    ASSERT_NE(hwnd, 0);
    const auto [l, cw] = fontSize(hwnd);
    const int height = shrink ? 8 * l : 300;
    ASSERT_GE(300, 10 * l);
    MoveWindow(hwnd, 10, 10, 120, height, TRUE);
    char title[] = "WWWWWWWWWWWWWWWWWWWW";
    GAUGESETTITLE(hwnd, title);
    UpdateWindow(hwnd);
    COLORREF expected = shrink ? RGB(128, 128, 128) : RGB(255, 255, 255);
    EXPECT_EQ(pixel(hwnd, 6, l / 4 + 3 * l / 2 - 3), expected) << height;
    const int valueBoxLeft = (120 - 5 * cw) / 2 - cw / 2;  // five digit widths for a maximum of 100
    COLORREF value = pixel(hwnd, valueBoxLeft + 3, height - 3 * l / 2 + l / 2);
    EXPECT_EQ(value == RGB(255, 255, 255), !shrink) << height;
    DestroyWindow(hwnd);
  }
}

TEST_F(Gauge, TooSmallGaugePaintsNothing) {
  // The font size is fixed at creation: a gauge shrunk to 20 pixels is below 3 line heights.
  HWND hwnd = gauge(300);
  ASSERT_NE(hwnd, 0);
  MoveWindow(hwnd, 10, 10, 120, 20, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  EXPECT_NE(pixel(hwnd, 2, 2), RGB(128, 128, 128));
  DestroyWindow(hwnd);
}

}  // namespace
