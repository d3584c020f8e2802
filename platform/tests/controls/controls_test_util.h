// Helpers of the control tests: a headless display, a parent window that records WM_COMMAND
// notifications, and the layer's writer of RT_DIALOG templates.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialog/template_writer.h"
#include "win16.h"

namespace ctltest {

// Gives the control tests a parent window, a record of its notifications, and helpers that
// simulate input. The environment variable is set while this constant is initialised, before the
// tests run, and replaces any value already there. ParentProc fills the list behind Notes(), and
// SetUp and TearDown empty it, so a test sees only its own entries. A derived fixture must call
// the base SetUp first and the base TearDown last.
inline const bool kHeadless = (setenv("PELTRA_DISPLAY", "headless", 1), true);

struct Note {
  WORD id;
  int code;
};

inline std::vector<Note>& Notes() {
  static std::vector<Note> notes;
  return notes;
}

inline LRESULT ParentProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) {
    // The cast keeps the sign of the notification code: 0xFFFF is recorded as -1, not 65535.
    Notes().push_back({static_cast<WORD>(wp), static_cast<int16_t>(HIWORD(lp))});
    return 0;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

inline bool Noted(WORD id, int code) {
  for (const Note& n : Notes())
    if (n.id == id && n.code == code) return true;
  return false;
}

using TemplateBuilder = dialog::TemplateWriter;

constexpr BYTE kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PltClockFix(nullptr, 100000);
    // The class outlives the single test, so it is registered only once per process.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = ParentProc;
      // A system colour used as a class background is given plus 1, so that 0 can mean no brush.
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "CtlParent";
      RegisterClass(&wc);
      registered = true;
    }
    parent_ = CreateWindow("CtlParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, 0, 0, 0, nullptr);
    PltPumpUntilIdle();
    // Drops whatever creating the parent window may have recorded.
    Notes().clear();
  }
  void TearDown() override {
    // The handles are collected first, because destroying a window during the walk would break the
    // chain that GetWindow follows.
    std::vector<HWND> tops;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
    for (HWND h : tops) DestroyWindow(h);
    MSG m;
    // Empties the queue so that leftover messages don't reach the next test.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    }
    Notes().clear();
    PltClockRelease();
  }
  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, WORD id) {
    return CreateWindow(cls, text, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent_, id, 0, nullptr);
  }
  // Clicks at a client point of a window.
  static void ClickAt(HWND hwnd, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &p);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  }
  static void Key(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  // The modifier goes down first and comes up last, so it is held for the whole press of the other
  // key.
  static void WithKey(int modifier, int vk) {
    PltTestKey(modifier, TRUE);
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltTestKey(modifier, FALSE);
    PltPumpUntilIdle();
  }
  static std::string Text(HWND hwnd) {
    char buf[512] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
  }
  HWND parent_ = 0;
};

}  // namespace ctltest
