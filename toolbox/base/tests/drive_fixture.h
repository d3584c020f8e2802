// A temporary directory mapped as a DOS drive for the file and DOS tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel.h"

class MappedDrive : public testing::Test {
 protected:
  static constexpr char kLetter = 'X';

  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("pltdll_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ASSERT_EQ(DosMapDrive(kLetter, root_.c_str()), 0u);
  }

  void TearDown() override {
    DosMapDrive(kLetter, nullptr);
    std::filesystem::remove_all(root_);
  }

  // Writes a host file below the drive's root (directories are made as needed).
  void write(const std::string& relative, const std::string& bytes) {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string read(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  bool exists(const std::string& relative) { return std::filesystem::exists(root_ / relative); }

  std::filesystem::path root_;
};
