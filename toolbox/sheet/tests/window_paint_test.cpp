// The look of a sheet window: headers, grid types, borders, text flowing over empty cells, a
// frozen column and number formats, as golden images; the selection's inversion undone.
#include "window_fixture.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "golden_image.h"
#include "gdi/testing.h"
#include "kernel.h"
#include "sheet/cell_types.h"

namespace sheet::testing {
namespace {

void fill(HWND h) {
  SSSETMAXCOLS(h, 6);
  SSSETMAXROWS(h, 6);
  SSSETFREEZE(h, 1, 0);
  SSSETDATA(h, 1, 1, "Name");
  SSSETDATA(h, 2, 1, "A text that flows on");
  SSSETDATA(h, 1, 2, "Total");
  CellTypeRecord money{};
  SSSETTYPEFLOAT(h, &money, 0x2000 | 0x1000, 7, 2, -1e9, 1e9);
  SSSETCELLTYPE(h, 2, 2, &money);
  SSSETFLOAT(h, 2, 2, 1234.5);
  CellTypeRecord whole{};
  SSSETTYPEFLOAT(h, &whole, 0, 7, 0, -1e9, 1e9);
  SSSETCELLTYPE(h, 3, 2, &whole);
  SSSETFLOAT(h, 3, 2, 1234.56);
  SSSETBORDER(h, 3, 4, 0x0F, 1, RGB(0, 0, 255));
  SSSETCOLOR(h, 4, 5, RGB(255, 255, 192), RGB(128, 0, 0));
  SSSETDATA(h, 4, 5, "kept");
  SSSETDATA(h, 6, 6, "last");
}

// Left: dotted grid lines, letters, the view scrolled by two columns past the frozen column A.
// Right: solid red grid lines, numbers, narrow columns with the gray area past the last one.
TEST_F(SheetWindowTest, SixBySixSheetsInTwoGridTypes) {
  ASSERT_NE(open(0x0400, 300, 170), 0);
  fill(sheet_);
  SSSETDATA(sheet_, 4, 1, "D flows");
  HWND solid = CreateWindow("KXSpreadSheet", "", WS_CHILD | WS_VISIBLE | 0x0400, 300, 0, 300, 170, parent_,
                            static_cast<HMENU>(6), 0, nullptr);
  ASSERT_NE(solid, 0);
  for (SHORT col = 1; col <= 6; ++col) SSSETCOLWIDTH(solid, col, 4.0);
  fill(solid);
  SSSETGRIDTYPE(solid, 7);
  SSSETGRIDCOLOR(solid, RGB(255, 0, 0));
  SSSETCOLHEADERDISPLAY(solid, 1);
  SSSETACTIVECELL(sheet_, 4, 3);
  SSSHOWCELL(sheet_, 4, -1, 0);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/sheet/tests/golden/six_by_six.png", 40);
  DestroyWindow(solid);
}

TEST_F(SheetWindowTest, TogglingTheSelectionTwiceLeavesThePictureUnchanged) {
  ASSERT_NE(open(0, 300, 170), 0);
  fill(sheet_);
  POINT first{2, 2}, last{4, 4};
  SSSETSELECTBLOCK(sheet_, &first, &last);
  PltPumpUntilIdle();
  std::string dir = std::filesystem::temp_directory_path();
  std::string before = dir + "/sel_before.png", after = dir + "/sel_after.png", between = dir + "/sel_between.png";
  ASSERT_TRUE(PltWriteWindowPNG(sheet_, before.c_str()));
  SHEETTOGGLESELECTION(record(), 0);
  ASSERT_TRUE(PltWriteWindowPNG(sheet_, between.c_str()));
  SHEETTOGGLESELECTION(record(), 0);
  ASSERT_TRUE(PltWriteWindowPNG(sheet_, after.c_str()));
  EXPECT_GT(PltCompareImages(before.c_str(), between.c_str()), 100);  // the block was shown inverted
  EXPECT_EQ(PltCompareImages(before.c_str(), after.c_str()), 0);
  for (const std::string& file : {before, after, between}) std::filesystem::remove(file);
}


// A 4 x 4 24-bit BMP file of one colour.
void writeBmp(const std::string& path, BYTE red, BYTE green, BYTE blue) {
  std::vector<BYTE> b = {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0,
                         1, 0, 24, 0, 0, 0, 0, 0, 48, 0, 0, 0};
  b.resize(54, 0);
  for (int i = 0; i < 16; ++i) b.insert(b.end(), {blue, green, red});
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

// A picture cell naming a file shows the picture, also in a sheet loaded from a saved one.
TEST_F(SheetWindowTest, APictureCellGivenByNameShowsThePicture) {
  ASSERT_NE(open(0, 300, 170), 0);
  std::string path = std::filesystem::temp_directory_path() / "sheet_red.bmp";
  writeBmp(path, 255, 0, 0);
  CellTypeRecord type{};
  ASSERT_NE(SSSETTYPEPICTURE(sheet_, &type, 0x22, path.c_str()), nullptr);
  ASSERT_TRUE(SSSETCELLTYPE(sheet_, 2, 2, &type));
  InvalidateRect(sheet_, nullptr, TRUE);
  PltPumpUntilIdle();
  EXPECT_EQ(pixelAt(sheet_, centre(2, 2)), RGB(255, 0, 0));
  EXPECT_NE(pixelAt(sheet_, centre(3, 2)), RGB(255, 0, 0));
  LONG length = 0;
  HGLOBAL saved = SSSAVETOBUFFER(sheet_, &length, FALSE);
  ASSERT_NE(saved, 0);
  DestroyWindow(sheet_);
  ASSERT_NE(open(0, 300, 170), 0);
  ASSERT_TRUE(SSLOADFROMBUFFER(sheet_, saved, length));
  GlobalFree(saved);
  InvalidateRect(sheet_, nullptr, TRUE);
  PltPumpUntilIdle();
  EXPECT_EQ(pixelAt(sheet_, centre(2, 2)), RGB(255, 0, 0));
  std::filesystem::remove(path);
}

// Texts whose cells lie scrolled out of view still flow into the cells shown: the view starts at
// column C, the left-aligned text of A2 ends in C2 and D2; the right-aligned text of F3 begins in
// C3 and D3 (the window ends in column D).
TEST_F(SheetWindowTest, TextFromCellsOutOfViewFlowsIntoTheCellsShown) {
  ASSERT_NE(open(0x0400, 180, 120), 0);
  CellTypeRecord right{};
  SSSETTYPEEDIT(sheet_, &right, 0x80 | 2, 60, 0, 0);
  SSSETCELLTYPE(sheet_, 6, 3, &right);
  SSSETDATA(sheet_, 1, 2, "The text of A2 flows on and on, to the end");
  SSSETDATA(sheet_, 6, 3, "Flowing leftwards, the text of cell F3");
  SSSETDATA(sheet_, 3, 4, "C4");
  SSSHOWCELL(sheet_, 3, -1, 0);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/sheet/tests/golden/overflow_out_of_view.png", 40);
}

}  // namespace
}  // namespace sheet::testing
