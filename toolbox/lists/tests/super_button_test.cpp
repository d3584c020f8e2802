// The picture push button: push and toggle behaviour by mouse and space bar, captions and their
// copies, pictures in their slots, colours, the default-button handover, and its look.
#include <gtest/gtest.h>

#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "gdi.h"
#include "pltdll/super_button.h"

namespace {

using edit_test::codes;
using edit_test::received;

// Drives buttons of the class kxSuperBtn with sent messages and reads the result from two places:
// the notifications logged at the parent, through codes() and received(), and the pressed state,
// through SUPERBTN_GETPRESSED. The log is shared by the buttons of a test and grows until button()
// clears it, so the expected strings list the codes since the last button was made. Bitmaps from
// picture() go into bitmaps_ and live until TearDown, because the buttons are given just their
// handles.
class SuperButtonTest : public edit_test::EditWindow {
 protected:
  // Pumping before the clear keeps whatever creation causes out of the log. Making a second button
  // therefore also drops what an earlier one has logged.
  HWND button(const char* caption, LONG style = 0, int x = 10, int width = 90, int height = 40) {
    HWND hwnd = CreateWindow("kxSuperBtn", caption, WS_CHILD | WS_VISIBLE | style, x, 10, width, height, parent_,
                             HMENU(5), 0, nullptr);
    PltPumpUntilIdle();
    received().clear();
    return hwnd;
  }
  // A bitmap of w by h in one colour with a black diagonal, owned by the test.
  HBITMAP picture(int w, int h, COLORREF colour) {
    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, SHORT(w), SHORT(h)};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    // The diagonal stops at the shorter side: 20 by 12 gives black pixels from (0, 0) to (11, 11).
    for (int i = 0; i < std::min(w, h); ++i) SetPixel(memory, i, i, RGB(0, 0, 0));
    // The bitmap has to leave the memory DC before that is deleted and before other code selects
    // it, as GDI lets a bitmap be selected into one DC at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    bitmaps_.push_back(bitmap);
    return bitmap;
  }
  void TearDown() override {
    // The base teardown runs first, and only then are the handles given to the buttons deleted.
    EditWindow::TearDown();
    for (HBITMAP b : bitmaps_) DeleteObject(b);
  }
  static LRESULT pressed(HWND hwnd) { return SendMessage(hwnd, SUPERBTN_GETPRESSED, 0, 0); }
  std::vector<HBITMAP> bitmaps_;
};

// The button is 90 by 40, so x 200 is outside it, while (10, 10) and (20, 20) are inside. Leaving
// with the button held lifts it, coming back presses it again, and the place of the release
// decides whether a code is sent.
TEST_F(SuperButtonTest, PushNotifiesOnReleaseInsideOnly) {
  HWND hwnd = button("Go");
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(10, 10));
  EXPECT_EQ(pressed(hwnd), 1);
  SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(200, 10));
  EXPECT_EQ(pressed(hwnd), 0);
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(200, 10));
  EXPECT_EQ(codes(), "");
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(10, 10));
  SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(200, 10));
  SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(20, 20));
  EXPECT_EQ(pressed(hwnd), 1);
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(20, 20));
  EXPECT_EQ(pressed(hwnd), 0);
  // Two presses but one code so far: the first was released outside.
  EXPECT_EQ(codes(), "0000");
  // The space bar: pressed on the first key-down, notified on the key-up.
  SendMessage(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  // A second key-down without a key-up, as auto-repeat sends it, must not add a code.
  SendMessage(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(pressed(hwnd), 1);
  SendMessage(hwnd, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(codes(), "0000 0000");
  // SETSTATE changes the look silently, SETPRESSED notifies.
  SendMessage(hwnd, SUPERBTN_SETSTATE, 1, 0);
  // The three messages add one code: SETSTATE raises the state to 1 silently, the first SETPRESSED
  // takes it back to 0 and notifies, and the second finds it at 0 already.
  SendMessage(hwnd, SUPERBTN_SETPRESSED, 0, 0);
  SendMessage(hwnd, SUPERBTN_SETPRESSED, 0, 0);
  EXPECT_EQ(codes(), "0000 0000 0000");
}

// In toggle mode the state outlasts the release, so it is read after each button-up. Three clicks
// give 1, 0, 1 and the space bar goes back to 0; the four presses make four codes, whichever way
// the state went.
TEST_F(SuperButtonTest, ToggleFlipsAndNotifiesOnEveryPress) {
  HWND hwnd = button("Bold");
  SendMessage(hwnd, SUPERBTN_SETMODE, 1, 0);
  for (LRESULT expected : {1, 0, 1}) {
    SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(5, 5));
    EXPECT_EQ(pressed(hwnd), expected);
  }
  SendMessage(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(hwnd, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(pressed(hwnd), 0);
  EXPECT_EQ(codes(), "0000 0000 0000 0000");
}

TEST_F(SuperButtonTest, CaptionsPicturesAndColours) {
  HWND hwnd = button("Saving");
  char four[4] = "";
  // The returned 4 includes the terminator: three letters and the zero fill the buffer.
  // WM_GETTEXTLENGTH leaves the terminator out, hence 6 for the whole caption.
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, sizeof four, reinterpret_cast<LPARAM>(four)), 4);
  EXPECT_STREQ(four, "Sav");
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 6);
  // The window text names a picture: no caption, and an unknown resource leaves the slot empty.
  HWND named = button("&Open", kSuperIconText);
  EXPECT_EQ(SendMessage(named, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(SendMessage(named, WM_GETTEXT, sizeof four, reinterpret_cast<LPARAM>(four)), 0);
  HGLOBAL handle = 0;
  // The record stays locked until GlobalUnlock is called on the handle filled in here, so each
  // lock in this test has its own unlock.
  SuperBtnRecord* record = SUPERBTNLOCKDATA(named, &handle);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->up.kind, 0);
  GlobalUnlock(handle);
  // A bitmap handed in: the slot takes its size and never deletes it.
  HBITMAP bitmap = picture(20, 12, RGB(255, 0, 0));
  EXPECT_EQ(SendMessage(hwnd, SUPERBTN_SETUPIMAGE, kPictureBitmap | kPictureHandle, LPARAM(bitmap)), 1);
  EXPECT_EQ(SendMessage(hwnd, SUPERBTN_SETDOWNIMAGE, 0, 0), 0);  // neither kind: empties the slot
  record = SUPERBTNLOCKDATA(hwnd, &handle);
  // Kind 2 is a slot holding a bitmap, against 0 for the empty slot above.
  EXPECT_EQ(record->up.kind, 2);
  EXPECT_EQ(record->up.width, 20);
  EXPECT_EQ(record->up.height, 12);
  GlobalUnlock(handle);
  // The button goes first, so that GetObject afterwards shows whether the bitmap survived its
  // user.
  DestroyWindow(hwnd);
  BITMAP bm{};
  EXPECT_NE(GetObject(bitmap, sizeof bm, &bm), 0);  // still there
  HWND coloured = button("C");
  // Filled by position: the first colour is the face and the fifth the text.
  SuperBtnColors colours{RGB(1, 2, 3), 0, 0, 0, RGB(4, 5, 6)}, back{};
  EXPECT_EQ(SendMessage(coloured, SUPERBTN_SETCOLORS, 0, reinterpret_cast<LPARAM>(&colours)), 1);
  EXPECT_EQ(SendMessage(coloured, SUPERBTN_GETCOLORS, 0, reinterpret_cast<LPARAM>(&back)), 1);
  EXPECT_EQ(back.face, RGB(1, 2, 3));
  EXPECT_EQ(back.text, RGB(4, 5, 6));
  // Without a colour record the message is refused with 0.
  EXPECT_EQ(SendMessage(coloured, SUPERBTN_SETCOLORS, 0, 0), 0);
}

// WM_MOUSEACTIVATE alone, with no button-down, hands over both the default state and the focus.
// The old default must give up its state, or two buttons would answer DLGC_DEFPUSHBUTTON.
TEST_F(SuperButtonTest, AClickedButtonBecomesTheDefault) {
  HWND first = button("One", kSuperDefault, 10);
  HWND second = button("Two", 0, 110);
  EXPECT_EQ(SendMessage(first, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessage(second, WM_MOUSEACTIVATE, WPARAM(parent_), 0);
  EXPECT_EQ(SendMessage(first, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(second, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(GetFocus(), second);
  // With this style the same message leaves the focus where it was, on the second button.
  HWND quiet = button("Three", kSuperNoFocusOnClick, 210);
  SendMessage(quiet, WM_MOUSEACTIVATE, WPARAM(parent_), 0);
  EXPECT_EQ(GetFocus(), second);
}

TEST_F(SuperButtonTest, Look) {
  // The rightmost button ends at 380 + 120 = 500, so the parent needs this width to show the whole
  // row.
  MoveWindow(parent_, 0, 0, 520, 200, TRUE);
  auto at = [&](const char* caption, LONG style, int x, int y, int w, int h) {
    return CreateWindow("kxSuperBtn", caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_, 0, 0, nullptr);
  };
  at("&Default", kSuperDefault, 10, 10, 100, 36);
  HWND below = at("Picture", 0, 120, 10, 90, 70);
  SendMessage(below, SUPERBTN_SETUPIMAGE, kPictureBitmap | kPictureHandle, LPARAM(picture(24, 24, RGB(0, 128, 255))));
  HWND side = at("Caption", kSuperCaptionLeft | kSuperPictureSunken | kSuperCaptionRaised, 220, 10, 150, 50);
  SendMessage(side, SUPERBTN_SETUPIMAGE, kPictureBitmap | kPictureHandle, LPARAM(picture(20, 20, RGB(255, 200, 0))));
  HWND inner = at("Inner", kSuperInnerSunken, 380, 10, 120, 50);
  SendMessage(inner, SUPERBTN_SETSTATE, 1, 0);
  EnableWindow(at("&Save", 0, 10, 90, 100, 36), FALSE);
  HWND fitted = at("", 0, 120, 90, 60, 80);
  SendMessage(fitted, SUPERBTN_SETUPIMAGE, kPictureBitmap | kPictureHandle, LPARAM(picture(10, 20, RGB(0, 160, 0))));
  // Fit is turned on for a 10 by 20 picture in a 60 by 80 button, so the two differ in proportion.
  SendMessage(fitted, SUPERBTN_SETFIT, 1, 0);
  HWND focused = at("Focus", kSuperPictureLeft, 220, 90, 150, 50);
  SetFocus(focused);
  // Outstanding paints have to be done before the window is compared with the stored image.
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/lists/tests/golden/super_buttons.png", 200);
}

}  // namespace
