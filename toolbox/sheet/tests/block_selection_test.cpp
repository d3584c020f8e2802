// Several blocks at once and the selected rows of operation modes 3 and 4: the exports that set
// and read them, the mouse gestures that make them, and how they look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_image.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "window_fixture.h"

namespace sheet::testing {
namespace {

class BlockSelectionTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
  }
  // The blocks SSGETMULTISELBLOCKS answers, as "c1,r1-c2,r2 ...".
  std::string blocks() {
    SHORT count = -1;
    HGLOBAL block = SSGETMULTISELBLOCKS(sheet_, &count);
    std::string text;
    if (block == 0) return "none " + std::to_string(count);
    platform::LockedBlock<const uint8_t> blockLock(block);
    const uint8_t* p = blockLock.get();
    EXPECT_EQ(GlobalSize(block) >= static_cast<DWORD>(count) * 8, true);
    for (int i = 0; i < count; ++i) {
      int16_t v[4];
      for (int k = 0; k < 4; ++k) v[k] = static_cast<int16_t>(p[8 * i + 2 * k] | (p[8 * i + 2 * k + 1] << 8));
      text += (i > 0 ? " " : "") + std::to_string(v[0]) + "," + std::to_string(v[1]) + "-" + std::to_string(v[2]) +
              "," + std::to_string(v[3]);
    }
    blockLock.unlock();
    GlobalFree(block);
    return text;
  }
  void drag(int col1, int row1, int col2, int row2, bool ctrl) {
    if (ctrl) PltTestKey(VK_CONTROL, TRUE);
    mouseDrag(centre(col1, row1), centre(col2, row2));
    if (ctrl) PltTestKey(VK_CONTROL, FALSE);
    PltPumpUntilIdle();
  }
  void click(int col, int row) {
    POINT p = centre(col, row);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  }
  LONG modeMessage(SHORT code, LPARAM p1 = 0, LPARAM p2 = 0, LPARAM p3 = 0) {
    return SSSELMODESENDMESSAGE(sheet_, code, p1, p2, p3);
  }
};

TEST_F(BlockSelectionTest, OverlappingBlocksComeBackCutApartLargestFirst) {
  POINT list[] = {{1, 1}, {4, 4}, {3, 3}, {6, 6}};
  ASSERT_TRUE(SSSETMULTISELBLOCKS(sheet_, list, 2));
  EXPECT_EQ(blocks(), "1,1-4,4 5,3-6,6 3,5-4,6");
  EXPECT_EQ(active(), "3,3");
  struct Probe {
    SHORT col, row;
    BOOL in;
  } probes[] = {{1, 1, TRUE}, {6, 6, TRUE}, {5, 2, FALSE}, {2, 5, FALSE}, {7, 7, FALSE}};
  for (const Probe& p : probes) EXPECT_EQ(SSISCELLINSELECTION(sheet_, p.col, p.row), p.in) << p.col << "," << p.row;
  // A whole-row block holds no cell for the test; an empty list keeps the current block.
  POINT row[] = {{0, 8}, {-1, 8}};
  ASSERT_TRUE(SSADDMULTISELBLOCKS(sheet_, row));
  EXPECT_FALSE(SSISCELLINSELECTION(sheet_, 2, 8));
  EXPECT_TRUE(SSADDMULTISELBLOCKS(sheet_, nullptr));
  EXPECT_TRUE(SSSETMULTISELBLOCKS(sheet_, nullptr, 0));
  EXPECT_EQ(blocks(), "0,8--1,8");
  SSDESELECTBLOCK(sheet_);
  EXPECT_EQ(blocks(), "none 0");
}

TEST_F(BlockSelectionTest, SelectionOptionsHoldWhileThePermanentEditModeIsOn) {
  EXPECT_EQ(SSGETSELBLOCKOPTIONS(sheet_), 0x0F);
  EXPECT_EQ(SSSETSELBLOCKOPTIONS(sheet_, 4), 0x0F);
  SSSETBOOL(sheet_, 13, TRUE);  // the permanent edit mode allows no selections
  EXPECT_EQ(SSSETSELBLOCKOPTIONS(sheet_, 1), 0);
  EXPECT_EQ(SSGETSELBLOCKOPTIONS(sheet_), 0);
}

TEST_F(BlockSelectionTest, CtrlAddsDraggedBlocksWhenOption26IsSet) {
  SSSETBOOL(sheet_, 26, TRUE);
  drag(2, 2, 3, 3, false);
  drag(5, 5, 6, 7, true);
  EXPECT_EQ(blocks(), "5,5-6,7 2,2-3,3");
  EXPECT_TRUE(SSISCELLINSELECTION(sheet_, 2, 3));
  EXPECT_TRUE(SSISCELLINSELECTION(sheet_, 6, 7));
  EXPECT_EQ(active(), "5,5");
  // A click without Ctrl starts over with one cell.
  click(4, 4);
  EXPECT_EQ(blocks(), "none 0");
  // Without option 26 Ctrl changes nothing.
  SSSETBOOL(sheet_, 26, FALSE);
  drag(2, 2, 3, 3, false);
  drag(5, 5, 6, 6, true);
  EXPECT_EQ(blocks(), "5,5-6,6");
}

TEST_F(BlockSelectionTest, RowModesAnswerForTheirSelectedRows) {
  EXPECT_EQ(modeMessage(2), -1);  // mode 0 answers nothing
  SSSETOPERATIONMODE(sheet_, 3);
  SSSETACTIVECELL(sheet_, 1, 4);
  EXPECT_EQ(modeMessage(2), 4);
  EXPECT_EQ(modeMessage(3, 4), 1);
  EXPECT_EQ(modeMessage(4), -1);
  EXPECT_EQ(modeMessage(7, 6), -1);
  EXPECT_EQ(active(), "1,6");
  SSSETOPERATIONMODE(sheet_, 4);
  SSSETMAXROWS(sheet_, 20);
  EXPECT_EQ(modeMessage(8, 1, 5, 99), 0);
  EXPECT_EQ(modeMessage(4), 1);
  EXPECT_EQ(modeMessage(6, 1, 8, 10), -1);
  EXPECT_EQ(modeMessage(6, 0, 9, 9), -1);
  int16_t list[8] = {};
  EXPECT_EQ(modeMessage(5, 8, reinterpret_cast<LPARAM>(list)), 3);
  EXPECT_EQ(std::vector<int16_t>(list, list + 3), (std::vector<int16_t>{5, 8, 10}));
  EXPECT_EQ(modeMessage(3, 9), 0);
  EXPECT_EQ(modeMessage(2), -1);
  EXPECT_EQ(modeMessage(8, 1, -1), 0);
  EXPECT_EQ(modeMessage(4), 20);
  EXPECT_EQ(modeMessage(1), 1);
  EXPECT_EQ(modeMessage(4), 0);
  EXPECT_EQ(modeMessage(3, 5), 0);
}

TEST_F(BlockSelectionTest, Mode4ClicksAndSpaceToggleRowMarks) {
  SSSETOPERATIONMODE(sheet_, 4);
  click(3, 3);
  EXPECT_EQ(modeMessage(3, 3), 1);
  click(0, 5);  // the header of another row makes it active and marks it
  EXPECT_EQ(active(), "3,5");
  EXPECT_EQ(modeMessage(3, 5), 1);
  ASSERT_NE(last(1290), nullptr);
  EXPECT_EQ(last(1290)->lParam, MAKELPARAM(-32767, 5));
  click(0, 5);  // the active row's header only reports the click
  EXPECT_EQ(modeMessage(3, 5), 1);
  PltTestType(" ");
  PltPumpUntilIdle();
  EXPECT_EQ(modeMessage(3, 5), 0);
  EXPECT_EQ(modeMessage(4), 1);
  EXPECT_EQ(data(3, 5), "");  // the space edited nothing
}

TEST_F(BlockSelectionTest, DraggingARowModesHighlightMovesItWithoutNotice) {
  for (SHORT mode : {3, 4}) {
    SSSETOPERATIONMODE(sheet_, mode);
    SSSETACTIVECELL(sheet_, 1, 1);
    PltTestAdvance(1000);  // no double click with the last press
    log.clear();
    mouseDrag(centre(2, 2), centre(2, 5));
    EXPECT_EQ(active().substr(active().find(',') + 1), "5") << "mode " << mode;
    EXPECT_EQ(messages().find("1289"), messages().rfind("1289")) << "one move notice, for the click: " << messages();
    EXPECT_EQ(GetCapture(), 0);
  }
  EXPECT_EQ(modeMessage(3, 2), 1);  // mode 4: the click marked its row, the drag marked nothing
  EXPECT_EQ(modeMessage(4), 1);
}

// Left: operation mode 4 with rows 2 and 4 marked, the active row 4 framed across the sheet.
// Right: two overlapping blocks, the overlap inverted once, the active cell left out. Below: a
// list of rows (mode 3) shows its current row 3 framed across the sheet without the focus.
TEST_F(BlockSelectionTest, MarkedRowsAndSeveralBlocksLook) {
  DestroyWindow(sheet_);
  ASSERT_NE(open(0, 300, 170), 0);
  SSSETOPERATIONMODE(sheet_, 4);
  for (SHORT row = 1; row <= 6; ++row) SSSETDATA(sheet_, 1, row, ("row " + std::to_string(row)).c_str());
  HWND blocksSheet = CreateWindow("KXSpreadSheet", "", WS_CHILD | WS_VISIBLE, 300, 0, 300, 170, parent_,
                                  static_cast<HMENU>(6), 0, nullptr);
  ASSERT_NE(blocksSheet, 0);
  PltPumpUntilIdle();
  HWND listSheet = CreateWindow("KXSpreadSheet", "", WS_CHILD | WS_VISIBLE, 0, 200, 300, 170, parent_,
                                static_cast<HMENU>(7), 0, nullptr);
  ASSERT_NE(listSheet, 0);
  SSSETOPERATIONMODE(listSheet, 3);
  SSSETACTIVECELL(listSheet, 2, 3);
  click(2, 2);
  click(0, 4);
  POINT list[] = {{1, 1}, {3, 3}, {2, 2}, {4, 5}};
  SSSETMULTISELBLOCKS(blocksSheet, list, 2);
  SetFocus(blocksSheet);
  InvalidateRect(blocksSheet, nullptr, TRUE);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/sheet/tests/golden/marked_rows_and_blocks.png", 40);
  DestroyWindow(blocksSheet);
  DestroyWindow(listSheet);
}

}  // namespace
}  // namespace sheet::testing
