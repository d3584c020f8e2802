// A 30 x 80 sheet printed to the layer's PDF printer: the page count as pdfinfo reads it, the
// pages down first and then across, the frozen row and column on every page, the page
// procedure's header on each page, and the pages asked for only. The first page is rendered to
// sheet_print_page1.png in the test folder to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pltdll/sheet_print.h"
#include "window_fixture.h"

namespace sheet::testing {
namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

SHORT pageHeader(HDC dc, SHORT code, SHORT page, SHORT, SHORT) {
  if (code == 0) return 60;
  if (code == 2) {
    std::string text = "Page " + std::to_string(page);
    TextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  }
  return 0;
}

// The 66-byte options: headers, grid, margins of half an inch, optional page range.
std::vector<BYTE> options(int firstPage = 0, int lastPage = 0) {
  std::vector<BYTE> o(66, 0);
  auto put16 = [&](int at, int v) {
    o[at] = static_cast<BYTE>(v);
    o[at + 1] = static_cast<BYTE>(v >> 8);
  };
  put16(6, 1);
  put16(8, 1);
  put16(10, 1);
  if (firstPage != 0) {
    put16(14, 4);
    put16(24, firstPage);
    put16(26, lastPage);
  }
  float half = 0.5f;
  for (int i = 0; i < 4; ++i) std::memcpy(o.data() + 28 + 4 * i, &half, 4);
  return o;
}

class SheetPrintTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    if (run("command -v pdfinfo pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
    dir_ = std::filesystem::temp_directory_path() / ("sheet_print_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
    SSSETMAXCOLS(sheet_, 30);
    SSSETMAXROWS(sheet_, 80);
    for (int c = 1; c <= 30; ++c) SSSETCOLWIDTHINPIXELS(sheet_, static_cast<SHORT>(c), 70);
    for (int r = 1; r <= 80; ++r)
      for (int c = 1; c <= 30; ++c) {
        std::string text = "R" + std::to_string(r) + "C" + std::to_string(c);
        SSSETDATA(sheet_, static_cast<SHORT>(c), static_cast<SHORT>(r), text.c_str());
      }
    SSSETFREEZE(sheet_, 1, 1);
  }
  void TearDown() override {
    unsetenv("PELTRA_PRINT_DIR");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    SheetWindowTest::TearDown();
  }
  std::string pdf() const { return (dir_ / "Sheet.pdf").string(); }
  int pages() const {
    std::string info = run("pdfinfo '" + pdf() + "' 2>&1");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
  }
  std::string page(int n) const {
    return run("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + pdf() + "' - 2>&1");
  }

  std::filesystem::path dir_;
};

TEST_F(SheetPrintTest, PagesGoDownFirstWithTheFrozenCellsOnEach) {
  std::vector<BYTE> o = options();
  ASSERT_TRUE(SSPRINT(sheet_, "Sheet", o.data(), pageHeader, 0, 0, nullptr));
  int count = pages();
  ASSERT_GE(count, 4);
  ASSERT_EQ(count % 2, 0) << "two row bands for each column band";
  std::string first = page(1), second = page(2), third = page(3), last = page(count);
  EXPECT_NE(first.find("Page 1"), std::string::npos);
  EXPECT_NE(first.find("R2C2"), std::string::npos);
  EXPECT_EQ(first.find("R80C2"), std::string::npos);
  // Page 2 goes on down the same columns; page 3 starts the next columns at the top.
  EXPECT_NE(second.find("R80C2"), std::string::npos);
  EXPECT_EQ(second.find("R2C2"), std::string::npos);
  EXPECT_NE(second.find("Page 2"), std::string::npos);
  EXPECT_EQ(third.find("R80C2"), std::string::npos);
  EXPECT_EQ(third.find("R2C2 "), std::string::npos);
  EXPECT_NE(last.find("R80C30"), std::string::npos);
  // The frozen first row and column are on every page.
  for (const std::string* text : {&second, &third, &last}) {
    EXPECT_NE(text->find("R1C"), std::string::npos);
    EXPECT_NE(text->find("C1 "), std::string::npos);
  }
  EXPECT_TRUE(IsWindowEnabled(sheet_));
  std::string png = (std::filesystem::path(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") /
                     "sheet_print_page1").string();
  run("pdftoppm -png -r 40 -f 1 -l 1 -singlefile '" + pdf() + "' '" + png + "'");
}

TEST_F(SheetPrintTest, OnlyThePagesAskedForArePrinted) {
  std::vector<BYTE> o = options(3, 4);
  ASSERT_TRUE(SSPRINT(sheet_, "Sheet", o.data(), pageHeader, 0, 0, nullptr));
  EXPECT_EQ(pages(), 2);
  EXPECT_NE(page(1).find("Page 3"), std::string::npos);
  EXPECT_NE(page(2).find("Page 4"), std::string::npos);
}

// A sheet destroyed by a message the abort procedure dispatches ends the job without touching it.
TEST_F(SheetPrintTest, ASheetDestroyedDuringTheJobEndsIt) {
  PostMessage(parent_, WM_CLOSE, 0, 0);
  std::vector<BYTE> o = options();
  EXPECT_FALSE(SSPRINT(sheet_, "Sheet", o.data(), nullptr, 0, 0, nullptr));
  EXPECT_FALSE(IsWindow(sheet_));
}

// The abort procedure runs once per page; its FALSE cancels the job, which then sends nothing.
int abortCalls = 0;
BOOL cancelOnSecondPage(HDC, int) { return ++abortCalls < 2; }

TEST_F(SheetPrintTest, AnAbortProcedureCancelsTheJob) {
  abortCalls = 0;
  std::vector<BYTE> o = options();
  EXPECT_FALSE(SSPRINT(sheet_, "Sheet", o.data(), nullptr, 0, 0, cancelOnSecondPage));
  EXPECT_EQ(abortCalls, 2);
  EXPECT_FALSE(std::filesystem::exists(pdf()));
  EXPECT_TRUE(IsWindowEnabled(sheet_));
}

}  // namespace
}  // namespace sheet::testing
