// Tests that run one of the example's built forms in the player's session in their own process,
// beside a window of the compiler: a copy of the form in a fresh folder mapped to drive Q:, and at
// the end the compiler's window, the session's forms and the player's window closed, the queue
// emptied (a closed editor posts its program's end) and the folder removed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plt.h"
#include "win16.h"

class FormFolderTest : public ::testing::Test {
 protected:
  // Into the folder (made at the first call) under the name `copy`; false when the example is not
  // built.
  bool copyExampleForm(const char* form, const char* copy) {
    namespace fs = std::filesystem;
    const char* build = std::getenv("PELTRA_BUILD_DIR");
    fs::path built = fs::path(build != nullptr ? build : ".") / "examples/forms" / form;
    if (!fs::exists(built)) return false;
    if (dir_.empty()) {
      std::string pattern = (fs::temp_directory_path() / "compiler_XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr || DosMapDrive('Q', pattern.c_str()) != 0) return false;
      dir_ = pattern;
    }
    fs::copy_file(built, dir_ / copy);
    return true;
  }
  void TearDown() override {
    // The compiler's window first: a form's close event would otherwise stop under the debugger.
    if (compiler_ != 0 && IsWindow(compiler_)) DestroyWindow(compiler_);
    for (HWND form = _GETTSTWIN(); form != 0 && IsWindow(form); form = _GETTSTWIN()) DestroyWindow(form);
    if (player_ != 0 && IsWindow(player_)) DestroyWindow(player_);
    PltPumpUntilIdle();
    MSG left;
    while (PeekMessage(&left, 0, 0, 0, PM_REMOVE)) {}
    if (!dir_.empty()) {
      DosMapDrive('Q', nullptr);
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }

  std::filesystem::path dir_;
  HWND player_ = 0;
  HWND compiler_ = 0;  // the editor's or the debugger's window
};
