// The static and the shade, and the shared drawing table that they and the buttons keep alive.
#include <gtest/gtest.h>

#include <cstring>

#include "plcustom_internal.h"
#include "test_host.h"

namespace {

using pctest::host;

class Decorations : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
};

TEST_F(Decorations, SharedTableLivesWithTheAttachedWindows) {
  // Holds only if no earlier test left a control alive. TearDown ensures that, since destroying
  // the host destroys its children.
  ASSERT_EQ(GETSHAREDOBJECT(3), 0u);
  HWND a = pctest::createControl("PltShade", "", 2, 0, 0, 10, 10);
  HWND b = pctest::createControl("PltStatic", "", 0, 0, 20, 10, 10);
  const DWORD face = GETSHAREDOBJECT(3);
  EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(face)), OBJ_BITMAP);
  EXPECT_EQ(GETSHAREDOBJECT(24), RGB(0, 0, 128));
  EXPECT_NE(GetProp(a, "ATTR"), 0);
  EXPECT_EQ(GlobalSize(GetProp(a, "ATTR")), 12u);
  // The table goes with the last attached window, not with the one that created it: after a is
  // gone, b still keeps the same bitmap handle valid.
  DestroyWindow(a);
  EXPECT_EQ(GETSHAREDOBJECT(3), face);
  DestroyWindow(b);
  EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(face)), 0);  // deleted
  // Once the table is gone its entries read as zero, so no stale handle can be fetched. Index 53,
  // just past this loop, answers 0 as well.
  for (WORD i = 0; i < 53; ++i) EXPECT_EQ(GETSHAREDOBJECT(i), 0u) << i;
  EXPECT_EQ(GETSHAREDOBJECT(53), 0u);
  // A new control after the table's end must build it again.
  pctest::createControl("PltStatic", "", 0, 0, 20, 10, 10);
  EXPECT_NE(GETSHAREDOBJECT(3), 0u);
}

TEST_F(Decorations, ThreeDFrameLightensTopLeftAndDarkensBottomRight) {
  HWND shade = pctest::createControl("PltShade", "", 0, 50, 50, 30, 30);
  HDC dc = GetDC(shade);
  RECT r{0, 0, 10, 10};
  // The rectangle's right and bottom are exclusive: with the shade at (50,50) the frame's last
  // pixel is 59. A thickness of 2 covers pixels 50 and 51 on the light sides and 58 and 59 on the
  // dark ones.
  CTLDRAW3DFRAME(shade, dc, &r, TRUE, 2);
  ReleaseDC(shade, dc);
  EXPECT_EQ(PltScreenPixel(50, 50), RGB(255, 255, 255));
  EXPECT_EQ(PltScreenPixel(51, 51), RGB(255, 255, 255));
  EXPECT_EQ(PltScreenPixel(59, 59), RGB(128, 128, 128));
  EXPECT_EQ(PltScreenPixel(58, 58), RGB(128, 128, 128));
  EXPECT_EQ(PltScreenPixel(58, 50), RGB(192, 192, 192));  // top-right 2 x 2 corner untouched
  EXPECT_EQ(PltScreenPixel(51, 59), RGB(192, 192, 192));  // bottom-left too
}

TEST_F(Decorations, ShadeLinesAndFrames) {
  // The points are relative to a shade 40 wide and 11 high, so its middle row is 5 and its middle
  // column 20. The sunken line is two pixels thick, dark at row 5 and light at row 6.
  struct Case {
    DWORD style;
    int x, y;
    COLORREF colour;
  } const cases[] = {
      {0xA, 10, 5, RGB(128, 128, 128)},  // sunken horizontal line through the middle
      {0xA, 10, 6, RGB(255, 255, 255)},
      {0x8, 10, 5, RGB(192, 192, 192)},  // flat line: nothing
      {0x9, 0, 5, RGB(0, 0, 0)},         // flat, framed, horizontal: a black frame
      {0x12, 20, 5, RGB(128, 128, 128)},  // sunken vertical line
      {0x4, 0, 0, RGB(255, 255, 255)},   // raised frame
      {0x2, 0, 0, RGB(128, 128, 128)},   // lowered frame
  };
  for (const Case& c : cases) {
    HWND shade = pctest::createControl("PltShade", "", c.style, 100, 100, 40, 11);
    UpdateWindow(shade);
    EXPECT_EQ(PltScreenPixel(100 + c.x, 100 + c.y), c.colour) << std::hex << c.style;
    DestroyWindow(shade);
    // Repaints the host where the shade was. Without it, the flat line case, which expects plain
    // grey, could read pixels left by the case before.
    UpdateWindow(host().window);
  }
}

TEST_F(Decorations, ShadeNeverPaintsOverTheControlsAboveItAndLetsClicksThrough) {
  // Set before the controls are created, because createControl pumps messages and they paint at
  // once. It must also follow createHost, which clears the host's record.
  host().colourAnswer = CreateSolidBrush(RGB(0, 128, 0));
  HWND shade = pctest::createControl("PltShade", "", 0x8002, 10, 10, 200, 100, 1);
  HWND above = pctest::createControl("PltCheckBox", "On top", 3, 20, 20, 80, 20, 2);
  // createControl puts each new control at the bottom, so the check box has to be raised above the
  // shade explicitly.
  SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  InvalidateRect(shade, nullptr, TRUE);
  UpdateWindow(shade);
  // (150,80) lies in the shade alone; (90,30) lies within the check box, which spans 20 to 100 by
  // 20 to 40, and must survive the shade's repaint.
  EXPECT_EQ(PltScreenPixel(150, 80), RGB(0, 128, 0));
  EXPECT_NE(PltScreenPixel(90, 30), RGB(0, 128, 0));
  EXPECT_EQ(SendMessage(shade, WM_NCHITTEST, 0, MAKELPARAM(150, 80)), HTTRANSPARENT);
  PltTestClick(150, 80);
  PltPumpUntilIdle();
  EXPECT_TRUE(host().notifications.empty());
  DeleteObject(host().colourAnswer);
}

TEST_F(Decorations, StaticPicturesTakeTheirOwnSize) {
  HWND bitmap = pctest::createControl("PltStatic", "", 0xD, 10, 10, 10, 10);
  UpdateWindow(bitmap);
  RECT r;
  GetWindowRect(bitmap, &r);
  EXPECT_EQ(r.right - r.left, 64);
  EXPECT_EQ(r.bottom - r.top, 64);
  HWND icon = pctest::createControl("PltStatic", "HOSTICON", 0x3, 100, 10, 10, 10);
  UpdateWindow(icon);
  GetWindowRect(icon, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
  // When the named icon cannot be found the control keeps the size it was created with.
  HWND missing = pctest::createControl("PltStatic", "NOSUCHICON", 0x3, 200, 10, 10, 10);
  UpdateWindow(missing);
  GetWindowRect(missing, &r);
  EXPECT_EQ(r.right - r.left, 10);
}

TEST_F(Decorations, StaticTextRepaintsAtOnceWhenSet) {
  HWND text = pctest::createControl("PltStatic", "", 0x1000 | 0x1, 10, 10, 100, 20);
  UpdateWindow(text);
  EXPECT_EQ(PltScreenPixel(60, 20), RGB(192, 192, 192));
  SetWindowText(text, "MMMMMM");
  PltPumpUntilIdle();
  int inked = 0;
  // The scan stays 2 pixels inside the control's edges, so an edge cannot count as ink. The limit
  // of 20 pixels is loose, so it does not depend on the exact glyph shapes.
  for (int y = 12; y < 28; ++y)
    for (int x = 12; x < 108; ++x) inked += PltScreenPixel(x, y) != RGB(192, 192, 192) ? 1 : 0;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(SendMessage(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST(HugeStrings, CopyAsTheySay) {
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(HUGESTRCOPY(buffer, ""), 1);
  EXPECT_EQ(buffer[0], '\0');
  // The answer counts the terminator: three letters and the zero make 4.
  EXPECT_EQ(HUGESTRCOPY(buffer, "abc"), 4);
  EXPECT_STREQ(buffer, "abc");
  std::memset(buffer, 'x', sizeof buffer);
  // Copies at most the given count and adds no terminator, so the 'x' at index 3 stays.
  HUGESTRNCOPY(buffer, "abcdef", 3);
  EXPECT_EQ(std::string(buffer, 4), "abcx");
  // With a source shorter than the count, copying stops at its end and neither a terminator nor
  // padding is written: 'c' and 'x' survive. strncpy would have zeroed them.
  HUGESTRNCOPY(buffer, "ab", 5);
  EXPECT_EQ(std::string(buffer, 4), "abcx");
}

}  // namespace
