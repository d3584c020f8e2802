// Update regions, erasing with the class brush, the non-client area and the caret on the screen.
#include <unistd.h>

#include <functional>
#include <vector>

#include "user_test_util.h"

using namespace usertest;

namespace {

class PaintTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterRecordingClass("PWin");
  }
};

TEST_F(PaintTest, BeginPaintErasesWithTheClassBrushAndEmptiesTheUpdateRegion) {
  HWND w = create("w", "PWin", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40);
  PltPumpUntilIdle();
  EXPECT_EQ(PltScreenPixel(20, 20), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(PltScreenPixel(5, 5), GetSysColor(COLOR_BACKGROUND));  // the desktop around it
  RECT r{0, 0, 10, 10};
  InvalidateRect(w, &r, TRUE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.right, 10);
  Log().clear();
  PltPumpUntilIdle();
  EXPECT_EQ(of("w"), (std::vector<std::string>{"WM_PAINT", "WM_ERASEBKGND"}));
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  ValidateRect(w, nullptr);
}

TEST_F(PaintTest, PaintDrawsOnlyInsideTheUpdateRegionAndSkipsClippedChildren) {
  HWND parent = create("parent", "PWin", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100);
  HWND child = create("child", "PWin", WS_CHILD | WS_VISIBLE, 50, 50, 20, 20, parent);
  PltPumpUntilIdle();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Handlers()[parent] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, red);  // clipped to the update region and around the child
    EndPaint(h, &ps);
    return true;
  };
  RECT part{40, 40, 80, 80};
  InvalidateRect(parent, &part, FALSE);
  Log().clear();
  PltPumpUntilIdle();
  EXPECT_EQ(PltScreenPixel(45, 45), RGB(255, 0, 0));
  EXPECT_EQ(PltScreenPixel(20, 20), GetSysColor(COLOR_WINDOW));  // outside the update region
  EXPECT_EQ(PltScreenPixel(55, 55), GetSysColor(COLOR_WINDOW));  // the child's area
  EXPECT_TRUE(of("child").empty());  // WS_CLIPCHILDREN: the child was not invalidated
  Handlers().clear();
  (void)child;
  DeleteObject(red);
}

// A DC that is out follows the windows: a child that appears, goes or moves while a DC is out
// changes where that DC draws, as it would once the DC were taken again.
TEST_F(PaintTest, ADCThatIsOutFollowsChildrenThatAppearGoOrMove) {
  struct Pixel {
    int x, y;
    bool red;
  };
  struct Case {
    const char* what;
    bool childVisible;
    bool childDC;  // the child's own DC, else its parent's
    bool inPaint;  // the parent's paint DC, the change made while it paints
    std::function<void(HWND child)> change;
    std::vector<Pixel> pixels;
  } cases[] = {
      // (50, 50) is the child's frame; (55, 55) its client area.
      {"a child shown while the parent draws", false, false, false, [](HWND c) { ShowWindow(c, SW_SHOW); },
       {{45, 45, true}, {50, 50, false}, {55, 55, false}}},
      {"a child shown while the parent paints", false, false, true, [](HWND c) { ShowWindow(c, SW_SHOW); },
       {{45, 45, true}, {50, 50, false}, {55, 55, false}}},
      {"a child hidden while the parent draws", true, false, false, [](HWND c) { ShowWindow(c, SW_HIDE); },
       {{45, 45, true}, {50, 50, true}, {55, 55, true}}},
      {"a child moved while it draws", true, true, false,
       [](HWND c) { SetWindowPos(c, 0, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       {{12, 12, true}, {55, 55, false}}},
  };
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 100, 100};
  for (const Case& c : cases) {
    HWND parent = create("parent", "PWin", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100);
    HWND child = create("child", "PWin", WS_CHILD | WS_BORDER | (c.childVisible ? WS_VISIBLE : 0), 50, 50, 20, 20, parent);
    PltPumpUntilIdle();
    if (c.inPaint) {
      Handlers()[parent] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (!IsWindowVisible(child)) c.change(child);
        FillRect(dc, &all, red);
        EndPaint(h, &ps);
        return true;
      };
      InvalidateRect(parent, nullptr, TRUE);
      PltPumpUntilIdle();
    } else {
      HWND drawing = c.childDC ? child : parent;
      HDC dc = GetDC(drawing);
      c.change(child);
      FillRect(dc, &all, red);
      ReleaseDC(drawing, dc);
    }
    for (const Pixel& p : c.pixels)
      EXPECT_EQ(PltScreenPixel(p.x, p.y) == RGB(255, 0, 0), p.red) << c.what << " at " << p.x << "," << p.y;
    Handlers().clear();
    DestroyWindow(parent);
    PltPumpUntilIdle();
  }
  DeleteObject(red);
}

TEST_F(PaintTest, SetRedrawFalseStopsPaintingUntilTurnedOnAgain) {
  HWND w = create("w", "PWin", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  PltPumpUntilIdle();
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(w, nullptr, TRUE);
  Log().clear();
  PltPumpUntilIdle();
  EXPECT_TRUE(of("w").empty());
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  PltPumpUntilIdle();
  EXPECT_EQ(of("w"), (std::vector<std::string>{"WM_PAINT", "WM_ERASEBKGND"}));
}

TEST_F(PaintTest, CaptionShowsActivationAndTheFrameIsDrawn) {
  HWND a = create("a", "PWin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  PltPumpUntilIdle();
  int fy = GetSystemMetrics(SM_CYFRAME);
  POINT caption{60, static_cast<int16_t>(fy + 5)};
  EXPECT_EQ(PltScreenPixel(caption.x, caption.y), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(PltScreenPixel(0, 50), GetSysColor(COLOR_WINDOWFRAME));    // outer frame line
  EXPECT_EQ(PltScreenPixel(2, 50), GetSysColor(COLOR_ACTIVEBORDER));   // sizing border
  HWND b = create("b", "PWin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 100);
  PltPumpUntilIdle();
  EXPECT_EQ(PltScreenPixel(caption.x, caption.y), GetSysColor(COLOR_INACTIVECAPTION));
  (void)a;
  (void)b;
  char path[] = "/tmp/peltra_user_window_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_TRUE(PltWriteWindowPNG(a, path));
  unlink(path);
  EXPECT_FALSE(PltWriteWindowPNG(0x7FF0, path));
}

TEST_F(PaintTest, CaretBlinksOnTheTestClock) {
  HWND w = create("w", "PWin", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  PltPumpUntilIdle();
  ASSERT_TRUE(CreateCaret(w, 0, 2, 10));
  SetCaretPos(5, 5);
  COLORREF paper = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(PltScreenPixel(5, 5), paper);  // a new caret is hidden
  ShowCaret(w);
  COLORREF inverted = PltScreenPixel(5, 5);
  EXPECT_NE(inverted, paper);
  UINT blink = GetCaretBlinkTime();
  PltTestAdvance(blink);
  EXPECT_EQ(PltScreenPixel(5, 5), paper);
  PltTestAdvance(blink);
  EXPECT_EQ(PltScreenPixel(5, 5), inverted);
  HideCaret(w);
  EXPECT_EQ(PltScreenPixel(5, 5), paper);
  PltTestAdvance(blink * 3);
  EXPECT_EQ(PltScreenPixel(5, 5), paper);  // hidden carets do not blink
  ShowCaret(w);
  POINT p;
  EXPECT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 5);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(PltScreenPixel(5, 5), paper);
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  HWND w = create("w", "PWin", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
  PltPumpUntilIdle();
  HDC dc = GetDC(w);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT spot{0, 0, 5, 5};
  FillRect(dc, &spot, blue);
  ReleaseDC(w, dc);
  ScrollWindow(w, 10, 0, nullptr, nullptr);
  EXPECT_EQ(PltScreenPixel(12, 2), RGB(0, 0, 255));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, 10);
  DeleteObject(blue);
}

// A class whose windows record their messages and show the application icon when minimised.
bool RegisterIconicClass(const char* name) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

TEST_F(PaintTest, AMinimisedWindowShowsItsClassIconAtTheBottomOfTheScreen) {
  ASSERT_TRUE(RegisterIconicClass("IconicWin"));
  HWND w = create("w", "IconicWin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100);
  ShowWindow(w, SW_SHOWMINIMIZED);
  PltPumpUntilIdle();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  EXPECT_GT(r.top, GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING));
  // The standard application icon: a window whose caption bar is drawn in the caption colour.
  EXPECT_EQ(PltScreenPixel(r.left + 10, r.top + 7), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(PltScreenPixel(150, 150), GetSysColor(COLOR_BACKGROUND));  // where the window was
  // The title under the icon, on the active caption colour while the window is active.
  auto titleInk = [&](const RECT& icon) {
    int ink = 0;
    for (int y = icon.bottom + 1; y < icon.bottom + 17; ++y)
      for (int x = icon.left - 16; x < icon.right + 16; ++x) ink += PltScreenPixel(x, y) != GetSysColor(COLOR_BACKGROUND);
    return ink;
  };
  EXPECT_GT(titleInk(r), 100);
  ShowWindow(w, SW_RESTORE);
  PltPumpUntilIdle();
  EXPECT_EQ(titleInk(r), 0);
  DestroyWindow(w);
  UnregisterClass("IconicWin", 0);
}

// The icon of a minimised window is drawn alone, none of its children over it; a title wider than
// the icon spacing wraps onto a second line and stays on the screen, even for the first icon.
TEST_F(PaintTest, AMinimisedWindowShowsItsIconAloneAndItsWholeTitle) {
  ASSERT_TRUE(RegisterIconicClass("IconicKids"));
  HWND w = create("A long window title", "IconicKids", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 60, 60, w, 0, 0, nullptr);
  ASSERT_NE(child, 0);
  ShowWindow(w, SW_SHOWMINIMIZED);
  PltPumpUntilIdle();
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(child);
  RECT r;
  GetWindowRect(w, &r);
  int black = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) black += PltScreenPixel(x, y) == RGB(0, 0, 0);
  // The application icon has a black outline only: a child's 60 x 60 black box would fill it.
  EXPECT_LT(black, (r.right - r.left) * (r.bottom - r.top) / 3);
  // The active title: its caption-coloured box, no wider than the icon spacing, holds two lines.
  int titleRows = 0, leftmost = GetSystemMetrics(SM_CXSCREEN);
  for (int y = r.bottom + 1; y < GetSystemMetrics(SM_CYSCREEN); ++y) {
    bool row = false;
    for (int x = 0; x < r.right + 40; ++x) {
      if (PltScreenPixel(x, y) != GetSysColor(COLOR_ACTIVECAPTION)) continue;
      row = true;
      leftmost = std::min(leftmost, x);
    }
    titleRows += row;
  }
  EXPECT_GE(titleRows, 24) << "two lines of the title";
  EXPECT_LE(r.left - leftmost, (GetSystemMetrics(SM_CXICONSPACING) - GetSystemMetrics(SM_CXICON)) / 2);
  DestroyWindow(w);
  UnregisterClass("IconicKids", 0);
}

TEST_F(PaintTest, AMovedWindowKeepsItsPixelsAndASizedOneRepaintsWhatIsNew) {
  RegisterRecordingClass("PWinRedraw", CS_HREDRAW | CS_VREDRAW);
  struct Case {
    const char* cls;
    int dx, grow;
    bool painted;
    int paintLeft;  // left of rcPaint when painted
  } cases[] = {
      {"PWin", 30, 0, false, 0},       // moved only: bits copied, nothing to paint
      {"PWin", 0, 20, true, 60},       // grown: only the new strip
      {"PWinRedraw", 0, 20, true, 0},  // CS_HREDRAW: all of it
  };
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  for (const Case& c : cases) {
    HWND w = create("w", c.cls, WS_POPUP | WS_VISIBLE, 100, 100, 60, 40);
    PltPumpUntilIdle();
    HDC dc = GetDC(w);
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, green);
    ReleaseDC(w, dc);
    std::vector<int> paintLefts;
    Handlers()[w] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      paintLefts.push_back(ps.rcPaint.left);
      EndPaint(h, &ps);
      return true;
    };
    MoveWindow(w, 100 + c.dx, 100, 60 + c.grow, 40, TRUE);
    PltPumpUntilIdle();
    EXPECT_EQ(paintLefts.empty(), !c.painted) << c.cls << c.dx;
    if (c.painted && !paintLefts.empty()) EXPECT_EQ(paintLefts.front(), c.paintLeft) << c.cls;
    EXPECT_EQ(PltScreenPixel(100 + c.dx + 5, 105) == RGB(0, 255, 0), c.paintLeft == 60 || !c.painted) << c.cls;
    if (c.dx) EXPECT_EQ(PltScreenPixel(105, 105), GetSysColor(COLOR_BACKGROUND));
    Handlers().clear();
    DestroyWindow(w);
  }
  DeleteObject(green);
  UnregisterClass("PWinRedraw", 0);
}

TEST_F(PaintTest, SystemMetricsAndColoursOfWindows31) {
  struct Case {
    int index;
    int value;
  } cases[] = {{SM_CYCAPTION, 20}, {SM_CXVSCROLL, 17}, {SM_CXICON, 32}, {SM_CYMENU, 18},
               {SM_CXFRAME, 4},    {SM_CXBORDER, 1},   {SM_CXSIZE, 18}, {SM_CXDOUBLECLK, 4}};
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  int index = COLOR_WINDOW;
  COLORREF yellow = RGB(255, 255, 0), white = GetSysColor(COLOR_WINDOW);
  HWND w = create("w", "PWin", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  SetSysColors(1, &index, &yellow);
  PltPumpUntilIdle();
  EXPECT_EQ(PltScreenPixel(10, 10), yellow);
  SetSysColors(1, &index, &white);
  (void)w;
}

}  // namespace
