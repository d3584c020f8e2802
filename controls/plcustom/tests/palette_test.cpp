// The colour palette: its grid text, default colours, layout, keyboard, mouse and messages.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/locked_block.h"
#include "palette_layout.h"
#include "test_host.h"

namespace {

using namespace plcustom;
using pctest::host;

// Text that gives no usable grid falls back to 2 rows by 8 columns: empty text, a lone number, a
// zero count, a letter in front. "3x5" passes, so the separator need not be a blank. 90 by 91
// (8190 cells) is accepted and 99 by 99 (9801) is not, so an upper limit lies between them.
TEST(PaletteGrid, TextGivesRowsAndColumns) {
  struct Case {
    const char* text;
    int rows, columns;
  } const cases[] = {{"4 4", 4, 4}, {"2 8", 2, 8}, {"1 1", 1, 1}, {"", 2, 8},  {"3x5", 3, 5},
                     {"0 5", 2, 8}, {"5", 2, 8},   {"99 99", 2, 8}, {"90 91", 90, 91}, {"a 3 4", 2, 8}};
  for (const Case& c : cases) {
    const palette::Grid g = palette::parseGrid(c.text);
    EXPECT_EQ(g.rows, c.rows) << '"' << c.text << '"';
    EXPECT_EQ(g.columns, c.columns) << '"' << c.text << '"';
  }
}

TEST(PaletteGrid, DefaultColours) {
  // A palette of a single cell is red, not the black that index 0 gets in the larger palettes
  // below.
  EXPECT_EQ(palette::defaultColour(0, 1), RGB(255, 0, 0));
  const COLORREF named[] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
                            RGB(0, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(255, 255, 255),
                            RGB(128, 128, 128), RGB(128, 0, 0), RGB(128, 128, 0),   RGB(0, 128, 0),
                            RGB(0, 128, 128), RGB(0, 0, 128),   RGB(128, 0, 128),   RGB(192, 192, 192)};
  // Exactly 16 cells use a fixed table instead of the spectrum. Index 5 is blue here, which the
  // message test further down relies on for its "4 4" palette.
  for (int j = 0; j < 16; ++j) EXPECT_EQ(palette::defaultColour(j, 16), named[j]) << j;
  // A spectrum of 15: black first, white last, the segments in between.
  EXPECT_EQ(palette::defaultColour(0, 15), RGB(0, 0, 0));
  EXPECT_EQ(palette::defaultColour(14, 15), RGB(255, 255, 255));
  // From index 2 to index 7 the five steps cover two and a half segments, from s = 1 to the middle
  // of s = 3. Half of 255 is cut to 127, not rounded up.
  EXPECT_EQ(palette::defaultColour(2, 15), RGB(255, 0, 0));     // s = 1, h = 0
  EXPECT_EQ(palette::defaultColour(7, 15), RGB(0, 255, 127));   // s = 3, h = 127
}

TEST(PaletteGrid, LayoutSpreadsTheRemainderOverTheFirstCells) {
  // The layout takes 8 bytes per cell, and the caller supplies the buffer.
  std::vector<BYTE> cells(8 * 15);
  palette::layOut(cells.data(), 3, 5, 52, 31);
  // 52 / 5 is 10 with 2 left over, so the first two columns are 11 wide and the others 10. 31 / 3
  // is 10 with 1 left over, so just the first row is 11 high.
  const int lefts[] = {0, 11, 22, 32, 42}, rights[] = {11, 22, 32, 42, 52};
  const int tops[] = {0, 11, 21}, bottoms[] = {11, 21, 31};
  for (int i = 0; i < 15; ++i) {
    const RECT r = palette::cellRect(cells.data(), i);
    EXPECT_EQ(r.left, lefts[i % 5]) << i;
    EXPECT_EQ(r.right, rights[i % 5]) << i;
    EXPECT_EQ(r.top, tops[i / 5]) << i;
    EXPECT_EQ(r.bottom, bottoms[i / 5]) << i;
  }
  EXPECT_EQ(palette::hitTest(cells.data(), 15, 52, 31, -5, -5), 0);
  EXPECT_EQ(palette::hitTest(cells.data(), 15, 52, 31, 52, 31), 14);  // clamped to the last pixel
  // Cells run row by row, and a cell owns its left and top edge but not its right and bottom one:
  // (22,11) is the first pixel of column 2 in row 1, so 1 * 5 + 2 = 7.
  EXPECT_EQ(palette::hitTest(cells.data(), 15, 52, 31, 22, 11), 7);
}

TEST(PaletteGrid, KeysMoveTheSelection) {
  // Up and Down wrap into the neighbouring column. In 8 columns, Up from 2 (top of column 2) goes
  // to the bottom of column 1, 8 + 1 = 9, and Down from 13 goes to the top of column 6. Space acts
  // as Right and Backspace as Left; a key that does not move answers -1.
  struct Case {
    int key, from, to;
  } const cases[] = {
      {VK_UP, 2, 9},    {VK_DOWN, 13, 6}, {VK_DOWN, 15, 0},  {VK_UP, 0, 15},    {VK_UP, 10, 2},
      {VK_LEFT, 0, 15}, {VK_BACK, 4, 3},  {VK_RIGHT, 15, 0}, {VK_SPACE, 3, 4},  {VK_HOME, 9, 0},
      {VK_END, 1, 15},  {VK_DOWN, 3, 11}, {'A', 3, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(palette::keyMove(c.key, c.from, 16, 8), c.to) << c.key << " from " << c.from;
  EXPECT_EQ(palette::keyMove(VK_UP, 0, 4, 4), 3);  // one row: as Left
  EXPECT_EQ(palette::keyMove(VK_DOWN, 1, 4, 4), 2);
}

class Palette : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
};

TEST_F(Palette, MessagesReadAndSetColoursAndSelection) {
  HWND pal = pctest::createControl("PltColor", "4 4", 0, 10, 10, 160, 80, 12);
  ASSERT_NE(pal, 0);
  HGLOBAL colours = static_cast<HGLOBAL>(SendMessage(pal, PALM_GETPALETTE, 0, 0));
  platform::LockedBlock<const BYTE> coloursLock(colours);
  const BYTE* p = coloursLock.get();
  EXPECT_EQ(ctl::getWord(p, 0), 4);
  EXPECT_EQ(ctl::getWord(p, 2), 4);
  // The block holds the row and column counts as two words, then one dword per colour, so colour 1
  // is at offset 8.
  EXPECT_EQ(ctl::getDword(p, 4 + 4 * 1), RGB(255, 0, 0));
  // Unlocked by hand because the block is freed further down while the lock object is still in
  // scope.
  coloursLock.unlock();
  // The answer is the index selected before, here the initial 0. An index past the last cell, such
  // as 16 of 0..15, answers -2.
  EXPECT_EQ(SendMessage(pal, PALM_SETCURSEL, 5, 0), 0);
  ASSERT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(host().notifications[0].code, 1);
  EXPECT_EQ(SendMessage(pal, PALM_SETCURSEL, 5, 0), 5);  // the same index: no notification
  EXPECT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(SendMessage(pal, PALM_SETCURSEL, 16, 0), -2);
  // This reads the colour of the selected cell, 5, although wParam is 0.
  EXPECT_EQ(SendMessage(pal, PALM_GETCOLOR, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(SendMessage(pal, PALM_SETCOLOR, 5, RGB(1, 2, 3)), 5);
  EXPECT_EQ(SendMessage(pal, PALM_GETCOLOR, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(SendMessage(pal, PALM_SETCOLOR, 16, 0), -2);
  EXPECT_EQ(SendMessage(pal, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);

  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);  // 0 rows and columns
  EXPECT_EQ(SendMessage(pal, PALM_SETPALETTE, bad, 0), 0);
  GlobalFree(bad);
  HGLOBAL tooShort = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2);  // no room for the counts
  EXPECT_EQ(SendMessage(pal, PALM_SETPALETTE, tooShort, 0), 0);
  GlobalFree(tooShort);
  // Room for the two counts and two colours. Only colour 1, at offset 8, is filled in; colour 0
  // stays zero, which is black.
  HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 + 4 * 2);
  platform::LockedBlock<BYTE> smallLock(small);
  BYTE* s = smallLock.get();
  ctl::putWord(s, 0, 2);
  ctl::putWord(s, 2, 1);
  ctl::putDword(s, 8, RGB(9, 9, 9));
  smallLock.unlock();
  // A successful change answers a handle that is now the caller's to free. The new block is in use
  // by the control, so the test does not free it, and the selection is back at 0.
  HGLOBAL previousCells = static_cast<HGLOBAL>(SendMessage(pal, PALM_SETPALETTE, small, 0));
  EXPECT_NE(previousCells, 0);
  GlobalFree(previousCells);
  GlobalFree(colours);  // the previous colour block stays the caller's
  EXPECT_EQ(SendMessage(pal, PALM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(pal, PALM_SETCURSEL, 1, 0), 0);
  EXPECT_EQ(SendMessage(pal, PALM_GETCOLOR, 0, 0), RGB(9, 9, 9));
}

TEST_F(Palette, DraggingAcrossCellsNotifiesAtEachChange) {
  HWND pal = pctest::createControl("PltColor", "2 8", 0, 0, 0, 160, 40);
  PltTestMouse(PLT_MOUSE_LDOWN, 5, 5);
  PltPumpUntilIdle();
  // The cells are 20 pixels wide, so these positions fall in cells 0, 1, 2, 2 and 3. The moves
  // change the cell three times, at 25, 45 and 65; the fourth notification counted below is not
  // due to a change of cell by a move.
  for (int x : {8, 25, 45, 47, 65}) {
    PltTestMouse(PLT_MOUSE_MOVE, x, 5);
    PltPumpUntilIdle();  // one move at a time: queued moves would merge
  }
  PltTestMouse(PLT_MOUSE_LUP, 65, 5);
  PltPumpUntilIdle();
  EXPECT_EQ(host().notifications.size(), 4u);
  EXPECT_EQ(SendMessage(pal, PALM_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(GetFocus(), pal);
  // Up from cell 3 in the top row wraps to the bottom of column 2: 8 + 2 = 10.
  SendMessage(pal, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessage(pal, PALM_GETCURSEL, 0, 0), 10);
  EXPECT_EQ(host().notifications.size(), 5u);
}

TEST_F(Palette, SelectionMarkInvertsTheCell) {
  HWND pal = pctest::createControl("PltColor", "1 2", 0, 0, 0, 40, 20);
  UpdateWindow(pal);
  // Cell 0 is black (a spectrum of 2: black, white); the mark at (3,3) inverts it to white.
  EXPECT_EQ(PltScreenPixel(3, 10), RGB(255, 255, 255));
  EXPECT_EQ(PltScreenPixel(8, 10), RGB(0, 0, 0));
  EXPECT_EQ(PltScreenPixel(0, 10), RGB(192, 192, 192));  // the grey strip on the left
  // Moving the selection must also restore the old cell: pixel 3 is black again. Cell 1 starts at
  // 20, so its mark shows at 23, the same 3 pixels in.
  SendMessage(pal, PALM_SETCURSEL, 1, 0);
  UpdateWindow(pal);
  EXPECT_EQ(PltScreenPixel(3, 10), RGB(0, 0, 0));
  EXPECT_EQ(PltScreenPixel(23, 10), RGB(0, 0, 0));  // white cell, marked
}

}  // namespace
