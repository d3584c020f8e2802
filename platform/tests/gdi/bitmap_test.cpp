// Bitmaps: device bits, DIB round trips through SetDIBits / GetDIBits, core headers.
#include <cstring>
#include <random>

#include "gdi_fixture.h"

namespace {

struct Dib {
  std::vector<uint8_t> info;  // BITMAPINFO with its colour table
  std::vector<uint8_t> bits;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
};

Dib RandomDib(int width, int height, int bitCount, unsigned seed) {
  std::mt19937 rng(seed);
  int colors = bitCount <= 8 ? 1 << bitCount : 0;
  Dib d;
  d.info.assign(40 + 4 * colors, 0);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bitCount);
  std::memcpy(d.info.data(), &h, 40);
  for (int i = 0; i < colors; ++i) {  // distinct colours
    d.info[40 + 4 * i] = static_cast<uint8_t>(i);
    d.info[40 + 4 * i + 1] = static_cast<uint8_t>(255 - i);
    d.info[40 + 4 * i + 2] = static_cast<uint8_t>(i * 7);
  }
  size_t row = ((width * bitCount + 31) / 32) * 4;
  d.bits.assign(row * height, 0);
  for (int y = 0; y < height; ++y)
    for (size_t x = 0; x < (static_cast<size_t>(width) * bitCount + 7) / 8; ++x) d.bits[y * row + x] = static_cast<uint8_t>(rng());
  // Bits past the width in the last byte stay 0 (they are padding).
  int tail = (width * bitCount) % 8;
  if (tail)
    for (int y = 0; y < height; ++y) d.bits[y * row + (width * bitCount) / 8] &= static_cast<uint8_t>(0xFF << (8 - tail));
  return d;
}

class GdiDibRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(GdiDibRoundTrip, SetThenGetGivesTheSameBits) {
  int bitCount = GetParam();
  Dib in = RandomDib(13, 7, bitCount, 42u + bitCount);
  HDC screen = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(13, 7, 1, 24, nullptr);
  ASSERT_EQ(SetDIBits(screen, bm, 0, 7, in.bits.data(), in.Info(), DIB_RGB_COLORS), 7);
  Dib out = in;
  std::fill(out.bits.begin(), out.bits.end(), 0xEE);
  ASSERT_EQ(GetDIBits(screen, bm, 0, 7, out.bits.data(), out.Info(), DIB_RGB_COLORS), 7);
  EXPECT_EQ(out.bits, in.bits);
  EXPECT_EQ(std::vector<uint8_t>(out.info.begin() + 40, out.info.end()), std::vector<uint8_t>(in.info.begin() + 40, in.info.end()));
  EXPECT_EQ(out.Info()->bmiHeader.biSizeImage, in.bits.size());
  // CreateDIBitmap with CBM_INIT holds the same picture.
  HBITMAP made = CreateDIBitmap(screen, &in.Info()->bmiHeader, CBM_INIT, in.bits.data(), in.Info(), DIB_RGB_COLORS);
  Dib again = in;
  GetDIBits(screen, made, 0, 7, again.bits.data(), again.Info(), DIB_RGB_COLORS);
  EXPECT_EQ(again.bits, in.bits);
  DeleteObject(made);
  DeleteObject(bm);
  DeleteDC(screen);
}

INSTANTIATE_TEST_SUITE_P(Depths, GdiDibRoundTrip, ::testing::Values(1, 4, 8, 24));

TEST(GdiBitmap, CoreHeaderDibDrawsItsColours) {
  // A 2x2 four-bit DIB with a 12-byte header and RGB triples; bottom row first.
  uint8_t info[12 + 16 * 3] = {};
  BITMAPCOREHEADER h{12, 2, 2, 1, 4};
  std::memcpy(info, &h, 12);
  info[12 + 3 * 1 + 2] = 0xFF;  // entry 1 red
  info[12 + 3 * 2 + 0] = 0xFF;  // entry 2 blue
  uint8_t bits[8] = {0x12, 0, 0, 0, 0x21, 0, 0, 0};
  Canvas c(4, 4);
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 1, 1, 2, 2, 0, 0, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS), 2);
  EXPECT_EQ(c.at(1, 2), kRed);   // bottom row, first pixel: index 1
  EXPECT_EQ(c.at(2, 2), kBlue);
  EXPECT_EQ(c.at(1, 1), kBlue);  // top row: 2, 1
  EXPECT_EQ(c.at(0, 0), kWhite);

  c.Clear(kWhite);
  StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.at(0, 3), kRed);
  EXPECT_EQ(c.at(3, 0), kRed);
  EXPECT_EQ(c.at(0, 0), kBlue);
}

TEST(GdiBitmap, PaletteIndexedAndCoreHeaderDibs) {
  // DIB_PAL_COLORS: the colour table holds indexes into the DC's selected palette.
  uint8_t block[4 + 2 * 4];
  auto* pal = reinterpret_cast<LOGPALETTE*>(block);
  pal->palVersion = 0x300;
  pal->palNumEntries = 2;
  pal->palPalEntry[0] = PALETTEENTRY{0, 0, 255, 0};
  pal->palPalEntry[1] = PALETTEENTRY{255, 0, 0, 0};
  HPALETTE palette = CreatePalette(pal);
  Canvas c(4, 2);
  HPALETTE old = SelectPalette(c.dc(), palette, FALSE);
  EXPECT_EQ(RealizePalette(c.dc()), 2u);
  uint8_t info[40 + 2 * 2] = {};
  BITMAPINFOHEADER h{40, 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  std::memcpy(info, &h, 40);
  info[40] = 1;  // colour 0 -> palette entry 1 (red), colour 1 -> entry 0 (blue)
  uint8_t bits[4] = {0x40, 0, 0, 0};  // pixel 0 = 0, pixel 1 = 1
  SetDIBitsToDevice(c.dc(), 0, 0, 2, 1, 0, 0, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(info), DIB_PAL_COLORS);
  EXPECT_EQ(c.at(0, 0), kRed);
  EXPECT_EQ(c.at(1, 0), kBlue);
  SelectPalette(c.dc(), old, FALSE);
  DeleteObject(palette);

  // A 24-bit DIB with a 12-byte core header reads back through a core header too.
  BITMAPCOREHEADER core{12, 3, 2, 1, 24};
  uint8_t coreBits[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
  HBITMAP bm = CreateBitmap(3, 2, 1, 24, nullptr);
  HDC dc = CreateCompatibleDC(0);
  ASSERT_EQ(SetDIBits(dc, bm, 0, 2, coreBits, reinterpret_cast<BITMAPINFO*>(&core), DIB_RGB_COLORS), 2);
  uint8_t back[24] = {};
  BITMAPCOREHEADER query{12, 0, 0, 1, 24};
  ASSERT_EQ(GetDIBits(dc, bm, 0, 2, back, reinterpret_cast<BITMAPINFO*>(&query), DIB_RGB_COLORS), 2);
  EXPECT_EQ(query.bcWidth, 3);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 9), std::vector<uint8_t>(coreBits, coreBits + 9));
  EXPECT_EQ(std::vector<uint8_t>(back + 12, back + 21), std::vector<uint8_t>(coreBits + 12, coreBits + 21));
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST(GdiBitmap, DeviceBitsRoundTripWithWordRows) {
  uint8_t mono[4] = {0xA5, 0x80, 0x5A, 0x40};  // 10 pixels wide: rows of 2 bytes
  HBITMAP m = CreateBitmap(10, 2, 1, 1, mono);
  BITMAP info;
  GetObject(m, sizeof info, &info);
  EXPECT_EQ(info.bmWidthBytes, 2);
  EXPECT_EQ(info.bmBitsPixel, 1);
  uint8_t back[4] = {};
  EXPECT_EQ(GetBitmapBits(m, sizeof back, back), 4);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(mono, mono + 4));
  DeleteObject(m);

  uint8_t colour[12] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10};  // 2x2... rows padded to even
  HBITMAP c = CreateBitmap(2, 2, 1, 24, nullptr);
  EXPECT_EQ(SetBitmapBits(c, 12, colour), 12);
  uint8_t out[12] = {};
  GetBitmapBits(c, 12, out);
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(out[5], 6);
  EXPECT_EQ(out[0], 1);
  DeleteObject(c);
}

TEST(GdiBitmap, IndexedDeviceBitmapsKeepTheirIndexes) {
  // 8-bit rows of 3 pixels padded to 4 bytes: black, white and a cube colour; 4-bit VGA red (9).
  uint8_t eight[8] = {0, 255, 100, 0, 255, 0, 100, 0};
  HBITMAP b8 = CreateBitmap(3, 2, 1, 8, eight);
  BITMAP info;
  GetObject(b8, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 8);
  EXPECT_EQ(info.bmWidthBytes, 4);
  uint8_t back[8] = {};
  GetBitmapBits(b8, sizeof back, back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(eight, eight + 3));
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, b8);
  EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
  SelectObject(dc, old);
  uint8_t four[2] = {0x9F, 0x00};
  HBITMAP b4 = CreateBitmap(2, 1, 1, 4, four);
  old = SelectObject(dc, b4);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(b8);
  DeleteObject(b4);
}

// Device bitmaps of one plane of 1, 4, 8 or 24 bits are drawn; every other layout is refused,
// never taken as 24-bit rows read past the caller's shorter bits.
TEST(GdiBitmap, CreateBitmapTakesOnlyTheDepthsItDraws) {
  struct Case {
    UINT planes, bits;
    bool made;
  } cases[] = {{1, 1, true},  {1, 4, true},  {1, 8, true},   {1, 24, true}, {1, 2, false},
               {4, 1, false}, {1, 16, false}, {1, 32, false}, {3, 8, false}, {0, 0, false}};
  for (const Case& c : cases) {
    // Exactly one row of the layout's own size (word-padded), on the heap so over-reads show.
    std::vector<uint8_t> row(((4 * c.planes * c.bits + 15) / 16) * 2, 0xFF);
    HBITMAP b = CreateBitmap(4, 1, c.planes, c.bits, row.data());
    EXPECT_EQ(b != 0, c.made) << c.planes << " planes of " << c.bits << " bits";
    BITMAP info{.bmType = 0, .bmWidth = 4, .bmHeight = 1, .bmWidthBytes = static_cast<int16_t>(row.size()),
                .bmPlanes = static_cast<BYTE>(c.planes), .bmBitsPixel = static_cast<BYTE>(c.bits), .bmBits = row.data()};
    HBITMAP indirect = CreateBitmapIndirect(&info);
    EXPECT_EQ(indirect != 0, c.made) << c.planes << " planes of " << c.bits << " bits, indirect";
    if (b) DeleteObject(b);
    if (indirect) DeleteObject(indirect);
  }
}

TEST(GdiBitmap, SelectionRules) {
  HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(4, 4, 1, 24, nullptr);
  HGDIOBJ old = SelectObject(a, bm);
  EXPECT_NE(old, 0);
  EXPECT_EQ(SelectObject(b, bm), 0);  // already selected elsewhere
  EXPECT_FALSE(DeleteObject(bm));     // selected objects stay
  SelectObject(a, old);
  EXPECT_TRUE(DeleteObject(bm));
  // Every memory DC can take its original 1x1 bitmap back, whatever the others hold.
  HBITMAP other = CreateBitmap(2, 2, 1, 24, nullptr);
  HBITMAP third = CreateBitmap(2, 2, 1, 24, nullptr);
  HGDIOBJ firstDefault = SelectObject(a, other);
  HGDIOBJ secondDefault = SelectObject(b, third);
  EXPECT_EQ(SelectObject(a, firstDefault), other);
  EXPECT_EQ(SelectObject(b, secondDefault), third);
  EXPECT_TRUE(DeleteObject(other));
  EXPECT_TRUE(DeleteObject(third));
  // A DC holding a monochrome bitmap makes monochrome compatible bitmaps.
  HBITMAP mono = CreateCompatibleBitmap(a, 4, 4);
  BITMAP info;
  GetObject(mono, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(mono);
  DeleteDC(a);
  DeleteDC(b);
}

}  // namespace
