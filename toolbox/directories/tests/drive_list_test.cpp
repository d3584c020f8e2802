// The drive list: the drives of the chosen kinds in letter order, the selected letter, selecting
// by letter, the notifications made from its child's, and its look.
#include <gtest/gtest.h>

#include <string>

#include "base/tests/drive_fixture.h"
#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "pltdll/drive_list.h"
#include "user/controls.h"

namespace {

using edit_test::codes;
using edit_test::received;

class DriveListTest : public edit_test::EditWindow {
 protected:
  void SetUp() override {
    EditWindow::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("drives_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    DosMapDrive('X', folder_.c_str());
  }
  void TearDown() override {
    EditWindow::TearDown();
    DosMapDrive('X', nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(DriveListTest, ListsSelectsAndNotifies) {
  HWND list = make("kxDriveList", "", kDriveListFixed | kDriveListListBox, 150, 120);
  received().clear();
  LRESULT count = SendMessage(list, kDriveListCount, 0, 0);
  EXPECT_GE(count, 2);  // C: and X: at least
  EXPECT_EQ(SendMessage(list, kDriveListSelected, 0, 0), 0);
  SendMessage(list, kDriveListSelect, 'x', 0);
  EXPECT_EQ(SendMessage(list, kDriveListSelected, 0, 0), 0);  // lower case names no drive
  SendMessage(list, kDriveListSelect, 'X', 0);
  EXPECT_EQ(SendMessage(list, kDriveListSelected, 0, 0), 'X');
  SendMessage(list, kDriveListSelect, 'C', 0);
  EXPECT_EQ(SendMessage(list, kDriveListSelected, 0, 0), 'C');
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "");  // selecting by letter notifies nothing
  // Items are in letter order: C: comes before X:.
  HWND child = GetWindow(list, GW_CHILD);
  EXPECT_LT(SendMessage(child, LB_GETCURSEL, 0, 0), count - 1);
  // Focus taken and given back without a change: 10 and 11, not 14.
  SetFocus(list);
  PltPumpUntilIdle();
  SetFocus(parent_);
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "000A 000B");
  // A combo box child without style 0x0010 passes nothing on.
  DestroyWindow(list);
  HWND combo = make("kxDriveList", "", kDriveListFixed, 150, 120);
  received().clear();
  SetFocus(combo);
  PltPumpUntilIdle();
  SetFocus(parent_);
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "");
  EXPECT_EQ(SendMessage(make("kxDriveList", "", kDriveListNetwork | kDriveListListBox), kDriveListCount, 0, 0), 0);
}

TEST_F(DriveListTest, Look) {
  MoveWindow(parent_, 0, 0, 300, 200, TRUE);
  HWND pictures = CreateWindow("kxDriveList", "", WS_CHILD | WS_VISIBLE | kDriveListFixed | kDriveListListBox, 10, 10,
                               120, 80, parent_, 0, 0, nullptr);
  SendMessage(pictures, kDriveListSelect, 'X', 0);
  CreateWindow("kxDriveList", "", WS_CHILD | WS_VISIBLE | kDriveListFixed | kDriveListListBox | kDriveListNamesOnly, 150,
               10, 120, 80, parent_, 0, 0, nullptr);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/directories/tests/golden/drive_lists.png", 200);
}

}  // namespace
