// The dialog manager: a hidden, taller dialog from a visible template, Cancel as the only way out
// of its own loop, and a foreign WM_QUIT that ends it and is eaten.
#include <gtest/gtest.h>

#include "base/tests/edit_fixture.h"
#include "kernel.h"
#include "pltdll/dialog_manager.h"
#include "user/dialog.h"

namespace {

class DialogManager : public edit_test::EditWindow {
 protected:
  static HINSTANCE host() { return GetModuleHandle(nullptr); }
  static void press(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
  }
};

BOOL plainProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(DialogManager, HiddenAndTallerThanItsTemplate) {
  HWND dialog = DIALOGNEW(parent_, "AskName", host());
  ASSERT_NE(dialog, 0);
  EXPECT_FALSE(IsWindowVisible(dialog));
  HWND plain = CreateDialog(host(), "AskName", parent_, plainProc);
  ASSERT_NE(plain, 0);
  RECT a, b, extra = {0, 0, 0, 14};
  GetWindowRect(dialog, &a);
  GetWindowRect(plain, &b);
  MapDialogRect(plain, &extra);
  EXPECT_EQ((a.bottom - a.top) - (b.bottom - b.top), extra.bottom);
  DestroyWindow(plain);
  EXPECT_EQ(DIALOGNEW(parent_, "NoSuchDialog", host()), 0);
  DestroyWindow(dialog);
}

TEST_F(DialogManager, OnlyCancelEndsIt) {
  HWND dialog = DIALOGNEW(parent_, "AskName", host());
  ASSERT_NE(dialog, 0);
  press(VK_RETURN);  // the default OK button: nothing happens
  press(VK_ESCAPE);
  EXPECT_EQ(DIALOGSHOW(parent_, dialog), 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(parent_));
}

TEST_F(DialogManager, ForeignQuitEndsItAndIsEaten) {
  HWND dialog = DIALOGNEW(parent_, "AskName", host());
  ASSERT_NE(dialog, 0);
  PostQuitMessage(7);
  EXPECT_EQ(DIALOGSHOW(parent_, dialog), 7);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
