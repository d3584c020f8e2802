// A KXSpreadSheet window on the headless screen, child of a parent that records the sheet's
// notifications and answers them as the test says.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/sheet_exports.h"
#include "sheet/sheet_window.h"
#include "pltdll/sheet_window_exports.h"
#include "user.h"
#include "user/clipboard.h"
#include "user/testapi.h"

namespace sheet::testing {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class SheetWindowTest : public ::testing::Test {
 protected:
  static constexpr WORD kId = 5;

  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = parentProc;
      wc.hCursor = LoadCursor(0, IDC_ARROW);
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "SheetTestParent";
      registered = RegisterClass(&wc) != 0;
    }
    current() = this;
    parent_ = CreateWindow("SheetTestParent", "Sheet", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
    ASSERT_NE(parent_, 0);
  }

  void TearDown() override {
    if (sheet_ != 0 && IsWindow(sheet_)) DestroyWindow(sheet_);
    DestroyWindow(parent_);
    PltPumpUntilIdle();
    current() = nullptr;
  }

  // A sheet of the client size given; the focus goes to it and the log starts empty.
  HWND open(DWORD style = 0, int width = 400, int height = 250) {
    sheet_ = CreateWindow("KXSpreadSheet", "", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent_,
                          static_cast<HMENU>(kId), 0, nullptr);
    if (sheet_ != 0) {
      SetFocus(sheet_);
      PltPumpUntilIdle();
    }
    log.clear();
    return sheet_;
  }

  Sheet& record() { return *sheetOf(sheet_); }

  static void key(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  static void keyWith(int modifier, int vk) {
    PltTestKey(modifier, TRUE);
    key(vk);
    PltTestKey(modifier, FALSE);
    PltPumpUntilIdle();
  }

  // The left button pressed at one point, moved to another and released there.
  static void mouseDrag(POINT from, POINT to) {
    PltTestMouse(PLT_MOUSE_LDOWN, from.x, from.y);
    PltPumpUntilIdle();
    PltTestMouse(PLT_MOUSE_MOVE, to.x, to.y);
    PltPumpUntilIdle();
    PltTestMouse(PLT_MOUSE_LUP, to.x, to.y);
    PltPumpUntilIdle();
  }

  // The external active cell as "col,row".
  std::string active() {
    SHORT col = 0, row = 0;
    SSGETACTIVECELL(sheet_, &col, &row);
    return std::to_string(col) + "," + std::to_string(row);
  }

  // The notifications received, as "1289 0x3D ..." (WM_COMMAND codes in hex).
  std::string messages() const {
    std::string text;
    char one[16];
    for (const Received& r : log) {
      if (r.message == WM_COMMAND) snprintf(one, sizeof one, "0x%X", HIWORD(r.lParam));
      else snprintf(one, sizeof one, "%u", r.message);
      text += (text.empty() ? "" : " ") + std::string(one);
    }
    return text;
  }

  // A cell's client rectangle (external numbers, 0 for a header).
  RECT SHEETCELLRECT(int col, int row) {
    RECT r{};
    EXPECT_TRUE(SSGETCELLRECT(sheet_, static_cast<SHORT>(col == 0 ? -32767 : col),
                              static_cast<SHORT>(row == 0 ? -32767 : row), &r));
    return r;
  }
  POINT centre(int col, int row) {
    RECT r = SHEETCELLRECT(col, row);
    return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
  }
  std::string data(int col, int row) {
    char text[600] = {};
    SSGETDATA(sheet_, static_cast<SHORT>(col), static_cast<SHORT>(row), text);
    return text;
  }
  // The colour of a client pixel of the window.
  static COLORREF pixelAt(HWND window, POINT p) {
    HDC dc = GetDC(window);
    COLORREF colour = GetPixel(dc, p.x, p.y);
    ReleaseDC(window, dc);
    return colour;
  }
  // The clipboard's text, "(closed)" when it cannot be opened.
  std::string clipboardText() const {
    std::string text;
    if (!OpenClipboard(parent_)) return "(closed)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      text = platform::LockedBlock<const char>(data).get();
    }
    CloseClipboard();
    return text;
  }
  // The last notification of that message received, null for none.
  const Received* last(UINT message) const {
    const Received* found = nullptr;
    for (const Received& r : log)
      if (r.message == message) found = &r;
    return found;
  }

  std::vector<Received> log;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;
  HWND parent_ = 0;
  HWND sheet_ = 0;

 private:
  static SheetWindowTest*& current() {
    static SheetWindowTest* test = nullptr;
    return test;
  }
  static LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SheetWindowTest* test = current();
    bool fromSheet = (message >= 1281 && message <= 1299) || (message == WM_COMMAND && wParam == kId) ||
                    message == WM_NEXTDLGCTL;
    if (test != nullptr && fromSheet) {
      test->log.push_back({message, wParam, lParam});
      if (test->answer) return test->answer(message, wParam, lParam);
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
};

}  // namespace sheet::testing
