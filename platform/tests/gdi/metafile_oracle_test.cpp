// The fixture metafiles played by the layer and by an independent renderer (libwmf's wmf2gd)
// look alike: every inked pixel of one picture has a pixel of about its colour near it in the other.
// The tolerance is tight enough that leaving out one drawing record fails, which the test shows by
// playing each picture once more without the record whose absence shows most.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gdi_fixture.h"

namespace {

// An RGB picture; white where nothing is painted.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
  bool Ink(int x, int y) const { return at(x, y) != 0xFFFFFF; }
};

// A PNG as wmf2gd writes it: transparent pixels count as white.
bool ReadPng(const std::string& path, Picture& p) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  cairo_surface_flush(s);
  p.width = cairo_image_surface_get_width(s);
  p.height = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s) / 4;
  auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  p.px.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint32_t v = data[static_cast<size_t>(y) * stride + x];
      uint32_t a = v >> 24;
      if (alpha && a < 128) {
        v = 0xFFFFFF;
      } else if (alpha && a < 255) {  // premultiplied
        auto un = [&](int shift) { return std::min<uint32_t>(255, ((v >> shift) & 0xFF) * 255 / a) << shift; };
        v = un(16) | un(8) | un(0);
      }
      p.px[static_cast<size_t>(y) * p.width + x] = v & 0xFFFFFF;
    }
  cairo_surface_destroy(s);
  return true;
}

Picture FromCanvas(const Canvas& c) {
  std::string path = TempDir() + "/played.png";
  Picture p;
  if (!PltWriteDCToPNG(c.dc(), path.c_str()) || !ReadPng(path, p)) ADD_FAILURE() << "cannot read the played picture";
  return p;
}

// Where the ink lies: the columns and rows below which 2% and above which 98% of the ink pixels
// fall (left, top, right, bottom), so that a stray stroke of one renderer does not move the frame.
std::array<int, 4> InkBox(const Picture& p) {
  std::vector<long> columns(p.width, 0), rows(p.height, 0);
  long total = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.Ink(x, y)) ++columns[x], ++rows[y], ++total;
  auto at = [&](const std::vector<long>& counts, double share) {
    long seen = 0;
    for (size_t i = 0; i < counts.size(); ++i)
      if ((seen += counts[i]) > share * total) return static_cast<int>(i);
    return static_cast<int>(counts.size());
  };
  return {at(columns, 0.02), at(rows, 0.02), at(columns, 0.98) + 1, at(rows, 0.98) + 1};
}

bool Close(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d <= 120;
}

// Ink pixels of `a` without a pixel of about the same colour within `radius` in `b`.
long Unmatched(const Picture& a, const Picture& b, int radius, long& ink) {
  long missing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!a.Ink(x, y)) continue;
      ++ink;
      bool found = false;
      for (int dy = -radius; dy <= radius && !found; ++dy)
        for (int dx = -radius; dx <= radius && !found; ++dx) {
          int u = x + dx, v = y + dy;
          found = u >= 0 && v >= 0 && u < b.width && v < b.height && Close(a.at(x, y), b.at(u, v));
        }
      missing += !found;
    }
  return missing;
}

// The picture in cells of kCell x kCell pixels, each marked when it holds ink. Glyph shapes differ
// between the two renderers' fonts; which cells hold ink does not, and a record left out empties a
// run of cells.
constexpr int kCell = 6;
Picture Cells(const Picture& p) {
  Picture c;
  c.width = (p.width + kCell - 1) / kCell;
  c.height = (p.height + kCell - 1) / kCell;
  c.px.assign(static_cast<size_t>(c.width) * c.height, 0xFFFFFF);
  std::vector<int> count(c.px.size(), 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.Ink(x, y)) ++count[static_cast<size_t>(y / kCell) * c.width + x / kCell];
  for (size_t i = 0; i < count.size(); ++i)
    if (count[i] >= 3) c.px[i] = 0;
  return c;
}

// Per thousand of all ink (pixels, or cells), how many have no match near them in the other picture.
long Mismatch(const Picture& ours, const Picture& theirs, int radius) {
  long ink = 0;
  long missing = Unmatched(ours, theirs, radius, ink) + Unmatched(theirs, ours, radius, ink);
  return ink ? missing * 1000 / ink : 0;
}

// Where a playing lands: the viewport over a picture of the reference's size.
struct Frame {
  int width = 0, height = 0;
  double originX = 0, originY = 0, extentX = 1, extentY = 1;
};

Picture PlayIn(const std::vector<uint8_t>& bytes, const Frame& f) {
  Canvas c(f.width, f.height);
  HMETAFILE mf = PltMetaFileFromBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
  EXPECT_NE(mf, 0);
  SaveDC(c.dc());
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExt(c.dc(), f.width / 2, f.height / 2);  // a metafile that sets no window extent draws in pixels
  SetViewportOrg(c.dc(), static_cast<int>(std::lround(f.originX)), static_cast<int>(std::lround(f.originY)));
  SetViewportExt(c.dc(), static_cast<int>(std::lround(f.extentX)), static_cast<int>(std::lround(f.extentY)));
  PlayMetaFile(c.dc(), mf);
  RestoreDC(c.dc(), -1);
  DeleteMetaFile(mf);
  return FromCanvas(c);
}

// The frame that puts the metafile's ink where the reference picture's is: a first playing on a
// larger picture finds where the ink falls, and that box is mapped onto the reference's.
Frame FrameFor(const std::vector<uint8_t>& bytes, const Picture& reference) {
  const int w = reference.width, h = reference.height;
  Frame first{2 * w, 2 * h, w / 2.0, h / 2.0, w / 2.0, h / 2.0};
  std::array<int, 4> a = InkBox(PlayIn(bytes, first)), c = InkBox(reference);
  double sx = a[2] > a[0] ? double(c[2] - c[0]) / (a[2] - a[0]) : 1;
  double sy = a[3] > a[1] ? double(c[3] - c[1]) / (a[3] - a[1]) : 1;
  return Frame{w, h, c[0] + (first.originX - a[0]) * sx, c[1] + (first.originY - a[1]) * sy, first.extentX * sx,
               first.extentY * sy};
}

// Offsets of the records that draw (lines, figures, polygons, text, blits), largest first.
std::vector<size_t> DrawingRecords(const std::vector<uint8_t>& bytes) {
  size_t start = bytes.size() > 22 && bytes[0] == 0xD7 && bytes[1] == 0xCD ? 22 : 0;
  auto word = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
  static const uint32_t kDrawing[] = {0x0213, 0x0325, 0x0324, 0x0538, 0x041B, 0x0418, 0x061C, 0x0817, 0x081A,
                                      0x0830, 0x0521, 0x0A32, 0x0B41, 0x0F43, 0x0940, 0x061D, 0x0626, 0x0228};
  std::vector<std::pair<uint32_t, size_t>> found;
  size_t at = start + word(start + 2) * 2;
  while (at + 6 <= bytes.size()) {
    uint32_t size = word(at) | word(at + 2) << 16;
    uint32_t function = word(at + 4);
    if (size < 3 || at + size * 2 > bytes.size() || function == 0) break;
    if (std::find(std::begin(kDrawing), std::end(kDrawing), function) != std::end(kDrawing)) found.push_back({size, at});
    at += size * 2;
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  std::vector<size_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

// The metafile with the record at `at` made one that no player acts on.
std::vector<uint8_t> Without(std::vector<uint8_t> bytes, size_t at) {
  bytes[at + 4] = 0xFF;
  bytes[at + 5] = 0x0F;
  return bytes;
}

long Differing(const Picture& a, const Picture& b) {
  long n = 0;
  for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

// How alike the two pictures must be, per thousand of their ink: pixel by pixel within two pixels
// and of about the same colour, or (for pictures mostly of text) cell by cell. The text pictures
// keep some distance where the other renderer falls short: it draws no bracket pieces of the
// symbol font and ignores the character extra space.
struct OracleCase {
  const char* file;
  bool byCells;
  long tolerance;
};

void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.file; }

long MismatchOf(const OracleCase& c, const Picture& ours, const Picture& theirs) {
  return c.byCells ? Mismatch(Cells(ours), Cells(theirs), 1) : Mismatch(ours, theirs, 2);
}

class GdiMetafileOracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(GdiMetafileOracle, PlaysAsAnIndependentRendererDoes) {
  const OracleCase& k = GetParam();
  const char* root = std::getenv("PELTRA_FIXTURES");
  std::string file = std::string(root ? root : "") + "/wmf/" + k.file;
  if (!root || !std::filesystem::exists(file)) GTEST_SKIP() << "no fixtures";
  if (access("/usr/bin/wmf2gd", X_OK) != 0) GTEST_SKIP() << "wmf2gd (libwmf-bin) not installed";
  std::string png = TempDir() + "/" + k.file + ".png";
  std::string command = "/usr/bin/wmf2gd --maxwidth=400 --maxheight=400 --maxpect -o '" + png + "' '" + file +
                        "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  Picture theirs;
  ASSERT_TRUE(ReadPng(png, theirs));
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Frame frame = FrameFor(bytes, theirs);
  Picture ours = PlayIn(bytes, frame);
  long mismatch = MismatchOf(k, ours, theirs);
  EXPECT_LE(mismatch, k.tolerance);
  // The same picture less the one record (of the largest dozen) whose absence shows most.
  std::vector<uint8_t> best;
  long shown = 0;
  std::vector<size_t> records = DrawingRecords(bytes);
  for (size_t i = 0; i < records.size() && i < 12; ++i) {
    std::vector<uint8_t> less = Without(bytes, records[i]);
    long n = Differing(PlayIn(less, frame), ours);
    if (n > shown) shown = n, best = less;
  }
  ASSERT_FALSE(best.empty());
  long without = MismatchOf(k, PlayIn(best, frame), theirs);
  EXPECT_GT(without, k.tolerance) << "a missing record would pass";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GdiMetafileOracle,
                         ::testing::Values(OracleCase{"2doorvan.wmf", false, 200}, OracleCase{"anim0002.wmf", false, 30},
                                           OracleCase{"ant.wmf", false, 60}, OracleCase{"arrow01.wmf", false, 50},
                                           OracleCase{"fjftest.wmf", false, 170}, OracleCase{"formula1.wmf", true, 10},
                                           OracleCase{"formula2.wmf", true, 40}, OracleCase{"fulltest.wmf", true, 100},
                                           OracleCase{"p0000001.wmf", true, 110}, OracleCase{"sample2.wmf", false, 50},
                                           OracleCase{"text.wmf", true, 410}),
                         [](const ::testing::TestParamInfo<OracleCase>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
