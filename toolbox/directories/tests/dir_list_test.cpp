// The directory list over a generated tree: scanning, keys and their notifications, sorting,
// start modes, finding by path, marks, and its look.
#include <gtest/gtest.h>

#include <string>

#include "golden_image.h"
#include "directories/tests/tree_window_fixture.h"
#include "pltdll/dir_list.h"
#include "user.h"

namespace {

using edit_test::codes;
using edit_test::received;

class DirListTest : public TreeWindow {
 protected:
  HWND list(LONG style = 0) {
    HWND hwnd = make("kxDirList", "", WS_VSCROLL | WS_HSCROLL | style, 200, 200);
    SendMessage(hwnd, kDirListScan, 'x', 0);
    PltPumpUntilIdle();
    return hwnd;
  }
  static std::string current(HWND hwnd) {
    char path[128] = "";
    SendMessage(hwnd, kDirListCurrentPath, 0, reinterpret_cast<LPARAM>(path));
    return path;
  }
  static LRESULT index(HWND hwnd) { return SendMessage(hwnd, kDirListCurrentPath, 0, 0); }
};

TEST_F(DirListTest, KeysWalkTheOutlineAndNotify) {
  HWND hwnd = focus(list());
  EXPECT_EQ(SendMessage(hwnd, kDirListCount, 0, 0), 6);  // A, A1, A2, B, B1, C.EXT
  EXPECT_EQ(current(hwnd), "X:\\");
  key(VK_UP);
  EXPECT_EQ(codes(), "");  // nothing above the root
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\A");
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\A\\A1");
  key(VK_LEFT);
  EXPECT_EQ(current(hwnd), "X:\\A");
  key(VK_END);
  EXPECT_EQ(current(hwnd), "X:\\C.EXT");
  EXPECT_EQ(index(hwnd), 6);  // full tree order
  received().clear();
  key(VK_DOWN);
  EXPECT_EQ(codes(), "");  // nothing below the last line
  key(VK_HOME);
  EXPECT_EQ(codes(), "000C");
  EXPECT_EQ(current(hwnd), "X:\\");
  // Space on A collapses it: Down from A goes to B.
  key(VK_DOWN);
  type(" ");
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\B");
  EXPECT_EQ(index(hwnd), 4);  // full order counts the collapsed A1 and A2
  // A double click without marks notifies 13 only.
  received().clear();
  SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(codes(), "000D");
}

TEST_F(DirListTest, SortsStartModesAndPaths) {
  HWND hwnd = focus(list());
  SendMessage(hwnd, kDirListDirection, 1, 0);  // descending by name, at every level
  EXPECT_EQ(current(hwnd), "X:\\");
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\C.EXT");
  key(VK_DOWN);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\A");
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\A\\A2");
  SendMessage(hwnd, kDirListDirection, 0, 0);
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\A");
  // Paths are found without regard to case and with or without the leading backslash.
  EXPECT_EQ(SendMessage(hwnd, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("\\B\\B1")), 1);
  EXPECT_EQ(current(hwnd), "X:\\B\\B1");
  EXPECT_EQ(SendMessage(hwnd, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("a\\a2")), 1);
  EXPECT_EQ(current(hwnd), "X:\\A\\A2");
  EXPECT_EQ(SendMessage(hwnd, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("A\\NONE")), 0);
  EXPECT_EQ(SendMessage(hwnd, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("A\\A2345678901234")), 0);
  EXPECT_EQ(SendMessage(hwnd, kDirListSelectPath, 0, 0), 0);
  EXPECT_EQ(current(hwnd), "X:\\A\\A2");

  // Collapsed: only the root shows; one level: the root's children, A still closed.
  HWND collapsed = focus(list(kDirListCollapsed));
  key(VK_DOWN);
  EXPECT_EQ(current(collapsed), "X:\\");
  HWND oneLevel = focus(list(kDirListOneLevel));
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(current(oneLevel), "X:\\B");
  // Selecting a path opens its ancestors.
  EXPECT_EQ(SendMessage(collapsed, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("B\\B1")), 1);
  focus(collapsed);
  key(VK_UP);
  EXPECT_EQ(current(collapsed), "X:\\B");
}

TEST_F(DirListTest, Marks) {
  HWND hwnd = focus(list(kDirListMarks));
  EXPECT_EQ(SendMessage(hwnd, kDirListNode, WPARAM(-1), 0), -1);  // nothing marked
  key(VK_DOWN);
  key(VK_DOWN);
  received().clear();
  SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, 0);  // marks A1
  EXPECT_EQ(codes(), "000E 000D");
  EXPECT_EQ(SendMessage(hwnd, kDirListFind, 1, reinterpret_cast<LPARAM>("C.EXT")), 1);
  char path[128] = "";
  EXPECT_EQ(SendMessage(hwnd, kDirListPath, WPARAM(-1), reinterpret_cast<LPARAM>(path)), 2);
  EXPECT_STREQ(path, "X:\\A\\A1");
  EXPECT_EQ(SendMessage(hwnd, kDirListPath, 2, reinterpret_cast<LPARAM>(path)), 6);
  EXPECT_STREQ(path, "X:\\C.EXT");
  EXPECT_EQ(SendMessage(hwnd, kDirListPath, 6, 0), -1);
  BYTE node[64] = {};
  EXPECT_EQ(SendMessage(hwnd, kDirListNode, WPARAM(-1), reinterpret_cast<LPARAM>(node)), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(node), "A1");
  EXPECT_EQ(SendMessage(hwnd, kDirListMarkAt, 2, 0), 1);
  EXPECT_EQ(SendMessage(hwnd, kDirListMarkAt, 3, 0), 0);
  EXPECT_EQ(SendMessage(hwnd, kDirListMarkAt, 7, 0), -1);
  // Collapsing all keeps the marks of the hidden nodes in full order.
  SendMessage(hwnd, kDirListCommand, 2, 0);
  EXPECT_EQ(SendMessage(hwnd, kDirListNode, WPARAM(-1), 0), 2);
}

TEST_F(DirListTest, EmptyAndMissingDrives) {
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
  HWND hwnd = focus(list());
  EXPECT_EQ(SendMessage(hwnd, kDirListCount, 0, 0), 0);
  EXPECT_EQ(current(hwnd), "X:\\");
  key(VK_DOWN);
  EXPECT_EQ(current(hwnd), "X:\\");
  EXPECT_EQ(SendMessage(hwnd, kDirListScan, '#', 0), 0);
  EXPECT_EQ(SendMessage(hwnd, kDirListTree, 0, 0), 0);  // the list is empty
  EXPECT_EQ(index(hwnd), -1);
}

TEST_F(DirListTest, Look) {
  MoveWindow(parent_, 0, 0, 420, 220, TRUE);
  HWND plain = CreateWindow("kxDirList", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 190, 170, parent_, HMENU(1), 0, nullptr);
  SendMessage(plain, kDirListScan, 'X', 0);
  SendMessage(plain, kDirListSelectPath, 0, reinterpret_cast<LPARAM>("A\\A2"));
  HWND marked = CreateWindow("kxDirList", "", WS_CHILD | WS_VISIBLE | WS_BORDER | kDirListMarks | kDirListOpenExpanded | kDirListOneLevel,
                             210, 10, 190, 170, parent_, HMENU(2), 0, nullptr);
  SendMessage(marked, kDirListScan, 'X', 0);
  SendMessage(marked, kDirListFind, 1, reinterpret_cast<LPARAM>("B"));
  DirListColors colours = {{0xFFFFFFFF, 0xFFFFFFFF, RGB(0, 0, 255), 0xFFFFFFFF, RGB(0, 200, 0), 0xFFFFFFFF}};
  SendMessage(marked, kDirListSetColours, 0, reinterpret_cast<LPARAM>(&colours));
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/directories/tests/golden/dir_lists.png", 200);
}

}  // namespace
