// The directory and file list pair: the split percentage and the layout it gives (with its zero
// width guard), dragging the bar, the file list following the directory selected (read once),
// untied lists, and the marks of both tied together.
#include <gtest/gtest.h>

#include <string>

#include "directories/dir_file_list.h"
#include "directories/tests/tree_window_fixture.h"
#include "pltdll/dir_list.h"
#include "pltdll/file_list.h"
#include "user.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

using edit_test::codes;
using edit_test::received;

class DirFileListTest : public TreeWindow {
 protected:
  HWND pair(LONG style = 0, int width = 300) {
    HWND hwnd = make("kxDirFileList", "", style, width, 160);
    SendMessage(hwnd, kDirListScan, 'X', 0);
    PltPumpUntilIdle();
    return hwnd;
  }
  static RECT placeOf(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT corner = {r.left, r.top};
    ScreenToClient(GetParent(child), &corner);
    return RECT{corner.x, corner.y, int16_t(corner.x + r.right - r.left), int16_t(corner.y + r.bottom - r.top)};
  }
};

TEST(SplitPane, Widths) {
  struct Case {
    int width, percent, pane;
  } cases[] = {{300, 0, 0}, {300, 50, 148}, {300, 100, 297}, {301, 33, 97}, {0, 50, -2}};
  for (const Case& c : cases) EXPECT_EQ(pltdll::splitPaneWidth(c.width, c.percent), c.pane) << c.width << " " << c.percent;
}

TEST_F(DirFileListTest, SplitPercentagesAndLayout) {
  HWND hwnd = pair();
  HWND dir = GetDlgItem(hwnd, 1), files = GetDlgItem(hwnd, 2);
  EXPECT_EQ(SendMessage(hwnd, kDirFileGetSplit, 0, 0), 50);
  EXPECT_EQ(placeOf(dir).right - placeOf(dir).left, 148);
  EXPECT_EQ(placeOf(files).left, 153);
  struct Case {
    int asked, kept;
    bool dirShown, filesShown;
  } cases[] = {{95, 100, true, false}, {5, 0, false, true}, {90, 90, true, true}, {10, 10, true, true}};
  for (const Case& c : cases) {
    SendMessage(hwnd, kDirFileSetSplit, WPARAM(c.asked), 0);
    EXPECT_EQ(SendMessage(hwnd, kDirFileGetSplit, 0, 0), c.kept) << c.asked;
    EXPECT_EQ(IsWindowVisible(dir) != 0, c.dirShown) << c.asked;
    EXPECT_EQ(IsWindowVisible(files) != 0, c.filesShown) << c.asked;
  }
  SendMessage(hwnd, kDirFileSetSplit, 100, 0);
  EXPECT_EQ(placeOf(dir).right - placeOf(dir).left, 297);  // the window less 3 pixels
  // Swapped: the directory list on the right; 0 still hides it and leaves the file list 0 wide.
  HWND swapped = pair(kDirFileSwapped);
  SendMessage(swapped, kDirFileSetSplit, 0, 0);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(swapped, 1)));
  EXPECT_EQ(placeOf(GetDlgItem(swapped, 2)).right - placeOf(GetDlgItem(swapped, 2)).left, 0);
  EXPECT_EQ(placeOf(GetDlgItem(swapped, 1)).left, 5);
}

TEST_F(DirFileListTest, DraggingTheBar) {
  HWND hwnd = pair();
  received().clear();
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(150, 50));
  SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(3, 50));
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(3, 50));
  EXPECT_EQ(SendMessage(hwnd, kDirFileGetSplit, 0, 0), 0);  // below 10: the directory list goes
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(hwnd, 1)));
  EXPECT_EQ(codes(), "0020");
  // A press outside the bar's zone starts nothing.
  SendMessage(hwnd, kDirFileSetSplit, 50, 0);
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(40, 50));
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(200, 50));
  EXPECT_EQ(SendMessage(hwnd, kDirFileGetSplit, 0, 0), 50);
  // A pair of no width keeps its split when the bar is released.
  MoveWindow(hwnd, 10, 10, 0, 160, TRUE);
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(1, 50));
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(1, 50));
  EXPECT_EQ(SendMessage(hwnd, kDirFileGetSplit, 0, 0), 50);
}

TEST_F(DirFileListTest, TheFilesFollowTheDirectory) {
  HWND hwnd = pair();
  received().clear();
  EXPECT_EQ(SendMessage(hwnd, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("A")), 1);
  // Selecting by message is no user's change: the file list follows the user's moves.
  SetFocus(GetDlgItem(hwnd, 1));
  key(VK_DOWN);
  key(VK_UP);  // back on A
  EXPECT_EQ(SendMessage(hwnd, kFileListCount, 0, 0), 5);
  // A second visit does not read the disk again.
  write("A/LATER.TXT", "x");
  key(VK_DOWN);
  key(VK_UP);
  EXPECT_EQ(SendMessage(hwnd, kFileListCount, 0, 0), 5);
  EXPECT_NE(codes().find("000C"), std::string::npos);  // the tree's code reaches the parent
  EXPECT_EQ(codes().find("000A"), std::string::npos);  // its focus codes do not

  // Untied lists: a directory selected leaves the file list as it was.
  HWND untied = pair(kDirFileUntied);
  SetFocus(GetDlgItem(untied, 1));
  key(VK_DOWN);
  EXPECT_EQ(SendMessage(untied, kFileListCount, 0, 0), 0);
}

TEST_F(DirFileListTest, MarksTiedTogether) {
  HWND hwnd = pair(kDirFileMarks);
  HWND dir = GetDlgItem(hwnd, 1);
  SetFocus(dir);
  key(VK_DOWN);  // A, its files shown
  ASSERT_EQ(SendMessage(hwnd, kFileListCount, 0, 0), 5);
  SendMessage(dir, WM_LBUTTONDBLCLK, 0, 0);  // marks A and all its files
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 5);
  EXPECT_EQ(SendMessage(hwnd, kDirListMarkAt, 1, 0), 1);
  // Unmarking every file unmarks the directory.
  HWND files = GetDlgItem(hwnd, 2);
  HWND box = GetDlgItem(files, 1);
  SetFocus(box);
  for (int i = 0; i < 5; ++i) {
    SendMessage(box, LB_SETCURSEL, WPARAM(i), 0);
    SendMessage(box, WM_CHAR, ' ', 0);
    EXPECT_EQ(SendMessage(hwnd, kDirListMarkAt, 1, 0), i < 4 ? 1 : 0) << i;
  }
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 0);
}

}  // namespace
