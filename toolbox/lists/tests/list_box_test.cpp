// The library's list box: storing and sorting, searching, the 8,000-item limit, texts, the three
// selection modes by keys and mouse, type-ahead, scrolling, the fit to whole lines, tab widths,
// owner-drawn items, the directory listing, and the segmented text heap underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/drive_fixture.h"
#include "base/tests/edit_fixture.h"
#include "kernel/locked_block.h"
#include "lists/segmented_heap.h"
#include "pltdll/list_box.h"
#include "user/controls.h"

namespace {

using edit_test::codes;
using edit_test::received;

// Puts the list box through messages, keys and mouse presses and compares answers, item order,
// selection and the notification codes that reached the parent. Most tests build their list with
// list(), which empties the record of notifications, so codes() shows what the test itself caused.
// Notifications may still be queued, so tests pump before reading them. Further down, owner-drawn
// lists get a parent with its own window procedure, the directory test runs on a mapped drive, and
// the text heap is called directly without a window.
class ListBoxTest : public edit_test::EditWindow {
 protected:
  // A list 10 lines high (16-pixel lines of the system font) with a border.
  HWND list(LONG style, std::vector<const char*> items = {}, int height = 162) {
    // The default height of 162 is 10 lines of 16 pixels plus a border of 1 at the top and bottom.
    HWND hwnd = make("KXListBox", "", WS_BORDER | LBS_NOTIFY | style, 150, height);
    for (const char* item : items) SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Pumping before clearing lets notifications caused by the filling arrive first; otherwise
    // they would turn up in the test's codes().
    PltPumpUntilIdle();
    received().clear();
    return hwnd;
  }
  static std::string textAt(HWND hwnd, int index) {
    // The buffer starts empty, so an index for which nothing is written gives "". Test items must
    // stay below 64 characters, because LB_GETTEXT is not told the size.
    char buffer[64] = "";
    SendMessage(hwnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  static std::string order(HWND hwnd) {
    std::string all;
    // The comma goes in front of every item but the first, so an empty list gives "".
    for (int i = 0; i < SendMessage(hwnd, LB_GETCOUNT, 0, 0); ++i) all += (i ? "," : "") + textAt(hwnd, i);
    return all;
  }
  // The selected values of every item, as "10010".
  static std::string selection(HWND hwnd) {
    std::string all;
    // The value is shown as a digit, not reduced to selected or not: an item set to 3 appears as
    // '3'. This reads correctly for values 0 to 9.
    for (int i = 0; i < SendMessage(hwnd, LB_GETCOUNT, 0, 0); ++i) all += char('0' + SendMessage(hwnd, LB_GETSEL, i, 0));
    return all;
  }
  static LRESULT send(HWND hwnd, UINT message, WPARAM wParam, const char* text) {
    return SendMessage(hwnd, message, wParam, reinterpret_cast<LPARAM>(text));
  }
  // A press and release of the left button on the list's line `line`.
  static void clickLine(HWND hwnd, int line) {
    LPARAM at = MAKELONG(20, line * 16 + 8);
    // The messages are sent directly, so two clicks in quick succession stay two presses and do
    // not become a double click.
    SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(hwnd, WM_LBUTTONUP, 0, at);
    PltPumpUntilIdle();
  }
};

// Each add answers the index where the item landed. With "b" selected at 0, adding "a" gives a,b
// and the selection follows "b" to 1; the second "b" then lands at 1, in front of its equal.
TEST_F(ListBoxTest, SortedAddsGoBeforeEqualItemsAndMoveTheSelection) {
  HWND hwnd = list(LBS_SORT);
  EXPECT_EQ(send(hwnd, LB_ADDSTRING, 0, "b"), 0);
  EXPECT_EQ(SendMessage(hwnd, LB_SETCURSEL, 0, 0), 0);
  EXPECT_EQ(send(hwnd, LB_ADDSTRING, 0, "a"), 0);
  EXPECT_EQ(SendMessage(hwnd, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(send(hwnd, LB_ADDSTRING, 0, "b"), 1);
  EXPECT_EQ(send(hwnd, LB_ADDSTRING, 0, "B"), 0);  // case-sensitive: upper case first
  EXPECT_EQ(order(hwnd), "B,a,b,b");
  // Inserting by index is never sorted; an index past the end is refused.
  EXPECT_EQ(send(hwnd, LB_INSERTSTRING, 1, "z"), 1);
  // Index -1 appends: five items are there, so the new one gets index 5. Index 9 is then refused
  // because the list holds six.
  EXPECT_EQ(send(hwnd, LB_INSERTSTRING, WPARAM(-1), "c"), 5);
  EXPECT_EQ(send(hwnd, LB_INSERTSTRING, 9, "x"), LB_ERR);
  EXPECT_EQ(order(hwnd), "B,z,a,b,b,c");
  // Deleting answers the number of items left. With 5 left the last index is 4, so deleting index
  // 5 fails.
  EXPECT_EQ(SendMessage(hwnd, LB_DELETESTRING, 1, 0), 5);
  EXPECT_EQ(SendMessage(hwnd, LB_DELETESTRING, 5, 0), LB_ERR);
  EXPECT_EQ(order(hwnd), "B,a,b,b,c");
}

TEST_F(ListBoxTest, FindMatchesPrefixesCaseSensitivelySelectIgnoresCase) {
  // The list is unsorted, so the indices in the table follow this order: "Abd" is 2 and "abe" is
  // 4.
  HWND hwnd = list(0, {"a", "abc", "Abd", "b", "abe"});
  struct Case {
    UINT message;
    int start;
    const char* text;
    LRESULT found;
  } cases[] = {
      {LB_FINDSTRING, -1, "ab", 0},   // the item 'a' is a prefix of the search
      {LB_FINDSTRING, 1, "ab", 1},    // starts at the item given
      {LB_FINDSTRING, 2, "ab", 4},
      {LB_FINDSTRING, -1, "A", 2},
      {LB_FINDSTRING, 3, "Ab", -1},   // no wrap to the start
      {LB_SELECTSTRING, -1, "A", 0},  // case ignored
      {LB_SELECTSTRING, 1, "ab", 2},  // starts after the item given
      {LB_SELECTSTRING, 4, "a", -1},
  };
  // All rows run on the same list, so a selection made by one row is still there for the next.
  for (const Case& c : cases)
    EXPECT_EQ(send(hwnd, c.message, WPARAM(c.start), c.text), c.found) << c.message << " " << c.start << " " << c.text;
  // The last row finds nothing after item 4, and a failed LB_SELECTSTRING leaves the selection
  // where the row before put it, on item 2.
  EXPECT_EQ(SendMessage(hwnd, LB_GETCURSEL, 0, 0), 2);  // the last successful select
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "");  // selecting by message notifies nothing
}

TEST_F(ListBoxTest, HoldsEightThousandItemsAndRefusesTheNext) {
  HWND hwnd = list(0);
  // With redrawing off, the 8,000 adds do not each cause painting.
  SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
  char text[16];
  for (int i = 0; i < 8000; ++i) {
    snprintf(text, sizeof text, "item %d", i);
    // An unsorted add appends, so the answer must equal the running index. ASSERT stops at the
    // first wrong one instead of reporting thousands.
    ASSERT_EQ(send(hwnd, LB_ADDSTRING, 0, text), i);
  }
  PltPumpUntilIdle();
  received().clear();
  // Both refusals answer LB_ERRSPACE, but they differ in whether the parent hears of it, which the
  // codes below tell apart.
  EXPECT_EQ(send(hwnd, LB_ADDSTRING, 0, "one too many"), LB_ERRSPACE);
  EXPECT_EQ(send(hwnd, LB_INSERTSTRING, 0, "one too many"), LB_ERRSPACE);
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "FFFE");  // LBN_ERRSPACE, from the insert only
  EXPECT_EQ(SendMessage(hwnd, LB_GETCOUNT, 0, 0), 8000);
  EXPECT_EQ(textAt(hwnd, 7999), "item 7999");
  // Emptying the full list must make room again: the next add succeeds and gets index 0.
  SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(hwnd, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(send(hwnd, LB_ADDSTRING, 0, "again"), 0);
}

TEST_F(ListBoxTest, TextMessagesAndTheirErrors) {
  HWND hwnd = list(0, {"abcdef", "x"});
  char small[4] = "zzz";
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), -1);  // nothing selected
  SendMessage(hwnd, LB_SETCURSEL, 0, 0);
  // WM_GETTEXT copies the selected item. The answer is the full length 6, although the 4-byte
  // buffer takes just "abc" and the terminator.
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 6);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(send(hwnd, WM_SETTEXT, 0, "new"), -2);
  EXPECT_EQ(SendMessage(hwnd, LB_GETTEXTLEN, 0, 0), 6);
  // The list has two items, so index 2 is the first one out of range.
  EXPECT_EQ(SendMessage(hwnd, LB_GETTEXTLEN, 2, 0), LB_ERR);
  EXPECT_EQ(SendMessage(hwnd, LB_GETSEL, 2, 0), LB_ERR);
  EXPECT_EQ(SendMessage(hwnd, LB_SETSEL, 1, 5), LB_ERR);
  EXPECT_EQ(SendMessage(hwnd, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
  // A buffer in a global block is filled only to its end.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  // LB_GETTEXT carries no buffer size, so the limit has to come from the block itself: 3 bytes
  // hold "ab" and the terminator, while the answer remains the full length 6.
  platform::LockedBlock<char> blockLock(block);
  char* three = blockLock.get();
  EXPECT_EQ(SendMessage(hwnd, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(three)), 6);
  EXPECT_STREQ(three, "ab");
  // The lock is released before the block is freed; `three` must not be used from here on.
  blockLock.unlock();
  GlobalFree(block);
  // Clearing the selection; the selection count of nothing is -1.
  EXPECT_EQ(SendMessage(hwnd, LB_SETCURSEL, WPARAM(-1), 0), 0);
  EXPECT_EQ(SendMessage(hwnd, LB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessage(hwnd, LB_GETSELCOUNT, 0, 0), -1);
  // Item -1 means all items, and the value 3 is stored as given, which is why selection() shows
  // "33".
  EXPECT_EQ(SendMessage(hwnd, LB_SETSEL, 3, WPARAM(-1)), 0);
  EXPECT_EQ(selection(hwnd), "33");
  int16_t indices[4] = {};
  // Any stored value other than 0 counts as selected here, so both items are returned, as 16-bit
  // indices 0 and 1.
  EXPECT_EQ(SendMessage(hwnd, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(indices)), 2);
  EXPECT_EQ(indices[1], 1);
}

TEST_F(ListBoxTest, SelectionModesFollowPressesAndKeys) {
  // Single selection: pressing the selected item again still notifies.
  HWND single = list(0, {"a", "b", "c", "d"});
  // The keys go to the window with the focus, so each list in this test is given it first.
  focus(single);
  clickLine(single, 1);
  clickLine(single, 1);
  EXPECT_EQ(selection(single), "0100");
  EXPECT_EQ(codes(), "0001 0001");
  key(VK_DOWN);
  EXPECT_EQ(selection(single), "0010");
  EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 2);
  DestroyWindow(single);

  // Extended: Shift+Down from the anchor selects both; a plain Down leaves only the new caret.
  HWND extended = list(LBS_EXTENDEDSEL, {"a", "b", "c", "d"});
  focus(extended);
  // An extended list refuses LB_SETCURSEL, yet it answers LB_GETCURSEL with its caret, as the end
  // of this part shows.
  EXPECT_EQ(SendMessage(extended, LB_SETCURSEL, 0, 0), -1);
  // The click sets the anchor on item 0, from which Shift+Down stretches the range to items 0 and
  // 1.
  clickLine(extended, 0);
  keyWith(VK_SHIFT, VK_DOWN);
  EXPECT_EQ(selection(extended), "1100");
  key(VK_DOWN);
  EXPECT_EQ(selection(extended), "0010");
  // The plain Down moved the anchor to item 2 as well. Two steps up with Shift therefore select 2
  // back to 0, and the caret ends on 0.
  keyWith(VK_SHIFT, VK_UP);
  keyWith(VK_SHIFT, VK_UP);
  EXPECT_EQ(selection(extended), "1110");
  EXPECT_EQ(SendMessage(extended, LB_GETCURSEL, 0, 0), 0);
  DestroyWindow(extended);

  // Multiple: Down moves the focus only; Space toggles the caret item; a click toggles.
  HWND multiple = list(LBS_MULTIPLESEL, {"a", "b", "c", "d"});
  focus(multiple);
  key(VK_DOWN);
  EXPECT_EQ(selection(multiple), "0000");
  type(" ");
  EXPECT_EQ(selection(multiple), "0100");
  clickLine(multiple, 3);
  clickLine(multiple, 1);
  EXPECT_EQ(selection(multiple), "0001");
  // Unlike the extended list, a multiple-selection list answers -1 here even though an item is
  // selected.
  EXPECT_EQ(SendMessage(multiple, LB_GETCURSEL, 0, 0), -1);
}

TEST_F(ListBoxTest, TypeAheadFindsTheNextItemOfTheSameLetter) {
  // The third "b" wraps from "berry" back to "banana", "C" finds "cherry" whatever its case, and
  // "1" matches nothing and leaves the selection on 3.
  HWND hwnd = focus(list(0, {"apple", "banana", "berry", "cherry"}));
  struct Step {
    const char* typed;
    LRESULT selected;
  } steps[] = {{"b", 1}, {"b", 2}, {"b", 1}, {"C", 3}, {"1", 3}};
  for (const Step& s : steps) {
    type(s.typed);
    EXPECT_EQ(SendMessage(hwnd, LB_GETCURSEL, 0, 0), s.selected) << s.typed;
  }
  type("\r");
  EXPECT_EQ(codes(), "001F");  // only Enter notifies
}

TEST_F(ListBoxTest, KeysScrollOnlyWhenItemsDoNotFit) {
  // Five items fit into ten lines, so none of the four keys may move the top or notify.
  HWND few = focus(list(LBS_MULTIPLESEL, {"1", "2", "3", "4", "5"}));
  for (int vk : {VK_END, VK_NEXT, VK_HOME, VK_PRIOR}) {
    key(vk);
    EXPECT_EQ(SendMessage(few, LB_GETTOPINDEX, 0, 0), 0) << vk;
  }
  EXPECT_EQ(codes(), "");
  DestroyWindow(few);

  HWND many = focus(list(WS_VSCROLL));
  char text[8];
  for (int i = 0; i < 25; ++i) {
    snprintf(text, sizeof text, "%d", i);
    send(many, LB_ADDSTRING, 0, text);
  }
  // These items were added after list() had cleared the record, so it is cleared once more before
  // the keys are pressed.
  PltPumpUntilIdle();
  received().clear();
  key(VK_END);
  // With 25 items and 10 lines the largest top index is 25 - 10 = 15, and the scroll bar must
  // agree with it.
  EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 15);
  EXPECT_EQ(SendMessage(many, LB_GETCURSEL, 0, 0), 24);
  EXPECT_EQ(GetScrollPos(many, SB_VERT), 15);
  // Page Up goes back ten lines, from top 15 to 5, and puts the selection on the new top line. Up
  // from there has to scroll by one to reach item 4.
  key(VK_PRIOR);
  EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 5);
  EXPECT_EQ(SendMessage(many, LB_GETCURSEL, 0, 0), 5);
  key(VK_UP);
  EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 4);
  EXPECT_EQ(SendMessage(many, LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(codes(), "03E8 0001 03E8 0001 03E8 0001");  // scroll, then the press on the new line
  // LB_SETTOPINDEX refuses a top that would leave empty lines.
  EXPECT_EQ(SendMessage(many, LB_SETTOPINDEX, 20, 0), 0);
  // 20 is beyond the largest top index 15, and it is ignored rather than limited: the top stays at
  // 4.
  EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 4);
  SendMessage(many, LB_SETTOPINDEX, 12, 0);
  EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 12);
  // Scroll bar codes: a step limited to nothing answers 0.
  EXPECT_EQ(SendMessage(many, WM_VSCROLL, SB_BOTTOM, 0), 1);
  EXPECT_EQ(SendMessage(many, WM_VSCROLL, SB_LINEDOWN, 0), 0);
  // The thumb position is taken from the low word of lParam, here 3.
  EXPECT_EQ(SendMessage(many, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(3, 0)), 1);
  EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 3);
}

TEST_F(ListBoxTest, HeightFitsWholeLines) {
  // 97 less the 2 border pixels leaves 95, not a multiple of 16. The list grows to 6 lines: 6 * 16
  // + 2 = 98.
  HWND fitted = list(0, {}, 97);
  RECT r;
  GetWindowRect(fitted, &r);
  EXPECT_EQ(r.bottom - r.top, 98);
  HWND kept = list(LBS_NOINTEGRALHEIGHT, {}, 97);
  GetWindowRect(kept, &r);
  EXPECT_EQ(r.bottom - r.top, 97);
}

TEST_F(ListBoxTest, TextWidthExpandsTabsToTabStops) {
  HWND tabs = list(LBS_USETABSTOPS, {"a\tb"});
  HWND plain = list(0);
  // Index -1 measures the text passed in lParam instead of an item. The width comes back in the
  // low word and the line height in the high word.
  LRESULT a = send(plain, LISTBOX_GETTEXTWIDTH, WPARAM(-1), "a");
  LRESULT b = send(plain, LISTBOX_GETTEXTWIDTH, WPARAM(-1), "b");
  LRESULT space = send(plain, LISTBOX_GETTEXTWIDTH, WPARAM(-1), " ");
  // Until stops are set, they lie two space widths apart.
  int step = 2 * LOWORD(space);
  // The tab goes to the next stop beyond the end of "a": with a width of 9 and a step of 8 that is
  // (9 / 8 + 1) * 8 = 16, and "b" is added to it. Text ending exactly on a stop moves on to the
  // following one.
  EXPECT_EQ(LOWORD(SendMessage(tabs, LISTBOX_GETTEXTWIDTH, 0, 0)), (LOWORD(a) / step + 1) * step + LOWORD(b));
  EXPECT_EQ(HIWORD(a), 16);
  int16_t spacing = 4;
  EXPECT_EQ(SendMessage(tabs, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&spacing)), 1);
  // Setting the spacing that is already in force answers 0, and so does a list without
  // LBS_USETABSTOPS below.
  EXPECT_EQ(SendMessage(tabs, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&spacing)), 0);
  step = 4 * LOWORD(space);
  EXPECT_EQ(LOWORD(SendMessage(tabs, LISTBOX_GETTEXTWIDTH, 0, 0)), (LOWORD(a) / step + 1) * step + LOWORD(b));
  EXPECT_EQ(SendMessage(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&spacing)), 0);
  EXPECT_EQ(SendMessage(plain, LISTBOX_GETTEXTWIDTH, 5, 0), -2);
}

TEST_F(ListBoxTest, DoubleClicksAreRecordedAndNotified) {
  HWND hwnd = list(0, {"a", "b"});
  EXPECT_EQ(SendMessage(hwnd, LISTBOX_GETDBLCLKPOS, 0, 0), -1);
  // With 16-pixel lines, y = 20 hits item 1, y = 100 hits no item and y = 4 hits item 0. That
  // leaves two codes, for the right and the middle button.
  SendMessage(hwnd, WM_RBUTTONDBLCLK, 0, MAKELONG(30, 20));
  SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, MAKELONG(12, 100));  // below the items: not notified
  SendMessage(hwnd, WM_MBUTTONDBLCLK, 0, MAKELONG(12, 4));
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "03E9 03EA");
  // The position reports the item in the low word and the x coordinate in the high word: item 0
  // and x = 12 from the middle button.
  EXPECT_EQ(SendMessage(hwnd, LISTBOX_GETDBLCLKPOS, 0, 0), MAKELONG(0, 12));
  // This stores the value 5 on item 0, the item last double-clicked. LISTBOX_GETDBLCLKITEM then
  // reports the item with that value in its high word.
  SendMessage(hwnd, LB_SETSEL, 5, 0);
  EXPECT_EQ(SendMessage(hwnd, LISTBOX_GETDBLCLKITEM, 0, 0), MAKELONG(0, 5));
  SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(hwnd, LISTBOX_GETDBLCLKPOS, 0, 0), -1);
}

// The owner of an owner-drawn list: items are numbers, ordered by value.
struct OwnerLog {
  // The item values are kept in the order the messages arrive, so the tests can check order as
  // well as number.
  std::vector<DWORD> drawn, deleted;
  UINT measuredHeight = 20;
};
// The window procedure is a plain function and cannot reach the test object, so both share this
// one log. A test has to reset it before creating its list.
OwnerLog& owner() {
  static OwnerLog log;
  return log;
}

LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = owner().measuredHeight; return 1;
    case WM_DRAWITEM: owner().drawn.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemData); return 1;
    case WM_DELETEITEM: owner().deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData); return 1;
    case WM_COMPAREITEM: {
      auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      // The sign of the difference gives the order. Without the casts, 10 - 20 in DWORD would wrap
      // to a large positive number and sort the wrong way.
      return LONG(c->itemData1) - LONG(c->itemData2);
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

TEST_F(ListBoxTest, OwnerDrawnItemsAskTheirOwner) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ownerProc;
  wc.lpszClassName = "ListOwner";
  RegisterClass(&wc);
  // The item messages go to the list's parent, so this test needs a parent that runs ownerProc
  // instead of the fixture's window.
  HWND parent = CreateWindow("ListOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0, nullptr);
  owner() = OwnerLog{};
  HWND hwnd = CreateWindow("KXListBox", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                           0, 0, 100, 100, parent, HMENU(3), 0, nullptr);
  // For an owner-drawn list lParam is the item's value itself, not a pointer to text. Sorting
  // through WM_COMPAREITEM turns 30, 10, 20 into 10, 20, 30.
  for (DWORD value : {30, 10, 20}) SendMessage(hwnd, LB_ADDSTRING, 0, LPARAM(value));
  EXPECT_EQ(SendMessage(hwnd, LB_INSERTSTRING, 0, 0), LB_ERRSPACE);  // no value 0
  EXPECT_EQ(SendMessage(hwnd, LB_FINDSTRING, WPARAM(-1), 20), 1);
  EXPECT_EQ(SendMessage(hwnd, LB_GETTEXT, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(hwnd, WM_SETFONT, 0, 0), -1);
  // Draws caused by the adds are dropped, so the log holds a single full repaint from top to
  // bottom.
  owner().drawn.clear();
  InvalidateRect(hwnd, nullptr, TRUE);
  PltPumpUntilIdle();
  EXPECT_EQ(owner().drawn, (std::vector<DWORD>{10, 20, 30}));
  SendMessage(hwnd, LB_DELETESTRING, 1, 0);
  SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
  // 20 comes from deleting index 1; 10 and 30 follow from the reset, in list order.
  EXPECT_EQ(owner().deleted, (std::vector<DWORD>{20, 10, 30}));
  SendMessage(hwnd, LB_ADDSTRING, 0, 5);
  SendMessage(hwnd, LB_ADDSTRING, 0, 6);
  SendMessage(hwnd, WM_LBUTTONDOWN, 0, MAKELONG(5, 25));  // the 20-pixel line 1
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(5, 25));
  EXPECT_EQ(SendMessage(hwnd, LB_GETCURSEL, 0, 0), 1);
  // Destroying the parent destroys the list too, which must still report its two remaining items:
  // 3 + 2 = 5 deletions.
  DestroyWindow(parent);
  EXPECT_EQ(owner().deleted.size(), 5u);
}

class ListBoxDirectory : public MappedDrive {
 protected:
  void SetUp() override {
    // The drive is mapped before the windows are made, and TearDown goes the opposite way.
    MappedDrive::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ListDirParent";
    RegisterClass(&wc);
    HWND parent = CreateWindow("ListDirParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, 0, 0, 0, nullptr);
    parent_ = parent;
    list_ = CreateWindow("KXListBox", "", WS_CHILD | LBS_SORT, 0, 0, 200, 200, parent, 0, 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    MappedDrive::TearDown();
  }
  std::vector<std::string> items() {
    std::vector<std::string> all;
    char text[64];
    for (int i = 0; i < SendMessage(list_, LB_GETCOUNT, 0, 0); ++i) {
      SendMessage(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      all.push_back(text);
    }
    return all;
  }
  HWND parent_ = 0, list_ = 0;
};

TEST_F(ListBoxDirectory, ListsFoldersThenDrivesThenFiles) {
  write("Zeta.txt", "z");
  write("alpha.dat", "a");
  write("Sub/inner.txt", "i");
  std::filesystem::create_directories(root_ / "Other");
  std::string spec = std::string(1, kLetter) + ":\\*.*";
  // LB_DIR answers the index of the last item added, so on an empty list it is the item count less
  // one.
  LRESULT last = SendMessage(list_, LB_DIR, DDL_DIRECTORY | DDL_DRIVES, reinterpret_cast<LPARAM>(spec.c_str()));
  std::vector<std::string> all = items();
  EXPECT_EQ(last, LRESULT(all.size()) - 1);
  // Folders sorted (the list is sorted), drives and files appended in the order found.
  std::vector<std::string> folders(all.begin(), all.begin() + 2);
  // Names come back in lower case, with folders in square brackets: "Other" is listed as
  // "[other]".
  EXPECT_EQ(folders, (std::vector<std::string>{"[other]", "[sub]"}));
  // The search expects the machine to have a drive C, listed as "[c-]".
  auto at = std::find(all.begin(), all.end(), "[c-]");
  ASSERT_NE(at, all.end());
  // The files are the last two entries. They are sorted here because the order in which the file
  // system finds them is not fixed.
  std::vector<std::string> files(all.end() - 2, all.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"alpha.dat", "zeta.txt"}));
  // Without a wildcard only drives could be listed: nothing here.
  SendMessage(list_, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list_, LB_DIR, 0, reinterpret_cast<LPARAM>("FILE.TXT")), LB_ERR);
  EXPECT_EQ(SendMessage(list_, LB_GETCOUNT, 0, 0), 0);
}

TEST(TextHeap, SpillsIntoNewSegmentsFromTheLastSlotAndGivesThemBack) {
  // The count of live global blocks is the baseline for seeing segments being allocated and given
  // back.
  UINT before = GlobalLiveBlocks(0, nullptr, 0);
  HLOCAL heap = pltdll::createTextHeap(256);
  ASSERT_NE(heap, 0);
  std::vector<DWORD> blocks;
  // Allocates until the heap answers 0, so afterwards every segment is full. The high word of a
  // block names its slot.
  for (DWORD block; (block = pltdll::allocateText(heap, 1000)) != 0;) blocks.push_back(block);
  ASSERT_GT(blocks.size(), 600u);  // ten segments of about 64 KB
  auto inSlot = [&](int slot) { return std::count_if(blocks.begin(), blocks.end(), [&](DWORD b) { return HIWORD(b) == slot; }); };
  // Slot 0 fills first, so the number of its blocks is also the index of the first block outside
  // it: if 64 fit, that is blocks[64]. From slot 9 the filling goes down to slot 1.
  EXPECT_EQ(HIWORD(blocks[inSlot(0)]), 9);  // the first spill goes to the last slot
  EXPECT_EQ(HIWORD(blocks.back()), 1);
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(inSlot(slot), inSlot(0)) << slot;
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before + 10);
  {
    // The inner scope ends the lock, which the unlockText check after it depends on.
    pltdll::LockedText text(heap, blocks[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.get()[999], 0);  // zero-filled
  }
  EXPECT_EQ(pltdll::unlockText(heap, blocks[0]), 0);  // no lock left to release
  // Emptying a slot completely is what releases its segment; the other nine stay full.
  for (DWORD block : blocks)
    if (HIWORD(block) == 9) pltdll::freeText(heap, block);
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before + 9);  // slot 9's segment given back
  // A block of the released segment can no longer be locked and gives a null pointer.
  EXPECT_EQ(pltdll::lockText(heap, blocks[inSlot(0)]), nullptr);
  // With all other slots full, the heap has to create slot 9 anew for this block.
  EXPECT_EQ(HIWORD(pltdll::allocateText(heap, 1000)), 9);
  EXPECT_EQ(pltdll::lockText(heap, MAKELONG(4, 10)), nullptr);  // slot out of range
  // Most blocks were not freed one by one; destroying the heap must return all its segments and
  // bring the count back to the baseline.
  pltdll::destroyTextHeap(heap);
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before);
}

}  // namespace
