// Helpers of the control tests: a headless display, a parent window that records WM_COMMAND
// notifications, and a builder of RT_DIALOG templates.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "win16.h"

namespace ctltest {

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

// Builds a 16-bit dialog template, field by field.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const char* caption, int pointSize = 0, const char* face = nullptr) {
    Dword(style | (pointSize ? DS_SETFONT : 0));
    countAt_ = bytes_.size();
    bytes_.push_back(0);
    Word(x), Word(y), Word(cx), Word(cy);
    bytes_.push_back(0);  // no menu
    bytes_.push_back(0);  // default class
    Str(caption);
    if (pointSize) {
      Word(pointSize);
      Str(face);
    }
  }
  TemplateBuilder& Item(BYTE classCode, const char* text, WORD id, DWORD style, int x, int y, int cx, int cy) {
    Word(x), Word(y), Word(cx), Word(cy), Word(id);
    Dword(style | WS_CHILD | WS_VISIBLE);
    bytes_.push_back(classCode);
    Str(text);
    bytes_.push_back(0);
    bytes_[countAt_]++;
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Word(int v) {
    bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  void Dword(DWORD v) {
    Word(static_cast<int>(v & 0xFFFF));
    Word(static_cast<int>(v >> 16));
  }
  void Str(const char* s) {
    for (; s && *s; ++s) bytes_.push_back(static_cast<uint8_t>(*s));
    bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
  size_t countAt_ = 0;
};

constexpr BYTE kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PltClockFix(nullptr, 100000);
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = ParentProc;
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "CtlParent";
      RegisterClass(&wc);
      registered = true;
    }
    parent_ = CreateWindow("CtlParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, 0, 0, 0, nullptr);
    PltPumpUntilIdle();
    Notes().clear();
  }
  void TearDown() override {
    std::vector<HWND> tops;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
    for (HWND h : tops) DestroyWindow(h);
    MSG m;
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
