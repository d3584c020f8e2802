// Message boxes, directory listings, scroll-bar auto-repeat and owner-drawn list items.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "controls_test_util.h"

using namespace ctltest;

namespace {

// Runs message boxes, directory lists, a scroll bar and an owner-drawn list box with prepared
// input and checks what they report back. Answers and keys are queued before a message box opens,
// because the call returns only once the box has closed; mouse input takes effect when
// PltPumpUntilIdle runs and timers when PltTestAdvance moves the clock. The scroll and owner-draw
// tests use a parent window whose procedure records notifications in a global log, reset at the
// start of the test. The directory tests work on a temporary folder mapped as drive Q:.
class MessageBoxTest : public ControlsTest {};

TEST_F(MessageBoxTest, AnsweredByCaptionAndByKeyboard) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {{MB_YESNO | MB_ICONQUESTION, IDNO}, {MB_OKCANCEL, IDOK}, {MB_ABORTRETRYIGNORE | MB_ICONHAND, IDRETRY}};
  for (const Case& c : cases) {
    PltTestAnswerMessageBox("Question", c.answer);
    EXPECT_EQ(MessageBox(parent_, "Save the changes?", "Question", c.type), c.answer);
  }
  // Unanswered and without input, a headless box ends as Escape would end it.
  EXPECT_EQ(MessageBox(parent_, "Only OK here", "Question", MB_OK), IDCANCEL);
  // Keyboard: the input is queued before the box opens; Enter takes the default button.
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  // MB_DEFBUTTON2 makes No the default, so Enter gives IDNO; with the first button as default it
  // would give IDYES.
  EXPECT_EQ(MessageBox(parent_, "Proceed?", "Keys", MB_YESNO | MB_DEFBUTTON2), IDNO);
  // Alt with Y is the mnemonic of the Yes button; Alt is pressed first and released last.
  PltTestKey(VK_MENU, TRUE);
  PltTestKey('Y', TRUE);
  PltTestKey('Y', FALSE);
  PltTestKey(VK_MENU, FALSE);
  EXPECT_EQ(MessageBox(parent_, "Proceed?", "Keys", MB_YESNO), IDYES);
  EXPECT_TRUE(IsWindowEnabled(parent_));
}

class DirTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The process ID keeps test runs that go on at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("peltra_ctl_dir_" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "SUB");
    for (const char* f : {"B.DBF", "A.DBF", "NOTES.TXT"}) std::ofstream(root_ / f) << "x";
    ASSERT_EQ(DosMapDrive('Q', root_.c_str()), 0u);
  }
  void TearDown() override {
    // Listing Q: can make it the current drive, so the drive is switched before its folder is
    // removed.
    DosSetDrive(2);
    std::filesystem::remove_all(root_);
    ControlsTest::TearDown();
  }
  std::vector<std::string> Items(HWND list) {
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[64] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.push_back(buf);
    }
    return out;
  }
  std::filesystem::path root_;
};

TEST_F(DirTest, ListBoxDirFilesDirectoriesAndDrives) {
  HWND list = Child("LISTBOX", "", LBS_SORT, 10, 10, 150, 200, 40);
  // With no attribute bits only ordinary files that match are listed, so SUB and NOTES.TXT stay
  // out. B.DBF is listed after A.DBF because of LBS_SORT.
  SendMessage(list, LB_DIR, 0, reinterpret_cast<LPARAM>("Q:\\*.DBF"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"A.DBF", "B.DBF"}));
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  // DDL_EXCLUSIVE leaves out the ordinary files, which DDL_DIRECTORY alone would list as well.
  // Directories are shown in square brackets.
  SendMessage(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("Q:\\*.*"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"[SUB]"}));
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  SendMessage(list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("Q:\\*.*"));
  std::vector<std::string> drives = Items(list);
  EXPECT_NE(std::find(drives.begin(), drives.end(), "[-q-]"), drives.end());
}

TEST_F(DirTest, DlgDirListAndSelect) {
  std::vector<uint8_t> t = TemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 150, 120, "Dir")
                               .Item(kListBox, "", 41, WS_BORDER | LBS_SORT | LBS_NOTIFY, 5, 5, 80, 80)
                               .Item(kStatic, "", 42, SS_LEFT, 5, 90, 140, 10)
                               .Bytes();
  HWND dlg = PltCreateDialogFromBytes(0, t.data(), static_cast<DWORD>(t.size()), parent_, nullptr, 0);
  ASSERT_TRUE(dlg);
  // The path must be writable: DlgDirList moves to the directory and cuts the string down to the
  // file pattern.
  char path[80] = "Q:\\*.*";
  ASSERT_TRUE(DlgDirList(dlg, path, 41, 42, DDL_DIRECTORY));
  EXPECT_STREQ(path, "*.*");
  char shown[80];
  GetDlgItemText(dlg, 42, shown, sizeof shown);
  EXPECT_STREQ(shown, "q:\\");
  HWND list = GetDlgItem(dlg, 41);
  int sub = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[SUB]")));
  ASSERT_GE(sub, 0);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(sub), 0);
  char chosen[80];
  // The result tells the kind of item, not success: TRUE for a directory, whose brackets are
  // dropped and a backslash added, and FALSE for a file, whose name is copied as it stands.
  EXPECT_TRUE(DlgDirSelect(dlg, chosen, 41));
  EXPECT_STREQ(chosen, "SUB\\");
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("A.DBF"))), 0);
  EXPECT_FALSE(DlgDirSelect(dlg, chosen, 41));
  EXPECT_STREQ(chosen, "A.DBF");
  char missing[80] = "Q:\\NOWHERE\\*.*";
  EXPECT_FALSE(DlgDirList(dlg, missing, 41, 42, 0));
}

class ScrollTest : public ControlsTest {};

struct ScrollLog {
  std::vector<int> codes;
  int lastPos = -1;
};
ScrollLog g_scroll;

TEST_F(ScrollTest, ArrowRepeatsOnTheClockAndThumbTracks) {
  g_scroll = ScrollLog{};
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_HSCROLL) {
      g_scroll.codes.push_back(static_cast<int>(w));
      if (w == SB_THUMBPOSITION || w == SB_THUMBTRACK) g_scroll.lastPos = LOWORD(l);
      EXPECT_EQ(static_cast<HWND>(HIWORD(l)), GetDlgItem(h, 50));
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "ScrollParent";
  RegisterClass(&wc);
  HWND p = CreateWindow("ScrollParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr);
  HWND bar = CreateWindow("SCROLLBAR", "", SBS_HORZ | WS_CHILD | WS_VISIBLE, 10, 10, 200, 16, p, 50, 0, nullptr);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 150, TRUE), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);  // kept in range
  SetScrollPos(bar, SB_CTL, 0, TRUE);
  POINT arrow{5, 8};
  ClientToScreen(bar, &arrow);
  PltTestMouse(PLT_MOUSE_LDOWN, arrow.x, arrow.y);
  PltPumpUntilIdle();
  // Repeats fall at 400, 450, 500 and 550 ms, which with the click makes five SB_LINEUP codes.
  PltTestAdvance(400 + 50 * 3);  // first delay, then three repeats
  PltTestMouse(PLT_MOUSE_LUP, arrow.x, arrow.y);
  PltPumpUntilIdle();
  // The click, the first repeat at 400 ms, then one every 50 ms.
  std::vector<int> expected = {SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL};
  EXPECT_EQ(g_scroll.codes, expected);
  // Drag the thumb by 84 pixels: the shaft left for the thumb is 200 - 3 * 16 = 152 pixels.
  g_scroll.codes.clear();
  // At position 0 the thumb begins right after the 16-pixel arrow, so its middle is at 24. Moving
  // to 108 makes the 84 pixels.
  POINT thumb{16 + 8, 8}, middle{100 + 8, 8};
  ClientToScreen(bar, &thumb);
  ClientToScreen(bar, &middle);
  PltTestMouse(PLT_MOUSE_LDOWN, thumb.x, thumb.y);
  PltTestMouse(PLT_MOUSE_MOVE, middle.x, middle.y);
  PltTestMouse(PLT_MOUSE_LUP, middle.x, middle.y);
  PltPumpUntilIdle();
  ASSERT_GE(g_scroll.codes.size(), 3u);
  // SB_ENDSCROLL comes last, so the final thumb position is the code before it.
  EXPECT_EQ(g_scroll.codes[g_scroll.codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(g_scroll.lastPos, 84 * 100 / 152);
  // A disabled arrow ignores clicks.
  g_scroll.codes.clear();
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_LTUP));
  ClickAt(bar, 5, 8);
  EXPECT_TRUE(g_scroll.codes.empty());
  EXPECT_FALSE(EnableScrollBar(p, SB_HORZ, ESB_DISABLE_BOTH));
}

class OwnerDrawListTest : public ControlsTest {};

struct OdLog {
  std::vector<UINT> measured;
  std::vector<DWORD> deleted;
  int drawn = 0;
};
OdLog g_od;

TEST_F(OwnerDrawListTest, VariableHeightsSortingByCompareAndDeletion) {
  g_od = OdLog{};
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    switch (m) {
      case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        // Item data 30, 10 and 20 give heights of 40, 20 and 30 pixels.
        mi->itemHeight = 10 + mi->itemData;
        g_od.measured.push_back(mi->itemID);
        return TRUE;
      }
      case WM_COMPAREITEM: {
        auto* ci = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
        return ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2 ? 1 : 0;
      }
      case WM_DELETEITEM:
        g_od.deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(l)->itemData);
        return TRUE;
      case WM_DRAWITEM:
        g_od.drawn++;
        return TRUE;
      default:
        return DefWindowProc(h, m, w, l);
    }
  };
  wc.lpszClassName = "OdListParent";
  RegisterClass(&wc);
  HWND p = CreateWindow("OdListParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0, nullptr);
  HWND l = CreateWindow("LISTBOX", "", LBS_OWNERDRAWVARIABLE | LBS_SORT | WS_CHILD | WS_VISIBLE, 0, 0, 100, 200, p, 60, 0, nullptr);
  // Without LBS_HASSTRINGS the list stores the lParam itself as item data instead of reading text
  // through it, and the sort asks the parent by WM_COMPAREITEM.
  for (DWORD d : {30u, 10u, 20u}) SendMessage(l, LB_ADDSTRING, 0, static_cast<LPARAM>(d));
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 10);
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 2, 0), 30);
  EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 2, 0), 40);
  RECT r;
  SendMessage(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 20 + 30);  // below items of 20 and 30 pixels
  UpdateWindow(l);
  // The heights add up to 90 pixels in a list of 200, so the three items are visible and one paint
  // draws each once.
  EXPECT_EQ(g_od.drawn, 3);
  // Index 1 is in sorted order, so this removes 20. Destroying the parent also destroys the list,
  // which then reports the two left, 10 and 30.
  SendMessage(l, LB_DELETESTRING, 1, 0);
  DestroyWindow(p);
  EXPECT_EQ(g_od.deleted, (std::vector<DWORD>{20, 10, 30}));
}

}  // namespace
