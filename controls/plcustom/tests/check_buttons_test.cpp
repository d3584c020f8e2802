// The check box, radio button and push button driven by messages and by injected mouse and keys.
#include <gtest/gtest.h>

#include "kernel/locked_block.h"
#include "test_host.h"

namespace {

using pctest::host;

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
  LRESULT checkOf(HWND w) { return SendMessage(w, BM_GETCHECK, 0, 0); }
};

// A click at the control's centre (host client = screen).
void clickCentre(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  // A control at (10, 10) of size 100 by 20 is clicked at (60, 20). The pump afterwards lets the
  // injected input be handled before the caller checks anything.
  PltTestClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PltPumpUntilIdle();
}

TEST_F(Buttons, AutomaticCheckBoxNotifiesBeforeItToggles) {
  HWND box = pctest::createControl("PltCheckBox", "Auto", 3, 10, 10, 100, 20, 31);
  clickCentre(box);
  ASSERT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(host().notifications[0].id, 31);
  EXPECT_EQ(host().notifications[0].sender, box);
  EXPECT_EQ(host().notifications[0].code, BN_CLICKED);
  // The parent saw the box still unchecked although the check reads 1 right afterwards, which
  // fixes the order: notify first, then toggle. The second click mirrors it with 1 and 0.
  EXPECT_EQ(host().notifications[0].checkSeen, 0);
  EXPECT_EQ(checkOf(box), 1);
  clickCentre(box);
  EXPECT_EQ(host().notifications[1].checkSeen, 1);
  EXPECT_EQ(checkOf(box), 0);
  EXPECT_EQ(GetFocus(), box);
}

TEST_F(Buttons, ReleasingOutsideNeitherNotifiesNorToggles) {
  HWND box = pctest::createControl("PltCheckBox", "Auto", 3, 10, 10, 100, 20);
  PltTestMouse(PLT_MOUSE_LDOWN, 50, 20);
  // The box covers x 10 to 110 and y 10 to 30, so (250, 150) is well outside. The second sequence
  // leaves in the same way but comes back to (60, 20) before the release, and that counts as a
  // full click.
  PltTestMouse(PLT_MOUSE_MOVE, 250, 150);
  PltTestMouse(PLT_MOUSE_LUP, 250, 150);
  PltPumpUntilIdle();
  EXPECT_TRUE(host().notifications.empty());
  EXPECT_EQ(checkOf(box), 0);
  EXPECT_EQ(GetWindowWord(box, 0) & 1, 0);  // not left pressed
  PltTestMouse(PLT_MOUSE_LDOWN, 50, 20);
  PltTestMouse(PLT_MOUSE_MOVE, 250, 150);
  PltTestMouse(PLT_MOUSE_MOVE, 60, 20);
  PltTestMouse(PLT_MOUSE_LUP, 60, 20);
  PltPumpUntilIdle();
  EXPECT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(checkOf(box), 1);
}

TEST_F(Buttons, SpaceBarPressesOnceAndToggles) {
  HWND box = pctest::createControl("PltCheckBox", "Auto", 3, 10, 10, 100, 20);
  SetFocus(box);
  SendMessage(box, WM_KEYDOWN, VK_SPACE, 1);
  // Bit 0 of the control's first window word is the pressed state.
  EXPECT_EQ(GetWindowWord(box, 0) & 1, 1);
  SendMessage(box, WM_KEYUP, VK_SPACE, 1);
  // Bit 30 of lParam says the key was already down, which marks the message as an auto-repeat.
  SendMessage(box, WM_KEYDOWN, VK_SPACE, 0x40000001);  // a repeat: not pressed again
  EXPECT_EQ(GetWindowWord(box, 0) & 1, 0);
  EXPECT_EQ(checkOf(box), 1);
  EXPECT_EQ(host().notifications.size(), 1u);
  SetFocus(host().window);
  // No key-down precedes this release, yet the check still goes from 1 to 0; the notification
  // count stays at 1.
  SendMessage(box, WM_KEYUP, VK_SPACE, 1);  // without the focus: toggles, no notification
  EXPECT_EQ(checkOf(box), 0);
  EXPECT_EQ(host().notifications.size(), 1u);
}

TEST_F(Buttons, CheckBoxMessagesByType) {
  struct Case {
    DWORD type;
    WPARAM setCheck;
    LRESULT checked;
    bool disabledLook;
  } const cases[] = {
      {2, 1, 1, false}, {2, 5, 1, false}, {3, 0, 0, false}, {5, 1, 1, false},
      {5, 2, 0, true},  {6, 2, 0, true},  {6, 3, 0, false}, {2, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " set " << c.setCheck);
    HWND box = pctest::createControl("PltCheckBox", "Box", c.type, 10, 10, 100, 20);
    SendMessage(box, BM_SETCHECK, c.setCheck, 0);
    EXPECT_EQ(checkOf(box), c.checked);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), c.checked);
    // Bit 2, value 4, of the first window word is the disabled look; it is kept apart from the
    // check, which stays 0 in those cases.
    EXPECT_EQ((GetWindowWord(box, 0) & 4) != 0, c.disabledLook);
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    DestroyWindow(box);
  }
}

TEST_F(Buttons, ThreeStateDisabledLookLastsUntilEnabled) {
  HWND box = pctest::createControl("PltCheckBox", "Three", 5, 10, 10, 100, 20);
  SendMessage(box, BM_SETCHECK, 2, 0);
  // Setting 1 and then 0 does not clear the look that 2 switched on. Only the disable and enable
  // round trip below does.
  SendMessage(box, BM_SETCHECK, 1, 0);
  SendMessage(box, BM_SETCHECK, 0, 0);
  EXPECT_NE(GetWindowWord(box, 0) & 4, 0);
  EnableWindow(box, FALSE);
  EnableWindow(box, TRUE);
  EXPECT_EQ(GetWindowWord(box, 0) & 4, 0);
  // The look can also come from the style at creation, with no message sent.
  HWND disabled = pctest::createControl("PltCheckBox", "Off", 3 | WS_DISABLED, 10, 40, 100, 20);
  EXPECT_NE(GetWindowWord(disabled, 0) & 4, 0);
}

TEST_F(Buttons, AutomaticRadioUnchecksOnlyTheAutomaticRadiosOfItsGroup) {
  HWND a = pctest::createControl("PltRadio", "A", 9 | WS_GROUP, 10, 10, 100, 20, 1);
  HWND b = pctest::createControl("PltRadio", "B", 9, 10, 40, 100, 20, 2);
  HWND plain = pctest::createControl("PltRadio", "Plain", 4, 10, 70, 100, 20, 3);
  HWND other = pctest::createControl("PltRadio", "Other group", 9 | WS_GROUP, 10, 100, 100, 20, 4);
  // Checked in the order a, b, plain, other. Checking b clears a; plain is type 4 and clears
  // nothing; other starts a new group through WS_GROUP, so b keeps its check.
  for (HWND w : {a, b, plain, other}) SendMessage(w, BM_SETCHECK, 1, 0);
  // Each automatic radio checked by message walks its group: b unchecked a, other is alone.
  EXPECT_EQ(checkOf(a), 0);
  EXPECT_EQ(checkOf(b), 1);
  EXPECT_EQ(checkOf(plain), 1);
  EXPECT_EQ(checkOf(other), 1);
  clickCentre(a);
  EXPECT_EQ(checkOf(a), 1);
  EXPECT_EQ(checkOf(b), 0);
  EXPECT_EQ(checkOf(plain), 1);
  EXPECT_EQ(checkOf(other), 1);
  // The parent was told while a was still unchecked, the same order as for the automatic check
  // box.
  EXPECT_EQ(host().notifications.back().checkSeen, 0);
  EXPECT_EQ(SendMessage(a, WM_GETDLGCODE, 0, 0), DLGC_RADIOBUTTON);
  EnableWindow(plain, FALSE);  // the radio has no disabled look
  EXPECT_EQ(GetWindowWord(plain, 0) & ~4, 0);
}

TEST_F(Buttons, PushButtonTakesItsFaceSizeAndShowsTheDefaultFrame) {
  // The control is asked for at 100 by 100 but ends up 65 by 41, so the size passed at creation
  // does not matter.
  HWND button = pctest::createControl("PltButton", "", 1, 20, 20, 100, 100, 7);
  UpdateWindow(button);
  RECT r;
  GetWindowRect(button, &r);
  EXPECT_EQ(r.right - r.left, 65);
  EXPECT_EQ(r.bottom - r.top, 41);
  // The button's corner is at (20, 20), so this pixel is in its leftmost column, ten rows down. It
  // turns grey once BM_SETSTYLE removes the default style; the UpdateWindow calls make sure each
  // look is painted before the pixel is read.
  EXPECT_EQ(PltScreenPixel(20, 30), RGB(0, 0, 0));  // the default button's black frame
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessage(button, BM_SETSTYLE, 0, 0);
  UpdateWindow(button);
  EXPECT_EQ(PltScreenPixel(20, 30), RGB(192, 192, 192));
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  clickCentre(button);
  ASSERT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(host().notifications[0].id, 7);
  SendMessage(button, BM_SETSTATE, 1, 0);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 1);
}

TEST_F(Buttons, LeftTextPutsTheImageAtTheRightEdge) {
  HWND box = pctest::createControl("PltCheckBox", "Left", 3 | PCB_LEFTTEXT, 10, 10, 120, 20);
  SetFocus(box);
  UpdateWindow(box);
  // Window word 2 holds a memory handle to two rectangles of four 16-bit values each. The image's
  // starts at byte 0 and the text's at byte 8, with left at + 0 and right at + 4.
  HGLOBAL rects = GetWindowWord(box, 2);
  platform::LockedBlock<const BYTE> rectsLock(rects);
  const BYTE* p = rectsLock.get();
  const int imageLeft = static_cast<int16_t>(ctl::getWord(p, 0));
  const int imageRight = static_cast<int16_t>(ctl::getWord(p, 4));
  const int textLeft = static_cast<int16_t>(ctl::getWord(p, 8));
  const int textRight = static_cast<int16_t>(ctl::getWord(p, 12));
  // The coordinates have been copied into locals, so the block need not stay locked during the
  // checks.
  rectsLock.unlock();
  // The control is 120 wide, so the right edge is 120 - 1 = 119, and a left edge of 106 makes the
  // image 13 wide.
  EXPECT_EQ(imageRight, 119);  // inside the one-pixel margin
  EXPECT_EQ(imageLeft, 106);
  EXPECT_EQ(textLeft, 1);
  EXPECT_LT(textRight, imageLeft);
  // The focus mark (white on the raised side) surrounds the text at the left.
  EXPECT_EQ(PltScreenPixel(10 + textLeft - 1, 15), RGB(255, 255, 255));
}

}  // namespace
