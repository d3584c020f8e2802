// The GIF and PCX decoders against ImageMagick's and netpbm's pictures: fixtures are made at test
// time from one pattern (interlaced and not, 2 to 256 colours, packed pixels and bit planes, odd
// widths), decoded, read back as RGB and compared with ImageMagick's reading of the same file;
// then hand-made damaged and edge-case pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdi.h"
#include "pictures/tests/picture_tools.h"
#include "pltdll/picture_entry.h"
#include "user.h"

namespace {

using namespace picture_test;

struct Fixture {
  const char* name;
  int width, height, colours;
  const char* command;  // %i the PPM made here, %o the picture
  bool gif;
  // How the expected RGB bytes (%r) are read from the picture: ImageMagick unless given.
  const char* oracle = "convert %o -depth 8 rgb:%r";
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

class DecoderFixtures : public MadePictures, public testing::WithParamInterface<Fixture> {};

TEST_P(DecoderFixtures, EqualImageMagicksReading) {
  const Fixture& f = GetParam();
  fs::path in = writePattern(folder_, f.width, f.height, f.colours), picture = folder_ / (f.gif ? "out.gif" : "out.pcx");
  ASSERT_EQ(std::system(run(f.command, in, picture).c_str()), 0) << run(f.command, in, picture);
  fs::path raw = folder_ / "expected.rgb";
  ASSERT_EQ(std::system(run(f.oracle, in, picture).c_str()), 0) << run(f.oracle, in, picture);
  PictureEntry entry{};
  SHORT result = f.gif ? GIFLOAD(0, &entry, picture.c_str(), nullptr, 0) : PCXLOAD(0, &entry, picture.c_str(), nullptr, 0);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(entry.header.biWidth, f.width);
  EXPECT_EQ(entry.header.biHeight, f.height);
  std::vector<BYTE> expected = readFile(raw), decoded = rgbOf(entry.bitmap, f.width, f.height);
  ASSERT_EQ(decoded.size(), expected.size());
  size_t differing = 0;
  for (size_t i = 0; i < expected.size(); i += 3)
    differing += decoded[i] != expected[i] || decoded[i + 1] != expected[i + 1] || decoded[i + 2] != expected[i + 2];
  EXPECT_EQ(differing, 0u);
  // The same picture as a memory image decodes alike.
  std::vector<BYTE> bytes = readFile(picture);
  PictureEntry fromMemory{};
  SHORT again = f.gif ? GIFLOAD(0, &fromMemory, nullptr, bytes.data(), DWORD(bytes.size()))
                      : PCXLOAD(0, &fromMemory, nullptr, bytes.data(), DWORD(bytes.size()));
  EXPECT_EQ(again, 0);
  EXPECT_EQ(rgbOf(fromMemory.bitmap, f.width, f.height), decoded);
  for (PictureEntry* e : {&entry, &fromMemory}) {
    DeleteObject(e->bitmap);
    DeleteObject(e->palette);
  }
}

const Fixture kFixtures[] = {
    {"gif_netpbm_16_colours", 37, 23, 16, "ppmtogif %i > %o", true},
    {"gif_netpbm_interlaced", 37, 20, 16, "ppmtogif -interlace %i > %o", true},
    {"gif_netpbm_2_colours_odd", 13, 9, 2, "ppmtogif %i > %o", true},
    {"gif_imagemagick_256_colours", 61, 45, 200, "convert %i GIF87:%o", true},
    {"gif_imagemagick_interlaced_4", 33, 31, 4, "convert %i -interlace GIF GIF87:%o", true},
    {"gif_imagemagick_large_codes", 300, 200, 250, "convert %i GIF87:%o", true},
    {"pcx_netpbm_4_planes", 37, 23, 16, "ppmtopcx %i > %o", false},
    {"pcx_netpbm_packed_16", 37, 23, 16, "ppmtopcx -packed %i > %o", false},
    {"pcx_netpbm_8_bit", 61, 45, 200, "ppmtopcx -8bit %i > %o", false},
    // ImageMagick reads netpbm's one-bit PCX inverted; netpbm's own reader is the oracle here.
    {"pcx_netpbm_2_colours", 13, 9, 2, "ppmtopcx %i > %o", false, "pcxtoppm %o | convert ppm:- -depth 8 rgb:%r"},
    {"pcx_imagemagick_256", 29, 17, 100, "convert %i -colors 100 PCX:%o", false},
};
INSTANTIATE_TEST_SUITE_P(Pictures, DecoderFixtures, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// A GIF87a of w by h with no global table, one image and the given code bytes as one sub-block.
std::vector<BYTE> gif(int w, int h, std::vector<BYTE> data, int minimumCodeSize = 2, const char* signature = "GIF87a") {
  std::vector<BYTE> g(signature, signature + 6);
  g.insert(g.end(), {BYTE(w), 0, BYTE(h), 0, 0x80, 0, 0});  // a global table of 2 colours
  g.insert(g.end(), {0, 0, 0, 255, 255, 255});
  g.insert(g.end(), {',', 0, 0, 0, 0, BYTE(w), 0, BYTE(h), 0, 0, BYTE(minimumCodeSize), BYTE(data.size())});
  g.insert(g.end(), data.begin(), data.end());
  g.insert(g.end(), {0, ';'});
  return g;
}

// The result of a decoder (GIFLOAD or PCXLOAD) on a memory image; what it made is deleted.
using Decoder = SHORT (*)(HWND, PictureEntry*, LPCSTR, const BYTE*, DWORD);
SHORT decodeResult(Decoder decoder, const std::vector<BYTE>& bytes) {
  PictureEntry entry{};
  SHORT result = decoder(0, &entry, nullptr, bytes.data(), DWORD(bytes.size()));
  if (entry.bitmap != 0) DeleteObject(entry.bitmap);
  if (entry.palette != 0) DeleteObject(entry.palette);
  return result;
}

TEST(GifDecoder, RefusesWhatItCannotRead) {
  // Codes of 3 bits: clear (4), 1, 1, end (5): 100 001 001 101 -> bytes 0x4C 0x0B.
  std::vector<BYTE> good = {0x4C, 0x0B};
  std::vector<BYTE> cut = gif(2, 1, good);
  cut.resize(cut.size() - 5);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    SHORT result;
  } cases[] = {
      {"a well-formed picture", gif(2, 1, good), 0},
      {"the later signature", gif(2, 1, good, 2, "GIF89a"), 4},
      {"a zero width", gif(0, 1, good), 4},
      {"a minimum code size of 1", gif(2, 1, good, 1), 4},
      {"a minimum code size of 10", gif(2, 1, good, 10), 4},
      {"a trailer first", {'G', 'I', 'F', '8', '7', 'a', 2, 0, 1, 0, 0, 0, 0, ';'}, 4},
      {"data that ends early", cut, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeResult(GIFLOAD, c.bytes), c.result) << c.what;
  PictureEntry entry{};
  EXPECT_EQ(GIFLOAD(0, &entry, "Z:\\no\\such\\picture.gif", nullptr, 0), 3);
  EXPECT_EQ(PCXLOAD(0, &entry, "Z:\\no\\such\\picture.pcx", nullptr, 0), 1);
}

// Clear, 1, 7 (the next free code is 6), end: the 7 reads as the 6 it would define (1 then 1),
// which is what ImageMagick makes of it too.
TEST_F(MadePictures, ACodeAboveTheNextFreeCodeReadsLikeImageMagick) {
  std::vector<BYTE> bytes = gif(3, 1, {0xCC, 0x0B});
  fs::path picture = folder_ / "above.gif";
  std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_EQ(std::system(run("convert %o -depth 8 rgb:%r", picture, picture).c_str()), 0);
  PictureEntry entry{};
  ASSERT_EQ(GIFLOAD(0, &entry, nullptr, bytes.data(), DWORD(bytes.size())), 0);
  EXPECT_EQ(rgbOf(entry.bitmap, 3, 1), readFile(folder_ / "expected.rgb"));
  EXPECT_EQ(rgbOf(entry.bitmap, 3, 1), std::vector<BYTE>(9, 255));
  DeleteObject(entry.bitmap);
  DeleteObject(entry.palette);
}

// A PCX header of 8 bits in one plane, w by h, followed by the given data.
std::vector<BYTE> pcx(int w, int h, int version, std::vector<BYTE> data) {
  std::vector<BYTE> p(128, 0);
  p[0] = 10;
  p[1] = BYTE(version);
  p[2] = 1;
  p[3] = 8;
  p[8] = BYTE(w - 1);
  p[10] = BYTE(h - 1);
  for (int i = 0; i < 48; ++i) p[16 + i] = BYTE(i * 5);
  p[65] = 1;
  p[66] = BYTE(w);
  p.insert(p.end(), data.begin(), data.end());
  return p;
}

TEST(PcxDecoder, RunsAndThePaletteBlock) {
  // A run of 0xC5 0x0A: five pixels of colour 10, whose colour is the header's eleventh triple.
  std::vector<BYTE> bytes = pcx(5, 1, 5, {0xC5, 0x0A});
  std::vector<BYTE> palette(769, 0);
  palette[0] = 11;  // not the marker 12: the header colours stay
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  PictureEntry entry{};
  ASSERT_EQ(PCXLOAD(0, &entry, nullptr, bytes.data(), DWORD(bytes.size())), 0);
  std::vector<BYTE> rgb = rgbOf(entry.bitmap, 5, 1);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(rgb[size_t(x) * 3], 150) << x;  // 10 * 3 * 5
  DeleteObject(entry.bitmap);
  DeleteObject(entry.palette);
  // With the marker, the 256 triples replace them.
  bytes[bytes.size() - 769] = 12;
  bytes[bytes.size() - 768 + 30] = 77;
  ASSERT_EQ(PCXLOAD(0, &entry, nullptr, bytes.data(), DWORD(bytes.size())), 0);
  EXPECT_EQ(rgbOf(entry.bitmap, 5, 1)[0], 77);
  DeleteObject(entry.bitmap);
  DeleteObject(entry.palette);
  // A header only: the rows stay as the new bitmap was; a short header cannot be read.
  bytes = pcx(4, 2, 0, {});
  EXPECT_EQ(PCXLOAD(0, &entry, nullptr, bytes.data(), DWORD(bytes.size())), 0);
  DeleteObject(entry.bitmap);
  DeleteObject(entry.palette);
  EXPECT_EQ(PCXLOAD(0, &entry, nullptr, bytes.data(), 100), 2);
}

// A plane's bytes per line hold the width's pixels and at most a small padding; a header that
// asks for much longer lines is refused before any of them is decoded.
TEST(PcxDecoder, BytesPerLineMatchTheWidth) {
  auto withLine = [](std::vector<BYTE> p, int bits, int planes, int bytesPerLine) {
    p[3] = BYTE(bits);
    p[65] = BYTE(planes);
    p[66] = BYTE(bytesPerLine & 0xFF);
    p[67] = BYTE(bytesPerLine >> 8);
    return p;
  };
  // 1 pixel wide, 6,915 rows, four planes of 34,817 bytes a line, version 5, 130 bytes of data.
  std::vector<BYTE> tall = withLine(pcx(1, 1, 5, std::vector<BYTE>(130, 0xC1)), 1, 4, 34817);
  tall[10] = BYTE(6914 & 0xFF);
  tall[11] = BYTE(6914 >> 8);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    SHORT result;
  } cases[] = {
      {"8 bits, the width's bytes", withLine(pcx(13, 2, 0, {}), 8, 1, 13), 0},
      {"8 bits, padded to even", withLine(pcx(13, 2, 0, {}), 8, 1, 14), 0},
      {"8 bits, 8 bytes of padding", withLine(pcx(13, 2, 0, {}), 8, 1, 21), 0},
      {"8 bits, 9 bytes of padding", withLine(pcx(13, 2, 0, {}), 8, 1, 22), 2},
      {"8 bits, a byte short", withLine(pcx(13, 2, 0, {}), 8, 1, 12), 2},
      {"planes of 17 pixels in 3 bytes", withLine(pcx(17, 2, 0, {}), 1, 4, 3), 0},
      {"planes of 17 pixels in 2 bytes", withLine(pcx(17, 2, 0, {}), 1, 4, 2), 2},
      {"planes of 17 pixels in 12 bytes", withLine(pcx(17, 2, 0, {}), 1, 4, 12), 2},
      {"one pixel in 34,817-byte planes", tall, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeResult(PCXLOAD, c.bytes), c.result) << c.what;
}

// The data ends inside row 2 of 4: row 1 is whole, row 2 takes its one decoded byte over the
// bytes the line held, and rows 3 and 4 stay black instead of repeating the last line.
TEST(PcxDecoder, RowsBeyondTheDataKeepTheNewBitmap) {
  std::vector<BYTE> bytes = pcx(3, 4, 0, {0xC3, 0x02, 0x05});
  PictureEntry entry{};
  ASSERT_EQ(PCXLOAD(0, &entry, nullptr, bytes.data(), DWORD(bytes.size())), 0);
  const std::vector<BYTE> c2 = {30, 35, 40}, c5 = {75, 80, 85}, black = {0, 0, 0};
  std::vector<BYTE> expected;
  for (const std::vector<BYTE>* pixel : {&c2, &c2, &c2, &c5, &c2, &c2, &black, &black, &black, &black, &black, &black})
    expected.insert(expected.end(), pixel->begin(), pixel->end());
  EXPECT_EQ(rgbOf(entry.bitmap, 3, 4), expected);
  DeleteObject(entry.bitmap);
  DeleteObject(entry.palette);
}

}  // namespace
