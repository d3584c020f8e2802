// Buttons driven by mouse, keyboard and messages; static shapes and icons.
#include "controls_test_util.h"

using namespace ctltest;

namespace {

// Checks button and static controls by creating them as children of the fixture's parent window,
// driving them with simulated input or messages, and reading back their state, their notifications
// or the screen's pixels. Clicks and keys go through helpers that pump until idle, so the results
// can be checked right afterwards. Where the mouse is driven step by step, the test pumps for
// itself. Notifications arrive in the list filled by ParentProc, which the fixture clears for each
// test.
class ButtonTest : public ControlsTest {};

TEST_F(ButtonTest, AutoThreeStateCyclesByClickAndNotifies) {
  HWND b = Child("BUTTON", "&Maybe", BS_AUTO3STATE, 10, 10, 120, 20, 7);
  std::vector<LRESULT> seen;
  // From unchecked (0), the clicks lead to 1, 2, 0 and 1; the fourth shows that the cycle starts
  // over.
  for (int i = 0; i < 4; ++i) {
    ClickAt(b, 5, 10);
    seen.push_back(SendMessage(b, BM_GETCHECK, 0, 0));
  }
  EXPECT_EQ(seen, (std::vector<LRESULT>{1, 2, 0, 1}));
  int clicks = 0;
  // The comparison adds 1 for a matching note and 0 for others, so notifications with another code
  // don't disturb the count.
  for (const Note& n : Notes()) clicks += n.id == 7 && n.code == BN_CLICKED;
  EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClick) {
  HWND b = Child("BUTTON", "Push", BS_PUSHBUTTON, 10, 10, 80, 24, 3);
  // In client coordinates of an 80 by 24 button: the first point lies inside, the second well
  // outside.
  POINT in{20, 10}, out{300, 300};
  ClientToScreen(b, &in);
  ClientToScreen(b, &out);
  PltTestMouse(PLT_MOUSE_LDOWN, in.x, in.y);
  // Pumped here so that the button handles the press, and its state can be read, before the mouse
  // moves away.
  PltPumpUntilIdle();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004);  // pushed look while held
  PltTestMouse(PLT_MOUSE_MOVE, out.x, out.y);
  PltTestMouse(PLT_MOUSE_LUP, out.x, out.y);
  PltPumpUntilIdle();
  EXPECT_FALSE(Noted(3, BN_CLICKED));
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004);
}

// Covers how each style limits the check value that a message may set: a plain check box turns 2
// into 1, a three-state box keeps 2, and a push button stays at 0. Then it shows that the space
// key both checks an automatic box and notifies the parent.
TEST_F(ButtonTest, SpaceClicksAndCheckKindsAreKept) {
  struct Case {
    DWORD style;
    WPARAM set;
    LRESULT expected;
  } cases[] = {
      {BS_CHECKBOX, 1, 1}, {BS_CHECKBOX, 2, 1}, {BS_3STATE, 2, 2}, {BS_PUSHBUTTON, 1, 0}, {BS_RADIOBUTTON, 1, 1},
  };
  for (const Case& c : cases) {
    HWND b = Child("BUTTON", "x", c.style, 10, 40, 80, 20, 9);
    SendMessage(b, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.expected) << c.style;
    // The next case uses the same place and id, so the old button has to go first.
    DestroyWindow(b);
  }
  HWND box = Child("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 10, 80, 20, 4);
  // Keyboard input goes to the focus window, so the box needs the focus before the key is sent.
  SetFocus(box);
  Key(VK_SPACE);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
  EXPECT_TRUE(Noted(4, BN_CLICKED));
}

TEST_F(ButtonTest, AutoRadioUnchecksItsGroupOnly) {
  HWND a = Child("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 60, 20, 1);
  HWND b = Child("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 30, 60, 20, 2);
  HWND c = Child("BUTTON", "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 60, 20, 3);
  // Children are created on top; put them in creation order as a dialog does.
  for (HWND h : {a, b, c}) SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // C starts a group of its own. Checking it first lets the last expectation prove that clicks in
  // the group of A and B leave it alone.
  SendMessage(c, BM_SETCHECK, 1, 0);
  ClickAt(a, 3, 5);
  ClickAt(b, 3, 5);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
}

TEST_F(ButtonTest, OwnerDrawAsksTheParent) {
  // Static because the window procedure must be a lambda without captures to convert to a plain
  // function pointer.
  static int drawn = 0;
  static UINT ctlType = 0;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DRAWITEM) {
      drawn++;
      ctlType = reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlType;
      return TRUE;
    }
    // Other messages get the usual handling, including the recording of WM_COMMAND.
    return ParentProc(h, m, w, l);
  };
  wc.lpszClassName = "OdParent";
  RegisterClass(&wc);
  HWND p = CreateWindow("OdParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
  HWND b = CreateWindow("BUTTON", "", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, p, 5, 0, nullptr);
  // Paints right away, without waiting for the message loop. The check is only for more than 0, as
  // the number of paints doesn't matter.
  UpdateWindow(b);
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(ctlType, static_cast<UINT>(ODT_BUTTON));
}

}  // namespace

namespace {

class StaticTest : public ControlsTest {};

TEST_F(StaticTest, ShapesTakeTheSystemColoursAndClicksPassThrough) {
  struct Case {
    DWORD style;
    int color;
    bool filled;
  } cases[] = {{SS_BLACKRECT, COLOR_WINDOWFRAME, true}, {SS_GRAYRECT, COLOR_BACKGROUND, true},
               {SS_WHITERECT, COLOR_WINDOW, true},       {SS_BLACKFRAME, COLOR_WINDOWFRAME, false}};
  for (const Case& c : cases) {
    HWND s = Child("STATIC", "", c.style, 20, 20, 40, 30, 70);
    UpdateWindow(s);
    // The corner belongs to the outline in both kinds of shape; (20, 15) is the centre of the 40
    // by 30 control and tells a filled rectangle from a frame.
    POINT edge{0, 0}, middle{20, 15};
    ClientToScreen(s, &edge);
    ClientToScreen(s, &middle);
    EXPECT_EQ(PltScreenPixel(edge.x, edge.y), GetSysColor(c.color)) << c.style;
    if (c.filled) EXPECT_EQ(PltScreenPixel(middle.x, middle.y), GetSysColor(c.color)) << c.style;
    else EXPECT_NE(PltScreenPixel(middle.x, middle.y), GetSysColor(c.color)) << c.style;
    // A static is transparent to the mouse: the click reaches the parent.
    EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), HTTRANSPARENT);
    DestroyWindow(s);
  }
  HWND icon = Child("STATIC", "", SS_ICON, 20, 20, 32, 32, 71);
  HICON question = LoadIcon(0, IDI_QUESTION);
  // STM_SETICON returns the icon it replaces, and here there was none.
  EXPECT_EQ(SendMessage(icon, STM_SETICON, question, 0), 0);
  EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), question);
  EXPECT_EQ(SendMessage(icon, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
