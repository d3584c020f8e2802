// The DIB and BMP routines: BMP files of ImageMagick (info and core headers, 1, 4, 8 and 24 bits,
// odd widths) read into packed DIBs and drawn as bitmaps equal ImageMagick's reading; a BMP
// without its file header, one cut short, memory images; the derived sizes, palettes, and the
// way back from a bitmap to a DIB.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pictures/dib.h"
#include "pictures/tests/picture_tools.h"

namespace {

using namespace picture_test;

struct BmpFixture {
  const char* name;
  int width, height, colours;
  const char* command;
  WORD bits;
};
void PrintTo(const BmpFixture& f, std::ostream* os) { *os << f.name; }

class BmpFixtures : public MadePictures, public testing::WithParamInterface<BmpFixture> {};

std::vector<BYTE> rgbOfDib(HGLOBAL dib, int width, int height) {
  HBITMAP bitmap = DIBTOBITMAP(dib, 0, TRUE);
  EXPECT_NE(bitmap, 0);
  std::vector<BYTE> rgb = rgbOf(bitmap, width, height);
  DeleteObject(bitmap);
  return rgb;
}

TEST_P(BmpFixtures, EqualImageMagicksReading) {
  const BmpFixture& f = GetParam();
  fs::path in = writePattern(folder_, f.width, f.height, f.colours), picture = folder_ / "out.bmp";
  ASSERT_EQ(std::system(run(f.command, in, picture).c_str()), 0) << run(f.command, in, picture);
  ASSERT_EQ(std::system(run("convert %o -depth 8 rgb:%r", in, picture).c_str()), 0);
  std::vector<BYTE> expected = readFile(folder_ / "expected.rgb");
  HGLOBAL dib = DIBREADBMP(picture.c_str(), nullptr, 0);
  ASSERT_NE(dib, 0);
  BITMAPINFOHEADER h{};
  ASSERT_TRUE(DIBGETINFO(dib, &h));
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biBitCount, f.bits);
  EXPECT_EQ(h.biWidth, f.width);
  EXPECT_EQ(rgbOfDib(dib, f.width, f.height), expected);
  // The same BMP as a memory image, and without its file header.
  std::vector<BYTE> bytes = readFile(picture);
  HGLOBAL fromMemory = DIBREADBMP(nullptr, bytes.data(), DWORD(bytes.size()));
  EXPECT_EQ(rgbOfDib(fromMemory, f.width, f.height), expected);
  DWORD offBits = bytes[10] | bytes[11] << 8;
  platform::LockedBlock<BYTE> dibLock(dib);
  BYTE* locked = dibLock.get();
  if (offBits == 14 + DWORD(locked[0]) + DIBCOLORTABLESIZE(locked) || bytes[14] == 12) {
    std::vector<BYTE> bare(bytes.begin() + 14, bytes.end());
    HGLOBAL headless = DIBREADBMP(nullptr, bare.data(), DWORD(bare.size()));
    EXPECT_EQ(rgbOfDib(headless, f.width, f.height), expected);
    GlobalFree(headless);
  }
  dibLock.unlock();
  GlobalFree(fromMemory);
  GlobalFree(dib);
}

const BmpFixture kBmpFixtures[] = {
    {"info_1_bit", 13, 9, 2, "convert %i -type bilevel BMP3:%o", 1},
    {"info_4_bit", 37, 23, 16, "convert %i -colors 16 -type palette BMP3:%o", 4},
    {"info_8_bit", 61, 45, 200, "convert %i -type palette -compress none BMP3:%o", 8},
    {"info_24_bit", 35, 21, 200, "convert %i -type truecolor BMP3:%o", 24},
    {"core_8_bit", 31, 17, 100, "convert %i -type palette BMP2:%o", 8},
    {"netpbm_core_4_bit", 29, 11, 16, "ppmtobmp -os2 %i > %o", 4},
};
INSTANTIATE_TEST_SUITE_P(Pictures, BmpFixtures, testing::ValuesIn(kBmpFixtures),
                         [](const testing::TestParamInfo<BmpFixture>& info) { return std::string(info.param.name); });

// A BMP of w by h at 8 bits (two colours used) whose bits are `rows` bytes of value 1.
std::vector<BYTE> bmp8(int w, int h, size_t rows) {
  std::vector<BYTE> b(14 + 40 + 8, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[10] = 62;
  b[14] = 40;
  b[18] = BYTE(w);
  b[22] = BYTE(h);
  b[26] = 1;
  b[28] = 8;
  b[46] = 2;                              // two colours
  b[54 + 4] = 0xFF, b[54 + 5] = 0xFF, b[54 + 6] = 0xFF;  // colour 1 white
  b.insert(b.end(), rows, 1);
  return b;
}

TEST(Dib, ShortBitsStayZeroAndDerivedSizes) {
  std::vector<BYTE> cut = bmp8(4, 3, 4);  // one row of three
  HGLOBAL dib = DIBREADBMP(nullptr, cut.data(), DWORD(cut.size()));
  ASSERT_NE(dib, 0);
  std::vector<BYTE> rgb = rgbOfDib(dib, 4, 3);
  EXPECT_EQ(rgb[size_t(2 * 4 * 3)], 255);  // the bottom row (the first in the file) is white
  EXPECT_EQ(rgb[0], 0);                    // the missing top row: colour 0
  EXPECT_EQ(GlobalSize(dib), 40u + 8 + 12);
  GlobalFree(dib);
  // A header claiming fewer bits than its rows take still gets the block its rows need.
  std::vector<BYTE> small = bmp8(4, 3, 12);
  small[34] = 1;
  dib = DIBREADBMP(nullptr, small.data(), DWORD(small.size()));
  ASSERT_NE(dib, 0);
  EXPECT_EQ(GlobalSize(dib), 40u + 8 + 12);
  GlobalFree(dib);
  std::vector<BYTE> noHeader(10, 0);
  EXPECT_EQ(DIBREADBMP(nullptr, noHeader.data(), DWORD(noHeader.size())), 0);
  EXPECT_EQ(DIBREADBMP("Z:\\no\\such.bmp", nullptr, 0), 0);
  std::vector<BYTE> odd = bmp8(4, 3, 12);
  odd[14] = 20;  // neither an info nor a core header
  EXPECT_EQ(DIBREADBMP(nullptr, odd.data(), DWORD(odd.size())), 0);

  BITMAPINFOHEADER h;
  DIBINITHEADER(&h, 100, 2, 1);
  EXPECT_EQ(h.biSizeImage, 32u);  // 100 bits round up to 16 bytes a row
  EXPECT_EQ(DIBCOLORTABLESIZE(&h), 8);
  DIBINITHEADER(&h, 640, 480, 8);
  EXPECT_EQ(h.biSizeImage, 307200u);
  DIBINITHEADER(&h, 10, 10, 16);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(DIBNUMCOLORS(&h), 0);
}

TEST(Dib, PalettesAndTheWayBack) {
  HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + 3 * 4 * 2);
  platform::LockedBlock<BITMAPINFOHEADER> dibLock(dib);
  BITMAPINFOHEADER* h = dibLock.get();
  DIBINITHEADER(h, 4, 2, 24);
  dibLock.unlock();
  HPALETTE cube = DIBCREATEPALETTE(dib);
  ASSERT_NE(cube, 0);
  PALETTEENTRY entries[256] = {};
  EXPECT_EQ(GetPaletteEntries(cube, 0, 256, entries), 256u);
  EXPECT_EQ(entries[9].peRed, 32);
  EXPECT_EQ(entries[9].peGreen, 32);
  EXPECT_EQ(entries[9].peBlue, 0);
  DeleteObject(cube);
  // A bitmap to a DIB and back keeps its pixels.
  HBITMAP original = DIBTOBITMAP(dib, 0, TRUE);
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, original);
  SetPixel(memory, 1, 0, RGB(10, 200, 30));
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  DWORD total = 0;
  WORD table = 9;
  HGLOBAL back = BITMAPTODIB(original, BI_RGB, 0, 0, &total, &table);
  ASSERT_NE(back, 0);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(total, GlobalSize(back));
  HGLOBAL other = DIBFROMBITMAP(original, 0);
  for (HGLOBAL d : {back, other}) EXPECT_EQ(rgbOfDib(d, 4, 2), rgbOf(original, 4, 2));
  EXPECT_EQ(rgbOf(original, 4, 2)[3], 10);
  DeleteObject(original);
  GlobalFree(back);
  GlobalFree(other);
  GlobalFree(dib);
  EXPECT_EQ(DIBCREATEPALETTE(0), 0);
  EXPECT_EQ(BITMAPTODIB(0, 0, 0, 0, &total, nullptr), 0);
}

// Headers whose sizes would make a block too small for the rows drawn from it are refused, and a
// caller's block shorter than its header and colour table says makes no palette and no bitmap.
TEST(Dib, RefusesSizesThatDoNotHold) {
  struct Case {
    const char* what;
    int width, height;
    int bits;
    bool read;
  } cases[] = {
      {"a plain picture", 4, 3, 8, true},
      {"no width", 0, 3, 8, false},
      {"no height", 4, 0, 8, false},
      {"a negative width", -4, 3, 8, false},
      {"a width whose rows wrap 32 bits", 0x40000001, 1, 32, false},
      {"rows over the largest block", 0x7FFFFFFF, 0x7FFFFFFF, 24, false},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> b = bmp8(4, 3, 12);
    for (int i = 0; i < 4; ++i) b[size_t(18 + i)] = BYTE(unsigned(c.width) >> (8 * i)), b[size_t(22 + i)] = BYTE(unsigned(c.height) >> (8 * i));
    b[28] = BYTE(c.bits);
    HGLOBAL dib = DIBREADBMP(nullptr, b.data(), DWORD(b.size()));
    EXPECT_EQ(dib != 0, c.read) << c.what;
    if (dib != 0) GlobalFree(dib);
  }
  EXPECT_EQ(pltdll::dibRowBytes(0x40000001, 32), 0x100000004ull);
  EXPECT_EQ(pltdll::dibRowBytes(-3, 8), 0u);
  EXPECT_EQ(pltdll::dibRowBytes(13, 1), 4u);
  EXPECT_EQ(pltdll::dibRowBytes(13, 24), 40u);

  // An 8-bit header naming 256 colours in a block that holds only the header and two colours.
  for (DWORD size : {DWORD(39), DWORD(40 + 8), DWORD(40 + 256 * 4 + 11)}) {
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    platform::LockedBlock<BYTE> dibLock(dib);
    BYTE* h = dibLock.get();
    if (size >= 40) DIBINITHEADER(reinterpret_cast<BITMAPINFOHEADER*>(h), 4, 3, 8);
    dibLock.unlock();
    HPALETTE palette = DIBCREATEPALETTE(dib);
    EXPECT_EQ(palette != 0, size == 40 + 256 * 4 + 11) << size;  // the table is whole only there
    if (palette != 0) DeleteObject(palette);
    EXPECT_EQ(DIBTOBITMAP(dib, 0, TRUE), 0) << size;  // 11 bytes of bits where 12 are needed
    GlobalFree(dib);
  }
}

}  // namespace
