// The spreadsheet window: creation defaults, the notification chain, and the active cell moved
// by keys with the view, the options and the notifications each move sends.
#include "window_fixture.h"

#include "sheet/cell_types.h"
#include "sheet/pools.h"
#include "user/sysmetrics.h"

namespace sheet::testing {
namespace {

TEST_F(SheetWindowTest, CreationGivesItsDefaultsAndDropsTheWindowScrollBars) {
  ASSERT_NE(open(WS_VSCROLL | WS_HSCROLL | 0x0010 | 0x0040), 0);
  EXPECT_EQ(GetWindowLong(sheet_, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  Sheet& s = record();
  EXPECT_EQ(active(), "1,1");
  EXPECT_EQ(s.topRow, 1);
  EXPECT_EQ(s.leftCol, 1);
  EXPECT_EQ(SSGETMAXCOLS(sheet_), 500);
  EXPECT_EQ(SSGETMAXROWS(sheet_), 500);
  EXPECT_EQ(s.userResize, 0);  // style 0x0010
  EXPECT_EQ(s.gridType, 0);    // style 0x0040
  EXPECT_EQ(typeCode(CELLTYPEOF(s, 0, 3)), kTypeStaticText);
  EXPECT_EQ(typeCode(CELLTYPEOF(s, 3, 0)), kTypeStaticText);
  EXPECT_EQ(SSGETUSERRESIZECOL(sheet_, 0), 2);
  EXPECT_EQ(SSGETUSERRESIZEROW(sheet_, 0), 2);
  SheetWindow* w = windowOf(s);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(IsWindow(w->hScrollWnd) && IsWindow(w->vScrollWnd));
  EXPECT_TRUE(w->vScrollShown);
}

TEST_F(SheetWindowTest, ParentRefusesTheMoveButTheCallbackDecides) {
  ASSERT_NE(open(), 0);
  answer = [](UINT message, WPARAM, LPARAM) -> LRESULT { return message == 1289 ? 1 : 0; };
  key(VK_DOWN);
  EXPECT_EQ(active(), "1,1");
  ASSERT_EQ(messages(), "1291 1289");
  const auto* record = reinterpret_cast<const int16_t*>(log[1].lParam);
  (void)record;  // valid only during the notification
  static int16_t seen[4];
  static int16_t depth;
  static HWND window;
  window = sheet_;
  SSSETCALLBACK(sheet_, reinterpret_cast<FARPROC>(+[](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
                  if (message == 1289) {
                    std::copy_n(reinterpret_cast<const int16_t*>(lParam), 4, seen);
                    depth = sheetOf(window)->notifyDepth;
                  }
                  return 0;
                }));
  key(VK_DOWN);
  EXPECT_EQ(active(), "1,2");
  EXPECT_EQ(std::vector<int16_t>(seen, seen + 4), (std::vector<int16_t>{1, 1, 1, 2}));
  EXPECT_EQ(depth, 1);
}

TEST_F(SheetWindowTest, NestedNotificationsKeepTheOuterCount) {
  ASSERT_NE(open(), 0);
  int innerDepth = -1, afterInner = -1;
  answer = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == 1289) {
      SSSHOWCELL(sheet_, -1, 50, 0);  // sends 0x3D from inside 1289
      afterInner = record().notifyDepth;
    }
    if (message == WM_COMMAND && innerDepth == -1) innerDepth = record().notifyDepth;
    return 0;
  };
  key(VK_RIGHT);
  EXPECT_EQ(innerDepth, 2);
  EXPECT_EQ(afterInner, 1);
  EXPECT_EQ(record().notifyDepth, 0);
  EXPECT_EQ(record().topRow, 50);
  EXPECT_EQ(active(), "1,1");  // a receiver that scrolls makes the move stop
}

TEST_F(SheetWindowTest, AReceiverThatDestroysTheSheetStopsTheSender) {
  ASSERT_NE(open(), 0);
  answer = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == 1289) DestroyWindow(sheet_);
    return 0;
  };
  key(VK_DOWN);
  EXPECT_FALSE(IsWindow(sheet_));
  EXPECT_EQ(sheetOf(sheet_), nullptr);
  // The focus leaves with the window (0x34 from inside the destruction); nothing follows.
  EXPECT_EQ(messages(), "1291 1289 0x34");
  // The next sheet starts from empty state.
  answer = nullptr;
  ASSERT_NE(open(), 0);
  EXPECT_EQ(active(), "1,1");
}

// A key pressed on a fresh 400 x 250 sheet after the set-up, and what follows.
struct MoveCase {
  const char* name;
  int options;  // 1 permanent edit mode, 2 keep in data rows, 4 keep in data columns, 8 no limit
  int dataRows;
  int startCol, startRow;
  int modifier, key;
  const char* active;
  int topRow, leftCol;
  const char* messages;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveKeys : public SheetWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveKeys, MoveTheActiveCellAndTheView) {
  const MoveCase& c = GetParam();
  ASSERT_NE(open(), 0);
  for (int r = 1; r <= c.dataRows; ++r) SSSETDATA(sheet_, 1, static_cast<SHORT>(r), "d");
  SSSETBOOL(sheet_, 13, (c.options & 1) != 0);
  SSSETBOOL(sheet_, 1, (c.options & 2) != 0);
  SSSETBOOL(sheet_, 2, (c.options & 4) != 0);
  if (c.startCol != 1 || c.startRow != 1) SSSETACTIVECELL(sheet_, static_cast<SHORT>(c.startCol), static_cast<SHORT>(c.startRow));
  PltPumpUntilIdle();
  log.clear();
  if (c.modifier != 0) keyWith(c.modifier, c.key);
  else key(c.key);
  EXPECT_EQ(active(), c.active);
  EXPECT_EQ(record().topRow, c.topRow);
  EXPECT_EQ(record().leftCol, c.leftCol);
  EXPECT_EQ(messages(), c.messages);
}

// The sheet shows rows 1..11 and columns A..E completely (65 x 19 pixels each).
INSTANTIATE_TEST_SUITE_P(
    Window, MoveKeys,
    ::testing::Values(
        MoveCase{"down", 0, 0, 1, 1, 0, VK_DOWN, "1,2", 1, 1, "1291 1289"},
        MoveCase{"left_at_first_column", 0, 0, 1, 1, 0, VK_LEFT, "1,1", 1, 1, "1291"},
        MoveCase{"up_at_first_row_sends_top_reached", 0, 0, 1, 1, 0, VK_UP, "1,1", 1, 1, "1291 0x3A"},
        MoveCase{"down_past_the_view_scrolls_one_row", 0, 0, 1, 11, 0, VK_DOWN, "1,12", 2, 1, "1291 1289 0x3D"},
        MoveCase{"right_past_the_view_scrolls_one_column", 0, 0, 5, 1, 0, VK_RIGHT, "6,1", 1, 2, "1291 1289 0x3E"},
        MoveCase{"page_down", 0, 0, 1, 1, 0, VK_NEXT, "1,12", 12, 1, "1291 1289 0x3D"},
        MoveCase{"page_up_with_the_first_rows_shown", 0, 0, 1, 5, 0, VK_PRIOR, "1,1", 1, 1, "1291 1289"},
        MoveCase{"ctrl_page_up_with_the_first_columns_shown", 0, 0, 3, 1, VK_CONTROL, VK_PRIOR, "3,1", 1, 1, "1291 1291"},
        MoveCase{"end_goes_to_the_last_data_column", 0, 0, 1, 1, 0, VK_END, "1,1", 1, 1, "1291"},
        MoveCase{"ctrl_end_goes_to_the_last_data_cell", 0, 20, 1, 1, VK_CONTROL, VK_END, "1,20", 10, 1, "1291 1291 1289 0x3D"},
        MoveCase{"ctrl_home_returns", 0, 0, 1, 30, VK_CONTROL, VK_HOME, "1,1", 1, 1, "1291 1291 1289 0x3D"},
        MoveCase{"keep_in_data_allows_the_first_empty_row", 3, 5, 1, 5, 0, VK_DOWN, "1,6", 1, 1, "1291 1289"},
        MoveCase{"keep_in_data_refuses_the_next", 3, 5, 1, 6, 0, VK_DOWN, "1,6", 1, 1, "1291 1285"},
        MoveCase{"keep_in_data_needs_the_permanent_edit_mode", 2, 5, 1, 6, 0, VK_DOWN, "1,7", 1, 1, "1291 1289"},
        MoveCase{"tab_moves_the_dialog_focus_without_option_18", 0, 0, 1, 1, 0, VK_TAB, "1,1", 1, 1, "1291 40"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(SheetWindowTest, LockedCellRefusesUnlessTheReceiverUnlocksIt) {
  ASSERT_NE(open(), 0);
  SSSETBOOL(sheet_, 13, TRUE);
  SSSETLOCK(sheet_, 2, 1, TRUE);
  int beeps = PltTestBeepCount();
  key(VK_RIGHT);
  EXPECT_EQ(active(), "1,1");
  EXPECT_EQ(messages(), "1291 1284");
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  log.clear();
  answer = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message == 1284) SSSETLOCK(sheet_, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)), FALSE);
    return 0;
  };
  key(VK_RIGHT);
  EXPECT_EQ(active(), "2,1");
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
}

TEST_F(SheetWindowTest, UpAndDownPassOverLockedRowsInThePermanentEditMode) {
  ASSERT_NE(open(), 0);
  SSSETBOOL(sheet_, 13, TRUE);
  SSSETLOCK(sheet_, 1, 2, TRUE);
  key(VK_DOWN);
  EXPECT_EQ(active(), "1,3");
}

TEST_F(SheetWindowTest, SetActiveCellChecksLocksWithoutAskingTheOwner) {
  ASSERT_NE(open(), 0);
  SSSETBOOL(sheet_, 13, TRUE);
  SSSETLOCK(sheet_, 4, 4, TRUE);
  answer = [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
  EXPECT_FALSE(SSSETACTIVECELL(sheet_, 4, 4));
  EXPECT_EQ(messages(), "1284");
  EXPECT_TRUE(SSSETACTIVECELL(sheet_, 4, 5));
  EXPECT_EQ(active(), "4,5");
}

TEST_F(SheetWindowTest, ShowCellPlacesTheCellAndReportsTheNewView) {
  ASSERT_NE(open(), 0);
  EXPECT_TRUE(SSSHOWCELL(sheet_, -1, 40, 0));  // top
  EXPECT_EQ(record().topRow, 40);
  EXPECT_EQ(record().leftCol, 1);
  EXPECT_EQ(messages(), "0x3D");
  log.clear();
  EXPECT_TRUE(SSSHOWCELL(sheet_, 2, 45, 9));  // already fully shown: nothing
  EXPECT_EQ(messages(), "");
  EXPECT_TRUE(SSSHOWCELL(sheet_, 20, 100, 9));  // the cell becomes the last one fully shown
  EXPECT_EQ(SHEETLASTFULLROW(record(), record().topRow), 100);
  EXPECT_LT(SHEETLASTFULLROW(record(), record().topRow - 1), 100);
  EXPECT_EQ(SHEETLASTFULLCOL(record(), record().leftCol), 20);
  EXPECT_EQ(messages(), "0x3F");
  EXPECT_FALSE(SSSHOWCELL(sheet_, 501, 1, 0));
}

TEST_F(SheetWindowTest, ScrollBarsFollowTheViewAndTheOptions) {
  ASSERT_NE(open(), 0);
  SheetWindow& w = *windowOf(record());
  int low = 0, high = 0;
  GetScrollRange(w.vScrollWnd, SB_CTL, &low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, SHEETMAXTOPROW(record()));
  SendMessage(sheet_, WM_VSCROLL, SB_PAGEDOWN, MAKELPARAM(0, w.vScrollWnd));
  PltPumpUntilIdle();
  EXPECT_EQ(record().topRow, 12);
  EXPECT_EQ(active(), "1,1");  // the bar only scrolls
  EXPECT_EQ(GetScrollPos(w.vScrollWnd, SB_CTL), 12);
  SendMessage(sheet_, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(200, w.vScrollWnd));
  EXPECT_EQ(record().topRow, 12);
  SendMessage(sheet_, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(200, w.vScrollWnd));
  EXPECT_EQ(record().topRow, 200);
  SSSETMAXROWS(sheet_, 5);
  EXPECT_EQ(record().topRow, 1);  // the rows fit: the view jumps back
  GetScrollRange(w.vScrollWnd, SB_CTL, &low, &high);
  EXPECT_EQ(high, -1);
}

}  // namespace
}  // namespace sheet::testing

namespace sheet::testing {
namespace {

// Damage waiting to be painted moves with the scrolled pixels only inside the scrolled area.
TEST_F(SheetWindowTest, ScrollingMovesOnlyThePendingDamageOfTheScrolledArea) {
  ASSERT_NE(open(), 0);
  RECT area = SHEETSCROLLAREA(record(), 2);
  RECT header{40, 2, 60, 10};
  InvalidateRect(sheet_, &header, FALSE);
  SHEETSCROLLDC(record(), 0, -19, area);
  RECT pending{};
  ASSERT_TRUE(GetUpdateRect(sheet_, &pending, FALSE));
  EXPECT_EQ(pending.top, 2);  // the header row's damage stays where it was
  ValidateRect(sheet_, nullptr);
  RECT inside{100, 100, 120, 110};
  InvalidateRect(sheet_, &inside, FALSE);
  SHEETSCROLLDC(record(), 0, -19, area);
  ASSERT_TRUE(GetUpdateRect(sheet_, &pending, FALSE));
  EXPECT_EQ(pending.top, 81);  // moved up with its pixels (the uncovered strip lies below)
  EXPECT_EQ(pending.left, 0);
}

}  // namespace
}  // namespace sheet::testing

namespace sheet::testing {
namespace {

// A full colour pool has no entry for a new colour: an editor asking for its colours then gets
// the system window colours and brush, never a null brush.
TEST_F(SheetWindowTest, AFullColourPoolGivesEditorsTheWindowBrush) {
  ASSERT_NE(open(), 0);
  for (COLORREF c = 0x400000; COLORPOOLADD(c) != -1; ++c) {
  }
  int index = COLOR_SCROLLBAR;
  COLORREF previous = GetSysColor(COLOR_SCROLLBAR), fresh = RGB(3, 2, 1);
  SetSysColors(1, &index, &fresh);
  HDC dc = GetDC(sheet_);
  SetBkColor(dc, RGB(9, 9, 9));
  LRESULT brush = SendMessage(sheet_, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(0, CTLCOLOR_SCROLLBAR));
  EXPECT_EQ(static_cast<HBRUSH>(brush), PltSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  ReleaseDC(sheet_, dc);
  SetSysColors(1, &index, &previous);
}

}  // namespace
}  // namespace sheet::testing
