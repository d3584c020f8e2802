// PCX2DIB and PCX2MDIB over real files: BMP layout, failure codes and clean-up, the DIB block, and
// pictures made by netpbm and ImageMagick compared with ImageMagick's own reading of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fileio/pcx_error_box.h"
#include "kernel/locked_block.h"
#include "plfileio.h"
#include "win16.h"
#include "pcx_builder.h"
#include "pcx_memory.h"

namespace {

namespace fs = std::filesystem;

class PcxFiles : public testing::Test {
 protected:
  void SetUp() override {
    // A parameterised case's name holds a '/', which would make the folder a child of one that
    // is never removed.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::path(testing::TempDir()) / ("plfileio_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    blocksBefore_ = GlobalLiveBlocks(0, nullptr, 0);
  }
  void TearDown() override {
    EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), blocksBefore_) << "a global block leaked";
    fs::remove_all(dir_);
  }

  std::string host(const std::string& name) const { return (dir_ / name).string(); }
  // The DOS name of a file in the test folder (drive Z: is the host's root).
  std::string dos(const std::string& name) const { return "Z:" + host(name); }

  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(host(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> read(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The packed DIB of PCX2MDIB, or empty with the code in `code`.
  std::vector<uint8_t> blockOf(const std::string& name, SHORT& code) const {
    code = PCX2MDIB(0, dos(name).c_str());
    if (code <= 0) return {};
    const HGLOBAL block = HGLOBAL(code);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "the block must come back unlocked";
    platform::LockedBlock<const uint8_t> blockLock(block);
    const auto* bytes = blockLock.get();
    std::vector<uint8_t> dib(bytes, bytes + GlobalSize(block));
    blockLock.unlock();
    GlobalFree(block);
    return dib;
  }

  fs::path dir_;
  UINT blocksBefore_ = 0;
};

std::vector<uint8_t> smallPicture() {
  pcxtest::PcxBuilder pcx;
  pcx.xMax = 12;
  pcx.yMax = 2;
  pcx.bytesPerLine = 2;
  pcx.headerPalette[3] = pcx.headerPalette[4] = pcx.headerPalette[5] = 0xFF;
  pcx.literal({0xF0, 0x0F, 0xAA, 0x55}).run(2, 0xFF);
  return pcx.bytes();
}

TEST_F(PcxFiles, BmpFileHoldsTheFileHeaderAndTheDib) {
  write("a.pcx", smallPicture());
  write("a.bmp", std::vector<uint8_t>(5000, 0xEE));  // an existing file is truncated
  ASSERT_EQ(PCX2DIB(0, dos("a.pcx").c_str(), dos("a.bmp").c_str()), 0);
  const std::vector<uint8_t> bmp = read("a.bmp");
  pcxtest::MemoryInput in(smallPicture());
  pcxtest::VectorDibOutput dib;
  ASSERT_EQ(pcx::convert(in, dib), 0);
  ASSERT_EQ(bmp.size(), 14 + dib.dib.size());
  const std::vector<uint8_t> fileHeader = {'B', 'M', uint8_t(bmp.size()), 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bmp.begin(), bmp.begin() + 14), fileHeader);
  EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 14, bmp.end()), dib.dib);

  SHORT code = 0;
  EXPECT_EQ(blockOf("a.pcx", code), dib.dib);
}

TEST_F(PcxFiles, BmpFileHasItsFullSizeWhenThePictureHasNoData) {
  std::vector<uint8_t> empty = smallPicture();
  empty.resize(128);
  write("empty.pcx", empty);
  ASSERT_EQ(PCX2DIB(0, dos("empty.pcx").c_str(), dos("empty.bmp").c_str()), 0);
  EXPECT_EQ(read("empty.bmp").size(), 14u + 40 + 8 + 3 * 4);
}

TEST_F(PcxFiles, FailuresReturnTheirCodesAndLeaveNothingBehind) {
  std::vector<uint8_t> notPcx = smallPicture();
  notPcx[0] = 'B';
  write("not.pcx", notPcx);
  std::vector<uint8_t> twoBit = smallPicture();
  twoBit[3] = 2;
  write("twobit.pcx", twoBit);
  write("a.pcx", smallPicture());

  struct Case {
    const char* pcx;
    std::string bmp;
    SHORT code;
  } cases[] = {{"not.pcx", dos("not.bmp"), -5},
               {"twobit.pcx", dos("twobit.bmp"), -4},
               {"missing.pcx", dos("missing.bmp"), -1},
               {"a.pcx", dos("no/such/folder/a.bmp"), -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(PCX2DIB(0, dos(c.pcx).c_str(), c.bmp.c_str()), c.code) << c.pcx;
    if (c.code != -2) {
      SHORT code = 0;
      EXPECT_TRUE(blockOf(c.pcx, code).empty());
      EXPECT_EQ(code, c.code) << c.pcx;
    }
  }
  EXPECT_FALSE(fs::exists(host("not.bmp")));
  EXPECT_FALSE(fs::exists(host("twobit.bmp")));
  EXPECT_FALSE(fs::exists(host("missing.bmp")));
  EXPECT_EQ(PCX2DIB(0, nullptr, dos("x.bmp").c_str()), -1);
  EXPECT_EQ(PCX2MDIB(0, nullptr), -1);
}

// ----- Pictures made by independent tools -----------------------------------------------------

bool haveTools() {
  return std::system("command -v ppmtopcx > /dev/null && command -v pcxtoppm > /dev/null && "
                     "command -v /usr/bin/compare > /dev/null && "
                     "command -v /usr/bin/convert > /dev/null") == 0;
}

// A binary PPM of `width` x `height` whose pixels take at most `colours` values. Two colours are
// black and white, the only ones ImageMagick gives a 1-bit PCX file whatever its header palette.
std::vector<uint8_t> ppm(int width, int height, int colours, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> palette(size_t(colours) * 3);
  for (auto& b : palette) b = uint8_t(random());
  if (colours == 2) palette = {0, 0, 0, 255, 255, 255};
  const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<uint8_t> bytes(header.begin(), header.end());
  for (int i = 0; i < width * height; ++i) {
    const size_t c = random() % unsigned(colours);
    // Runs of equal pixels give the encoder runs, some of them crossing scan lines.
    const int repeat = random() % 4 == 0 ? 1 + int(random() % 9) : 1;
    for (int k = 0; k < repeat && i < width * height; ++k, ++i) bytes.insert(bytes.end(), &palette[3 * c], &palette[3 * c + 3]);
    --i;
  }
  return bytes;
}

// How often the converter's input buffer ends on a run-count byte while reading `file`.
int runsCrossingTheBuffer(const std::vector<uint8_t>& file) {
  int crossings = 0;
  size_t start = 128;
  while (start < file.size()) {
    const size_t end = std::min(start + 16000, file.size());
    size_t i = start;
    while (i < end) {
      if (file[i] >= 0xC0) {
        if (i + 1 == end) break;
        i += 2;
      } else {
        ++i;
      }
    }
    if (i < end && end < file.size()) ++crossings;
    start = i;
    if (i == end && end == file.size()) break;
  }
  return crossings;
}

// ImageMagick's count of differing pixels between our BMP and another picture file. Each BMP is
// checked against the source picture, netpbm's reading of the PCX file (pcxtoppm) and
// ImageMagick's reading of it; the last is left out for 1-bit files, whose header palette
// ImageMagick ignores (it shows bit 0 as white where the palette and netpbm say black).
long differingPixels(const std::string& bmp, const std::string& pcx) {
  const std::string command = "/usr/bin/compare -metric AE '" + bmp + "' '" + pcx + "' null: 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char text[256] = {};
  const size_t n = fread(text, 1, sizeof text - 1, pipe);
  pclose(pipe);
  text[n] = 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end == text ? -1 : long(value);
}

struct ToolCase {
  const char* name;
  int width, height, colours;
  const char* make;  // shell command from in.ppm to out.pcx
  uint8_t bits, planes;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ToolPictures : public PcxFiles, public testing::WithParamInterface<ToolCase> {};

TEST_P(ToolPictures, ConvertAsImageMagickReadsThem) {
  if (!haveTools()) GTEST_SKIP() << "needs netpbm and ImageMagick";
  const ToolCase& c = GetParam();
  write("in.ppm", ppm(c.width, c.height, c.colours, unsigned(c.width * 7919 + c.height)));
  const std::string command = "cd '" + dir_.string() + "' && " + c.make + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<uint8_t> pcxFile = read("out.pcx");
  ASSERT_GE(pcxFile.size(), 128u);
  ASSERT_EQ(pcxFile[3], c.bits);
  ASSERT_EQ(pcxFile[65], c.planes);

  ASSERT_EQ(PCX2DIB(0, dos("out.pcx").c_str(), dos("out.bmp").c_str()), 0);
  if (c.bits != 1) {
    EXPECT_EQ(differingPixels(host("out.bmp"), host("out.pcx")), 0) << "against ImageMagick's reading";
  }
  ASSERT_EQ(std::system(("pcxtoppm '" + host("out.pcx") + "' > '" + host("netpbm.ppm") + "' 2>/dev/null").c_str()), 0);
  EXPECT_EQ(differingPixels(host("out.bmp"), host("netpbm.ppm")), 0) << "against netpbm's reading";
  EXPECT_EQ(differingPixels(host("out.bmp"), host("in.ppm")), 0) << "against the picture itself";
  SHORT code = 0;
  const std::vector<uint8_t> block = blockOf("out.pcx", code);
  const std::vector<uint8_t> bmp = read("out.bmp");
  ASSERT_GT(code, 0);
  EXPECT_EQ(block, std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
  if (std::string(c.name).find("crossing") != std::string::npos) {
    EXPECT_GT(runsCrossingTheBuffer(pcxFile), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolPictures,
    testing::Values(ToolCase{"netpbm_1bit", 13, 9, 2, "/usr/bin/convert in.ppm in.pbm && ppmtopcx in.pbm > out.pcx", 1, 1},
                    ToolCase{"netpbm_4planes", 21, 7, 16, "ppmtopcx -planes=4 in.ppm > out.pcx", 1, 4},
                    ToolCase{"netpbm_8bit", 37, 11, 200, "ppmtopcx -8bit in.ppm > out.pcx", 8, 1},
                    ToolCase{"netpbm_24bit", 33, 5, 5000, "ppmtopcx -24bit in.ppm > out.pcx", 8, 3},
                    ToolCase{"imagemagick_8bit", 29, 13, 180, "/usr/bin/convert in.ppm -type palette out.pcx", 8, 1},
                    ToolCase{"imagemagick_24bit", 31, 17, 9000, "/usr/bin/convert in.ppm -type truecolor out.pcx", 8, 3},
                    ToolCase{"netpbm_24bit_runs_crossing_the_buffer", 401, 211, 60000,
                             "ppmtopcx -24bit in.ppm > out.pcx", 8, 3},
                    ToolCase{"netpbm_8bit_runs_crossing_the_buffer", 611, 123, 256, "ppmtopcx -8bit in.ppm > out.pcx", 8, 1}),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(PcxFiles, ShowsItsErrorBoxOnlyWhenAsked) {
  int id = 0;
  PltTestAnswerMessageBox(fileio::pcxErrorCaption(), IDOK);
  EXPECT_EQ(PCX2MDIB(0, dos("missing.pcx").c_str()), -1);
  EXPECT_TRUE(PltTestTakeAnswer(fileio::pcxErrorCaption(), &id)) << "no box without flag 8";

  PltTestAnswerMessageBox(fileio::pcxErrorCaption(), IDOK);
  EXPECT_EQ(PCX2MDIB(PCX_SHOW_ERRORS, dos("missing.pcx").c_str()), -1);
  EXPECT_FALSE(PltTestTakeAnswer(fileio::pcxErrorCaption(), &id)) << "the box took the answer";

  PltTestAnswerMessageBox(fileio::pcxErrorCaption(), IDOK);
  EXPECT_EQ(PCX2DIB(PCX_SHOW_ERRORS | 1, dos("missing.pcx").c_str(), dos("x.bmp").c_str()), -1);
  EXPECT_FALSE(PltTestTakeAnswer(fileio::pcxErrorCaption(), &id));
}

TEST(PcxErrorBox, HasATextForEveryFailure) {
  EXPECT_LE(std::strlen(fileio::pcxErrorCaption()), 19u);
  for (SHORT code : {-1, -2, -4, -5}) {
    ASSERT_NE(fileio::pcxErrorText(code), nullptr) << code;
    EXPECT_LE(std::strlen(fileio::pcxErrorText(code)), 59u);
  }
  EXPECT_EQ(fileio::pcxErrorText(-3), nullptr);
  EXPECT_EQ(fileio::pcxErrorText(0), nullptr);
}

}  // namespace

namespace {

TEST_F(PcxFiles, NoBlockHandleReadsAsAFailureCode) {
  // Walk the selectors until the next block would get 0xFFFF, the bits of the code -1.
  bool ready = false;
  for (int i = 0; i < 10000 && !ready; ++i) {
    const HGLOBAL probe = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(probe, 0);
    ready = probe == 0xFFF7;
    GlobalFree(probe);
  }
  if (!ready) GTEST_SKIP() << "the layer never issued the selector before 0xFFFF";
  write("a.pcx", smallPicture());
  const SHORT result = PCX2MDIB(0, dos("a.pcx").c_str());
  ASSERT_NE(result, -1);
  ASSERT_NE(result, 0);
  const HGLOBAL block = HGLOBAL(WORD(result));
  EXPECT_NE(block, 0xFFFF);
  EXPECT_GE(GlobalSize(block), 40u);
  GlobalFree(block);
}

}  // namespace
