// The progress bar and the imprint: range and position limits, the two-coloured percentage, the
// divider lines, a see-through panel that lets clicks pass, and the framed edit.
#include <gtest/gtest.h>

#include <cstring>

#include "base/tests/edit_fixture.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/imprint.h"
#include "pltdll/progress.h"

namespace {

// Drives progress bars, imprint panels and a framed edit with messages, then checks their answers,
// the pixels they painted and the rectangles they occupy. The class adds nothing of its own:
// make(), parent_ and the window set-up come from the edit fixture. Pixel checks read the
// control's own window context, so the picture has to be up to date before GetPixel runs.
class ImprintProgress : public edit_test::EditWindow {};

TEST_F(ImprintProgress, ProgressRangeAndPosition) {
  HWND bar = make("kxProgress", "", 0, 200, 20);
  // The range travels as one long, minimum in the low word and maximum in the high word. Both
  // sides are cast to DWORD so that sign extension cannot make equal values differ.
  EXPECT_EQ(static_cast<DWORD>(SendMessage(bar, kProgressGetRange, 0, 0)), static_cast<DWORD>(MAKELONG(0, 100)));
  SendMessage(bar, kProgressSetPos, 150, 0);
  EXPECT_EQ(SendMessage(bar, kProgressGetPos, 0, 0), 100);
  // The negative position passes through an unsigned WPARAM, so the control has to read it as
  // signed to arrive at 0.
  SendMessage(bar, kProgressSetPos, WPARAM(-5), 0);
  EXPECT_EQ(SendMessage(bar, kProgressGetPos, 0, 0), 0);
  // Position 0 lies below the new minimum, so setting the range has to pull it up to 10.
  SendMessage(bar, kProgressSetRange, 0, MAKELONG(10, 20));
  EXPECT_EQ(SendMessage(bar, kProgressGetPos, 0, 0), 10);
  SendMessage(bar, kProgressSetRange, 0, MAKELONG(0, 100));
  SendMessage(bar, kProgressSetPos, 50, 0);
  // Position 50 of 0 to 100 on a 200-pixel bar puts the edge at x = 100; columns 5 and 195 lie
  // well away from it.
  HDC dc = GetDC(bar);
  // The filled half in the text colour, the rest in the background colour.
  EXPECT_EQ(GetPixel(dc, 5, 2), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(GetPixel(dc, 195, 2), GetSysColor(COLOR_WINDOW));
  // The percentage sits across the edge: some of its pixels show the other colour on each side.
  bool lightInFilled = false, darkInRest = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 80; x < 120; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if (x < 100 && c == GetSysColor(COLOR_WINDOW)) lightInFilled = true;
      if (x >= 100 && c == GetSysColor(COLOR_WINDOWTEXT)) darkInRest = true;
    }
  ReleaseDC(bar, dc);
  EXPECT_TRUE(lightInFilled);
  EXPECT_TRUE(darkInRest);
}

TEST_F(ImprintProgress, ImprintLinesAndSettings) {
  HWND panel = make("kxImprint", "", kImprintOpaque, 100, 104);
  // These are the defaults before anything is set; the pixel sums below count on the bevel of 2.
  EXPECT_EQ(SendMessage(panel, kImprintGetBevel, 0, 0), 2);
  EXPECT_EQ(SendMessage(panel, kImprintGetBandWidth, 0, 0), 4);
  SendMessage(panel, kImprintSetLines, 0, MAKELONG(3, 0));
  EXPECT_EQ(static_cast<DWORD>(SendMessage(panel, kImprintGetLines, 0, 0)), static_cast<DWORD>(MAKELONG(3, 0)));
  // UpdateWindow paints at once, without a message loop, so the lines are there when GetPixel
  // reads them.
  InvalidateRect(panel, nullptr, TRUE);
  UpdateWindow(panel);
  // Inner height 100 (bevels of 2): sunken lines put the highlight strip just above 2 + 25k.
  HDC dc = GetDC(panel);
  // Three lines cut the 100 inner pixels into four parts of 25. For k = 1 the highlight is row 26
  // and the shadow row 27; for k = 3 they are rows 76 and 77.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(GetPixel(dc, 50, 2 + 25 * k - 1), RGB(255, 255, 255)) << k;
    EXPECT_EQ(GetPixel(dc, 50, 2 + 25 * k), GetSysColor(COLOR_BTNSHADOW)) << k;
  }
  ReleaseDC(panel, dc);
  BYTE colours[kImprintColorsSize];
  // The block is read first so that changing three bytes leaves the rest as the control gave them;
  // memcmp then checks all of it.
  SendMessage(panel, kImprintGetColors, 0, reinterpret_cast<LPARAM>(colours));
  colours[0] = 0x11, colours[1] = 0x22, colours[2] = 0x33;
  SendMessage(panel, kImprintSetColors, 0, reinterpret_cast<LPARAM>(colours));
  BYTE back[kImprintColorsSize];
  SendMessage(panel, kImprintGetColors, 0, reinterpret_cast<LPARAM>(back));
  EXPECT_EQ(memcmp(colours, back, sizeof back), 0);
  EXPECT_EQ(make("kxImprint", "", kImprintEtched, 50, 50) != 0, true);
}

TEST_F(ImprintProgress, SeeThroughPanelPassesClicks) {
  HWND panel = make("kxImprint", "", 0, 100, 100);
  EXPECT_EQ(SendMessage(panel, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  // WindowFromPoint takes screen coordinates, hence the conversion of the panel's middle.
  POINT inside{50, 50};
  ClientToScreen(panel, &inside);
  EXPECT_NE(WindowFromPoint(inside), panel);
}

TEST_F(ImprintProgress, ImprintEditGetsItsFrame) {
  HWND edit = CreateWindow("ImprintEdit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent_, HMENU(9), 0, nullptr);
  ASSERT_NE(edit, 0);
  HWND frame = 0;
  // The frame is a sibling of the edit, not its parent, so it is found by class name among the
  // children of parent_.
  for (HWND child = GetWindow(parent_, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32];
    GetClassName(child, name, sizeof name);
    if (lstrcmpi(name, "kxImprint") == 0) frame = child;
  }
  ASSERT_NE(frame, 0);
  RECT r;
  GetWindowRect(frame, &r);
  // The frame reaches 2 pixels beyond the edit on each side: 10 - 2 = 8 for the corner, 100 + 4
  // and 20 + 4 for the size.
  POINT corner{r.left, r.top};
  ScreenToClient(parent_, &corner);
  EXPECT_EQ(corner.x, 8);
  EXPECT_EQ(corner.y, 8);
  EXPECT_EQ(r.right - r.left, 104);
  EXPECT_EQ(r.bottom - r.top, 24);
}

}  // namespace
