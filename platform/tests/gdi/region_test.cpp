// Region combinations against a pixel oracle: every operator keeps exactly the pixels it should, and
// the result is in its one banded form (so that equal pixel sets give equal rectangles and the same
// complexity).
#include <random>

#include "gdi/gdi_internal.h"
#include "gdi_fixture.h"

namespace {

constexpr int kGrid = 24;

gdi::Rgn RandomRegion(std::mt19937& random, int pieces) {
  gdi::Rgn g;
  std::uniform_int_distribution<int> at(0, kGrid), size(1, 9);
  for (int i = 0; i < pieces; ++i) {
    int l = at(random), t = at(random);
    g = gdi::combineRegions(g, gdi::Rgn::fromRect(gdi::IRect{l, t, l + size(random), t + size(random)}),
                            i % 3 == 2 ? RGN_DIFF : RGN_OR);
  }
  return g;
}

// Bands sorted top to bottom and apart, each band's rectangles sorted and apart, and no band equal to
// the band just above it.
void ExpectBanded(const gdi::Rgn& g) {
  size_t bandStart = 0, prevStart = 0, prevEnd = 0;
  while (bandStart < g.rects.size()) {
    size_t end = bandStart;
    const gdi::IRect& first = g.rects[bandStart];
    while (end < g.rects.size() && g.rects[end].top == first.top && g.rects[end].bottom == first.bottom) ++end;
    for (size_t i = bandStart; i < end; ++i) {
      ASSERT_FALSE(g.rects[i].Empty());
      if (i > bandStart) {
        ASSERT_LT(g.rects[i - 1].right, g.rects[i].left);
      }
    }
    if (bandStart > 0) {
      const gdi::IRect& above = g.rects[prevStart];
      ASSERT_LE(above.bottom, first.top);
      bool same = above.bottom == first.top && prevEnd - prevStart == end - bandStart;
      for (size_t i = 0; same && i < end - bandStart; ++i)
        same = g.rects[prevStart + i].left == g.rects[bandStart + i].left &&
               g.rects[prevStart + i].right == g.rects[bandStart + i].right;
      ASSERT_FALSE(same) << "band at " << first.top << " repeats the band above";
    }
    prevStart = bandStart;
    prevEnd = end;
    bandStart = end;
  }
}

struct ModeCase {
  const char* name;
  int mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class RegionCombine : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RegionCombine, KeepsThePixelsOfTheOperator) {
  const int mode = GetParam().mode;
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    gdi::Rgn a = RandomRegion(random, 1 + round % 6), b = RandomRegion(random, 1 + round % 4);
    if (round % 10 == 0) b = gdi::Rgn::fromRect(gdi::IRect{-2, -2, kGrid + 12, kGrid + 12});  // holds a
    if (round % 10 == 1) b = gdi::Rgn{};
    gdi::Rgn c = gdi::combineRegions(a, b, mode);
    ASSERT_NO_FATAL_FAILURE(ExpectBanded(c)) << "round " << round;
    for (int y = -1; y < kGrid + 11; ++y)
      for (int x = -1; x < kGrid + 11; ++x) {
        bool inA = a.contains(x, y), inB = b.contains(x, y);
        bool want = mode == RGN_AND ? inA && inB : mode == RGN_OR ? inA || inB : mode == RGN_XOR ? inA != inB : inA && !inB;
        ASSERT_EQ(c.contains(x, y), want) << "round " << round << " at " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionCombine,
                         ::testing::Values(ModeCase{"And", RGN_AND}, ModeCase{"Or", RGN_OR}, ModeCase{"Xor", RGN_XOR},
                                           ModeCase{"Diff", RGN_DIFF}));

}  // namespace
