// Classes, creation and destruction, window words and subclassing, the window tree.
#include <algorithm>

#include "user_test_util.h"

using namespace usertest;

namespace {

// Each test starts with the class "RecWin" registered, whose procedure logs every message as
// "name:MESSAGE" after the name given to create(). A test clears Log() just before the step it
// studies, then reads the log whole or through of(name), which gives one window's messages without
// the name. Handlers() hooks code into the procedure of a single window.
class WindowTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterRecordingClass("RecWin");
  }
};

TEST_F(WindowTest, ClassesAreFoundWithoutRegardToCaseAndNotRegisteredTwice) {
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(0, "recwin", &wc));
  // The lookup was in lower case, yet the class keeps the spelling it was registered with.
  EXPECT_STREQ(wc.lpszClassName, "RecWin");
  EXPECT_EQ(wc.cbWndExtra, 8);
  WNDCLASS again{};
  again.lpfnWndProc = RecordingProc;
  again.lpszClassName = "RECWIN";
  // "RECWIN" and "RecWin" are one name, so the second registration answers atom 0.
  EXPECT_EQ(RegisterClass(&again), 0);
  // A window of the class keeps it from being unregistered.
  HWND w = create("w", "RecWin", WS_POPUP, 0, 0, 10, 10);
  EXPECT_FALSE(UnregisterClass("RecWin", 0));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("RECWIN", 0));
  EXPECT_FALSE(GetClassInfo(0, "RecWin", &wc));
  // With the class gone its name means nothing to CreateWindow, which answers 0.
  EXPECT_EQ(CreateWindow("RecWin", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
}

TEST_F(WindowTest, CreateSendsTheClassicSequence) {
  HWND w = create("top", "RecWin", WS_OVERLAPPEDWINDOW, 10, 20, 200, 100);
  ASSERT_TRUE(w);
  // The window is created hidden, so the sequence ends with its first size and position and holds
  // no show, activation or paint message.
  std::vector<std::string> expected = {"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE"};
  EXPECT_EQ(of("top"), expected);
  // An overlapped window always has a caption; the client area sits inside frame and caption.
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  EXPECT_EQ(wr.left, 10);
  EXPECT_EQ(wr.right - wr.left, 200);
  EXPECT_EQ(cr.right, 200 - 2 * GetSystemMetrics(SM_CXFRAME));
  // The height loses both frames but one pixel less than SM_CYCAPTION. With a frame of 4 and a
  // caption metric of 20 the client height would be 100 - 8 - 19 = 73.
  EXPECT_EQ(cr.bottom, 100 - 2 * GetSystemMetrics(SM_CYFRAME) - (GetSystemMetrics(SM_CYCAPTION) - 1));
  POINT p{0, 0};
  ClientToScreen(w, &p);
  EXPECT_EQ(p.x, 10 + GetSystemMetrics(SM_CXFRAME));
  char text[32];
  // The answer counts characters without the terminator.
  EXPECT_EQ(GetWindowText(w, text, sizeof text), 3);
  EXPECT_STREQ(text, "top");
}

TEST_F(WindowTest, DefaultPlacementTakesTheShowCommandFromY) {
  // With x at CW_USEDEFAULT, y is no coordinate but the show command used for a window created
  // visible.
  HWND w = create("d", "RecWin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, SW_SHOWMAXIMIZED, CW_USEDEFAULT, 0);
  EXPECT_TRUE(IsZoomed(w));
  // Here y is CW_USEDEFAULT too and names no show command, so the window is shown in its normal
  // state.
  HWND v = create("v", "RecWin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
  EXPECT_TRUE(IsWindowVisible(v));
  EXPECT_FALSE(IsZoomed(v));
  RECT r;
  GetWindowRect(v, &r);
  // The default width is three quarters of the screen: 480 on a screen 640 wide.
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
}

TEST_F(WindowTest, ChildCreationNotifiesTheParentAndUsesParentCoordinates) {
  HWND parent = create("parent", "RecWin", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  // Drops the parent's own creation messages, so that only what the child's creation causes is
  // compared.
  Log().clear();
  HWND child = create("child", "RecWin", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent, 7);
  ASSERT_TRUE(child);
  EXPECT_EQ(of("parent"), std::vector<std::string>{"WM_PARENTNOTIFY"});
  EXPECT_EQ(GetParent(child), parent);
  // For a child window the menu argument of the creation call is its id, here 7.
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
  EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), parent);
  EXPECT_TRUE(IsChild(parent, child));
  POINT pt{0, 0};
  MapWindowPoints(child, parent, &pt, 1);
  EXPECT_EQ(pt.x, 5);
  EXPECT_EQ(pt.y, 6);
  // The popup has no frame, so its client area starts at 100,100 and the child's first pixel, at
  // 5,6 inside it, is 105,106 on the screen.
  POINT screen{105, 106};
  EXPECT_EQ(WindowFromPoint(screen), child);
  POINT inParent{5, 6};
  EXPECT_EQ(ChildWindowFromPoint(parent, inParent), child);
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND parent = create("parent", "RecWin", WS_POPUP, 0, 0, 100, 100);
  HWND child = create("child", "RecWin", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
  create("grandchild", "RecWin", WS_CHILD, 0, 0, 5, 5, child);
  Log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::string> destroys;
  // Only the two destroy messages matter here; others sent on the way are left out, so the test
  // does not depend on them.
  for (const std::string& e : Log())
    if (e.find("DESTROY") != std::string::npos) destroys.push_back(e);
  // WM_DESTROY runs down the tree while the children still exist, and WM_NCDESTROY comes back up,
  // so a parent's handle outlives those of its children.
  std::vector<std::string> expected = {"parent:WM_DESTROY", "child:WM_DESTROY", "grandchild:WM_DESTROY",
                                       "grandchild:WM_NCDESTROY", "child:WM_NCDESTROY", "parent:WM_NCDESTROY"};
  EXPECT_EQ(destroys, expected);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  // A second destroy of the same handle fails instead of acting on a dead window.
  EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowTest, AWindowDestroysItselfInsideItsProcedure) {
  HWND w = create("self", "RecWin", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  bool afterDestroy = false;
  Handlers()[w] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_USER) return false;
    DestroyWindow(h);
    // The procedure goes on with a dead handle: every call answers harmlessly.
    afterDestroy = !IsWindow(h) && DefWindowProc(h, WM_GETTEXTLENGTH, 0, 0) == 0 && SendMessage(h, WM_USER, 0, 0) == 0;
    *r = 5;
    return true;
  };
  // Both messages are queued while the window still lives; handling the first one destroys it
  // before the second is fetched.
  PostMessage(w, WM_USER, 0, 0);
  PostMessage(w, WM_USER + 1, 0, 0);  // arrives for a window that no longer exists
  PltPumpUntilIdle();
  EXPECT_TRUE(afterDestroy);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, CreateFailsWhenNcCreateOrCreateRefuse) {
  // The two messages refuse differently: WM_NCCREATE by answering FALSE, WM_CREATE by answering
  // -1, since 0 from WM_CREATE means go on.
  struct Case {
    UINT message;
    LRESULT answer;
  } cases[] = {{WM_NCCREATE, FALSE}, {WM_CREATE, -1}};
  for (const Case& c : cases) {
    // Static, because only a lambda without captures converts to a window procedure; it can still
    // read static variables.
    static UINT refused;
    static LRESULT answer;
    refused = c.message;
    answer = c.answer;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == refused) return answer;
      return DefWindowProc(h, m, wp, lp);
    };
    wc.lpszClassName = "Refusing";
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_EQ(CreateWindow("Refusing", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0) << c.message;
    // A class with a window cannot be unregistered, so success here also shows that the refused
    // creation left no window behind. It frees the name for the next case as well.
    EXPECT_TRUE(UnregisterClass("Refusing", 0));
  }
}

// The procedure that Subclass passes messages on to; it must be set before a message other than
// WM_USER reaches Subclass.
LONG g_oldProc;
LRESULT Subclass(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER) return 42;
  // Hands the token over as a plain cast pointer, while the line below converts it with
  // LongToWndProc; CallWindowProc has to take both. The step through DWORD stops sign extension:
  // 0x80000001 stays that value in a 64-bit pointer and does not become 0xFFFFFFFF80000001.
  if (m == WM_GETTEXTLENGTH) return 1000 + CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(static_cast<DWORD>(g_oldProc))), h, m, wp, lp);
  return CallWindowProc(LongToWndProc(g_oldProc), h, m, wp, lp);
}

TEST_F(WindowTest, SubclassingThroughProcedureTokens) {
  HWND w = create("sub", "RecWin", WS_POPUP, 0, 0, 10, 10);
  LONG original = GetWindowLong(w, GWL_WNDPROC);
  EXPECT_EQ(LongToWndProc(original), &RecordingProc);
  // SetWindowLong answers the value it replaces, which is how a subclass learns what to call next.
  g_oldProc = SetWindowLong(w, GWL_WNDPROC, WndProcToLong(Subclass));
  EXPECT_EQ(g_oldProc, original);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
  EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 1003);  // "sub" through the old procedure
  Log().clear();
  SendMessage(w, WM_CLOSE, 0, 0);  // passed on to the recording procedure, which destroys
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(Log().front(), "sub:WM_CLOSE");
  // A value that is no token is refused and changes nothing.
  HWND other = create("other", "RecWin", WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(SetWindowLong(other, GWL_WNDPROC, 0x12345678), 0);
  EXPECT_EQ(GetWindowLong(other, GWL_WNDPROC), original);
}

TEST_F(WindowTest, WindowAndClassExtraBytesAreLittleEndianByteArrays) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.cbWndExtra = 6;
  wc.cbClsExtra = 4;
  wc.lpszClassName = "Words";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = create("words", "Words", WS_POPUP, 0, 0, 10, 10);
  // Stored as the bytes 11 22 33 44, so the word at offset 1 is made of 22 and 33 and reads
  // 0x3322.
  SetWindowLong(w, 0, 0x44332211);
  EXPECT_EQ(GetWindowWord(w, 0), 0x2211);
  EXPECT_EQ(GetWindowWord(w, 1), 0x3322);  // offsets are bytes
  EXPECT_EQ(GetWindowWord(w, 2), 0x4433);
  // The answer is the former word, 0 because extra bytes start zeroed and the long above filled
  // only bytes 0 to 3.
  EXPECT_EQ(SetWindowWord(w, 4, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(w, 4), 0xBEEF);
  EXPECT_EQ(GetWindowWord(w, 5), 0);  // reaches past the 6 bytes
  // A long at offset 4 needs bytes 4 to 7, but the last one is 5, so the read answers 0 although a
  // word fits there.
  EXPECT_EQ(GetWindowLong(w, 4), 0);
  SetClassLong(w, 0, 0x01020304);
  // The class bytes are 04 03 02 01, which makes the word at offset 2 0x0102.
  EXPECT_EQ(GetClassWord(w, 2), 0x0102);
  EXPECT_EQ(GetClassWord(w, GCW_CBWNDEXTRA), 6);
  // The window goes first, as its class could not be unregistered while it exists.
  DestroyWindow(w);
  UnregisterClass("Words", 0);
}

TEST_F(WindowTest, ZOrderAndTreeQueries) {
  HWND a = create("a", "RecWin", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND b = create("b", "RecWin", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
  // A new window is placed above its siblings, so the one created last is on top.
  EXPECT_EQ(GetTopWindow(0), b);
  EXPECT_EQ(GetNextWindow(b, GW_HWNDNEXT), a);
  POINT overlap{20, 20};
  EXPECT_EQ(WindowFromPoint(overlap), b);
  BringWindowToTop(a);
  EXPECT_EQ(GetTopWindow(0), a);
  EXPECT_EQ(WindowFromPoint(overlap), a);
  // The two flags make the zero position and size ignored; only the place in the Z order changes.
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);
  EXPECT_EQ(FindWindow("recwin", "a"), a);
  EXPECT_EQ(FindWindow(nullptr, "b"), b);
  HWND child = create("c", "RecWin", WS_CHILD, 0, 0, 5, 5, a);
  // SetParent answers the former parent.
  EXPECT_EQ(SetParent(child, b), a);
  EXPECT_TRUE(IsChild(b, child));
  int count = 0;
  // The callback captures nothing, so the counter travels as a pointer in the LPARAM; answering
  // TRUE keeps the enumeration going.
  EnumChildWindows(b, [](HWND, LPARAM lp) -> BOOL { ++*reinterpret_cast<int*>(lp); return TRUE; }, reinterpret_cast<LPARAM>(&count));
  EXPECT_EQ(count, 1);
}

TEST_F(WindowTest, PropertiesByNameAndAtom) {
  HWND w = create("p", "RecWin", WS_POPUP, 0, 0, 5, 5);
  EXPECT_TRUE(SetProp(w, "Owner", 0x1234));
  EXPECT_TRUE(SetProp(w, MAKEINTRESOURCE(0xC123), 7));
  // String names match in any case, while the integer name 0xC123 is a separate key with its own
  // value.
  EXPECT_EQ(GetProp(w, "OWNER"), 0x1234);
  EXPECT_EQ(GetProp(w, MAKEINTRESOURCE(0xC123)), 7);
  // Removing answers the value that was stored, and the next lookup finds 0.
  EXPECT_EQ(RemoveProp(w, "owner"), 0x1234);
  EXPECT_EQ(GetProp(w, "Owner"), 0);
}

TEST_F(WindowTest, ShowWindowCodesAndTheirStates) {
  HWND w = create("s", "RecWin", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200);
  // ShowWindow answers whether the window was visible before the call, not whether it succeeded;
  // hence FALSE here and TRUE for SW_HIDE at the end.
  EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetActiveWindow(), w);
  Log().clear();
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  // A maximised window pushes its frame off the screen on both sides. With a frame of 4 and a
  // screen 640 wide it starts at -4 and is 648 wide.
  EXPECT_EQ(r.left, -GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME));
  bool sawMaximizedSize = false;
  Handlers()[w] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    // The flag is set by the size message that reports the minimised state.
    if (m == WM_SIZE && wp == SIZE_MINIMIZED) sawMaximizedSize = true;
    return false;
  };
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_TRUE(sawMaximizedSize);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  // The position and height given at creation come back, so they outlived both the maximising and
  // the minimising.
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_NE(GetActiveWindow(), w);
}

TEST_F(WindowTest, MoveWindowSendsPositionMessagesInOrder) {
  HWND w = create("m", "RecWin", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Lets messages left over from creation, such as painting, run out before the log is cleared.
  PltPumpUntilIdle();
  Log().clear();
  MoveWindow(w, 10, 10, 120, 90, TRUE);
  // Frame and background are drawn before WM_WINDOWPOSCHANGED; WM_MOVE and WM_SIZE follow it,
  // since default handling derives them from that message.
  std::vector<std::string> expected = {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_NCPAINT", "WM_ERASEBKGND",
                                       "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE"};
  EXPECT_EQ(of("m"), expected);
  Log().clear();
  MoveWindow(w, 20, 10, 120, 90, TRUE);  // moved only: no WM_SIZE
  std::vector<std::string> moveOnly;
  for (const std::string& e : of("m"))
    if (e == "WM_MOVE" || e == "WM_SIZE") moveOnly.push_back(e);
  EXPECT_EQ(moveOnly, std::vector<std::string>{"WM_MOVE"});
}

TEST_F(WindowTest, OwnedPopupsHideWhileTheirOwnerIsMinimised) {
  HWND owner = create("owner", "RecWin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  // For a popup the parent argument names its owner; it does not become a child.
  HWND popup = create("popup", "RecWin", WS_POPUP | WS_VISIBLE, 50, 50, 50, 50, owner);
  HWND hidden = create("hidden", "RecWin", WS_POPUP, 50, 50, 50, 50, owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(popup));
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_FALSE(IsWindowVisible(hidden));  // it was hidden before: it stays so
  // Owned windows go before their owner.
  Log().clear();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  auto popupGone = std::find(Log().begin(), Log().end(), "popup:WM_NCDESTROY");
  auto ownerDestroy = std::find(Log().begin(), Log().end(), "owner:WM_DESTROY");
  // A smaller index means logged earlier. A missing popup entry counts as the log's end, so the
  // comparison fails then too.
  EXPECT_LT(popupGone - Log().begin(), ownerDestroy - Log().begin());
}

TEST_F(WindowTest, ClicksOnChildrenAreToldToTheParents) {
  HWND top = create("top", "RecWin", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND mid = create("mid", "RecWin", WS_CHILD | WS_VISIBLE, 10, 10, 80, 80, top);
  create("leaf", "RecWin", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, mid);
  std::vector<LPARAM> points;
  Handlers()[top] = [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if (m == WM_PARENTNOTIFY && wp == WM_LBUTTONDOWN) points.push_back(lp);
    return false;
  };
  PltPumpUntilIdle();
  Log().clear();
  // The leaf starts at 10,10 inside mid, which starts at 10,10 inside top, so it covers 20 to 39
  // on the screen both ways and takes the click.
  PltTestClick(25, 25);
  PltPumpUntilIdle();
  EXPECT_EQ(of("mid"), (std::vector<std::string>{"WM_PARENTNOTIFY"}));
  // The point is packed with x in the low word and y in the high word, in top's own client
  // coordinates and not the leaf's, where it would be 5,5.
  EXPECT_EQ(points, std::vector<LPARAM>{MAKELPARAM(25, 25)});
  EXPECT_EQ(of("leaf").back(), "WM_LBUTTONUP");
}

TEST_F(WindowTest, EnableWindowSendsWmEnableAndTakesTheFocusAway) {
  HWND w = create("e", "RecWin", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(w);
  EXPECT_EQ(GetFocus(), w);
  Log().clear();
  // EnableWindow answers whether the window was disabled before the call: FALSE now, TRUE when it
  // is enabled again below.
  EXPECT_FALSE(EnableWindow(w, FALSE));
  EXPECT_FALSE(IsWindowEnabled(w));
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_TRUE(EnableWindow(w, TRUE));
  // The focus leaves before the first WM_ENABLE. Enabling the window again does not bring it back,
  // so no WM_SETFOCUS follows.
  std::vector<std::string> expected = {"WM_KILLFOCUS", "WM_ENABLE", "WM_ENABLE"};
  EXPECT_EQ(of("e"), expected);
}

}  // namespace
