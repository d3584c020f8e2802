// A headless form window for the object kinds' tests: its procedure paints through PAINTFORM,
// colours controls through FORMCTLCOLOR, draws owner-drawn buttons and records the notifications,
// mouse messages and paints it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../model/tests/model_test_support.h"
#include "forms/paint/form_paint.h"
#include "forms/objects/object_windows.h"
#include "kernel/locked_block.h"
#include "model/gdi_cache.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "win16.h"

namespace plt::testing {

struct FormLog {
  std::vector<std::pair<WORD, WORD>> commands;  // (control id, notification code)
  std::vector<std::pair<UINT, LPARAM>> mouse;   // mouse messages forwarded to the form
  int paints = 0;
  LRESULT mouseAnswer = 0;
};

inline FormLog& formLog() {
  static FormLog log;
  return log;
}

// The window's text (up to 299 characters).
inline std::string windowText(HWND window) {
  char text[300] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

inline LRESULT kindsFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      ++formLog().paints;
      PAINTFORM(window);
      return 0;
    case WM_COMMAND:
      formLog().commands.emplace_back(static_cast<WORD>(wParam), HIWORD(lParam));
      return 0;
    case WM_CTLCOLOR: {
      HBRUSH brush = FORMCTLCOLOR(static_cast<HWND>(LOWORD(lParam)), static_cast<HDC>(wParam), HIWORD(lParam));
      return brush != 0 ? brush : DefWindowProc(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
      DRAWOWNERBUTTON(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      formLog().mouse.emplace_back(message, lParam);
      return formLog().mouseAnswer;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// A shown form window at the screen's top-left holding an empty form; run mode on, edit mode off
// unless a test says otherwise.
class KindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static ATOM registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = kindsFormProc;
      wc.hInstance = PltProgramInstance();
      wc.cbWndExtra = 6;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = "PltKindsTestForm";
      return RegisterClass(&wc);
    }();
    (void)registered;
    formLog() = FormLog{};
    task().run.runMode = 1;
    task().run.editMode = 0;
    task().screen.dpiX = 96;
    task().screen.dpiY = 96;
    // The program's instance, as every form window of a running program has: the task registers
    // its table class once, for the instance of the first form that holds a table, so a form
    // of another instance here would leave the later tests of the process without table windows.
    task().host.instance = PltProgramInstance();
    window_ = newFormWindow("Form", WS_POPUP | WS_VISIBLE, 400, 300);
    ASSERT_NE(window_, 0);
    SetWindowWord(window_, kFormWindowWordRecord, PLINITPLTSTRUCT());
    SetWindowWord(window_, kFormWindowWordCurrent, static_cast<WORD>(-1));
    ASSERT_NE(record(), 0);
  }
  void TearDown() override {
    DestroyWindow(window_);
    PLRELEASEPLTSTRUCT(record_);
    PltPumpUntilIdle();
  }

  // A window of the fixture's form class at the screen's top-left, of the program's instance.
  static HWND newFormWindow(const char* caption, DWORD style, int width, int height) {
    return CreateWindow("PltKindsTestForm", caption, style, 0, 0, width, height, 0, 0, PltProgramInstance(), nullptr);
  }
  HGLOBAL record() {
    record_ = formOfWindow(window_);
    return record_;
  }
  // Adds an object and answers its index. Drawn shapes are placed before windowed objects, so add
  // them first when an index must stay valid.
  int add(WORD kind, const char* name, RECT r = RECT{10, 10, 90, 40}) {
    HGLOBAL rec = record();
    int16_t index = -1;
    ADDNAMEDOBJECT(&rec, kind, name, POINT{r.left, r.top}, POINT{r.right, r.bottom}, 0, &index);
    SetWindowWord(window_, kFormWindowWordRecord, rec);
    record();
    return index;
  }
  // Gives the object a text as its data (format 1).
  void setText(int index, const char* text) {
    FormView form(record());
    ObjectSlot object = form.object(index);
    object.setData(NEWTEXTHANDLE(text));
    object.setDataFormat(1);
  }
  void setFlags(int index, WORD flags) {
    FormView form(record());
    form.object(index).setFlags(flags);
  }
  // Changes one field of the object's property block.
  template <typename Change>
  void editProps(int index, Change change) {
    FormView form(record());
    platform::LockedBlock<uint8_t> locked(form.object(index).props());
    uint8_t* p = locked.get();
    change(p);
  }
  void setStyle32(int index, size_t offset, DWORD value) {
    editProps(index, [&](uint8_t* p) { putU32(p, offset, value); });
  }
  void setStyle16(int index, size_t offset, WORD value) {
    editProps(index, [&](uint8_t* p) { putU16(p, offset, value); });
  }
  HWND windowOf(int index) {
    FormView form(record());
    return form.object(index).window();
  }
  WORD dataFormatOf(int index) {
    FormView form(record());
    return form.object(index).dataFormat();
  }
  HGLOBAL dataOf(int index) {
    FormView form(record());
    return form.object(index).data();
  }
  RECT rectOf(int index) {
    FormView form(record());
    return form.object(index).rect();
  }
  void createWindows() { CREATEOBJECTWINDOWS(window_, record()); }

  TaskScope scope_;
  HWND window_ = 0;
  HGLOBAL record_ = 0;
};

}  // namespace plt::testing
