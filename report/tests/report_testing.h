// Helpers of the PLREPORT tests: a private Windows directory with the PDF printer set up, global
// text blocks, and the text of printed PDF files through pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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
  std::string Pdf(const char* name) const { return (dir_ / (std::string(name) + ".pdf")).string(); }

  std::filesystem::path dir_;
};

inline HGLOBAL Text(const std::string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
  GlobalUnlock(h);
  return h;
}

inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline bool HavePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// The text of pages first..last (0: to the end) in physical layout, without blanks (the extractor
// spreads the glyphs of small print with blanks).
inline std::string PdfText(const std::string& file, int first = 1, int last = 0) {
  std::string range = " -f " + std::to_string(first) + (last ? " -l " + std::to_string(last) : "");
  std::string text = Run("pdftotext -layout" + range + " '" + file + "' - 2>/dev/null");
  std::erase(text, ' ');
  return text;
}

inline int PdfPages(const std::string& file) {
  std::string info = Run("pdfinfo '" + file + "' 2>/dev/null");
  size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

}  // namespace report::testing
