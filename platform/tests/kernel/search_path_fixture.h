// A fresh temporary directory put in front of a search-path variable (PELTRA_LIBPATH,
// PELTRA_BINPATH) for one test; the variable and the directory are restored / removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class SearchPathDirectory : public ::testing::Test {
 protected:
  explicit SearchPathDirectory(const char* variable) : variable_(variable) {}

  void SetUp() override {
    char pattern[] = "/tmp/peltra-search-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    const char* old = std::getenv(variable_);
    hadOld_ = old != nullptr;
    saved_ = old ? old : "";
    setenv(variable_, (directory_.string() + (hadOld_ ? ":" + saved_ : "")).c_str(), 1);
  }

  void TearDown() override {
    if (hadOld_) {
      setenv(variable_, saved_.c_str(), 1);
    } else {
      unsetenv(variable_);
    }
    std::filesystem::remove_all(directory_);
  }

  std::filesystem::path directory_;

 private:
  const char* variable_;
  std::string saved_;
  bool hadOld_ = false;
};
