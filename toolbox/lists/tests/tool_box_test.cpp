// The tool box: the grid sizes of KXCREATETOOLBOX, where tools go and how the window follows them,
// exclusive, toggle and momentary groups, mnemonics, tool states, the mouse notifications, a child
// filling its owner, and the look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "gdi.h"
#include "pltdll/tool_box.h"

namespace {

using edit_test::received;

// Checks the tool box through an owner window that records what the box reports. ownerProc is a
// plain callback without access to the fixture, so it writes mouse events and command ids into two
// function-local lists, which the tests read back. SetUp empties both for each test, and a test
// clears them again where it wants to count from a later point. The expected places rest on one
// rule: neighbouring cells share a one-pixel outline, so cells of 24 repeat every 23 pixels.
std::vector<ToolMouseEvent>& mouseEvents() {
  static std::vector<ToolMouseEvent> events;
  return events;
}
std::vector<WORD>& commands() {
  static std::vector<WORD> ids;
  return ids;
}

// The event is copied because lParam is only a pointer to the sender's record. Commands count only
// with notification code 1 in the high word of lParam, and every message still goes on to
// DefWindowProc.
LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TOOLBOX_MOUSE) mouseEvents().push_back(*reinterpret_cast<const ToolMouseEvent*>(lParam));
  if (message == WM_COMMAND && HIWORD(lParam) == 1) commands().push_back(WORD(wParam));
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ToolBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    // A class name can be registered only once, while SetUp runs for each test. A failed
    // registration leaves the flag false, so the next test tries again.
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = ownerProc;
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "ToolOwner";
      registered = RegisterClass(&wc) != 0;
    }
    owner_ = CreateWindow("ToolOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    mouseEvents().clear();
    commands().clear();
  }
  void TearDown() override {
    DestroyWindow(owner_);
    // Empties the queue so that nothing left over reaches the next test.
    PltPumpUntilIdle();
  }
  // A count of -1 for columns or rows leaves that direction free to follow the tools; both at once
  // is refused.
  HWND childBox(SHORT columns, SHORT rows, LONG style = 0, SHORT border = 2) {
    return KXCREATETOOLBOX(0, owner_, WS_CHILD | WS_VISIBLE | style, 0, 0, 24, 24, columns, rows, border, "");
  }
  // ASSERT_EQ here returns from add() only: the failure is recorded, but the calling test runs on.
  static void add(HWND box, WORD id, const char* text = nullptr, WORD span = 0) {
    ToolDef def{id, {}, {}, {}, text, span, 0, 0};
    ASSERT_EQ(SendMessage(box, TOOLBOX_ADDTOOL, 0, reinterpret_cast<LPARAM>(&def)), 1);
  }
  static RECT rectOf(HWND box, WORD id) {
    RECT r{};
    SendMessage(box, TOOLBOX_GETTOOLRECT, id, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static RECT client(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  // The point lies 3 pixels inside the corner, clear of the outline. Down and up go to the same
  // spot, so it is a complete click.
  static void clickAt(HWND box, const RECT& r) {
    LPARAM at = MAKELONG(r.left + 3, r.top + 3);
    SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(box, WM_LBUTTONUP, 0, at);
  }
  // 0 is up, 1 pressed, 2 disabled, and -1 means there is no tool with this id.
  static LRESULT state(HWND box, WORD id) { return SendMessage(box, TOOLBOX_GETTOOLSTATE, id, 0); }
  HWND owner_ = 0;
};

TEST_F(ToolBoxTest, GridSizesAndPlaces) {
  HWND box = childBox(3, 2);
  // Border, cells, closing outline, border: 2 + 3 * 23 + 1 + 2 = 74 across, and 2 + 2 * 23 + 1 + 2
  // = 51 down.
  EXPECT_EQ(client(box).right, 74);
  EXPECT_EQ(client(box).bottom, 51);
  for (WORD id = 1; id <= 6; ++id) add(box, id);
  const int xs[] = {2, 25, 48, 2, 25, 48}, ys[] = {2, 2, 2, 25, 25, 25};
  for (WORD id = 1; id <= 6; ++id) {
    EXPECT_EQ(rectOf(box, id).left, xs[id - 1]) << id;
    EXPECT_EQ(rectOf(box, id).top, ys[id - 1]) << id;
    EXPECT_EQ(rectOf(box, id).right - rectOf(box, id).left, 24) << id;
  }
  EXPECT_EQ(KXCREATETOOLBOX(0, owner_, WS_CHILD, 0, 0, 24, 24, -1, 0, 2, ""), 0);  // both directions free
  ToolDef wide{9, {}, {}, {}, nullptr, 2, 0, 0};
  // Inserted at index 0 with a span of 2, the tool is 2 * 23 + 1 = 47 wide and pushes tool 1 from
  // 2 to 2 + 2 * 23 = 48.
  SendMessage(box, TOOLBOX_INSERTTOOL, 0, reinterpret_cast<LPARAM>(&wide));
  EXPECT_EQ(rectOf(box, 9).right - rectOf(box, 9).left, 47);  // two cells sharing an outline
  EXPECT_EQ(rectOf(box, 1).left, 48);                         // the others moved on
  EXPECT_EQ(SendMessage(box, TOOLBOX_ADDTOOL, 0, 0), 0);
  // The six tools and the wide one; the refused null definition added nothing.
  EXPECT_EQ(SendMessage(box, TOOLBOX_GETCOUNT, 0, 0), 7);
}

TEST_F(ToolBoxTest, AFreeDirectionFollowsTheTools) {
  HWND box = childBox(-1, 2);
  // An empty box still has room for one column: 2 + 23 + 1 + 2 = 28.
  EXPECT_EQ(client(box).right, 28);
  for (WORD id = 1; id <= 4; ++id) add(box, id);
  EXPECT_EQ(client(box).right, 51);
  add(box, 5);
  // With the columns free, tools fill downwards first: 1 and 2 in the first column, 3 and 4 in the
  // second, so 5 opens a third at 2 + 2 * 23 = 48.
  EXPECT_EQ(rectOf(box, 5).left, 48);
  EXPECT_EQ(rectOf(box, 5).top, 2);
  EXPECT_EQ(client(box).right, 74);
  EXPECT_EQ(SendMessage(box, TOOLBOX_DELETETOOL, 5, 0), 1);
  EXPECT_EQ(client(box).right, 51);
  EXPECT_EQ(SendMessage(box, TOOLBOX_DELETETOOL, 5, 0), 0);
  // A group start with a gap moves its tool.
  EXPECT_EQ(SendMessage(box, TOOLBOX_SETGROUP, 3, MAKELONG(6, 0)), 1);
  // Tool 3 heads the second column at 25, and the gap of 6 from the low word moves it to 31.
  EXPECT_EQ(rectOf(box, 3).left, 31);
}

TEST_F(ToolBoxTest, ExclusiveGroupsTogglesAndMomentaryTools) {
  HWND box = childBox(8, 1);
  for (WORD id = 1; id <= 6; ++id) add(box, id);
  // The low word is the gap and the high word the kind of group. A group runs to the next group
  // start, so the groups are 1 to 3, 4 and 5, and 6.
  SendMessage(box, TOOLBOX_SETGROUP, 4, MAKELONG(0, 0));                // 4..: a second exclusive group
  SendMessage(box, TOOLBOX_SETGROUP, 6, MAKELONG(0, kToolMomentary));  // 6: momentary
  clickAt(box, rectOf(box, 3));
  clickAt(box, rectOf(box, 4));
  clickAt(box, rectOf(box, 1));
  EXPECT_EQ(state(box, 3), 0);  // released by 1, in the same group
  EXPECT_EQ(state(box, 4), 1);  // another group
  clickAt(box, rectOf(box, 1));
  EXPECT_EQ(state(box, 1), 0);  // pressing the pressed tool releases it
  // Four clicks, four commands: the release of 3 caused by 1 sends none, but clicking 1 up again
  // does.
  EXPECT_EQ(commands(), (std::vector<WORD>{3, 4, 1, 1}));
  // A momentary tool released outside sends no click, but the mouse report names it.
  commands().clear();
  mouseEvents().clear();
  RECT six = rectOf(box, 6);
  SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(six.left + 3, six.top + 3));
  EXPECT_EQ(state(box, 6), 1);
  // Eight columns make the box 2 + 8 * 23 + 1 + 2 = 189 wide, so x 300 is outside.
  SendMessage(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(300, 3));
  EXPECT_EQ(state(box, 6), 0);
  SendMessage(box, WM_LBUTTONUP, 0, MAKELONG(300, 3));
  EXPECT_EQ(commands(), std::vector<WORD>{});
  ASSERT_EQ(mouseEvents().size(), 3u);
  EXPECT_EQ(mouseEvents()[0].event, 1);
  EXPECT_EQ(mouseEvents()[1].id, -1);  // the move outside
  EXPECT_EQ(mouseEvents()[2].event, 2);
  // The release names the tool that was held, although the pointer is outside; the move before it
  // reported -1.
  EXPECT_EQ(mouseEvents()[2].id, 6);
  clickAt(box, six);
  EXPECT_EQ(commands(), std::vector<WORD>{6});
  EXPECT_EQ(state(box, 6), 0);
  // Disabled: drawn so and deaf to clicks; enabling with 1 presses it and releases its group's other.
  SendMessage(box, TOOLBOX_SETTOOLSTATE, 5, 2);
  EXPECT_EQ(state(box, 5), 2);
  clickAt(box, rectOf(box, 5));
  EXPECT_EQ(state(box, 5), 2);
  SendMessage(box, TOOLBOX_SETTOOLSTATE, 5, 1);
  EXPECT_EQ(state(box, 5), 1);
  // Tool 4 was still down from its click, and pressing 5 by message releases it just as a click
  // would.
  EXPECT_EQ(state(box, 4), 0);
  EXPECT_EQ(state(box, 77), -1);
}

TEST_F(ToolBoxTest, MnemonicsClickTheirTool) {
  HWND box = childBox(4, 1, kToolToggles);
  add(box, 1, "&Bold");
  add(box, 2, "&Italic");
  SendMessage(box, WM_CHAR, 'b', 0);
  // Case counts: a small b does not match the B marked in the caption.
  EXPECT_EQ(state(box, 1), 0);
  SendMessage(box, WM_CHAR, 'I', 0);
  SendMessage(box, WM_CHAR, 'B', 0);
  EXPECT_EQ(state(box, 1), 1);
  EXPECT_EQ(state(box, 2), 1);  // toggles: both stay down
  EXPECT_EQ(commands(), (std::vector<WORD>{2, 1}));
}

TEST_F(ToolBoxTest, AFillingChildSpansItsOwnersWidth) {
  // With -2 columns the box reaches from its left edge, here 10, to the right edge of the owner's
  // client area.
  HWND box = KXCREATETOOLBOX(0, owner_, WS_CHILD | WS_VISIBLE, 10, 0, 24, 24, -2, 1, 2, "");
  RECT owner = client(owner_), window;
  GetWindowRect(box, &window);
  EXPECT_EQ(window.right - window.left, owner.right - 10);
  MoveWindow(owner_, 0, 0, 300, 200, TRUE);
  // Lets the box follow its owner's new size before it is measured again.
  PltPumpUntilIdle();
  GetWindowRect(box, &window);
  EXPECT_EQ(window.right - window.left, client(owner_).right - 10);
  // Destroying it tells the parent.
  mouseEvents().clear();
  DestroyWindow(box);
  EXPECT_FALSE(IsWindow(box));
}

TEST_F(ToolBoxTest, Look) {
  HWND box = childBox(6, 1);
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP square = CreateCompatibleBitmap(screen, 12, 12);
  HGDIOBJ old = SelectObject(memory, square);
  RECT all = {0, 0, 12, 12};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  FillRect(memory, &all, blue);
  DeleteObject(blue);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  for (WORD id = 1; id <= 4; ++id) {
    // The handle travels in the field for a resource name, and kPictureHandle says which of the
    // two it is. All four tools share this one bitmap.
    ToolDef def{id, {reinterpret_cast<LPCSTR>(uintptr_t(square)), kPictureBitmap | kPictureHandle}, {}, {}, nullptr, 0, 0, 0};
    SendMessage(box, TOOLBOX_ADDTOOL, 0, reinterpret_cast<LPARAM>(&def));
  }
  add(box, 5, "&A");
  SendMessage(box, TOOLBOX_SETGROUP, 5, MAKELONG(4, 0));
  SendMessage(box, TOOLBOX_SETTOOLSTATE, 2, 1);
  SendMessage(box, TOOLBOX_SETTOOLSTATE, 4, 2);
  ToolBoxColors colours{};
  // The current colours are read first, so that writing the record back changes only the border.
  SendMessage(box, TOOLBOX_GETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
  colours.border = RGB(0, 128, 0);
  SendMessage(box, TOOLBOX_SETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(box, "toolbox/lists/tests/golden/tool_box.png", 100);
  // The box goes before the bitmap its tools still refer to.
  DestroyWindow(box);
  DeleteObject(square);
}

}  // namespace
