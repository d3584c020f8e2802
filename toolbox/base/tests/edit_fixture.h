// A headless parent window for the edit and spin tests: it records the notifications (WM_COMMAND
// codes) and scroll messages its children send, with the layer clock's tick of each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edit_engine.h"
#include "kernel.h"
#include "user.h"
#include "user/testapi.h"

namespace edit_test {

// EditWindow creates a visible parent whose window procedure appends the WM_COMMAND and scroll
// messages it gets to one shared list, which tests read through received() or codes(). make() adds
// a child and focus() gives it the focus. The helpers that create, focus or press keys pump
// messages until idle, so their effects can be checked as soon as they return.
struct Received {
  UINT message;
  WORD code;  // notification code, or the scroll code
  DWORD tick;
};

// The list is a static inside an inline function, so the program has a single one. It outlives a
// test, which is why SetUp clears it.
inline std::vector<Received>& received() {
  static std::vector<Received> list;
  return list;
}
// What the parent answers to a notification (the picture edit's beep question).
inline LRESULT& notificationAnswer() {
  static LRESULT answer = 0;
  return answer;
}

inline LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // In the 16-bit form of WM_COMMAND the notification code is the high word of lParam.
    received().push_back({message, HIWORD(lParam), GetTickCount()});
    return notificationAnswer();
  }
  if (message == WM_VSCROLL || message == WM_HSCROLL) {
    received().push_back({message, WORD(wParam), GetTickCount()});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The codes received, in order, as text ("0400 0300").
inline std::string codes() {
  std::string text;
  // Room for a space, four hexadecimal digits and the terminator.
  char one[8];
  for (const Received& r : received())
    if (r.message == WM_COMMAND) {
      snprintf(one, sizeof one, "%s%04X", text.empty() ? "" : " ", r.code);
      text += one;
    }
  return text;
}

class EditWindow : public testing::Test {
 protected:
  void SetUp() override {
    // A window class can be registered only once under a name, so the result is kept across tests
    // and a failed attempt is repeated.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = parentProc;
      wc.hCursor = LoadCursor(0, IDC_ARROW);
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "EditTestParent";
      registered = RegisterClass(&wc) != 0;
    }
    parent_ = CreateWindow("EditTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(parent_, 0);
    PltPumpUntilIdle();
    // Cleared after the pump, so that nothing from creating the parent counts as a test's own
    // message.
    received().clear();
    notificationAnswer() = 0;
    pltdll::setOvertypeMode(false);
  }
  void TearDown() override {
    // Destroying the parent also destroys the children that make() created.
    DestroyWindow(parent_);
    PltPumpUntilIdle();
  }

  // The name becomes the child's text. The list is not cleared, so a test can still read the
  // notifications sent during creation.
  HWND make(const char* className, const char* name, LONG style, int width = 200, int height = 24) {
    HWND hwnd = CreateWindow(className, name, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_, HMENU(7), 0,
                             nullptr);
    PltPumpUntilIdle();
    return hwnd;
  }
  HWND focus(HWND hwnd) {
    SetFocus(hwnd);
    PltPumpUntilIdle();
    // Drops the focus notification too. A test that wants to see it calls SetFocus itself.
    received().clear();
    return hwnd;
  }
  static std::string text(HWND hwnd) {
    // The initializer zeroes the whole array, and the default limit of 160 characters leaves room
    // for a terminator.
    char buffer[200] = "";
    SendMessage(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  static int caret(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0)); }
  static void key(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  // The modifier goes down before the key and up after it, so it is held for the whole key press.
  static void keyWith(int modifier, int vk) {
    PltTestKey(modifier, TRUE);
    key(vk);
    PltTestKey(modifier, FALSE);
    PltPumpUntilIdle();
  }
  static void type(const char* text) {
    PltTestType(text);
    PltPumpUntilIdle();
  }

  HWND parent_ = 0;
};

}  // namespace edit_test
