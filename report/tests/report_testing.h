// Helpers of the PLREPORT tests: a private Windows directory with the PDF printer set up, global
// text blocks, and the text of printed PDF files through pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/locked_block.h"
#include "pdf_pages.h"
#include "win16.h"

namespace report::testing {

// Each test gets its own Windows directory (WIN.INI) and print directory.
class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("plreport_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
    setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
    WriteProfileString("windows", "device", "PDF Printer,PDF,FILE:");
  }
  void TearDown() override {
    unsetenv("PELTRA_PRINT_DIR");
    std::filesystem::remove_all(dir_);
  }
  std::string pdf(const char* name) const { return (dir_ / (std::string(name) + ".pdf")).string(); }

  std::filesystem::path dir_;
};

inline HGLOBAL globalText(const std::string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  std::memcpy(platform::LockedBlock<>(h).get(), text.c_str(), text.size() + 1);
  return h;
}

using pdf_testing::GreyPage;
using pdf_testing::havePoppler;
using pdf_testing::pdfPages;
using pdf_testing::pdfPageSize;
using pdf_testing::pdfText;
using pdf_testing::renderPage;
using pdf_testing::Run;

}  // namespace report::testing
