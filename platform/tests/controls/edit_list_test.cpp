// Edit controls (selection, undo, clipboard, limits, lines), list boxes (selection rules) and combo
// boxes (keyboard selection), driven by injected input and messages.
#include "controls_test_util.h"

using namespace ctltest;

namespace {

// Each control under test is a child of the fixture's parent with a number of its own, and
// notifications are looked up by that number and a code. A test sends messages, which act at once,
// or injects keys and mouse input, which has to be pumped before text, selection or notes are
// read. The list fixture adds helpers for filling a list, clicking an item and reading the
// selection. The last two tests use no control: they pass data through the clipboard, which is
// shared by all windows and therefore emptied before use.
class EditTest : public ControlsTest {};

TEST_F(EditTest, TypingSelectionUndoAndClipboard) {
  HWND e = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, 11);
  SetFocus(e);
  PltTestType("hello world");
  PltPumpUntilIdle();
  EXPECT_EQ(Text(e), "hello world");
  EXPECT_TRUE(Noted(11, EN_CHANGE));
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  // Shift+Home selects back to the start of the line.
  WithKey(VK_SHIFT, VK_HOME);
  // The start is in the low word and the end in the high word; "hello world" has 11 characters.
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(0, 11));
  // Both ends travel in lParam; 6 to 11 is "world", which the cut moves to the clipboard.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(6, 11));
  SendMessage(e, WM_CUT, 0, 0);
  EXPECT_EQ(Text(e), "hello ");
  // An empty selection at 0 is just a caret, so the paste goes in front of "hello " and replaces
  // nothing.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0));
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "worldhello ");
  SendMessage(e, EM_UNDO, 0, 0);  // undoes the paste
  EXPECT_EQ(Text(e), "hello ");
  SendMessage(e, EM_UNDO, 0, 0);  // and undoing the undo redoes it
  EXPECT_EQ(Text(e), "worldhello ");
  // The undo before this one brought the paste back, so this undo takes it out again: one level,
  // swapped to and fro.
  WithKey(VK_MENU, VK_BACK);  // Alt+Backspace undoes too
  EXPECT_EQ(Text(e), "hello ");
}

TEST_F(EditTest, StylesShapeTheText) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* expected;
    // Zero means that no limit is set for the case.
    WPARAM limit;
  } cases[] = {
      {ES_UPPERCASE | ES_AUTOHSCROLL, "MiXed 1", "MIXED 1", 0},
      {ES_LOWERCASE | ES_AUTOHSCROLL, "MiXed 1", "mixed 1", 0},
      {ES_AUTOHSCROLL, "abcdef", "abc", 3},
      {ES_READONLY | ES_AUTOHSCROLL, "abc", "", 0},
  };
  for (const Case& c : cases) {
    HWND e = Child("EDIT", "", c.style, 10, 10, 200, 24, 12);
    if (c.limit) SendMessage(e, EM_LIMITTEXT, c.limit, 0);
    SetFocus(e);
    // The rounds share the id 12, so notes of an earlier one must not answer for this one.
    Notes().clear();
    PltTestType(c.typed);
    PltPumpUntilIdle();
    EXPECT_EQ(Text(e), c.expected) << c.typed;
    // With a limit of 3 the "d" is the first character refused, and the parent is told.
    if (c.limit) EXPECT_TRUE(Noted(12, EN_MAXTEXT));
    DestroyWindow(e);
  }
}

TEST_F(EditTest, PasswordShowsStarsAndRefusesToCopy) {
  HWND e = Child("EDIT", "secret", ES_PASSWORD | ES_AUTOHSCROLL, 10, 10, 200, 24, 13);
  EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  // Text left on the clipboard by an earlier test would make the check below fail. Emptying works
  // only between opening and closing.
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
  // An end beyond the text selects up to its last character, so the copy has something to refuse.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SendMessage(e, WM_COPY, 0, 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(Text(e), "secret");
}

TEST_F(EditTest, MultilineLinesAndLineMessages) {
  HWND e = Child("EDIT", "first\r\nsecond line\r\n\r\nlast", ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 10, 10,
                 300, 100, 14);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 9, 0), -1);
  // Takes a character position, not a line number: 8 lies in "second line", which has 11
  // characters without its line break.
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 8, 0), 11);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 21, 0), 2);
  char buf[32] = {};
  // The first word of the buffer tells the control how much it may write. The zeroed buffer leaves
  // the high byte 0, so the word reads 6.
  buf[0] = 6;  // room for six characters, no terminating NUL
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 6);
  EXPECT_EQ(std::string(buf, 6), "second");
  // Enter inserts a line break; Backspace removes the whole CR LF.
  SetFocus(e);
  // Caret right behind "first". Return splits the line there, making five lines, and one Backspace
  // has to restore the text exactly.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 5));
  Key(VK_RETURN);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 5);
  Key(VK_BACK);
  EXPECT_EQ(Text(e), "first\r\nsecond line\r\n\r\nlast");
}

TEST_F(EditTest, ScrollNotifications) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + " with some words to the right\r\n";
  HWND e = Child("EDIT", lines.c_str(), ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL, 10, 10,
                 120, 80, 17);
  SendMessage(e, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(Noted(17, EN_VSCROLL));
  SendMessage(e, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_TRUE(Noted(17, EN_HSCROLL));
  EXPECT_TRUE(SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(static_cast<WORD>(-100), 0)));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// A box one line high keeps its line whole: its horizontal bar goes while there is no room for a
// line above it, and comes back when the box grows.
TEST_F(EditTest, HorizontalBarLeavesRoomForALine) {
  const DWORD style = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_BORDER;
  HWND low = Child("EDIT", "First customer: record 2", style, 10, 10, 200, 26, 18);
  HWND tall = Child("EDIT", "Press a button", style, 10, 50, 200, 40, 19);
  RECT client;
  GetClientRect(low, &client);
  // A hidden bar shows as a missing WS_HSCROLL in the window's style, so the style tells which
  // state the control chose.
  EXPECT_EQ(GetWindowLong(low, GWL_STYLE) & WS_HSCROLL, 0);
  // 26 less one pixel of border above and below, which leaves nothing taken by a bar.
  EXPECT_EQ(client.bottom, 24);
  EXPECT_NE(GetWindowLong(tall, GWL_STYLE) & WS_HSCROLL, 0);
  // Growing and then shrinking the box shows that the choice is made anew at each size, in both
  // directions.
  MoveWindow(low, 10, 10, 200, 40, TRUE);
  EXPECT_NE(GetWindowLong(low, GWL_STYLE) & WS_HSCROLL, 0);
  MoveWindow(low, 10, 10, 200, 26, TRUE);
  EXPECT_EQ(GetWindowLong(low, GWL_STYLE) & WS_HSCROLL, 0);
  // Typing past the right edge still scrolls the line.
  SetFocus(low);
  // The text has 24 characters, so 100 is brought back to its end and the typing is appended.
  SendMessage(low, EM_SETSEL, 0, MAKELPARAM(100, 100));
  PltTestType(" and a great deal more text than the box is wide");
  PltPumpUntilIdle();
  char shown[128] = {};
  GetWindowText(low, shown, sizeof shown);
  EXPECT_STREQ(shown, "First customer: record 2 and a great deal more text than the box is wide");
}

TEST_F(EditTest, WrapsWithoutAutoHScroll) {
  HWND e = Child("EDIT", "one two three four five six seven eight", ES_MULTILINE, 10, 10, 80, 200, 15);
  // Lines made by wrapping count as lines here, though the text holds no line break.
  EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  char buf[64];
  GetWindowText(e, buf, sizeof buf);
  EXPECT_STREQ(buf, "one two three four five six seven eight");  // soft breaks are not in the text
}

TEST_F(EditTest, MouseDragSelects) {
  HWND e = Child("EDIT", "abcdefghij", ES_AUTOHSCROLL, 10, 10, 200, 24, 16);
  // The first point is on the left edge of "a" and the second far enough right to end behind "j",
  // so the drag covers positions 0 to 10.
  POINT a{2, 10}, b{150, 10};
  ClientToScreen(e, &a);
  ClientToScreen(e, &b);
  PltTestMouse(PLT_MOUSE_LDOWN, a.x, a.y);
  PltTestMouse(PLT_MOUSE_MOVE, b.x, b.y);
  PltTestMouse(PLT_MOUSE_LUP, b.x, b.y);
  PltPumpUntilIdle();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(0, 10));
}

class ListTest : public ControlsTest {
 protected:
  // Unsorted, the indices are delta 0, alpha 1, charlie 2, bravo 3 and echo 4; the tests below
  // count on that order. LBS_NOTIFY is what makes the list report to its parent.
  HWND MakeList(DWORD style) {
    HWND l = Child("LISTBOX", "", style | LBS_NOTIFY | WS_BORDER, 10, 10, 150, 200, 20);
    for (const char* s : {"delta", "alpha", "charlie", "bravo", "echo"}) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return l;
  }
  // Asks the list where the item is, so the click holds for any item height, provided the item is
  // in view. The modifier goes down before the click and up after it, so the list sees it held,
  // and the release is pumped too so that it does not leak into the next step.
  void ClickItem(HWND l, int i, int modifier = 0) {
    RECT r;
    SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    if (modifier) PltTestKey(modifier, TRUE);
    ClickAt(l, r.left + 5, r.top + 2);
    if (modifier) {
      PltTestKey(modifier, FALSE);
      PltPumpUntilIdle();
    }
  }
  std::vector<int16_t> Selected(HWND l) {
    int16_t items[16];
    int n = static_cast<int>(SendMessage(l, LB_GETSELITEMS, 16, reinterpret_cast<LPARAM>(items)));
    // A single-selection list answers LB_ERR, which is negative; it becomes an empty result
    // instead of a range that runs backwards.
    return std::vector<int16_t>(items, items + std::max(0, n));
  }
};

TEST_F(ListTest, HeightHoldsWholeItemsUnlessAsked) {
  for (DWORD style : {DWORD{0}, DWORD{LBS_NOINTEGRALHEIGHT}}) {
    HWND l = Child("LISTBOX", "", style, 10, 10, 100, 103, 21);
    RECT rc;
    GetClientRect(l, &rc);
    int item = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    // With the style the height asked for stays. Without it the list gives up the part of an item
    // at the bottom: if items were 16 high, 103 would become 96.
    if (style) EXPECT_EQ(rc.bottom, 103);
    else EXPECT_EQ(rc.bottom % item, 0);
    DestroyWindow(l);
  }
}

TEST_F(ListTest, ColumnsAndWideListsScrollSideways) {
  HWND cols = Child("LISTBOX", "", LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | WS_HSCROLL, 10, 10, 200, 64, 22);
  SendMessage(cols, LB_SETCOLUMNWIDTH, 50, 0);
  for (int i = 0; i < 40; ++i) SendMessage(cols, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  RECT r, inside;
  SendMessage(cols, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r));
  GetClientRect(cols, &inside);  // the horizontal scroll bar shows once the columns overflow
  EXPECT_LT(inside.bottom, 64);
  // Counted from the height left above the scroll bar, since that decides how many items fit in a
  // column.
  int rows = inside.bottom / static_cast<int>(SendMessage(cols, LB_GETITEMHEIGHT, 0, 0));
  // Whole-number division gives the column: with 3 rows, item 5 is in column 5 / 3 = 1 and starts
  // at 50.
  EXPECT_EQ(r.left, 50 * (5 / rows));  // items run down a column, then into the next
  SendMessage(cols, WM_HSCROLL, SB_LINERIGHT, 0);
  // One step to the right moves by a column, so the first item in view is the one that heads
  // column 1.
  EXPECT_EQ(SendMessage(cols, LB_GETTOPINDEX, 0, 0), rows);
  HWND wide = Child("LISTBOX", "", LBS_NOINTEGRALHEIGHT | WS_HSCROLL, 10, 100, 100, 60, 23);
  SendMessage(wide, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a rather long line of text"));
  SendMessage(wide, LB_SETHORIZONTALEXTENT, 300, 0);
  SendMessage(wide, WM_HSCROLL, SB_RIGHT, 0);
  SendMessage(wide, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  RECT client;
  GetClientRect(wide, &client);
  // At the far right the row has moved by what does not fit. With a client area 100 wide, left is
  // -200, and 300 further on right is 100 again.
  EXPECT_EQ(r.left, -(300 - client.right));
  EXPECT_EQ(r.right, client.right);
}

TEST_F(ListTest, SortedInsertionAndSearch) {
  HWND l = MakeList(LBS_SORT);
  char buf[32];
  SendMessage(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "alpha");
  // Starting at -1 searches from the top. Case is ignored and the beginning is enough, so "CH"
  // finds charlie, third in sorted order; the exact search below wants the whole text.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 2);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ch")), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 9, 0), LB_ERR);
  // Returns how many items are left. The refused deletion above took none away, so four of five
  // remain.
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 4);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListTest, SingleSelectionFollowsClicksAndArrows) {
  HWND l = MakeList(0);
  ClickItem(l, 2);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(Noted(20, LBN_SELCHANGE));
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
  // The search goes on from bravo at 3, passes echo, wraps to delta and stops at alpha, index 1.
  PltTestType("a");  // first item after the caret that starts with "a"
  PltPumpUntilIdle();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListTest, MultipleSelectionTogglesEachItem) {
  HWND l = MakeList(LBS_MULTIPLESEL);
  ClickItem(l, 0);
  ClickItem(l, 3);
  // The second click on 0 takes it out again and leaves the caret there, so Down goes to 1 and
  // Space selects that.
  ClickItem(l, 0);
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{3}));
  Key(VK_DOWN);  // moves the caret only
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{3}));
  Key(VK_SPACE);
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{1, 3}));
  EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 1);
  // The range is first and last item, both included. Item 1 was selected already, so 0, 1 and 3
  // make three.
  SendMessage(l, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1));
  EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), LB_ERR);  // single-selection message
}

TEST_F(ListTest, ExtendedSelectionWithShiftAndControl) {
  HWND l = MakeList(LBS_EXTENDEDSEL);
  ClickItem(l, 1);
  // The plain click on 1 set the anchor, and Shift selects everything from there to 3. Control
  // then toggles item 2 alone, and a plain click drops all the rest.
  ClickItem(l, 3, VK_SHIFT);
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{1, 2, 3}));
  ClickItem(l, 2, VK_CONTROL);
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{1, 3}));
  ClickItem(l, 4);
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{4}));
  // The anchor is now 4, so moving up with Shift takes in 3 and keeps 4.
  WithKey(VK_SHIFT, VK_UP);
  EXPECT_EQ(Selected(l), (std::vector<int16_t>{3, 4}));
}

class ComboTest : public ControlsTest {};

TEST_F(ComboTest, DropDownListSelectsByKeyboard) {
  HWND c = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 120, 30);
  for (const char* s : {"red", "green", "blue"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(c);
  // Nothing is selected at first, so Down picks item 0 and the next press item 1, "green", in the
  // order of insertion.
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  Key(VK_DOWN);
  EXPECT_EQ(Text(c), "green");
  EXPECT_TRUE(Noted(30, CBN_SELCHANGE));
  PltTestType("b");
  PltPumpUntilIdle();
  EXPECT_EQ(Text(c), "blue");
  WithKey(VK_MENU, VK_DOWN);  // Alt+Down drops the list
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(Noted(30, CBN_DROPDOWN));
  // The list opened on blue, so Up goes to green, and Return closes the list and keeps that.
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(Noted(30, CBN_CLOSEUP));
  EXPECT_EQ(Text(c), "green");
}

TEST_F(ComboTest, DropDownEditTypesAndPicksFromTheList) {
  HWND c = Child("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 10, 150, 120, 31);
  for (const char* s : {"one", "two"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(c);
  PltTestType("typed");
  PltPumpUntilIdle();
  EXPECT_EQ(Text(c), "typed");
  EXPECT_TRUE(Noted(31, CBN_EDITCHANGE));
  // The typed text matches no item, so Down begins with the first one. Its text replaces what was
  // typed and is selected whole, 0 to 3.
  Key(VK_DOWN);
  EXPECT_EQ(Text(c), "one");
  EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(0, 3));
  EXPECT_EQ(SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
  RECT r;
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_GT(r.bottom - r.top, 40);
}

// Outside the test because the window procedure that counts here can capture nothing; the test
// resets it before use.
struct Renders {
  int asked = 0;
  int destroyed = 0;
};
Renders g_render;

TEST_F(ComboTest, ClipboardRendersPromisedFormatsOnDemand) {
  g_render = Renders{};
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_RENDERFORMAT) {
      g_render.asked++;
      // Four letters and the terminating NUL. Once given to SetClipboardData the block belongs to
      // the clipboard, so it is not freed here.
      HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 5);
      lstrcpy(static_cast<char*>(GlobalLock(data)), "late");
      GlobalUnlock(data);
      // The window asking for the data has the clipboard open at this moment, so the owner answers
      // without opening it.
      SetClipboardData(static_cast<UINT>(w), data);
      return 0;
    }
    if (m == WM_DESTROYCLIPBOARD) g_render.destroyed++;
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "ClipOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow("ClipOwner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  // Emptying makes the window that opened the clipboard its owner. It has to come before the
  // promise, because the owner is the one asked to render later.
  EmptyClipboard();
  SetClipboardData(CF_TEXT, 0);  // promised
  CloseClipboard();
  // A promise counts as available, and asking about it renders nothing.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardOwner(), owner);
  OpenClipboard(parent_);
  HGLOBAL got = GetClipboardData(CF_TEXT);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "late");
  GlobalUnlock(got);
  EXPECT_EQ(GetClipboardData(CF_TEXT), got);  // rendered once
  EXPECT_EQ(g_render.asked, 1);
  // Tells the window that owned the contents and passes ownership to parent_, which has the
  // clipboard open now.
  EmptyClipboard();  // the old owner hears of it
  EXPECT_EQ(g_render.destroyed, 1);
  EXPECT_EQ(GetClipboardOwner(), parent_);
  CloseClipboard();
}

TEST_F(ComboTest, ClipboardCarriesTextAndBitmap) {
  HWND owner = parent_;
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_FALSE(OpenClipboard(owner));  // already open
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  lstrcpy(static_cast<char*>(GlobalLock(text)), "hello");
  GlobalUnlock(text);
  HBITMAP bmp = CreateBitmap(8, 8, 1, 1, nullptr);
  // From here on both handles belong to the clipboard, so the test frees neither.
  SetClipboardData(CF_TEXT, text);
  SetClipboardData(CF_BITMAP, bmp);
  // The same name gives the same number each time. Registering puts no data on the clipboard, so
  // the count below stays at two.
  UINT custom = RegisterClipboardFormat("Peltra Rows");
  EXPECT_EQ(custom, RegisterClipboardFormat("Peltra Rows"));
  CloseClipboard();
  EXPECT_EQ(CountClipboardFormats(), 2);
  // Zero starts the walk, each format leads to the one set after it, and zero marks the end.
  EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), static_cast<UINT>(CF_BITMAP));
  EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), 0u);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // not open
  OpenClipboard(0);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello");
  GlobalUnlock(text);
  BITMAP info{};
  GetObject(GetClipboardData(CF_BITMAP), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 8);
  char name[32];
  EXPECT_GT(GetClipboardFormatName(custom, name, sizeof name), 0);
  EXPECT_STREQ(name, "Peltra Rows");
  EmptyClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  CloseClipboard();
}

}  // namespace
