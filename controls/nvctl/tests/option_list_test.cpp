// "PLTOptionList" driven by messages and injected input: items, notifications, pictures, fonts.
#include <gtest/gtest.h>

#include <string>

#include "kernel/locked_block.h"
#include "nvctl_test_host.h"

namespace {

constexpr WORD kListId = 77;

class OptionList : public ::testing::Test {
 protected:
  HWND list = 0;
  void SetUp() override { create(0); }
  void TearDown() override { nvtest::destroyHost(); }

  // SetUp has already made a plain list, so a test that wants another style calls this again. The
  // old host goes first, and its child window with it.
  void create(DWORD extraStyle) {
    if (list != 0) nvtest::destroyHost();
    nvtest::createHost();
    list = CreateWindow("PLTOptionList", "", WS_CHILD | WS_VISIBLE | WS_BORDER | extraStyle, 10, 10, 150, 100,
                        nvtest::host().window, static_cast<HMENU>(kListId), PltProgramInstance(), nullptr);
    // A failed ASSERT in a helper leaves the helper alone, not the test that called it.
    ASSERT_NE(list, 0);
    PltPumpUntilIdle();
  }
  // The option list is a frame around a real list box, which is its child with id 1.
  HWND child() const { return GetDlgItem(list, 1); }

  std::string items() {
    HGLOBAL block = static_cast<HGLOBAL>(SendMessage(list, OLM_GETITEMS, 0, 0));
    EXPECT_NE(block, 0);
    // The temporary lock lasts until the end of this statement. The text is copied by then, and
    // the block is unlocked before it is freed.
    std::string text = platform::LockedBlock<const char>(block).get();
    GlobalFree(block);
    return text;
  }
  void setItems(const std::string& text) {
    // One byte more than the text, so that the copy below takes the terminator along.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
    std::memcpy(platform::LockedBlock<>(block).get(), text.c_str(), text.size() + 1);
    SendMessage(list, OLM_SETITEMS, 0, MAKELPARAM(block, 0));
  }
  // The screen rectangle of an item.
  RECT itemRect(int index) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    POINT origin = {0, 0};
    // The rectangle is in the client coordinates of the inner list box, so the child's origin is
    // added, not the outer window's.
    ClientToScreen(child(), &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
  }
  // The screen point of the radio picture's top-left corner in an item.
  POINT radioAt(int index) {
    RECT r = itemRect(index);
    const int height = r.bottom - r.top;
    // The picture is 13 pixels high and centred in the item less a 2 pixel margin above and below.
    // An item 20 high gives 2 + (16 - 13) / 2 = 3 pixels below its top.
    return POINT{static_cast<int16_t>(r.left + 2), static_cast<int16_t>(r.top + 2 + ((height - 4) - 13) / 2)};
  }
};

TEST_F(OptionList, StartsWithFourSampleItemsInAChildListBox) {
  ASSERT_NE(child(), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(items(), "1\t Option 1\r\n2\t Option 2\r\n3\t Option 3\r\n4\t Option 4");
  // The border asked for in create belongs to the outer window; the child must not draw a second
  // one.
  EXPECT_EQ(GetWindowLong(child(), GWL_STYLE) & WS_BORDER, 0);
  // The child covers the client area, also after a resize.
  MoveWindow(list, 10, 10, 200, 60, TRUE);
  RECT outer, inner;
  GetClientRect(list, &outer);
  GetWindowRect(child(), &inner);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height to compare
  // with.
  EXPECT_EQ(inner.right - inner.left, outer.right);
  EXPECT_EQ(inner.bottom - inner.top, outer.bottom);
  EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(OptionList, SetItemsSplitsCrLfLines) {
  // Longer than the 255 characters an item keeps. The rest of the line is dropped and doesn't
  // become an item of its own, so "z" follows directly.
  const std::string longLine(300, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"two lines", "a\r\nb", "a\r\nb"},
      {"only line ends", "\r\n\r\n\r\n", ""},
      {"empty lines dropped", "a\r\n\r\nb\r\n", "a\r\nb"},
      {"a lone LF stays in the line", "a\nb\r\nc", "a\nb\r\nc"},
      {"long line cut", longLine + "\r\nz", std::string(255, 'x') + "\r\nz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setItems(c.text);
    EXPECT_EQ(items(), c.expected);
  }
  // A null handle in place of a block empties the list.
  SendMessage(list, OLM_SETITEMS, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(items(), "");
}

TEST_F(OptionList, ListBoxMessagesReachTheChildOthersDoNot) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("k\tlabel"));
  EXPECT_EQ(SendMessage(child(), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // "k\tlabel" counts whole, with key and tab: 1 + 1 + 5 = 7.
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0, 0), 7);
  // LB_DIR and LB_ADDFILE go to the default procedure: nothing is added.
  SendMessage(list, LB_DIR, 0, reinterpret_cast<LPARAM>("*.*"));
  SendMessage(list, WM_USER + 23, 0, reinterpret_cast<LPARAM>("x"));
  EXPECT_EQ(SendMessage(child(), LB_GETCOUNT, 0, 0), 1);
}

TEST_F(OptionList, ClickNotifiesTheParentAsTheOptionList) {
  // Notifications from the set-up are dropped, so the loop below sees just those of the click.
  nvtest::host().notifications.clear();
  RECT second = itemRect(1);
  PltTestClick(second.left + 30, (second.top + second.bottom) / 2);
  PltPumpUntilIdle();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // A click may bring other notifications too, such as one for the focus. The loop therefore looks
  // for LBN_SELCHANGE among them, while each one must carry the id and handle of the option list,
  // not those of the inner list box.
  bool selChange = false;
  for (const auto& n : nvtest::host().notifications) {
    EXPECT_EQ(n.id, kListId);
    EXPECT_EQ(n.sender, list);
    if (n.code == LBN_SELCHANGE) selChange = true;
  }
  EXPECT_TRUE(selChange);
}

// The message is sent by hand as the inner list box would send it, with id 1 and the child's
// handle, so codes that are hard to provoke can be tried as well.
TEST_F(OptionList, ForwardsOnlyListBoxNotificationsOfTheParent) {
  struct Case {
    int code;
    bool forwarded;
  } const cases[] = {{LBN_ERRSPACE, true}, {LBN_SELCHANGE, true}, {LBN_DBLCLK, true}, {LBN_SELCANCEL, false},
                     {LBN_SETFOCUS, true}, {LBN_KILLFOCUS, true}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    nvtest::host().notifications.clear();
    // LBN_ERRSPACE is negative. The cast to WORD fits it into the high half of lParam, and the
    // host's cast to int16_t brings the sign back for the comparison.
    SendMessage(list, WM_COMMAND, 1, MAKELPARAM(child(), static_cast<WORD>(c.code)));
    ASSERT_EQ(nvtest::host().notifications.size(), c.forwarded ? 1u : 0u);
    if (c.forwarded) EXPECT_EQ(nvtest::host().notifications[0].code, c.code);
  }
}

TEST_F(OptionList, RadioPicturesFollowTheSelection) {
  SendMessage(list, LB_SETCURSEL, 2, 0);
  PltPumpUntilIdle();
  for (int item = 0; item < 4; ++item) {
    SCOPED_TRACE(item);
    POINT at = radioAt(item);
    // The picture's pixels run from 0 to 12, so 6,6 is its centre: black in the selected item and
    // white in the other three.
    EXPECT_EQ(PltScreenPixel(at.x + 6, at.y + 6), item == 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(PltScreenPixel(at.x + 6, at.y), RGB(128, 128, 128));      // upper arc
    EXPECT_EQ(PltScreenPixel(at.x + 6, at.y + 12), RGB(255, 255, 255));  // lower arc
    EXPECT_EQ(PltScreenPixel(at.x, at.y), RGB(192, 192, 192));           // the corner is background
  }
  // The focus frame of the selected item: white left edge, dark grey right edge.
  SetFocus(list);
  PltPumpUntilIdle();
  RECT r = itemRect(2);
  EXPECT_EQ(PltScreenPixel(r.left, r.top + 2), RGB(255, 255, 255));
  // The right edge of a rectangle lies just outside it, so the last column is right - 1.
  EXPECT_EQ(PltScreenPixel(r.right - 1, r.top + 2), RGB(128, 128, 128));
}

TEST_F(OptionList, CustomColorsPaintTheItemsWithTheParentsBrush) {
  create(OLS_CUSTOMCOLORS);
  HBRUSH parentBrush = CreateSolidBrush(RGB(0, 0, 255));
  nvtest::host().colourAnswer = parentBrush;
  InvalidateRect(list, nullptr, TRUE);
  PltPumpUntilIdle();  // the option list's own paint asks the parent
  InvalidateRect(child(), nullptr, TRUE);
  PltPumpUntilIdle();
  RECT r = itemRect(0);
  // Sampled near the right edge at half height, away from the radio picture and the short label,
  // so that the background brush is what shows.
  EXPECT_EQ(PltScreenPixel(r.right - 10, (r.top + r.bottom) / 2), RGB(0, 0, 255));
  EXPECT_EQ(static_cast<HBRUSH>(SendMessage(list, WM_CTLCOLOR, 0, MAKELPARAM(child(), CTLCOLOR_LISTBOX))),
            parentBrush);
  // The windows go before the brush they paint with. Clearing the list handle marks it as gone,
  // and the destroyHost in TearDown then finds no window and does no harm.
  nvtest::destroyHost();
  list = 0;
  DeleteObject(parentBrush);
}

// The beep count shows which label the painting found. An item without a tab stays silent, a tab
// with nothing behind it beeps, and text between two tabs is a label again.
TEST_F(OptionList, LabelIsTheTextBehindTheFirstTab) {
  struct Case {
    const char* item;
    bool beeps;
  } const cases[] = {{"7", false}, {"7\t", true}, {"7\tYes\tNo", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.item));
    // The count is compared with its value before the repaint, since it runs on from case to case.
    const int before = PltTestBeepCount();
    InvalidateRect(child(), nullptr, TRUE);
    PltPumpUntilIdle();
    EXPECT_EQ(PltTestBeepCount() > before, c.beeps);
  }
}

// The items must come through the font change while the selection is lost, so LB_GETCURSEL answers
// LB_ERR although item 1 was selected before.
TEST_F(OptionList, NewFontKeepsItemsDropsSelectionAndChangesItemHeight) {
  setItems("a\r\nb\r\nc");
  SendMessage(list, LB_SETCURSEL, 1, 0);
  const LRESULT oldHeight = SendMessage(child(), LB_GETITEMHEIGHT, 0, 0);
  // 40 is well above the height of the starting font, so the items have to grow.
  HFONT big = CreateFont(40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SendMessage(list, WM_SETFONT, big, 1);
  PltPumpUntilIdle();
  EXPECT_EQ(items(), "a\r\nb\r\nc");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_GT(SendMessage(child(), LB_GETITEMHEIGHT, 0, 0), oldHeight);
  EXPECT_EQ(static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0)), big);
  // The control still holds the font, so its window is destroyed before the font is deleted.
  nvtest::destroyHost();
  list = 0;
  DeleteObject(big);
}

// A subclass of the option list, as a host would put on it, sees the TAB pressed in the list box.
WNDPROC g_optionListProc = nullptr;
// A window procedure can't capture anything, so the count and the previous procedure are globals.
// The test resets the count before it presses a key.
int g_tabsSeen = 0;
LRESULT watchTabs(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Key presses alone are counted; the release of TAB that the test also injects doesn't add to
  // the count.
  if (message == WM_KEYDOWN && wParam == VK_TAB) ++g_tabsSeen;
  // Each message goes on to the option list's own procedure, so the control works as usual under
  // the subclass.
  return CallWindowProc(g_optionListProc, hwnd, message, wParam, lParam);
}

TEST_F(OptionList, TabInTheListBoxGoesToTheOptionList) {
  g_optionListProc = LongToWndProc(SetWindowLong(list, GWL_WNDPROC, WndProcToLong(watchTabs)));
  g_tabsSeen = 0;
  SetFocus(list);
  // Focus given to the option list is passed on to the inner list box, which is why the keys below
  // arrive there first.
  EXPECT_EQ(GetFocus(), child());
  SendMessage(list, LB_SETCURSEL, 0, 0);
  PltTestKey(VK_TAB, TRUE);
  PltTestKey(VK_TAB, FALSE);
  PltTestKey(VK_DOWN, TRUE);
  PltTestKey(VK_DOWN, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(g_tabsSeen, 1);
  // The down arrow still moves the selection from item 0 to item 1, so ordinary keys keep working
  // in the list box.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

}  // namespace
