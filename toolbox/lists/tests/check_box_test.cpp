// The check box and radio button: checking by mouse, space bar and messages for each button type,
// three-state grey, radio groups beside a system radio button, picture definitions per module and
// their fall-back, texts, and the look of each state.
#include <gtest/gtest.h>

#include "base/startup.h"
#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "gdi.h"
#include "lists/check_box.h"
#include "user/controls.h"

namespace {

using edit_test::codes;
using edit_test::received;

class CheckBoxTest : public edit_test::EditWindow {
 protected:
  HWND make(const char* cls, const char* text, LONG style, int y = 10, int id = 5) {
    HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 20, parent_, HMENU(id), 0, nullptr);
    PltPumpUntilIdle();
    received().clear();
    return hwnd;
  }
  static void click(HWND hwnd, int x = 5) {
    SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(x, 5));
    PltPumpUntilIdle();
  }
  static LRESULT check(HWND hwnd) { return SendMessage(hwnd, CHECKBOX_GETCHECK, 0, 0); }
  // The picture code the record would draw now, found by comparing the slot drawn with the set.
  static int slotDrawn(HWND hwnd) {
    HGLOBAL handle = 0;
    CheckBoxRecord* r = CHECKBOXLOCKDATA(hwnd, &handle);
    int drawn = -1;
    // Paint into a memory context and find which slot's picture covers the picture box.
    HDC screen = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 120, 20);
    HGDIOBJ old = SelectObject(memory, canvas);
    RECT area = {0, 0, 120, 20};
    CHECKBOXPAINTCELL(hwnd, r, memory, &area, FALSE, nullptr);
    for (int i = 0; i < 6 && drawn < 0; ++i) {
      const ButtonImage& slot = r->definition.slots[i];
      if (slot.kind != 2) continue;
      HDC picture = CreateCompatibleDC(screen);
      HGDIOBJ was = SelectObject(picture, slot.picture);
      bool same = true;
      int y0 = (20 - slot.height) / 2;
      for (int y = 0; y < slot.height && same; ++y)
        for (int x = 0; x < slot.width && same; ++x) same = GetPixel(picture, x, y) == GetPixel(memory, x, y0 + y);
      SelectObject(picture, was);
      DeleteDC(picture);
      if (same) drawn = i;
    }
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    GlobalUnlock(handle);
    return drawn;
  }
};

TEST_F(CheckBoxTest, TypesAndHowTheyAreChecked) {
  struct Case {
    LONG type;
    WPARAM set;        // CHECKBOX_SETCHECK first
    LRESULT afterSet;  // the state
    LRESULT afterClick;
    int grayedSlot;  // slot drawn after the set (-1: not checked here)
  } cases[] = {
      {BS_CHECKBOX, 2, 2, 2, 1},     // state 2 paints as checked; a plain check box does not flip
      {BS_AUTOCHECKBOX, 2, 2, 0, 1}, // a click on state 2 gives 0
      {BS_AUTO3STATE, 1, 1, 0, 1},
      {BS_3STATE, 7, 0, 0, 0},       // other values do nothing on 3-state types
  };
  for (const Case& c : cases) {
    HWND hwnd = make("KXCheckBox", "Option", c.type);
    SendMessage(hwnd, CHECKBOX_SETCHECK, c.set, 0);
    EXPECT_EQ(check(hwnd), c.afterSet) << c.type;
    EXPECT_EQ(slotDrawn(hwnd), c.grayedSlot) << c.type;
    click(hwnd);
    EXPECT_EQ(check(hwnd), c.afterClick) << c.type;
    EXPECT_EQ(codes(), "0000") << c.type;
    DestroyWindow(hwnd);
  }
}

TEST_F(CheckBoxTest, ThirdStateGraysUntilEnabled) {
  HWND hwnd = make("KXCheckBox", "Three", BS_AUTO3STATE);
  SendMessage(hwnd, CHECKBOX_SETCHECK, 1, 0);
  SendMessage(hwnd, CHECKBOX_SETCHECK, 2, 0);
  EXPECT_EQ(check(hwnd), 1);
  EXPECT_EQ(slotDrawn(hwnd), 5);  // disabled down
  SendMessage(hwnd, CHECKBOX_SETCHECK, 0, 0);
  EXPECT_EQ(slotDrawn(hwnd), 4);  // disabled up: still grey
  SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  EXPECT_EQ(slotDrawn(hwnd), 0);
  // A disabled two-state box keeps its normal pictures.
  HWND plain = make("KXCheckBox", "Two", BS_AUTOCHECKBOX | WS_DISABLED, 40);
  SendMessage(plain, CHECKBOX_SETCHECK, 1, 0);
  EXPECT_EQ(slotDrawn(plain), 1);
}

TEST_F(CheckBoxTest, PressedOutsideNothingHappens) {
  HWND hwnd = make("KXCheckBox", "Out", BS_AUTOCHECKBOX);
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
  EXPECT_EQ(slotDrawn(hwnd), 2);  // focus up, while held
  SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(300, 5));
  EXPECT_EQ(slotDrawn(hwnd), 0);
  SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELONG(300, 5));
  PltPumpUntilIdle();
  EXPECT_EQ(check(hwnd), 0);
  EXPECT_EQ(codes(), "");
  // The space bar flips and notifies with the focus only; an auto-repeat does not press.
  SetFocus(hwnd);
  SendMessage(hwnd, WM_KEYDOWN, VK_SPACE, 0x40000000);
  SendMessage(hwnd, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(check(hwnd), 0);
  SendMessage(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(hwnd, WM_KEYUP, VK_SPACE, 0);
  PltPumpUntilIdle();
  EXPECT_EQ(check(hwnd), 1);
  EXPECT_EQ(codes(), "0000");
}

TEST_F(CheckBoxTest, AutomaticRadioGroupLeavesSystemRadiosAlone) {
  // Made from the last to the first: each new child goes to the top of the order.
  HWND c = make("kxRadioBtn", "C", BS_AUTORADIOBUTTON, 85, 14);
  HWND system = make("BUTTON", "S", BS_AUTORADIOBUTTON, 60, 13);
  HWND b = make("kxRadioBtn", "B", BS_AUTORADIOBUTTON, 35, 12);
  HWND a = make("kxRadioBtn", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 11);
  SendMessage(system, BM_SETCHECK, 1, 0);
  SendMessage(a, CHECKBOX_SETCHECK, 1, 0);
  SendMessage(b, CHECKBOX_SETCHECK, 1, 0);
  click(c);
  EXPECT_EQ(check(a), 0);
  EXPECT_EQ(check(b), 0);
  EXPECT_EQ(check(c), 1);
  EXPECT_EQ(SendMessage(system, BM_GETCHECK, 0, 0), 1);
  EXPECT_FALSE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLong(c, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_RADIOBUTTON);
  // Clicking the checked one keeps it; CHECKBOX_CLICK unchecks it.
  click(c);
  EXPECT_EQ(check(c), 1);
  SendMessage(c, CHECKBOX_CLICK, 0, 0);
  EXPECT_EQ(check(c), 0);
  SendMessage(c, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(5, 5));
  SendMessage(c, WM_LBUTTONUP, 0, MAKELONG(5, 5));
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "0000 0000 0005 0000");
}

TEST_F(CheckBoxTest, DefinitionsPerModuleAndTheirFallBack) {
  HINSTANCE app = HINSTANCE(0x7777);
  HDC screen = GetDC(0);
  HBITMAP mine = CreateCompatibleBitmap(screen, 20, 20);
  ReleaseDC(0, screen);
  ASSERT_EQ(KXCHECKBOXLOADDEF(app, 0x010 | kPictureBitmap | kPictureHandle, reinterpret_cast<LPCSTR>(uintptr_t(mine))), 1);
  ButtonDef def{};
  CHECKBOXGETDEF(app, &def);
  EXPECT_EQ(def.id, app);
  EXPECT_EQ(def.width, 20);
  ButtonDef untouched{};
  untouched.width = 99;
  CHECKBOXGETDEF(HINSTANCE(0x7778), &untouched);
  EXPECT_EQ(untouched.width, 99);
  // A box of that module takes its one picture in every state; a box of another module keeps the
  // library's set.
  HWND own = CreateWindow("KXCheckBox", "Own", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 100, 20, parent_, 0, app, nullptr);
  HWND library = make("KXCheckBox", "Library", BS_AUTOCHECKBOX);
  SendMessage(own, CHECKBOX_SETCHECK, 1, 0);
  EXPECT_EQ(slotDrawn(own), 0);
  HGLOBAL handle = 0;
  EXPECT_EQ(CHECKBOXLOCKDATA(own, &handle)->definition.slots[0].picture, HANDLE(mine));
  GlobalUnlock(handle);
  EXPECT_EQ(CHECKBOXLOCKDATA(library, &handle)->definition.slots[0].kind, 2);
  GlobalUnlock(handle);
  EXPECT_EQ(CHECKBOXLOCKDATA(library, &handle)->definition.id, pltdll::libraryInstance());
  GlobalUnlock(handle);
  // Unloading the first of three definitions keeps the others in order.
  for (WORD id : {0x7001, 0x7002, 0x7003})
    KXRADIOBTNLOADDEF(HINSTANCE(id), 0x020 | kPictureBitmap | kPictureHandle, reinterpret_cast<LPCSTR>(uintptr_t(mine)));
  EXPECT_EQ(KXRADIOBTNUNLOADDEFS(HINSTANCE(0x7001)), 1);
  EXPECT_EQ(KXRADIOBTNUNLOADDEFS(HINSTANCE(0x7001)), 1);  // none left: still 1
  for (WORD id : {0x7002, 0x7003}) {
    ButtonDef left{};
    EXPECT_TRUE(pltdll::checkbox::findDefinition(pltdll::checkbox::Kind::radio, HINSTANCE(id), &left)) << id;
    EXPECT_EQ(left.slots[1].picture, HANDLE(mine));
  }
  KXRADIOBTNUNLOADDEFS(HINSTANCE(0x7002));
  KXRADIOBTNUNLOADDEFS(HINSTANCE(0x7003));
  DestroyWindow(own);
  KXCHECKBOXUNLOADDEFS(app);
  BITMAP bm{};
  EXPECT_NE(GetObject(mine, sizeof bm, &bm), 0);  // a handle given by the caller stays
  DeleteObject(mine);
}

TEST_F(CheckBoxTest, OwnPicturesAndTexts) {
  HWND hwnd = make("KXCheckBox", "Sixchr", BS_AUTOCHECKBOX);
  char four[4];
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, sizeof four, reinterpret_cast<LPARAM>(four)), 4);
  EXPECT_STREQ(four, "Six");
  SendMessage(hwnd, WM_SETTEXT, 0, 0);
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
  // A picture of its own clears the shared set: only the up picture, in every state.
  HDC screen = GetDC(0);
  HBITMAP mine = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(0, screen);
  SendMessage(hwnd, CHECKBOX_SETPICTURE, 0x010 | kPictureBitmap | kPictureHandle, LPARAM(mine));
  SendMessage(hwnd, CHECKBOX_SETCHECK, 1, 0);
  EXPECT_EQ(slotDrawn(hwnd), 0);
  HGLOBAL handle = 0;
  CheckBoxRecord* r = CHECKBOXLOCKDATA(hwnd, &handle);
  EXPECT_EQ(r->sharedPictures, 0);
  EXPECT_EQ(r->definition.slots[1].kind, 0);
  EXPECT_EQ(r->definition.width, 16);
  GlobalUnlock(handle);
  DestroyWindow(hwnd);
  DeleteObject(mine);
}

TEST_F(CheckBoxTest, Look) {
  MoveWindow(parent_, 0, 0, 420, 200, TRUE);
  auto at = [&](const char* cls, const char* text, LONG style, int x, int y) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, 180, 22, parent_, 0, 0, nullptr);
  };
  at("KXCheckBox", "&Unchecked", BS_AUTOCHECKBOX, 10, 10);
  SendMessage(at("KXCheckBox", "Checked", BS_AUTOCHECKBOX, 10, 40), CHECKBOX_SETCHECK, 1, 0);
  HWND grey = at("KXCheckBox", "Grey", BS_AUTO3STATE, 10, 70);
  SendMessage(grey, CHECKBOX_SETCHECK, 1, 0);
  SendMessage(grey, CHECKBOX_SETCHECK, 2, 0);
  SendMessage(at("KXCheckBox", "Left text", BS_AUTOCHECKBOX | 0x0020, 10, 100), CHECKBOX_SETCHECK, 1, 0);
  at("KXCheckBox", "Centred", BS_AUTOCHECKBOX | kCheckBoxCentred, 10, 130);
  HWND focused = at("kxRadioBtn", "Focused", BS_AUTORADIOBUTTON | WS_GROUP, 220, 10);
  at("kxRadioBtn", "Other", BS_AUTORADIOBUTTON, 220, 40);
  SendMessage(focused, CHECKBOX_SETCHECK, 1, 0);
  SetFocus(focused);
  HWND held = at("kxRadioBtn", "Held", BS_AUTORADIOBUTTON | WS_GROUP, 220, 70);
  SendMessage(held, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(3, 3));
  EnableWindow(at("kxRadioBtn", "Disabled", BS_AUTORADIOBUTTON | WS_GROUP, 220, 100), FALSE);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/lists/tests/golden/check_boxes.png", 200);
  SendMessage(held, WM_LBUTTONUP, 0, MAKELONG(3, 3));
}

}  // namespace
