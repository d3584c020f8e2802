// The file list: the date and time columns, the wildcard filter, a scanned directory shown,
// filtered, sorted and selected by name, marks, and its look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_image.h"
#include "directories/tests/tree_window_fixture.h"
#include "kernel.h"
#include "pltdll/dos.h"
#include "pltdll/file_list.h"
#include "user.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

using edit_test::codes;
using edit_test::received;

// Checks the file list from its text helpers up to the whole window. The helpers are called
// directly with packed DOS values and pattern strings; the window is driven by messages over a
// generated directory, and its results are read back through its child list box and its own
// queries. Filtering, sorting and direction stay in force between messages, so each step in a test
// builds on the ones before it. A date packs the years since 1980 from bit 9, the month from bit 5
// and the day below: 1 January 2001 is 21 << 9 | 1 << 5 | 1 = 10785.
WORD dosDate(int year, int month, int day) { return WORD((year - 1980) << 9 | month << 5 | day); }
// Hours start at bit 11 and minutes at bit 5; the low five bits, the seconds, stay 0. 12:30 is 12
// << 11 | 30 << 5 = 25536.
WORD dosTime(int hour, int minute) { return WORD(hour << 11 | minute << 5); }

// The cases sit on the edges of the 12-hour clock: hour 0 prints as 12 with "a", hour 12 as 12
// with "p", and 23 as 11 with "p". Years keep two digits, so 2001 prints as 01.
TEST(FileListText, DatesAndTimes) {
  struct Case {
    WORD value;
    bool date;
    const char* text;
  } cases[] = {
      {dosDate(2001, 1, 1), true, "01/01/01"},   {dosDate(1999, 12, 31), true, "12/31/99"},
      {dosDate(2026, 12, 27), true, "12/27/26"}, {dosTime(0, 5), false, "12:05a"},
      {dosTime(12, 30), false, "12:30p"},        {dosTime(23, 59), false, "11:59p"},
      {dosTime(11, 0), false, "11:00a"},
  };
  for (const Case& c : cases) {
    char buffer[16] = "";
    if (c.date) FORMATFILEDATE(buffer, c.value);
    else FORMATFILETIME(buffer, c.value);
    EXPECT_STREQ(buffer, c.text) << c.text;
  }
}

TEST(FileListText, Patterns) {
  struct Case {
    const char* name;
    const char* patterns;
    bool passes;
  } cases[] = {
      {"README.TXT", "*.TXT, *.DOC", true}, {"NOTES.DOC", "*.TXT, *.DOC", true}, {"README", "*.TXT, *.DOC", false},
      {"README.TXT", "READ", true},         {"READ.ME", "READ", true},           {"RE.ME", "READ", false},
      {"README", "*.*", true},              {"A.B", "*.*", true},                {"readme.txt", "README.???", true},
      {"README.TX", "README.???", false},   {"PROG.EXE", "P*", true},            {"PROG.EXE", ",  ,", false},
      {"PROG.EXE", "*.COM *.EXE", true},    {"ABC.TXT", "A?C.T*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MATCHFILEPATTERNS(c.name, c.patterns), c.passes) << c.name << " / " << c.patterns;
}

class FileListTest : public TreeWindow {
 protected:
  // Scans the path at once and pumps the waiting messages, so the caller gets a filled list.
  HWND list(LONG style = 0, const char* path = "X:\\A") {
    HWND hwnd = make("kxFileList", "", style, 260, 160);
    SendMessage(hwnd, kFileListScan, 0, reinterpret_cast<LPARAM>(path));
    PltPumpUntilIdle();
    return hwnd;
  }
  static HWND box(HWND hwnd) { return GetDlgItem(hwnd, 1); }
  static LRESULT shown(HWND hwnd) { return SendMessage(box(hwnd), LB_GETCOUNT, 0, 0); }
  // The full names in the order the list shows them.
  static std::string order(HWND hwnd) {
    // Reads the names by selecting one row after another, so it leaves the last row selected. An
    // empty list gives an empty string.
    std::string all;
    for (LRESULT i = 0; i < shown(hwnd); ++i) {
      SendMessage(box(hwnd), LB_SETCURSEL, WPARAM(i), 0);
      char name[16] = "";
      SendMessage(hwnd, kFileListSelectedName, 0, reinterpret_cast<LPARAM>(name));
      all += (all.empty() ? "" : " ") + std::string(name);
    }
    return all;
  }
};

TEST_F(FileListTest, FiltersSortsAndSelects) {
  HWND hwnd = list();
  EXPECT_EQ(SendMessage(hwnd, kFileListCount, 0, 0), 5);
  EXPECT_EQ(order(hwnd), "NOTES.DOC PROG.EXE READ.ME README README.TXT");
  SendMessage(hwnd, kFileListFilter, 0, reinterpret_cast<LPARAM>("*.TXT, *.DOC"));
  EXPECT_EQ(order(hwnd), "NOTES.DOC README.TXT");
  SendMessage(hwnd, kFileListFilter, 0, reinterpret_cast<LPARAM>("READ"));
  EXPECT_EQ(order(hwnd), "READ.ME README README.TXT");
  // A null pattern string lifts the filter, and all five files show again.
  SendMessage(hwnd, kFileListFilter, 0, 0);
  EXPECT_EQ(shown(hwnd), 5);
  SendMessage(hwnd, kFileListSort, 0, kFileListSortExtension);
  // README has no extension and sorts first; the others follow by DOC, EXE, ME and TXT.
  EXPECT_EQ(order(hwnd), "README NOTES.DOC PROG.EXE READ.ME README.TXT");
  SendMessage(hwnd, kFileListDirection, 1, 0);
  EXPECT_EQ(order(hwnd), "README.TXT READ.ME PROG.EXE NOTES.DOC README");
  // Order on disk is the table's order, whichever the direction.
  SendMessage(hwnd, kFileListSort, 0, kFileListSortDisk);
  // The direction is still descending here, so getting the same order after it is set back to 0
  // shows that disk order ignores it.
  std::string disk = order(hwnd);
  SendMessage(hwnd, kFileListDirection, 0, 0);
  EXPECT_EQ(order(hwnd), disk);
  // Selecting by exact name; lower case finds nothing.
  SendMessage(hwnd, kFileListSelectName, 0, reinterpret_cast<LPARAM>("PROG.EXE"));
  char name[16] = "";
  EXPECT_GE(SendMessage(hwnd, kFileListSelectedName, 0, reinterpret_cast<LPARAM>(name)), 0);
  EXPECT_STREQ(name, "PROG.EXE");
  // The selection is cleared first; otherwise PROG.EXE could still be selected and hide that the
  // lower case name found nothing.
  SendMessage(box(hwnd), LB_SETCURSEL, WPARAM(-1), 0);
  SendMessage(hwnd, kFileListSelectName, 0, reinterpret_cast<LPARAM>("prog.exe"));
  EXPECT_EQ(SendMessage(hwnd, kFileListSelectedName, 0, 0), -1);
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 0);  // without marks: whether a file is selected
  // An empty directory shows nothing, and so does one that is not there.
  HWND empty = list(0, "X:\\A\\A1");
  EXPECT_EQ(SendMessage(empty, kFileListCount, 0, 0), 0);
  // The window that held five files is used again, so this also shows that a failed scan drops the
  // old contents.
  SendMessage(hwnd, kFileListScan, 0, reinterpret_cast<LPARAM>("X:\\NO\\SUCH"));
  EXPECT_EQ(SendMessage(hwnd, kFileListCount, 0, 0), 0);
  EXPECT_EQ(shown(hwnd), 0);
}

TEST_F(FileListTest, Marks) {
  HWND hwnd = focus(list(kFileListMarks));
  // The filter leaves two rows, NOTES.DOC at 0 and README.TXT at 1, while the table still holds
  // five files.
  SendMessage(hwnd, kFileListFilter, 0, reinterpret_cast<LPARAM>("*.TXT, *.DOC"));
  focus(hwnd);
  SendMessage(box(hwnd), LB_SETCURSEL, 1, 0);  // the last item, README.TXT
  type(" ");
  EXPECT_EQ(codes(), "0018");
  EXPECT_EQ(SendMessage(box(hwnd), LB_GETCURSEL, 0, 0), 1);  // the last stays selected
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 1);
  char name[16] = "";
  // The search for marked files starts after the entry given: -1 starts at the beginning, and
  // passing the entry found asks for the next one, with -1 as the answer when no more are marked.
  // These are table entries, not rows of the filtered list.
  LRESULT entry = SendMessage(hwnd, kFileListName, WPARAM(-1), reinterpret_cast<LPARAM>(name));
  EXPECT_STREQ(name, "README.TXT");
  EXPECT_EQ(SendMessage(hwnd, kFileListMarkOf, WPARAM(entry), 0), 1);
  EXPECT_EQ(SendMessage(hwnd, kFileListName, WPARAM(entry), 0), -1);
  EXPECT_EQ(SendMessage(hwnd, kFileListMarkOf, 99, 0), -1);
  // Marking all counts the filtered-out files too; marking by name keeps the count in step.
  SendMessage(hwnd, kFileListMarkAll, 1, 0);
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 5);
  SendMessage(hwnd, kFileListFindName, 0, reinterpret_cast<LPARAM>("READ.ME"));
  // Sent twice on purpose: the first takes the count from 5 to 4, and the second finds the mark
  // already off and must not lower it again. READ.ME is filtered out, yet it is found by name.
  SendMessage(hwnd, kFileListFindName, 0, reinterpret_cast<LPARAM>("READ.ME"));
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 4);
  // A double click on a selected file toggles its mark, then notifies 23.
  received().clear();
  // The list box's notification is sent by hand, with the window in the low word of lParam and the
  // code in the high word. All files but READ.ME are marked, so the toggle removes a mark and the
  // count falls from 4 to 3.
  SendMessage(hwnd, WM_COMMAND, 1, MAKELONG(box(hwnd), LBN_DBLCLK));
  EXPECT_EQ(codes(), "0018 0017");
  EXPECT_EQ(SendMessage(hwnd, kFileListMarked, 0, 0), 3);
}

TEST_F(FileListTest, Look) {
  // Size and attributes are changed before the lists scan the directory, so that the scans pick
  // them up.
  std::filesystem::resize_file(root_ / "A" / "PROG.EXE", 123456);
  ASSERT_EQ(SYSSETFILEATTR("X:\\A\\README", 0x23), 0);  // read-only, hidden, archive: RH.A
  MoveWindow(parent_, 0, 0, 560, 220, TRUE);
  HWND full = CreateWindow("kxFileList", "", WS_CHILD | WS_VISIBLE | WS_BORDER | kFileListSize | kFileListAttributes | kFileListMarks,
                           10, 10, 300, 170, parent_, HMENU(1), 0, nullptr);
  SendMessage(full, kFileListScan, 0, reinterpret_cast<LPARAM>("X:\\A"));
  SendMessage(full, kFileListFindName, 1, reinterpret_cast<LPARAM>("NOTES.DOC"));
  HWND plain = CreateWindow("kxFileList", "", WS_CHILD | WS_VISIBLE | WS_BORDER | kFileListNoPictures, 320, 10, 220, 170, parent_,
                            HMENU(2), 0, nullptr);
  SendMessage(plain, kFileListScan, 0, reinterpret_cast<LPARAM>("X:\\A"));
  SendMessage(plain, kFileListSelectName, 0, reinterpret_cast<LPARAM>("README"));
  // Pending messages are handled before the picture is compared, so that waiting paints are in it.
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/directories/tests/golden/file_lists.png", 200);
}

}  // namespace
