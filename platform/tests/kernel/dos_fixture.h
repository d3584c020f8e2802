// A scratch disk for the DOS file tests: C: and D: mapped to fresh temporary directories, the
// Windows directory and TEMP inside it, C:\ current. Everything is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "win16.h"

class DosDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/peltra-dos-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/c");
    std::filesystem::create_directories(root_ + "/d");
    std::filesystem::create_directories(root_ + "/win");
    setenv("PELTRA_WINDIR", (root_ + "/win").c_str(), 1);
    unsetenv("TEMP");
    ASSERT_EQ(DosMapDrive('C', (root_ + "/c").c_str()), 0u);
    ASSERT_EQ(DosMapDrive('D', (root_ + "/d").c_str()), 0u);
    DosSetDrive(2);
    ASSERT_EQ(DosGetDrive(), 2u);
  }

  void TearDown() override {
    DosSetDrive(25);
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  // Host path of something on drive C:.
  std::string onC(const std::string& relative) const { return root_ + "/c/" + relative; }

  static void writeHost(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string readHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static bool hostExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
  }

  std::string root_;
};
