// A 30 x 80 sheet printed to the layer's PDF printer: the page count as pdfinfo reads it, the
// pages down first and then across, the frozen row and column on every page, the page
// procedure's header on each page, and the pages asked for only; the colours, 3-D look and frame
// the options ask for, read from the pixels of a rendered page. The first page is rendered to
// sheet_print_page1.png and a framed corner in colour to sheet_print_look.png in the test folder
// to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

void put16(std::vector<BYTE>& o, int at, int v) {
  o[at] = static_cast<BYTE>(v);
  o[at + 1] = static_cast<BYTE>(v >> 8);
}

// Flag 2: only the columns and rows from (col1, row1) to (col2, row2) are printed.
void printRange(std::vector<BYTE>& o, int col1, int row1, int col2, int row2) {
  put16(o, 14, 2);
  put16(o, 16, col1);
  put16(o, 18, row1);
  put16(o, 20, col2);
  put16(o, 22, row2);
}

// The 66-byte options: headers, grid, margins of half an inch, optional page range.
std::vector<BYTE> options(int firstPage = 0, int lastPage = 0) {
  std::vector<BYTE> o(66, 0);
  put16(o, 6, 1);
  put16(o, 8, 1);
  put16(o, 10, 1);
  if (firstPage != 0) {
    put16(o, 14, 4);
    put16(o, 24, firstPage);
    put16(o, 26, lastPage);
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

// The page procedure draws in the sheet's default font scaled to the printer: a font 30 pixels
// high on the 96-dpi screen is 93 high at 300 dpi (the printer's own font is 42).
int headerTextHeight = 0;
SHORT measureHeader(HDC dc, SHORT code, SHORT, SHORT, SHORT) {
  TEXTMETRIC metrics{};
  if (code == 2 && GetTextMetrics(dc, &metrics)) headerTextHeight = metrics.tmHeight;
  return code == 0 ? 100 : 0;
}

TEST_F(SheetPrintTest, ThePageProcedureDrawsInTheSheetsFont) {
  LOGFONT big{};
  big.lfHeight = -30;
  std::strcpy(big.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&big);
  TEXTMETRIC screen{};
  HDC dc = GetDC(sheet_);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextMetrics(dc, &screen);
  SelectObject(dc, old);
  ReleaseDC(sheet_, dc);
  ASSERT_TRUE(SSSETFONT(sheet_, -1, -1, font, TRUE));
  headerTextHeight = 0;
  std::vector<BYTE> o = options(1, 1);
  ASSERT_TRUE(SSPRINT(sheet_, "Sheet", o.data(), measureHeader, 0, 0, nullptr));
  EXPECT_NEAR(headerTextHeight, screen.tmHeight * 300 / 96, 4);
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

// The look the options ask for, seen in the pixels of the printed page's top-left corner: the
// corner, the frozen row and column and external columns and rows 2 and 3 are printed with their
// headers and without grid lines; cell (2, 2) has a red background, cell (3, 2) blue text.
struct LookCase {
  const char* name;
  bool frame, shadows, colours;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// The corner of the page rendered at the printer's 300 dpi without smoothing: the margin of half
// an inch puts the cells' top-left corner at (150, 150), which is (10, 10) here.
struct Corner {
  static constexpr int kLeft = 140, kTop = 140, kWidth = 600, kHeight = 400;
  std::string pixels;  // RGB
  bool read(const std::string& pdf, const std::string& prefix) {
    run("pdftoppm -r 300 -aa no -aaVector no -f 1 -l 1 -singlefile -x " + std::to_string(kLeft) + " -y " +
        std::to_string(kTop) + " -W " + std::to_string(kWidth) + " -H " + std::to_string(kHeight) + " '" + pdf +
        "' '" + prefix + "'");
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    pixels.assign(std::istreambuf_iterator<char>(in), {});
    return magic == "P6" && width == kWidth && height == kHeight && pixels.size() == size_t(3 * kWidth * kHeight);
  }
  BYTE at(int x, int y, int channel) const { return static_cast<BYTE>(pixels[3 * (y * kWidth + x) + channel]); }
  template <typename Test>
  int count(Test test) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += test(at(x, y, 0), at(x, y, 1), at(x, y, 2)) ? 1 : 0;
    return n;
  }
  // Rows of the cells' first hundred on which the page's left edge (x 150 +-1) is black.
  int blackLeftEdge() const {
    int n = 0;
    for (int y = 20; y < 120; ++y) {
      bool black = false;
      for (int x = 9; x <= 11; ++x) black = black || (at(x, y, 0) < 64 && at(x, y, 1) < 64 && at(x, y, 2) < 64);
      n += black ? 1 : 0;
    }
    return n;
  }
};

class SheetPrintLookTest : public SheetPrintTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(SheetPrintLookTest, PrintsTheColoursFramesAndBorderAskedFor) {
  const LookCase& c = GetParam();
  SSSETCOLOR(sheet_, 2, 2, RGB(255, 0, 0), RGB(0, 0, 0));
  SSSETCOLOR(sheet_, 3, 2, RGB(255, 255, 255), RGB(0, 0, 255));
  std::vector<BYTE> o = options();
  put16(o, 0, c.frame);
  put16(o, 2, c.shadows);
  put16(o, 4, c.colours);
  put16(o, 6, 0);
  printRange(o, 1, 1, 3, 3);
  ASSERT_TRUE(SSPRINT(sheet_, "Sheet", o.data(), nullptr, 0, 0, nullptr));
  ASSERT_EQ(pages(), 1);
  Corner corner;
  ASSERT_TRUE(corner.read(pdf(), (dir_ / "corner").string()));
  int red = corner.count([](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
  int blue = corner.count([](int r, int g, int b) { return b > 200 && r < 60 && g < 60; });
  int face = corner.count([](int r, int g, int b) {
    return std::abs(r - 0xC0) < 8 && std::abs(g - 0xC0) < 8 && std::abs(b - 0xC0) < 8;
  });
  EXPECT_EQ(red > 1000, c.colours) << red << " red pixels";
  EXPECT_EQ(blue > 10, c.colours) << blue << " blue pixels";
  EXPECT_EQ(face > 1000, c.shadows) << face << " pixels of the 3-D face";
  EXPECT_EQ(corner.blackLeftEdge(), c.frame ? 100 : 0);
  // The cells' texts are printed in every look.
  std::string text = page(1);
  EXPECT_NE(text.find("R2C2"), std::string::npos);
  EXPECT_NE(text.find("R3C3"), std::string::npos);
  if (c.frame && c.shadows && c.colours) {
    std::string png = (std::filesystem::path(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") /
                       "sheet_print_look").string();
    run("pdftoppm -png -r 100 -f 1 -l 1 -singlefile -x 30 -y 30 -W 300 -H 150 '" + pdf() + "' '" + png + "'");
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, SheetPrintLookTest,
                         ::testing::Values(LookCase{"Plain", false, false, false},
                                           LookCase{"ColoursOnly", false, false, true},
                                           LookCase{"ShadowsOnly", false, true, false},
                                           LookCase{"FrameOnly", true, false, false},
                                           LookCase{"Everything", true, true, true}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// The grid lines on paper: one black pen 2 printer units wide; lines between data cells where
// the print options ask for grid lines and the sheet's grid type has them, the line after the
// header column also where the options ask for the frame. Counted as the vertical lines crossing
// the data rows of the page's corner, right of the frame.
struct GridCase {
  const char* name;
  bool grid, frame;
  int gridType;
  bool dataLines, headerLine;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class SheetPrintGridTest : public SheetPrintTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(SheetPrintGridTest, PrintsTheGridLinesAskedFor) {
  const GridCase& c = GetParam();
  SSSETGRIDTYPE(sheet_, static_cast<SHORT>(c.gridType));
  std::vector<BYTE> o = options();
  put16(o, 0, c.frame);
  put16(o, 6, c.grid);
  printRange(o, 1, 1, 3, 6);
  ASSERT_TRUE(SSPRINT(sheet_, "Sheet", o.data(), nullptr, 0, 0, nullptr));
  Corner corner;
  ASSERT_TRUE(corner.read(pdf(), (dir_ / "corner").string()));
  // Widths of the runs of columns dark over the whole band of data rows.
  std::vector<int> runs;
  int length = 0;
  for (int x = 14; x < Corner::kWidth; ++x) {
    bool dark = true;
    for (int y = 250; y < 350 && dark; ++y) dark = corner.at(x, y, 0) < 64 && corner.at(x, y, 1) < 64;
    if (dark) ++length;
    if (!dark && length > 0) runs.push_back(length), length = 0;
  }
  for (int width : runs) EXPECT_EQ(width, 2) << "a line of the 2-unit pen";
  size_t expected = (c.headerLine ? 1 : 0) + (c.dataLines ? 2 : 0);
  EXPECT_EQ(runs.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Grids, SheetPrintGridTest,
                         ::testing::Values(GridCase{"GridAndFrame", true, true, 3, true, true},
                                           GridCase{"GridOnly", true, false, 3, true, true},
                                           GridCase{"HorizontalGridOnly", true, false, 1, false, false},
                                           GridCase{"FrameOnly", false, true, 3, false, true},
                                           GridCase{"Neither", false, false, 3, false, false}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// The printer places right-aligned texts at the right edge of their cell, everything else
// (centred texts too) at the left, as pdftotext reads the words' positions.
TEST_F(SheetPrintTest, RightAlignedTextsEndAtTheCellsRightEdge) {
  CellTypeRecord right{}, centred{};
  SSSETTYPEEDIT(sheet_, &right, 2, 60, 0, 0);
  SSSETTYPEEDIT(sheet_, &centred, 1, 60, 0, 0);
  SSSETCELLTYPE(sheet_, 2, 3, &right);
  SSSETCELLTYPE(sheet_, 2, 4, &centred);
  std::vector<BYTE> o = options();
  printRange(o, 1, 1, 3, 4);
  ASSERT_TRUE(SSPRINT(sheet_, "Sheet", o.data(), nullptr, 0, 0, nullptr));
  std::string boxes = run("pdftotext -bbox '" + pdf() + "' - 2>&1");
  auto box = [&](const std::string& word, double* xMin, double* xMax) {
    size_t at = boxes.find(">" + word + "<");
    ASSERT_NE(at, std::string::npos) << word;
    size_t start = boxes.rfind("<word", at);
    ASSERT_EQ(std::sscanf(boxes.c_str() + start, "<word xMin=\"%lf\" yMin=\"%*f\" xMax=\"%lf\"", xMin, xMax), 2);
  };
  double leftMin, leftMax, rightMin, rightMax, centreMin, centreMax, nextMin, nextMax;
  box("R2C2", &leftMin, &leftMax);
  box("R3C2", &rightMin, &rightMax);
  box("R4C2", &centreMin, &centreMax);
  box("R3C3", &nextMin, &nextMax);
  // The column is 70 pixels wide (52.5 points): the right-aligned text ends a few points before
  // the next column's text begins, well right of where the left-aligned one ends; the centred one
  // starts at the left without the left-aligned text's margin of 2 pixels (1.44 points).
  EXPECT_GT(rightMin, leftMin + 15);
  EXPECT_GT(nextMin - rightMax, 0.5);
  EXPECT_LT(nextMin - rightMax, 6.0);
  EXPECT_NEAR(centreMin, leftMin - 1.44, 0.3);
}

}  // namespace
}  // namespace sheet::testing
