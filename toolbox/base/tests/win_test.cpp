// Window routines and the shared drawing routines, on the headless screen.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/drawing.h"
#include "base/win.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"

namespace {

// Exercises window tiling, the message line and the drawing routines by calling them and reading
// back window rectangles and pixels. The window tests share makeParent, whose class uses
// plainProc, so what appears beyond default handling comes from the routine under test. The
// drawing tests each work on a Canvas, a white bitmap that can be compared as a whole before and
// after a call. Blocks handed to the packed DIB routines are gone afterwards, which the tests
// confirm through GlobalSize.
LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class is registered on the first call and kept for later ones, since registering the same
// name again would fail. The caller destroys the window, and its children go with it.
HWND makeParent() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = plainProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour used as a class brush is given as its index plus one. The message line test
    // relies on this background.
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "PltdllTestWindow";
    registered = RegisterClass(&wc) != 0;
  }
  return CreateWindow("PltdllTestWindow", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 700, 500, 0, 0, 0,
                      nullptr);
}

TEST(Tiling, ColumnsByCountAndWidth) {
  struct Case {
    int windows, width, columns;
  };
  // At width 1000 the number of windows decides: 2, 6 and 12 are the last counts here to stay at
  // one, two and three columns. The last two cases limit 21 windows by width instead: 150 holds
  // one column of 100, and 250 holds two.
  const Case cases[] = {{1, 1000, 1}, {2, 1000, 1}, {3, 1000, 2}, {6, 1000, 2}, {7, 1000, 3},
                        {12, 1000, 3}, {13, 1000, 4}, {21, 1000, 5}, {21, 150, 1}, {21, 250, 2}};
  for (const Case& c : cases) EXPECT_EQ(pltdll::tileColumns(c.windows, c.width, 100), c.columns) << c.windows;
}

TEST(Tiling, SevenChildrenInThreeColumns) {
  HWND parent = makeParent();
  std::vector<HWND> children;
  for (int i = 0; i < 7; ++i) {
    children.push_back(CreateWindow("PltdllTestWindow", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10, parent,
                                    static_cast<HMENU>(100 + i), 0, nullptr));
  }
  // Created without WS_VISIBLE, so that tiling has seven windows to place and not eight.
  HWND hidden = CreateWindow("PltdllTestWindow", "", WS_CHILD | WS_BORDER, 5, 5, 10, 10, parent, 200, 0, nullptr);
  TILE(parent, 0);
  std::map<int, int> perColumn;
  RECT client{};
  GetClientRect(parent, &client);
  for (HWND child : children) {
    RECT frame{};
    GetWindowRect(child, &frame);
    POINT corner{frame.left, frame.top};
    // Window rectangles are in screen coordinates; the left edge relative to the parent is what
    // identifies a column.
    ScreenToClient(parent, &corner);
    ++perColumn[corner.x];
    EXPECT_LE(frame.bottom - frame.top, client.bottom + 1);
  }
  ASSERT_EQ(perColumn.size(), 3u);
  std::vector<int> counts;
  for (auto& [x, count] : perColumn) counts.push_back(count);
  // The map is ordered by x, so the counts read from left to right: 7 windows make 2 + 2 + 3, with
  // the extra one in the last column.
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 3}));
  RECT hiddenFrame{};
  GetWindowRect(hidden, &hiddenFrame);
  EXPECT_EQ(hiddenFrame.right - hiddenFrame.left, 10);  // hidden windows stay where they were
  // The left edge is preset to 1 to show that the call leaves it alone while it fills in the right
  // one.
  RECT size{1, 2, 0, 0};
  GETCHILDSIZE(parent, &size);
  EXPECT_EQ(size.left, 1);
  EXPECT_EQ(size.right, client.right + 2 * GetSystemMetrics(SM_CXFRAME));
  DestroyWindow(parent);
}

TEST(MessageLine, PaintsTheMenuColourAlongTheClientBottom) {
  HWND parent = makeParent();
  // Paints the pending background first, because the last pixel check expects the window colour
  // just above the line.
  UpdateWindow(parent);
  RECT client{};
  GetClientRect(parent, &client);
  HDC dc = GetDC(parent);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  MSGLINEPAINT(parent, dc);
  COLORREF menu = GetSysColor(COLOR_MENU);
  EXPECT_EQ(GetPixel(dc, 20, client.bottom - 3), menu);
  // The height of the line follows from the font: with a text height of 16 and no external
  // leading, the outline would lie 17 pixels above the client bottom.
  int top = client.bottom + metrics.tmExternalLeading - metrics.tmHeight - 1;
  EXPECT_EQ(GetPixel(dc, 20, top), RGB(0, 0, 0));  // the outline drawn with the context's pen
  EXPECT_EQ(GetPixel(dc, 20, top - 1), GetSysColor(COLOR_WINDOW));
  ReleaseDC(parent, dc);
  MSGLINEMENUHELP(parent, 300);  // a string of the program's resources
  MSGLINEMENUHELP(parent, 301);  // none: an empty line
  DestroyWindow(parent);
}

// A memory context over a white 64 by 64 bitmap.
struct Canvas {
  // These members are initialised in the order of declaration, and the third needs the first two,
  // so their order must stay.
  HDC dc = CreateCompatibleDC(0);
  // Made to match the screen: a new memory context holds a monochrome bitmap, and a bitmap
  // compatible with it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(GetDC(0), 64, 64);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  Canvas() { PatBlt(dc, 0, 0, 64, 64, WHITENESS); }
  ~Canvas() {
    // A bitmap cannot be deleted while it is selected into a context, so the previous one goes
    // back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) all.push_back(GetPixel(dc, x, y));
    }
    return all;
  }
};

TEST(Drawing, FocusFrameTwiceLeavesNothing) {
  Canvas canvas;
  RECT rect{4, 4, 40, 30};
  std::vector<COLORREF> before = canvas.pixels();
  EXPECT_EQ(KXFOCUSRECT(canvas.dc, &rect), 1);
  // Without this check a routine that draws nothing would pass the test as well.
  EXPECT_NE(canvas.pixels(), before);
  KXFOCUSRECT(canvas.dc, &rect);
  EXPECT_EQ(canvas.pixels(), before);
}

TEST(Drawing, ThinLinesAndFrames) {
  Canvas canvas;
  std::vector<COLORREF> before = canvas.pixels();
  // Neither this line, with 0 as its last argument, nor the frame of thickness 0 below may change
  // a pixel.
  OLLINE(canvas.dc, 2, 2, 50, 40, 0);
  RECT rect{10, 10, 30, 30};
  pltdll::DRAW3DFRAME(canvas.dc, &rect, 0, RGB(255, 0, 0), RGB(0, 0, 255), true, false);
  EXPECT_EQ(canvas.pixels(), before);

  // Thickness 2 colours columns 10 and 11 and leaves 12 white. The right edge of 30 is exclusive,
  // so the far side is read at 29.
  pltdll::DRAW3DFRAME(canvas.dc, &rect, 2, RGB(255, 0, 0), RGB(0, 0, 255), true, false);
  EXPECT_EQ(GetPixel(canvas.dc, 10, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 11, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 12, 20), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 29, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 20, 29), RGB(0, 0, 255));
  RECT sunken{40, 40, 60, 60};
  // With the first flag false the two colours change sides.
  pltdll::DRAW3DFRAME(canvas.dc, &sunken, 1, RGB(255, 0, 0), RGB(0, 0, 255), false, false);
  EXPECT_EQ(GetPixel(canvas.dc, 40, 50), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 59, 50), RGB(255, 0, 0));
  RECT topLeft{40, 0, 60, 20};
  // With the second flag true the right side stays white.
  pltdll::DRAW3DFRAME(canvas.dc, &topLeft, 1, RGB(255, 0, 0), RGB(0, 0, 255), true, true);
  EXPECT_EQ(GetPixel(canvas.dc, 40, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 59, 10), RGB(255, 255, 255));

  RECT shrunk{10, 10, 30, 30};
  pltdll::SHRINKRECT(&shrunk, 2, 3);
  // Packs the four edges into one number, two digits each: 10 + 2, 10 + 3, 30 - 2 and 30 - 3 give
  // 12, 13, 28 and 27.
  EXPECT_EQ(shrunk.left * 1000000 + shrunk.top * 10000 + shrunk.right * 100 + shrunk.bottom, 12132827);
}

TEST(Drawing, StretchedBitmapSizes) {
  Canvas canvas;
  HBITMAP source = CreateCompatibleBitmap(canvas.dc, 32, 32);
  struct Case {
    RECT rect;
    int width, height;
  };
  // The square source stays square and follows the shorter side, so 16 by 40 gives 16 by 16.
  const Case cases[] = {{{0, 0, 64, 64}, 63, 63}, {{0, 0, 64, 32}, 32, 32}, {{0, 0, 16, 40}, 16, 16}};
  for (const Case& c : cases) {
    HBITMAP stretched = pltdll::DRAWBITMAPSTRETCHED(canvas.dc, source, &c.rect);
    BITMAP info{};
    ASSERT_NE(GetObject(stretched, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    // The stretched bitmap belongs to the caller, who has to delete it.
    DeleteObject(stretched);
  }
  DeleteObject(source);
}

TEST(Drawing, PackedDibsAreFreedAlsoWhenDrawingFails) {
  Canvas canvas;
  // A 2 by 2 24-bit DIB: header, no colours, two rows of 8 bytes.
  HGLOBAL good = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + 16);
  platform::LockedBlock<BYTE> goodLock(good);
  BYTE* bytes = goodLock.get();
  // Sets the low bytes of the little-endian header fields; the allocation has already cleared the
  // rest. A row of two pixels takes 6 bytes and is padded to 8.
  bytes[0] = 40;
  bytes[4] = 2;
  bytes[8] = 2;
  bytes[12] = 1;
  bytes[14] = 24;
  goodLock.unlock();
  RECT rect{0, 0, 64, 64};
  EXPECT_EQ(pltdll::DRAWDIBCLIPPED(canvas.dc, good, &rect, 5, 5), 2);
  // A size of 0 shows that the handle no longer refers to a block, so the test must not free it
  // again.
  EXPECT_EQ(GlobalSize(good), 0u);
  EXPECT_EQ(GetPixel(canvas.dc, 5, 5), RGB(0, 0, 0));

  // 20 bytes cannot hold the 40-byte header, so the call returns 0, yet the block must still be
  // freed.
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 20);
  EXPECT_EQ(pltdll::DRAWDIBCLIPPED(canvas.dc, bad, &rect, 0, 0), 0);
  EXPECT_EQ(GlobalSize(bad), 0u);
  HGLOBAL stretched = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
  pltdll::DRAWDIBSTRETCHED(canvas.dc, 0, 0, 10, 10, stretched, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(GlobalSize(stretched), 0u);
}

}  // namespace
