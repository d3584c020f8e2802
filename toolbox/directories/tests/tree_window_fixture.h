// A headless parent window (recording notification codes) over a generated tree on drive X:
// A (A1, A2), B (B1), C.EXT, with files in A of every kind the file list draws.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/tests/edit_fixture.h"
#include "kernel.h"

class TreeWindow : public edit_test::EditWindow {
 protected:
  void SetUp() override {
    EditWindow::SetUp();
    root_ = std::filesystem::temp_directory_path() /
            ("tree_" + std::to_string(getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    for (const char* folder : {"A/A1", "A/A2", "B/B1", "C.EXT"}) std::filesystem::create_directories(root_ / folder);
    for (const char* file : {"A/README.TXT", "A/NOTES.DOC", "A/PROG.EXE", "A/README", "A/READ.ME", "B/B.TXT"}) write(file, file);
    ASSERT_EQ(DosMapDrive('X', root_.c_str()), 0u);
  }
  void TearDown() override {
    EditWindow::TearDown();
    DosMapDrive('X', nullptr);
    std::filesystem::remove_all(root_);
  }
  void write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::filesystem::path root_;
};
