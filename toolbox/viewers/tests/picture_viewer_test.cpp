// The picture viewer: the kind of a picture and the load results, fitting with and without the
// proportions, scroll ranges, the show-once animation, palettes, transparency and its look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "gdi.h"
#include "pltdll/picture_viewer.h"
#include "user.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of w by h pixels, the left half `left` and the right half `right`.
std::vector<BYTE> bmp(int w, int h, COLORREF left, COLORREF right) {
  int stride = (w * 3 + 3) / 4 * 4;
  std::vector<BYTE> b(54 + size_t(stride) * size_t(h), 0);
  auto put32 = [&](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = BYTE(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, DWORD(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, DWORD(w));
  put32(22, DWORD(h));
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = x < w / 2 ? left : right;
      BYTE* p = &b[54 + size_t(y) * size_t(stride) + size_t(x) * 3];
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return b;
}

// A GIF87a of 3 by 1 white pixels: clear, 1, 1, 1 in 3-bit codes, then the end in 4 bits.
std::vector<BYTE> gif() {
  std::vector<BYTE> g = {'G', 'I', 'F', '8', '7', 'a', 3, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                         ',', 0, 0, 0, 0, 3, 0, 1, 0, 0, 2, 2, 0x4C, 0x52, 0, ';'};
  return g;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

class PictureViewerTest : public edit_test::EditWindow {
 protected:
  void SetUp() override {
    EditWindow::SetUp();
    folder_ = fs::temp_directory_path() / ("viewpict_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    save("wide.bmp", bmp(200, 100, kRed, kRed));
    save("red.bmp", bmp(10, 10, kRed, kRed));
    save("blue.bmp", bmp(10, 10, kBlue, kBlue));
    save("halves.bmp", bmp(300, 40, kRed, kBlue));
    save("white.gif", gif());
    save("upper.BMP", bmp(4, 4, kRed, kRed));
    save("bad.gif", {'G', 'I', 'F', '8', '9', 'a', 0});
  }
  void TearDown() override {
    EditWindow::TearDown();
    PltClockRelease();
    fs::remove_all(folder_);
  }
  void save(const char* name, const std::vector<BYTE>& bytes) {
    std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string path(const char* name) const { return (folder_ / name).string(); }
  HWND viewer(LONG style, int w, int h) { return make("KXViewPict", "", style, w, h); }
  static LRESULT load(HWND v, LONG flags, const std::string& name) {
    return SendMessage(v, VIEWPICT_LOAD, WPARAM(flags), reinterpret_cast<LPARAM>(name.c_str()));
  }
  static COLORREF pixel(HWND v, int x, int y) {
    InvalidateRect(v, nullptr, TRUE);
    UpdateWindow(v);
    HDC dc = GetDC(v);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(v, dc);
    return c;
  }
  fs::path folder_;
};

TEST_F(PictureViewerTest, KindsAndLoadResults) {
  HWND v = viewer(0, 100, 100);
  struct Case {
    LONG flags;
    std::string name;
    LRESULT result;
  } cases[] = {
      {0x0081, path("white.gif"), 0},  {0x0001, path("white.gif"), 0}, {0x0001, path("white.jpeg"), 1},
      {0x0001, "", 1},                 {0x0020, path("wide.bmp"), 0},  {0x0001, path("upper.BMP"), 0},
      {0x0020, path("none.bmp"), 1},   {0x0040, path("none.pcx"), 1},  {0x0080, path("none.gif"), 3},
      {0x0080, path("bad.gif"), 4},    {0x0800, path("wide.bmp"), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(load(v, c.flags, c.name), c.result) << c.flags << " " << c.name;
  // The window text names the first picture; the text is not kept.
  HWND named = make("KXViewPict", path("white.gif").c_str(), 0x0001, 50, 50);
  EXPECT_EQ(pixel(named, 24, 24), kWhite);  // centred: 3 by 1 at (23, 24)
  EXPECT_EQ(SendMessage(named, WM_SETTEXT, 0, 0), 0);
  // A bitmap handed in is shown and stays the caller's.
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all = {0, 0, 20, 20};
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(memory, &all, blue);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  EXPECT_EQ(SendMessage(v, VIEWPICT_LOAD, kViewPictBmp | kViewPictHandle, LPARAM(bitmap)), 0);
  EXPECT_EQ(pixel(v, 5, 5), kBlue);
  SendMessage(v, VIEWPICT_CLEAR, 0, 0);
  BITMAP info{};
  EXPECT_NE(GetObject(bitmap, sizeof info, &info), 0);  // not deleted by the viewer
  DeleteObject(bitmap);
  DeleteObject(blue);
}

TEST_F(PictureViewerTest, FittingAndScrolling) {
  // 200 by 100 in 100 by 100: with the proportions 100 by 50, without them the whole window.
  HWND shaped = viewer(kViewPictFit | kViewPictKeepShape, 100, 100);
  ASSERT_EQ(load(shaped, kViewPictFit | kViewPictKeepShape, path("wide.bmp")), 0);
  EXPECT_EQ(pixel(shaped, 50, 45), kRed);
  EXPECT_NE(pixel(shaped, 50, 55), kRed);
  HWND stretched = viewer(kViewPictFit, 100, 100);
  ASSERT_EQ(load(stretched, kViewPictFit, path("wide.bmp")), 0);
  EXPECT_EQ(pixel(stretched, 50, 95), kRed);
  // Changing the style to the own size shows the picture's top-left corner.
  EXPECT_EQ(SendMessage(stretched, VIEWPICT_SETSTYLE, 0, 0), 1);
  EXPECT_EQ(pixel(stretched, 99, 99), kRed);

  // 300 pixels in a 100-pixel window: 0 to 20 steps; the end is an offset of 200.
  HWND scrolled = viewer(kViewPictScroll, 100, 100);
  ASSERT_EQ(load(scrolled, kViewPictScroll, path("halves.bmp")), 0);
  int low = -1, high = -1;
  GetScrollRange(scrolled, SB_HORZ, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 20);
  EXPECT_EQ(pixel(scrolled, 10, 10), kRed);
  SendMessage(scrolled, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(scrolled, SB_HORZ), 20);
  EXPECT_EQ(pixel(scrolled, 10, 10), kBlue);  // column 210 of the picture
  SendMessage(scrolled, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(scrolled, SB_HORZ), 20);
  SendMessage(scrolled, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(GetScrollPos(scrolled, SB_HORZ), 19);
  // Without the scroll style nothing moves.
  HWND fixed = viewer(0, 100, 100);
  load(fixed, 0, path("halves.bmp"));
  SendMessage(fixed, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(pixel(fixed, 10, 10), kRed);
  GetScrollRange(fixed, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 0);  // and it shows no scroll bar
}

TEST_F(PictureViewerTest, ShowOnceAnimationAndPalettes) {
  // The animation steps on the layer's timers: a clock standing still between the advances gives
  // each advance exactly one step, however busy the machine.
  PltClockFix(nullptr, 1000);
  HWND v = viewer(0, 10, 10);
  std::string red = path("red.bmp"), blue = path("blue.bmp");
  FrameDef frames[] = {{red.c_str(), kViewPictShowOnce, {0, 0}, -1}, {blue.c_str(), 0, {0, 0}, -1}};
  AnimationDef animation{2, 100, frames};
  EXPECT_EQ(SendMessage(v, VIEWPICT_ANIMATE, 0, reinterpret_cast<LPARAM>(&animation)), 0);
  EXPECT_EQ(pixel(v, 5, 5), kRed);  // the first frame before any tick
  std::string shown;
  for (int tick = 0; tick < 5; ++tick) {
    PltTestAdvance(100);
    shown += pixel(v, 5, 5) == kRed ? "R" : pixel(v, 5, 5) == kBlue ? "B" : "?";
  }
  EXPECT_EQ(shown, "BRBBB");  // the show-once frame is spent after its showing
  // Fitted, each frame's picture is stretched into its own copy.
  HWND fitted = viewer(kViewPictFit, 20, 20);
  FrameDef both[] = {{red.c_str(), 0, {0, 0}, -1}, {blue.c_str(), 0, {0, 0}, -1}};
  AnimationDef fittedAnimation{2, 100, both};
  EXPECT_EQ(SendMessage(fitted, VIEWPICT_ANIMATE, 0, reinterpret_cast<LPARAM>(&fittedAnimation)), 0);
  std::string fittedShown;
  for (int tick = 0; tick < 3; ++tick) {
    fittedShown += pixel(fitted, 15, 15) == kRed ? "R" : pixel(fitted, 15, 15) == kBlue ? "B" : "?";
    PltTestAdvance(100);
  }
  EXPECT_EQ(fittedShown, "RBR");
  SendMessage(v, VIEWPICT_PAUSE, 0, 0);
  PltTestAdvance(500);
  EXPECT_EQ(pixel(v, 5, 5), kBlue);
  SendMessage(v, VIEWPICT_PREVFRAME, 0, 0);  // every other frame is spent: the same one again
  EXPECT_EQ(pixel(v, 5, 5), kBlue);
  // Palettes stay the viewer's; an index beyond the list answers 0.
  HPALETTE first = HPALETTE(SendMessage(v, VIEWPICT_GETPALETTE, 1, 0));
  EXPECT_EQ(HPALETTE(SendMessage(v, VIEWPICT_GETPALETTE, 1, 0)), first);
  EXPECT_EQ(SendMessage(v, VIEWPICT_GETPALETTE, 2, 0), 0);
  // A name longer than a picture entry holds makes the frame fail.
  std::string longName(120, 'x');
  FrameDef tooLong[] = {{longName.c_str(), 0, {0, 0}, -1}};
  AnimationDef more{1, 100, tooLong};
  EXPECT_EQ(SendMessage(v, VIEWPICT_ANIMATE, 0, reinterpret_cast<LPARAM>(&more)), 2);
}

TEST_F(PictureViewerTest, TransparencyAndLook) {
  MoveWindow(parent_, 0, 0, 340, 180, TRUE);
  HWND centred = CreateWindow("KXViewPict", path("halves.bmp").c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | kViewPictCentre, 10, 10,
                              150, 120, parent_, HMENU(1), 0, nullptr);
  ASSERT_NE(centred, 0);
  HWND behind = CreateWindow("KXViewPict", path("wide.bmp").c_str(), WS_CHILD | WS_VISIBLE | kViewPictFit | kViewPictTransparent, 170,
                             10, 150, 120, parent_, HMENU(2), 0, nullptr);
  CreateWindow("BUTTON", "On top", WS_CHILD | WS_VISIBLE, 200, 40, 80, 30, parent_, HMENU(3), 0, nullptr);
  EXPECT_EQ(SendMessage(behind, WM_NCHITTEST, 0, MAKELONG(250, 100)), HTTRANSPARENT);
  EXPECT_EQ(SendMessage(behind, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  InvalidateRect(behind, nullptr, TRUE);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/viewers/tests/golden/picture_viewer.png", 200);
}

}  // namespace
