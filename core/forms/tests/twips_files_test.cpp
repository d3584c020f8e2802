// Files named by table cells in the twips renderer: a text file is drawn only while the text
// option is on, a picture only while the graphics option is on; a picture name marks the picture
// as met even in a band that does not draw it, so the table's graphics band draws it later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "forms/paint/twips_render.h"
#include "kinds_test_support.h"
#include "model/le_bytes.h"
#include "model/object_data.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::KindsTest;

constexpr COLORREF kBitmapGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kTextRed = RGB(255, 0, 0);
constexpr int kSide = 200;

class TwipsFilesTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("plt_twips_files_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::string bmp(14 + 40 + 16 * 16 * 3, '\0');  // 16 x 16, 24 bits, every pixel grey C0
    auto* b = reinterpret_cast<uint8_t*>(bmp.data());
    bmp[0] = 'B', bmp[1] = 'M';
    putU32(b, 10, 54);
    putU32(b, 14, 40);
    putU32(b, 18, 16);
    putU32(b, 22, 16);
    putU16(b, 26, 1);
    putU16(b, 28, 24);
    for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = static_cast<char>(0xC0);
    std::ofstream(dir_ / "CELL.BMP", std::ios::binary) << bmp;
    std::ofstream(dir_ / "CELL.TXT", std::ios::binary) << "WWWW";
    HDC screen = GetDC(0);
    dc_ = CreateCompatibleDC(screen);
    surface_ = CreateCompatibleBitmap(screen, kSide, kSide);
    ReleaseDC(0, screen);
    old_ = SelectObject(dc_, surface_);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(surface_);
    DeleteDC(dc_);
    printTask() = PrintTask{};
    std::filesystem::remove_all(dir_);
    KindsTest::TearDown();
  }
  std::string dos(const char* file) const { return "Z:" + (dir_ / file).string(); }
  void options(bool text, bool graphics) {
    printTask().text = text;
    printTask().graphics = graphics;
  }
  // A white surface in the twips mapping.
  void clear() {
    SetMapMode(dc_, MM_TEXT);
    PatBlt(dc_, 0, 0, kSide, kSide, WHITENESS);
    SETTWIPSMAPPING(dc_);
  }
  // Pixels of the colour on the whole surface, counted in device units.
  int pixels(COLORREF colour) const {
    int saved = SaveDC(dc_);
    SetMapMode(dc_, MM_TEXT);
    int count = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) count += GetPixel(dc_, x, y) == colour ? 1 : 0;
    }
    RestoreDC(dc_, saved);
    return count;
  }

  std::filesystem::path dir_;
  HDC dc_ = 0;
  HBITMAP surface_ = 0;
  HGDIOBJ old_ = 0;
};

TEST_F(TwipsFilesTest, EachFileKindFollowsItsOption) {
  struct Case {
    const char* file;
    bool text, graphics;
    COLORREF colour;
    bool drawn, pictureMet;
  };
  RECT box{0, 0, 1440, 1440};  // one inch: 96 pixels on the screen's surface
  for (const Case& c : {Case{"CELL.TXT", true, false, kTextRed, true, false},
                        Case{"CELL.TXT", false, true, kTextRed, false, false},
                        Case{"CELL.BMP", false, true, kBitmapGrey, true, true},
                        Case{"CELL.BMP", true, false, kBitmapGrey, false, true}}) {
    clear();
    options(c.text, c.graphics);
    printTask().pictureMet = false;
    DRAWFILEINRENDER(dc_, dos(c.file).c_str(), &box, kTextRed);
    SCOPED_TRACE(std::string(c.file) + (c.text ? " text" : "") + (c.graphics ? " graphics" : ""));
    EXPECT_EQ(pixels(c.colour) > 0, c.drawn);
    EXPECT_EQ(printTask().pictureMet, c.pictureMet);
  }
  clear();
  options(true, true);
  DRAWFILEINRENDER(dc_, dos("CELL.BMP").c_str(), &box, 0);
  EXPECT_EQ(pixels(kBitmapGrey), 16 * 16) << "drawn at its own size, not enlarged";
}

TEST_F(TwipsFilesTest, ATablePicturePrintsInTheGraphicsBandOnly) {
  int table = add(kKindTable, "Table", RECT{0, 0, 190, 120});
  createWindows();
  SETOBJECTDATA(window_, table, MAKELONG(NEWTEXTHANDLE(("{" + dos("CELL.BMP") + "}\tplain\r\n").c_str()), 0),
                kDataText, 0);
  RECT twips = twipsRect(RECT{0, 0, 190, 120});
  printTask().pictureMet = false;
  clear();
  options(true, false);  // the text band
  drawObjectTwips(dc_, record(), table, twips, ShapeLayout::formPrint);
  EXPECT_EQ(pixels(kBitmapGrey), 0) << "no picture in a text band";
  EXPECT_TRUE(printTask().pictureMet);
  clear();
  options(false, true);  // the graphics band
  drawObjectTwips(dc_, record(), table, twips, ShapeLayout::formPrint);
  EXPECT_GT(pixels(kBitmapGrey), 0);
}

}  // namespace
