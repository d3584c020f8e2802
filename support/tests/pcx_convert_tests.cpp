// The PCX converter over memory: header checks, palettes, plane merges, run decoding across the
// input buffer and scan lines, row order and the limits of the scan-line buffer.
#include <gtest/gtest.h>

#include "fileio/pcx_convert.h"
#include "pcx_builder.h"
#include "pcx_memory.h"

namespace {

using pcxtest::MemoryInput;
using pcxtest::PcxBuilder;
using pcxtest::VectorDibOutput;

// For tests that need only the code and the DIB. A test that inspects the sizes of the reads keeps
// its own MemoryInput and calls pcx::convert itself.
int16_t convertBytes(const std::vector<uint8_t>& file, VectorDibOutput& out) {
  MemoryInput in(file);
  return pcx::convert(in, out);
}

// Reads a little-endian 32-bit value; at + 3 must lie inside the vector. The top byte is widened
// to unsigned before the shift, since a value of 0x80 or more would not fit a signed int.
uint32_t dword(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// Values wrap at 0xC0, so each one is stored as a single literal byte. A byte of 0xC0 or above
// would need a count byte in front and upset tests that count encoded bytes.
std::vector<uint8_t> sequence(size_t count, uint8_t first = 0) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t((first + i) % 0xC0);
  return bytes;
}

TEST(PcxConvert, RefusesWhatIsNotAPcxFile) {
  std::vector<uint8_t> wrongMaker = PcxBuilder{}.literal({0}).bytes();
  wrongMaker[0] = 11;
  std::vector<uint8_t> shortHeader = PcxBuilder{}.bytes();
  // One byte less than the 128-byte header.
  shortHeader.resize(127);
  for (const auto& file : {wrongMaker, shortHeader, std::vector<uint8_t>{}}) {
    VectorDibOutput out;
    EXPECT_EQ(convertBytes(file, out), pcx::kNotPcx);
  }
}

TEST(PcxConvert, WritesTheInfoHeader) {
  PcxBuilder pcx;
  pcx.xMin = 10;
  pcx.xMax = 22;  // 13 pixels
  pcx.yMin = 5;
  pcx.yMax = 7;   // 3 rows
  pcx.bytesPerLine = 2;
  pcx.literal(sequence(6));
  VectorDibOutput out;
  ASSERT_EQ(convertBytes(pcx.bytes(), out), pcx::kOk);
  // The window is inclusive: 22 - 10 + 1 = 13 pixels and 7 - 5 + 1 = 3 rows. Thirteen 1-bit pixels
  // pad to a 4-byte row, which gives the image size 12 at offset 20; the 2 at offset 32 is the
  // number of palette entries.
  const std::vector<uint8_t> golden = {40, 0, 0, 0, 13, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,
                                       12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(out.dib.begin(), out.dib.begin() + 40), golden);
  EXPECT_EQ(out.dib.size(), 40u + 8 + 12);
}

// A picture layout with the expected code, palette size and first red values. The reds reveal
// which palette was used; they are not compared when the conversion fails or the DIB has no
// palette.
struct PaletteCase {
  const char* name;
  uint8_t version, bits, planes;
  bool trailing;
  int16_t code;
  uint16_t entries;
  uint8_t firstRed, secondRed;  // red of entries 0 and 1
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class PcxPalette : public testing::TestWithParam<PaletteCase> {};

TEST_P(PcxPalette, ComesFromTheRightPlace) {
  const PaletteCase& c = GetParam();
  PcxBuilder pcx;
  pcx.version = c.version;
  pcx.bitsPerPixel = c.bits;
  pcx.planes = c.planes;
  pcx.bytesPerLine = 2;
  // Header palette bytes count up from 0x10 and trailing ones from 0x80. With three bytes per
  // entry, entry 1 has red 0x13 from the header or 0x83 from the trailing palette.
  for (int i = 0; i < 48; ++i) pcx.headerPalette[i] = uint8_t(0x10 + i);
  pcx.literal(sequence(2u * c.planes));
  if (c.trailing) {
    pcx.trailingPalette.resize(768);
    for (int i = 0; i < 768; ++i) pcx.trailingPalette[i] = uint8_t(0x80 + i);
  }
  VectorDibOutput out;
  ASSERT_EQ(convertBytes(pcx.bytes(), out), c.code);
  if (c.code != pcx::kOk) return;
  EXPECT_EQ(dword(out.dib, 32), c.entries);
  if (c.entries == 0) return;
  // DIB palette entries are stored blue, green, red, zero, so red is the third byte of each, and
  // offset 43 is the zero byte of entry 0.
  EXPECT_EQ(out.dib[40 + 2], c.firstRed);
  EXPECT_EQ(out.dib[44 + 2], c.secondRed);
  EXPECT_EQ(out.dib[43], 0);
}

// In version 5 only 8-bit single-plane pictures use the trailing palette, and they fail without
// one; a 1-bit picture keeps its header palette even when a trailing one follows. Versions 0 and 3
// ignore the header's colours for fixed ones.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PcxPalette,
    testing::Values(PaletteCase{"v5_1bit_header", 5, 1, 1, false, 0, 2, 0x10, 0x13},
                    PaletteCase{"v5_1bit_keeps_header_palette", 5, 1, 1, true, 0, 2, 0x10, 0x13},
                    PaletteCase{"v5_8bit_trailing", 5, 8, 1, true, 0, 256, 0x80, 0x83},
                    PaletteCase{"v5_8bit_without_palette", 5, 8, 1, false, pcx::kConversionFailed, 0, 0, 0},
                    PaletteCase{"v2_16colour_header", 2, 1, 4, false, 0, 16, 0x10, 0x13},
                    PaletteCase{"v5_4bit_packed", 5, 4, 1, false, 0, 16, 0x10, 0x13},
                    PaletteCase{"v0_16colour_fixed", 0, 1, 4, false, 0, 16, 0x00, 0xAA},
                    PaletteCase{"v3_16colour_fixed", 3, 1, 4, false, 0, 16, 0x00, 0xAA},
                    PaletteCase{"v3_2colour_fixed", 3, 1, 1, false, 0, 2, 0x00, 0xFF},
                    PaletteCase{"v5_24bit", 5, 8, 3, false, 0, 0, 0, 0},
                    PaletteCase{"v5_2bit", 5, 2, 1, false, pcx::kConversionFailed, 0, 0, 0},
                    PaletteCase{"v5_3planes_1bit", 5, 1, 3, false, pcx::kConversionFailed, 0, 0, 0}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

// In version 2, plane n supplies bit n, so the pixels are 1, 2, 4, 8, packed as 0x12 0x48. In
// version 3 planes 0 and 2 trade places to suit the fixed palette, giving 4, 2, 1, 8, or 0x42
// 0x18.
TEST(PcxConvert, MergesFourPlanesInTheOrderOfItsPalette) {
  // Pixel n (n = 0..3) is set in plane n only.
  for (const auto& [version, expected] :
       {std::pair<uint8_t, std::vector<uint8_t>>{2, {0x12, 0x48, 0, 0}}, {3, {0x42, 0x18, 0, 0}}}) {
    PcxBuilder pcx;
    pcx.version = version;
    pcx.planes = 4;
    pcx.literal({0x80, 0x40, 0x20, 0x10});
    VectorDibOutput out;
    ASSERT_EQ(convertBytes(pcx.bytes(), out), pcx::kOk);
    EXPECT_EQ(std::vector<uint8_t>(out.rowFromTop(0), out.rowFromTop(0) + 4), expected) << int(version);
  }
}

TEST(PcxConvert, MergesRgbPlanesIntoBlueGreenRed) {
  PcxBuilder pcx;
  pcx.bitsPerPixel = 8;
  pcx.planes = 3;
  pcx.xMax = 1;
  pcx.bytesPerLine = 2;
  // The scan line holds two reds, two greens and two blues. Pixel 0 becomes 5, 3, 1 and pixel 1
  // becomes 6, 4, 2; two zeros then pad the 6 bytes to a multiple of 4.
  pcx.literal({1, 2, 3, 4, 5, 6});
  VectorDibOutput out;
  ASSERT_EQ(convertBytes(pcx.bytes(), out), pcx::kOk);
  EXPECT_EQ(std::vector<uint8_t>(out.rowFromTop(0), out.rowFromTop(0) + 8), (std::vector<uint8_t>{5, 3, 1, 6, 4, 2, 0, 0}));
}

TEST(PcxConvert, StoresRowsBottomUpAndDropsExtraScanLines) {
  PcxBuilder pcx;
  pcx.yMax = 1;  // two rows, four scan lines in the file
  pcx.literal({0x11, 0x22, 0x33, 0x44});
  VectorDibOutput out;
  ASSERT_EQ(convertBytes(pcx.bytes(), out), pcx::kOk);
  // DIB rows count from the bottom, so the file's first scan line goes to row 1 and its second to
  // row 0.
  EXPECT_EQ(out.rowOrder, (std::vector<int32_t>{1, 0}));
  ASSERT_EQ(out.dib.size(), 40u + 8 + 2 * 4);
  EXPECT_EQ(out.rowFromTop(0)[0], 0x11);
  EXPECT_EQ(out.rowFromTop(1)[0], 0x22);
}

TEST(PcxConvert, RunsCrossScanLinesAndMissingRowsStayZero) {
  PcxBuilder pcx;
  pcx.xMax = 15;
  pcx.yMax = 2;
  pcx.bytesPerLine = 2;
  pcx.run(3, 0xFF).literal({0x01});  // the run fills line 1 and the start of line 2
  VectorDibOutput out;
  ASSERT_EQ(convertBytes(pcx.bytes(), out), pcx::kOk);
  // Six decoded bytes would fill the three lines, but only four exist. The third row is never
  // stored, yet it must be present in the DIB as zeros.
  EXPECT_EQ(out.rowsStored, 2);
  EXPECT_EQ(std::vector<uint8_t>(out.rowFromTop(0), out.rowFromTop(0) + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(out.rowFromTop(1), out.rowFromTop(1) + 4), (std::vector<uint8_t>{0xFF, 0x01, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(out.rowFromTop(2), out.rowFromTop(2) + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(PcxConvert, RunCountLastInAReadTakesItsValueFromTheNextRead) {
  // 15999 literal bytes, then a run whose count byte is the last byte of the first 16000-byte read.
  PcxBuilder pcx;
  pcx.version = 2;  // no look for a trailing palette: the reads are the image's only
  pcx.xMax = 799;
  pcx.bytesPerLine = 100;
  pcx.yMax = 160;  // 161 lines of 100 bytes = 15999 + 5 + 96
  // Encoded, this is 15999 + 2 + 96 = 16097 bytes: the first read takes 16000 and ends on the
  // count byte, leaving 97. Decoded, the run gives 5 bytes, so the total is 16100, or 161 full
  // lines.
  pcx.literal(sequence(15999, 1)).run(5, 0x33).literal(std::vector<uint8_t>(96, 0x77));
  MemoryInput in(pcx.bytes());
  VectorDibOutput out;
  ASSERT_EQ(pcx::convert(in, out), pcx::kOk);
  ASSERT_GE(in.reads.size(), 2u);
  // Counted from the back, so the reads made for the header don't matter.
  EXPECT_EQ(in.reads[in.reads.size() - 2], 16000u);
  EXPECT_EQ(in.reads.back(), 97u);  // the value byte and the rest, read behind the kept count byte
  const uint8_t* line159 = out.rowFromTop(159);
  for (int x = 99; x < 100; ++x) EXPECT_EQ(line159[x], 0x33);
  const uint8_t* line160 = out.rowFromTop(160);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(line160[x], 0x33);
  EXPECT_EQ(line160[4], 0x77);
  EXPECT_EQ(out.rowFromTop(159)[98], uint8_t((1 + 15998) % 0xC0));
}

TEST(PcxConvert, RefusesPicturesItCannotHold) {
  struct Case {
    const char* what;
    uint8_t planes;
    uint16_t bytesPerLine, xMin, xMax;
    int16_t code;
  } cases[] = {{"scan line of exactly 16000 bytes", 4, 4000, 0, 7, pcx::kOk},
               {"scan line longer than the buffer", 4, 4001, 0, 7, pcx::kConversionFailed},
               {"no bytes per line", 1, 0, 0, 7, pcx::kConversionFailed},
               {"inverted window", 1, 1, 8, 7, pcx::kConversionFailed}};
  for (const Case& c : cases) {
    PcxBuilder pcx;
    pcx.version = 2;
    pcx.planes = c.planes;
    pcx.bytesPerLine = c.bytesPerLine;
    pcx.xMin = c.xMin;
    pcx.xMax = c.xMax;
    // Just 63 decoded bytes, far less than the 16000-byte scan line of the first case, which must
    // still succeed.
    pcx.run(63, 0x5A);
    VectorDibOutput out;
    EXPECT_EQ(convertBytes(pcx.bytes(), out), c.code) << c.what;
  }
  // 65536 x 65536 pixels of 24 bits would need a DIB beyond 32 bits of size.
  PcxBuilder huge;
  huge.bitsPerPixel = 8;
  huge.planes = 3;
  huge.xMax = 0xFFFF;
  huge.yMax = 0xFFFF;
  // Three planes of 5000 bytes make 15000, within the scan-line buffer, so that limit isn't the
  // reason for the refusal. The pixels alone would take 65536 x 65536 x 3 bytes, about three times
  // what 32 bits can count.
  huge.bytesPerLine = 5000;
  VectorDibOutput out;
  EXPECT_EQ(convertBytes(huge.bytes(), out), pcx::kConversionFailed);
}

TEST(PcxConvert, PadsShortScanLinesAndCutsLongOnes) {
  // 13 pixels of 8 bits: the DIB row has 16 bytes; a 14-byte scan line is padded with zeros.
  PcxBuilder pcx;
  pcx.bitsPerPixel = 8;
  pcx.xMax = 12;
  pcx.bytesPerLine = 14;
  pcx.literal(std::vector<uint8_t>(14, 0x42));
  // A version 5 picture of 8 bits fails without a trailing palette; its colours don't matter here.
  pcx.trailingPalette.assign(768, 0);
  VectorDibOutput out;
  ASSERT_EQ(convertBytes(pcx.bytes(), out), pcx::kOk);
  // Pixel 12 is at offset 12. Offset 13 is the scan line's own filler byte, copied as it stands,
  // and only the last two bytes are added as zeros.
  EXPECT_EQ(std::vector<uint8_t>(out.rowFromTop(0) + 12, out.rowFromTop(0) + 16), (std::vector<uint8_t>{0x42, 0x42, 0, 0}));
  // 8 pixels of 1 bit: the row has 4 bytes; a 6-byte scan line keeps only its first 4.
  PcxBuilder wide;
  wide.bytesPerLine = 6;
  wide.literal({1, 2, 3, 4, 5, 6});
  VectorDibOutput cut;
  ASSERT_EQ(convertBytes(wide.bytes(), cut), pcx::kOk);
  EXPECT_EQ(std::vector<uint8_t>(cut.rowFromTop(0), cut.rowFromTop(0) + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
