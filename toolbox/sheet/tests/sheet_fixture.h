// A headless sheet for the engine's tests: a sheet on a handle of its own with a view that
// records the notifications it is asked to send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/cell_types.h"
#include "sheet/sheet.h"
#include "pltdll/sheet_exports.h"

namespace sheet::testing {

// Gives each test a headless sheet on one fixed window handle. SheetTest::open builds the view,
// keeps a raw pointer to it and hands over ownership, so `recorder` and `sheet` hold good only
// until the next open or destroySheet. Notifications go to the fixture's own log, which keeps its
// entries when a test reopens the sheet.
struct Notification {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingView : public NullView {
 public:
  explicit RecordingView(std::vector<Notification>* log) : log_(log) {}
  LRESULT notify(UINT message, WPARAM wParam, LPARAM lParam) override {
    log_->push_back({message, wParam, lParam});
    return 0;
  }
  WORD controlId() override { return 77; }
  bool editorText(char* buffer, int size) override {
    // Text longer than the buffer is cut to size - 1 characters and still ends with a NUL.
    snprintf(buffer, size, "%s", editor.c_str());
    return true;
  }
  void warning(const char* text) override { warnings.push_back(text); }
  std::string editor;
  std::vector<std::string> warnings;

 private:
  std::vector<Notification>* log_;
};

class SheetTest : public ::testing::Test {
 protected:
  static constexpr HWND kWindow = 0x7A01;

  void SetUp() override { open(0); }
  void TearDown() override { destroySheet(kWindow); }

  void open(DWORD style) {
    // Tests also call open midway to start over, and the handle is the same each time, so the
    // former sheet goes first.
    destroySheet(kWindow);
    auto view = std::make_unique<RecordingView>(&log);
    recorder = view.get();
    sheet = createSheet(kWindow, style, std::move(view));
  }

  std::string data(int col, int row) {
    char buffer[2048];
    SSGETDATA(kWindow, static_cast<SHORT>(col), static_cast<SHORT>(row), buffer);
    return buffer;
  }

  void setType(int col, int row, const CellTypeRecord& type) {
    // A failed assertion here returns from this helper only; the calling test runs on.
    ASSERT_TRUE(SSSETCELLTYPE(kWindow, static_cast<SHORT>(col), static_cast<SHORT>(row), &type));
  }
  CellTypeRecord floatType(int decimals) {
    CellTypeRecord type{};
    SSSETTYPEFLOAT(kWindow, &type, 0, 6, static_cast<SHORT>(decimals), -1e9, 1e9);
    return type;
  }
  CellTypeRecord integerType() {
    CellTypeRecord type{};
    SSSETTYPEINTEGER(kWindow, &type, -100000, 100000);
    return type;
  }

  HWND h = kWindow;
  Sheet* sheet = nullptr;
  RecordingView* recorder = nullptr;
  std::vector<Notification> log;
};

}  // namespace sheet::testing
