// Focus and activation order, mouse routing, double clicks, capture and the keyboard.
#include "user_test_util.h"

using namespace usertest;

namespace {

// Simulated mouse and keyboard input is played to real windows, and the tests check which messages
// arrive and in what order. The PltTest calls only queue input; PltPumpUntilIdle delivers it, so
// results are read after pumping. Windows are created under short names, and of(name) picks one
// window's entries out of the shared Log(), which is cleared once the set-up messages are through.
// A function in Handlers() sees a window's messages first: returning true answers the message with
// its result, returning false lets normal handling go on.
class InputTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterRecordingClass("In");
    // Differs from "In" by CS_DBLCLKS alone, so the double-click test can compare the two.
    RegisterRecordingClass("InDbl", CS_DBLCLKS);
  }
};

TEST_F(InputTest, SetFocusSendsKillFocusBeforeSetFocus) {
  HWND top = create("top", "In", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = create("a", "In", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
  HWND b = create("b", "In", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
  SetFocus(a);
  // Drops the messages of creation and of the first focus change, leaving only the move from a to
  // b.
  Log().clear();
  EXPECT_EQ(SetFocus(b), a);
  std::vector<std::string> expected = {"a:WM_KILLFOCUS", "b:WM_SETFOCUS"};
  EXPECT_EQ(Log(), expected);
  Log().clear();
  EXPECT_EQ(SetFocus(b), b);  // no messages when nothing changes
  EXPECT_TRUE(Log().empty());
  ShowWindow(b, SW_HIDE);  // the focus goes back to the parent
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(InputTest, ActivationSequence) {
  HWND first = create("first", "In", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  // Created without WS_VISIBLE so that it does not become active yet; the ShowWindow below is what
  // the test measures.
  HWND second = create("second", "In", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100);
  EXPECT_EQ(GetActiveWindow(), first);
  Log().clear();
  ShowWindow(second, SW_SHOWNORMAL);
  std::vector<std::string> seq;
  // Matching by part of the name also takes in WM_NCACTIVATE, which the expected order needs.
  for (const std::string& e : Log())
    if (e.find("ACTIVATE") != std::string::npos || e.find("FOCUS") != std::string::npos) seq.push_back(e);
  // The old window is deactivated completely before the new one is activated, and the focus moves
  // only after both.
  std::vector<std::string> expected = {"first:WM_NCACTIVATE", "first:WM_ACTIVATE", "second:WM_NCACTIVATE",
                                       "second:WM_ACTIVATE", "first:WM_KILLFOCUS", "second:WM_SETFOCUS"};
  EXPECT_EQ(seq, expected);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(GetTopWindow(0), second);
  DestroyWindow(second);  // activation returns to the other window
  EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(InputTest, ClickActivatesThenDelivers) {
  HWND back = create("back", "In", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Created last and so active, which makes the click on back change the activation; at x = 200 it
  // does not cover the clicked point.
  HWND front = create("front", "In", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  (void)front;
  PltPumpUntilIdle();
  Log().clear();
  PltTestClick(10, 10);
  PltPumpUntilIdle();
  std::vector<std::string> seq = of("back");
  std::vector<std::string> filtered;
  // Whole names are compared here, so related messages such as WM_NCACTIVATE stay out of the order
  // checked.
  for (const std::string& e : seq)
    if (e == "WM_MOUSEACTIVATE" || e == "WM_ACTIVATE" || e == "WM_LBUTTONDOWN" || e == "WM_LBUTTONUP") filtered.push_back(e);
  std::vector<std::string> expected = {"WM_MOUSEACTIVATE", "WM_ACTIVATE", "WM_LBUTTONDOWN", "WM_LBUTTONUP"};
  EXPECT_EQ(filtered, expected);
  EXPECT_EQ(GetActiveWindow(), back);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  struct Case {
    const char* cls;
    int secondX;
    DWORD gap;
    bool dbl;
  } cases[] = {
      {"InDbl", 10, 100, true},   // same place, in time
      {"In", 10, 100, false},     // class without CS_DBLCLKS
      {"InDbl", 10, 600, false},  // too late
      {"InDbl", 13, 100, false},  // too far (more than 2 pixels)
  };
  for (const Case& c : cases) {
    HWND w = create("w", c.cls, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    PltPumpUntilIdle();
    Log().clear();
    PltTestClick(10, 10);
    PltClockAdvance(c.gap);
    PltTestClick(c.secondX, 10);
    PltPumpUntilIdle();
    int dbl = 0, down = 0;
    for (const std::string& e : of("w")) {
      dbl += e == "WM_LBUTTONDBLCLK";
      down += e == "WM_LBUTTONDOWN";
    }
    EXPECT_EQ(dbl, c.dbl ? 1 : 0) << c.cls << " " << c.secondX << " " << c.gap;
    // A double click replaces the second WM_LBUTTONDOWN, leaving one; otherwise both presses
    // arrive as plain ones.
    EXPECT_EQ(down, c.dbl ? 1 : 2);
    DestroyWindow(w);
    // Moves the clock well past the double-click time, so the next case's first click cannot pair
    // with this case's last.
    PltClockAdvance(1000);
  }
}

TEST_F(InputTest, NonClientDoubleClickOnTheCaptionMaximises) {
  HWND w = create("w", "In", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  PltPumpUntilIdle();
  // Ten pixels below the window's top edge at 100, so inside the caption. The class lacks
  // CS_DBLCLKS, which only client-area double clicks need.
  PltTestClick(200, 110);
  PltTestClick(200, 110);
  PltPumpUntilIdle();
  EXPECT_TRUE(IsZoomed(w));
}

TEST_F(InputTest, HitTestingSkipsTransparentWindowsAndCaptureTakesEverything) {
  HWND top = create("top", "In", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND glass = create("glass", "In", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  // HTTRANSPARENT hands the point on to the window beneath, here the parent, although glass covers
  // (10, 10).
  Handlers()[glass] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_NCHITTEST) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  PltPumpUntilIdle();
  Log().clear();
  PltTestClick(10, 10);
  PltPumpUntilIdle();
  EXPECT_TRUE(of("glass").empty());
  EXPECT_EQ(of("top").back(), "WM_LBUTTONUP");
  SetCapture(glass);
  Log().clear();
  LPARAM where = 0;
  // Replaces the transparent handler. It returns false, so it only notes the position and the
  // message is handled as usual.
  Handlers()[glass] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m == WM_MOUSEMOVE) where = lp;
    return false;
  };
  PltTestMouse(PLT_MOUSE_MOVE, 200, 200);
  PltTestMouse(PLT_MOUSE_MOVE, 300, 300);  // replaces the waiting move
  // Set before pumping, because messages are recorded as they are delivered, not when they are
  // queued.
  g_recordNoise = true;
  PltPumpUntilIdle();
  EXPECT_EQ(of("glass"), std::vector<std::string>{"WM_MOUSEMOVE"});
  // Client coordinates equal screen coordinates here, since glass and its borderless parent both
  // start at (0, 0); the point lies far outside both windows.
  EXPECT_EQ(where, MAKELPARAM(300, 300));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(InputTest, KeysBecomeCharactersOfTheUsLayout) {
  HWND w = create("k", "In", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(w);
  std::string typed;
  Handlers()[w] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_CHAR) typed += static_cast<char>(wp);
    return false;
  };
  PltTestType("Hi! a_Z;");
  PltPumpUntilIdle();
  EXPECT_EQ(typed, "Hi! a_Z;");
  typed.clear();
  PltTestKey(VK_CONTROL, TRUE);
  PltTestKey('C', TRUE);
  PltTestKey('C', FALSE);
  PltTestKey(VK_CONTROL, FALSE);
  PltTestKey(VK_F5, TRUE);  // no character
  PltTestKey(VK_F5, FALSE);
  PltPumpUntilIdle();
  // Ctrl with a letter gives the letter's place in the alphabet, so C gives 3. F5 adds nothing to
  // the string.
  EXPECT_EQ(typed, "\x03");
}

TEST_F(InputTest, AltMakesSystemKeysAndKeyStateFollowsRetrievedMessages) {
  HWND w = create("k", "In", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(w);
  int16_t stateDuring = 0;
  Handlers()[w] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    // Read inside the handler because the key state follows the message being handled; after the
    // pump Alt is up again. A key that is down sets the top bit, which makes the int16_t negative.
    if (m == WM_SYSKEYDOWN && wp == 'X') stateDuring = GetKeyState(VK_MENU);
    return false;
  };
  PltTestKey(VK_MENU, TRUE);
  PltTestKey('X', TRUE);
  PltTestKey('X', FALSE);
  PltTestKey(VK_MENU, FALSE);
  EXPECT_EQ(GetKeyState(VK_MENU), 0);  // nothing retrieved yet
  PltPumpUntilIdle();
  EXPECT_LT(stateDuring, 0);
  std::vector<std::string> keys;
  for (const std::string& e : of("k"))
    if (e.find("KEY") != std::string::npos || e.find("CHAR") != std::string::npos) keys.push_back(e);
  // In order: Alt down, X down, the character of X, X up, Alt up. Alt itself gives no character.
  std::vector<std::string> expected = {"WM_SYSKEYDOWN", "WM_SYSKEYDOWN", "WM_SYSCHAR", "WM_SYSKEYUP", "WM_SYSKEYUP"};
  EXPECT_EQ(keys, expected);
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(InputTest, AltAloneAndF10AskTheMenuBarForTheKeyboardAndAltF4Closes) {
  HWND w = create("k", "In", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  SetFocus(w);
  std::vector<WPARAM> commands;
  Handlers()[w] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    // The low four bits of a WM_SYSCOMMAND code are used by the system and must be masked off
    // before comparing.
    if (m == WM_SYSCOMMAND) commands.push_back(wp & 0xFFF0);
    return false;
  };
  struct Step {
    int vk;
    BOOL down;
  } steps[] = {{VK_MENU, TRUE}, {VK_MENU, FALSE},                     // Alt alone: SC_KEYMENU
               {VK_MENU, TRUE}, {'X', TRUE}, {'X', FALSE}, {VK_MENU, FALSE},  // Alt+X: SC_KEYMENU for X only
               {VK_F10, TRUE}, {VK_F10, FALSE},                       // F10: SC_KEYMENU
               {VK_MENU, TRUE}, {VK_F4, TRUE}, {VK_F4, FALSE}, {VK_MENU, FALSE}};  // Alt+F4: SC_CLOSE
  for (const Step& s : steps) PltTestKey(s.vk, s.down);
  PltPumpUntilIdle();
  // One command for each of the four gestures: releasing Alt after X or F4 does not count as Alt
  // alone, so it adds no further SC_KEYMENU.
  std::vector<WPARAM> expected = {SC_KEYMENU, SC_KEYMENU, SC_KEYMENU, SC_CLOSE};
  EXPECT_EQ(commands, expected);
  // The handler returned false for SC_CLOSE too, so default handling went on to destroy the
  // window.
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(InputTest, CaptionDragMovesTheWindowOnRelease) {
  HWND w = create("d", "In", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  PltPumpUntilIdle();
  PltTestMouse(PLT_MOUSE_LDOWN, 200, 110);
  // Carries the outline 30 right and 40 down, to a left edge at 130, where the pixel check at the
  // end looks for remains.
  PltTestMouse(PLT_MOUSE_MOVE, 230, 150);
  PltTestMouse(PLT_MOUSE_LUP, 250, 160);
  PltPumpUntilIdle();
  RECT r;
  GetWindowRect(w, &r);
  // Pressed at (200, 110) and released at (250, 160), so the window moves by 50 each way, from 100
  // to 150. The last move before the release does not decide.
  EXPECT_EQ(r.left, 150);  // where the button was released
  EXPECT_EQ(r.top, 150);
  EXPECT_EQ(r.right - r.left, 200);
  // The inverted outline drawn while moving is gone: the desktop shows where it was.
  EXPECT_EQ(PltScreenPixel(131, 200), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(InputTest, WindowScrollBarClicksSendScrollCodes) {
  HWND w = create("s", "In", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_VISIBLE, 0, 0, 100, 200);
  SetScrollRange(w, SB_VERT, 0, 10, FALSE);
  // Returns the previous position, 0, not the one just set.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 50, TRUE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);  // kept within the range
  SetScrollPos(w, SB_VERT, 5, TRUE);
  PltPumpUntilIdle();
  std::vector<WPARAM> codes;
  Handlers()[w] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_VSCROLL) codes.push_back(wp);
    return false;
  };
  // The middle of the bar: in from the right edge by the one-pixel border and half the bar's
  // width.
  int x = 100 - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  PltTestClick(x, 190);  // the down arrow
  PltTestClick(x, 5);    // the up arrow
  PltTestClick(x, 160);  // below the thumb
  PltPumpUntilIdle();
  // Each click gives its own code on the press and SB_ENDSCROLL after it. The handler never sets a
  // position, so the thumb stays at 5 throughout.
  std::vector<WPARAM> expected = {SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL};
  EXPECT_EQ(codes, expected);
  // Dragging the thumb: one step down, then on to the bottom end. Each gesture is given whole, and
  // the program sets the position it is told, as programs do.
  codes.clear();
  std::vector<int> positions;
  Handlers()[w] = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if (m != WM_VSCROLL) return false;
    codes.push_back(wp);
    positions.push_back(LOWORD(lp));
    // Without this the thumb would stay at 5 and the second drag would press beside it.
    if (wp == SB_THUMBPOSITION) SetScrollPos(h, SB_VERT, LOWORD(lp), TRUE);
    return false;
  };
  RECT wr;
  GetWindowRect(w, &wr);
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  // Room is what the thumb can travel: the height inside the borders, less two arrows and a thumb
  // as high as an arrow. With an arrow of 16 that is 198 - 48 = 150, and the track starts at 17.
  int trackTop = wr.top + 1 + arrow, room = (wr.bottom - wr.top - 2) - 3 * arrow;
  // Position 5 of 10 puts the thumb's top halfway along the room. With an arrow of 16 the centre
  // is 17 + 75 + 8 = 100.
  int thumbCentre = trackTop + 5 * room / 10 + arrow / 2;
  PltTestMouse(PLT_MOUSE_LDOWN, x, thumbCentre);
  // A tenth of the room is one step of the range 0 to 10, taking the thumb from 5 to 6.
  PltTestMouse(PLT_MOUSE_MOVE, x, thumbCentre + room / 10);
  PltTestMouse(PLT_MOUSE_LUP, x, thumbCentre + room / 10);
  // The first drag must be handled before the second press, which aims at the thumb's new place.
  PltPumpUntilIdle();
  PltTestMouse(PLT_MOUSE_LDOWN, x, thumbCentre + room / 10);
  // Far below the window's bottom at 200, so the position stops at the range's end, 10.
  PltTestMouse(PLT_MOUSE_MOVE, x, 400);
  PltTestMouse(PLT_MOUSE_LUP, x, 400);
  PltPumpUntilIdle();
  std::vector<WPARAM> drag = {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL};
  EXPECT_EQ(codes, drag);
  // Tracking and release both report the position; SB_ENDSCROLL carries 0.
  EXPECT_EQ(positions, (std::vector<int>{6, 6, 0, 10, 10, 0}));
  SetScrollRange(w, SB_VERT, 0, 0, TRUE);  // an empty range removes the bar
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL, 0);
}

}  // namespace
