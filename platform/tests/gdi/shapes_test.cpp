// Pixels covered by the drawing calls: inclusive and exclusive edges, pens, brushes, raster
// operations, clipping and mapping modes.
#include <unistd.h>

#include <filesystem>

#include "gdi_fixture.h"

// One directory per test program, removed when the program ends.
std::string TempDir() {
  struct Dir {
    // The process id keeps the directories of test programs running at the same time apart.
    std::string path = std::filesystem::temp_directory_path() / ("gdi-test-" + std::to_string(getpid()));
    Dir() { std::filesystem::create_directories(path); }
    ~Dir() {
      // With an error_code, remove_all reports a failure there instead of throwing, and an
      // exception leaving this destructor would end the program.
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  // Being a local static, the directory is created on the first call, shared by later calls and
  // removed during normal program exit.
  static Dir dir;
  return dir.path;
}

namespace {

struct PixelCase {
  int x, y;
  COLORREF expected;
};

// Uses EXPECT, not ASSERT, so one wrong pixel does not hide the others; the label tells which
// figure of a test failed.
void ExpectPixels(const Canvas& c, const std::vector<PixelCase>& cases, const char* what) {
  for (const PixelCase& p : cases)
    EXPECT_EQ(c.at(p.x, p.y), p.expected) << what << " at (" << p.x << "," << p.y << ")";
}

// Right and bottom edges are exclusive: Rectangle(2, 2, 8, 6) covers columns 2 to 7 and rows 2 to
// 5, with the pen's outline inside that box and the brush within it.
TEST(GdiShapes, FiguresCoverWindowsPixels) {
  Canvas c(40, 40);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(c.dc(), red);
  Rectangle(c.dc(), 2, 2, 8, 6);
  ExpectPixels(c, {{2, 2, kBlack}, {7, 2, kBlack}, {7, 5, kBlack}, {2, 5, kBlack}, {3, 3, kRed}, {6, 4, kRed},
                   {8, 2, kWhite}, {2, 6, kWhite}, {8, 6, kWhite}, {1, 1, kWhite}},
               "Rectangle");

  // Covers columns 10 to 13 and rows 10 to 12, so (14,12) and (13,13) are the first pixels
  // outside.
  RECT r{10, 10, 14, 13};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ExpectPixels(c, {{10, 10, kBlack}, {13, 12, kBlack}, {14, 12, kWhite}, {13, 13, kWhite}, {9, 10, kWhite}},
               "FillRect");

  // The frame is one pixel thick and lies inside the rectangle: (24,5) is its last corner, and
  // (22,3) in the middle is left as it was.
  RECT f{20, 2, 25, 6};
  FrameRect(c.dc(), &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ExpectPixels(c, {{20, 2, kBlack}, {24, 5, kBlack}, {22, 3, kWhite}, {25, 5, kWhite}}, "FrameRect");

  // The first line stops at (4,30); (5,30) is black only because the second line starts there.
  // That line in turn leaves out its own end, (5,35).
  MoveTo(c.dc(), 0, 30);
  LineTo(c.dc(), 5, 30);
  LineTo(c.dc(), 5, 35);
  ExpectPixels(c, {{0, 30, kBlack}, {4, 30, kBlack}, {5, 30, kBlack}, {5, 34, kBlack}, {5, 35, kWhite}},
               "LineTo leaves out the last point");
  // The current position is the end point given to LineTo, although that pixel was not painted. x
  // is in the low word, y in the high word.
  EXPECT_EQ(GetCurrentPosition(c.dc()), static_cast<DWORD>(MAKELONG(5, 35)));

  // Without a pen the figure loses its last column and row: the box 30 to 35 is filled from 30 to
  // 33, not to 34.
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 30, 30, 35, 35);
  ExpectPixels(c, {{30, 30, kRed}, {33, 33, kRed}, {34, 33, kWhite}, {33, 34, kWhite}}, "Rectangle without pen");
  // The old brush goes back first, so that the red one is no longer selected when it is deleted.
  SelectObject(c.dc(), oldBrush);
  DeleteObject(red);
}

// The pen outlines a pie's arc and both radii, and a chord's arc and its chord line.
TEST(GdiShapes, PieAndChordStrokeTheirStraightSides) {
  Canvas c(60, 60);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), red);
  // The upper right quarter of the circle in (10,10)-(50,50), centre (30,30).
  Pie(c.dc(), 10, 10, 50, 50, 50, 30, 30, 10);
  // The first four points lie on the two radii, two on each; (40,20) is inside the quarter, and
  // the last two lie below and to the left of it.
  ExpectPixels(c, {{35, 30, kBlack}, {45, 30, kBlack}, {30, 15, kBlack}, {30, 25, kBlack}, {40, 20, kRed},
                   {40, 35, kWhite}, {25, 20, kWhite}},
               "pie");
  c.Clear(kWhite);
  Chord(c.dc(), 10, 10, 50, 50, 50, 30, 30, 10);
  // The chord runs from (50,30) to (30,10) and crosses column 40 near row 20. The rows around it
  // are searched so that rounding may shift the line; the arc crosses this column near row 13,
  // outside the search, and cannot be mistaken for it.
  int chordInk = 0;
  for (int y = 17; y < 25; ++y) chordInk += c.at(40, y) == kBlack;
  EXPECT_GE(chordInk, 1) << "no chord line";
  // (40,15) lies between arc and chord and is filled. (35,30) was on the pie's radius and must now
  // stay white.
  ExpectPixels(c, {{40, 15, kRed}, {40, 26, kWhite}, {35, 30, kWhite}}, "chord");
  SelectObject(c.dc(), old);
  DeleteObject(red);
}

// Both pens are 3 wide and draw the same box, whose pixels run from 5 to 14. The inside frame
// takes 5 to 7 and leaves 4 alone; the centred pen straddles the edge pixel, taking 4 to 6 on the
// left and reaching 15 on the right.
TEST(GdiShapes, InsideFramePenStaysInsideTheBox) {
  Canvas c(30, 30);
  HPEN inside = CreatePen(PS_INSIDEFRAME, 3, kBlue);
  HPEN centred = CreatePen(PS_SOLID, 3, kBlue);
  HGDIOBJ old = SelectObject(c.dc(), inside);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  Rectangle(c.dc(), 5, 5, 15, 15);
  ExpectPixels(c, {{5, 5, kBlue}, {7, 7, kBlue}, {8, 8, kWhite}, {14, 14, kBlue}, {4, 5, kWhite}, {15, 10, kWhite}},
               "PS_INSIDEFRAME");
  c.Clear(kWhite);
  SelectObject(c.dc(), centred);
  Rectangle(c.dc(), 5, 5, 15, 15);
  ExpectPixels(c, {{4, 10, kBlue}, {6, 10, kBlue}, {7, 10, kWhite}, {15, 10, kBlue}, {3, 10, kWhite}},
               "centred pen");
  SelectObject(c.dc(), old);
  DeleteObject(inside);
  DeleteObject(centred);
}

TEST(GdiShapes, EllipseAndArcStayInTheirBox) {
  Canvas c(40, 40);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(c.dc(), red);
  // An odd box of 21 pixels has a true middle pixel, 10, so the outline must touch all four sides
  // there: 0 and 20 in each direction.
  Ellipse(c.dc(), 0, 0, 21, 21);
  ExpectPixels(c, {{10, 10, kRed}, {10, 0, kBlack}, {0, 10, kBlack}, {20, 10, kBlack}, {10, 20, kBlack},
                   {0, 0, kWhite}, {20, 20, kWhite}, {21, 10, kWhite}},
               "Ellipse");
  c.Clear(kWhite);
  // The upper half: counter-clockwise from the right end to the left end.
  Arc(c.dc(), 0, 0, 21, 21, 21, 10, 0, 10);
  EXPECT_EQ(c.at(10, 0), kBlack);
  EXPECT_EQ(c.at(10, 20), kWhite);
  c.Clear(kWhite);
  // The same two end points as the arc, now closed and filled: only the half above the centre may
  // turn red.
  Pie(c.dc(), 0, 0, 21, 21, 21, 10, 0, 10);
  EXPECT_EQ(c.at(10, 5), kRed);
  EXPECT_EQ(c.at(10, 15), kWhite);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

// Figures painted again elsewhere, or of another size or kind in the same place, cover what
// they would cover painted first.
TEST(GdiShapes, FiguresPaintedAgainCoverTheirOwnPixels) {
  Canvas c(60, 60);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(c.dc(), red);
  Ellipse(c.dc(), 0, 0, 21, 17);
  // The reference picture, stored row by row: pixel (x,y) is at index y * 21 + x.
  std::vector<COLORREF> first;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 21; ++x) first.push_back(c.at(x, y));
  c.Clear(kWhite);
  // The same 21 by 17 size moved by (30,25), so each pixel must equal the reference pixel at that
  // offset.
  Ellipse(c.dc(), 30, 25, 51, 42);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 21; ++x) ASSERT_EQ(c.at(30 + x, 25 + y), first[static_cast<size_t>(y) * 21 + x]) << x << "," << y;
  c.Clear(kWhite);
  Ellipse(c.dc(), 0, 0, 31, 17);  // wider: its right end lies beyond the first one's box
  EXPECT_EQ(c.at(25, 8), kRed);
  EXPECT_EQ(c.at(30, 8), kBlack);
  c.Clear(kWhite);
  RoundRect(c.dc(), 0, 0, 21, 17, 8, 8);  // the same box, another figure: it reaches nearer the corners
  EXPECT_EQ(c.at(10, 8), kRed);
  // Either outline or fill will do here; what matters is that the pixel is covered at all.
  EXPECT_NE(c.at(1, 1), kWhite);

  // Polygons likewise: moved, they cover the same pixels moved; the same box with other points or
  // another fill mode covers its own.
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // The points visit every second corner of a pentagon, so the edges cross and wind twice around
  // the middle. Alternate filling therefore leaves the middle empty and winding filling paints it.
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  // Clears the canvas and draws the star moved by (dx,dy). The skew shifts only the top point: 3
  // takes it from x = 10 to 13, still within 0 to 20, so the bounding box does not change.
  auto starAt = [&](int dx, int dy, int skew) {
    POINT moved[5];
    for (int i = 0; i < 5; ++i)
      moved[i] = POINT{static_cast<int16_t>(star[i].x + dx + (i == 0 ? skew : 0)), static_cast<int16_t>(star[i].y + dy)};
    c.Clear(kWhite);
    Polygon(c.dc(), moved, 5);
  };
  starAt(0, 0, 0);
  auto starPixels = [&] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 21; ++x) pixels.push_back(c.at(x, y));
    return pixels;
  };
  const std::vector<COLORREF> starred = starPixels();
  EXPECT_EQ(c.at(10, 10), kWhite);  // alternate filling leaves the middle of the star
  starAt(30, 25, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 21; ++x) ASSERT_EQ(c.at(30 + x, 25 + y), starred[static_cast<size_t>(y) * 21 + x]) << x << "," << y;
  starAt(0, 0, 3);  // the top point moved right, the box the same
  EXPECT_NE(starPixels(), starred);
  // The same points in the same place as the first star, so only the fill mode can make the middle
  // red.
  SetPolyFillMode(c.dc(), WINDING);
  starAt(0, 0, 0);
  EXPECT_EQ(c.at(10, 10), kRed);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

// Each call in the loop combines the destination by XOR with a value that depends on position but
// not on what is already there; inverting is XOR with all ones. The second pass therefore cancels
// the first, whatever the overlaps.
TEST(GdiShapes, XorDrawingTwiceRestores) {
  Canvas c(40, 30);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, kBlue);
  SelectObject(c.dc(), hatch);
  // Drawn before the raster operation changes, so there is a picture to restore and not just a
  // blank canvas.
  Ellipse(c.dc(), 3, 3, 30, 25);
  std::vector<COLORREF> before = c.pixels();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(12, 200, 90));
  SelectObject(c.dc(), pen);
  SetROP2(c.dc(), R2_XORPEN);
  RECT r{5, 4, 33, 20};
  for (int pass = 0; pass < 2; ++pass) {
    Rectangle(c.dc(), 1, 1, 35, 28);
    MoveTo(c.dc(), 0, 0);
    LineTo(c.dc(), 39, 29);
    InvertRect(c.dc(), &r);
    DrawFocusRect(c.dc(), &r);
    PatBlt(c.dc(), 2, 2, 20, 20, PATINVERT);
    PatBlt(c.dc(), 10, 5, 9, 9, DSTINVERT);
  }
  EXPECT_EQ(c.pixels(), before);
  SetROP2(c.dc(), R2_COPYPEN);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(hatch);
}

TEST(GdiShapes, PatternBrushFollowsTheBrushOrigin) {
  Canvas c(24, 24);
  // One black pixel at (0,0) of an 8x8 white monochrome pattern.
  uint8_t bits[16];
  // Rows of a monochrome bitmap are padded to 16 bits: each 8-pixel row takes one byte of pixels
  // and one of padding.
  for (int i = 0; i < 16; i += 2) {
    bits[i] = 0xFF;
    bits[i + 1] = 0;
  }
  // The highest bit is the leftmost pixel, so 0x7F clears only pixel 0 of the first row.
  bits[0] = 0x7F;
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pattern);
  SetBrushOrg(c.dc(), 3, 2);
  // A new origin reaches a brush only when it is realized again, which this call asks for.
  UnrealizeObject(brush);
  RECT all{0, 0, 24, 24};
  FillRect(c.dc(), &all, brush);
  ExpectPixels(c, {{3, 2, kBlack}, {11, 10, kBlack}, {19, 18, kBlack}, {0, 0, kWhite}, {4, 2, kWhite},
                   {3, 3, kWhite}},
               "pattern");
  // The pattern repeats every 8 pixels from (3,2): columns 3, 11 and 19 by rows 2, 10 and 18 give
  // nine black pixels.
  EXPECT_EQ(c.CountNot(kWhite), 9);
  DeleteObject(brush);
  DeleteObject(pattern);
}

TEST(GdiShapes, ClippingLimitsEveryCall) {
  Canvas c(30, 30);
  // One rectangle is a simple region; cutting a hole in it makes it complex.
  EXPECT_EQ(IntersectClipRect(c.dc(), 5, 5, 20, 20), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(c.dc(), 10, 10, 15, 15), COMPLEXREGION);
  RECT box;
  // The hole does not change the bounding box, which is still 5 to 20.
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 20);
  RECT all{0, 0, 30, 30};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ExpectPixels(c, {{4, 5, kWhite}, {5, 5, kBlack}, {19, 19, kBlack}, {20, 19, kWhite}, {12, 12, kWhite},
                   {9, 12, kBlack}},
               "clip");
  EXPECT_EQ(c.CountNot(kWhite), 15 * 15 - 5 * 5);
  EXPECT_FALSE(PtVisible(c.dc(), 12, 12));
  EXPECT_TRUE(PtVisible(c.dc(), 6, 6));

  // A selected region replaces the clip; regions combine by their operators.
  c.Clear(kWhite);
  SelectClipRgn(c.dc(), 0);
  // CombineRgn writes into an existing region, so the result starts as an empty one.
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), both = CreateRectRgn(0, 0, 0, 0);
  // XOR drops the overlap, 5 to 9 in both directions: (7,7) is out, while (2,2) lies only in the
  // first region and (12,12) only in the second.
  EXPECT_EQ(CombineRgn(both, a, b, RGN_XOR), COMPLEXREGION);
  SelectClipRgn(c.dc(), both);
  SetPixel(c.dc(), 7, 7, kRed);
  SetPixel(c.dc(), 2, 2, kRed);
  SetPixel(c.dc(), 12, 12, kRed);
  ExpectPixels(c, {{7, 7, kWhite}, {2, 2, kRed}, {12, 12, kRed}}, "region clip");
  EXPECT_TRUE(PtInRegion(both, 12, 12));
  EXPECT_FALSE(PtInRegion(both, 7, 7));
  for (HRGN r : {a, b, both}) DeleteObject(r);
}

// Device = logical * viewport extent / window extent + viewport origin. For (100,100) that is 100
// * 50 / 100 + 5 = 55 and 100 * 25 / 100 + 10 = 35.
TEST(GdiShapes, AnisotropicMappingScalesBothAxes) {
  Canvas c(60, 60);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExt(c.dc(), 100, 100);
  SetViewportExt(c.dc(), 50, 25);
  SetViewportOrg(c.dc(), 5, 10);
  POINT p[2] = {{0, 0}, {100, 100}};
  LPtoDP(c.dc(), p, 2);
  EXPECT_EQ(p[0].x, 5);
  EXPECT_EQ(p[0].y, 10);
  EXPECT_EQ(p[1].x, 55);
  EXPECT_EQ(p[1].y, 35);
  // Converts the points just computed, in place, so this checks that the two directions undo each
  // other.
  DPtoLP(c.dc(), p, 2);
  EXPECT_EQ(p[1].x, 100);
  EXPECT_EQ(p[1].y, 100);
  RECT r{0, 0, 100, 100};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ExpectPixels(c, {{5, 10, kBlack}, {54, 34, kBlack}, {55, 34, kWhite}, {54, 35, kWhite}, {4, 10, kWhite}},
               "anisotropic");
  EXPECT_EQ(c.CountNot(kWhite), 50 * 25);

  // Isotropic mapping keeps units square: the larger viewport scale shrinks.
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExt(c.dc(), 100, 100);
  SetViewportExt(c.dc(), 50, 25);
  // The scales would be 1/2 across and 1/4 down; the smaller one wins, so the width of 50 shrinks
  // to 25.
  EXPECT_EQ(GetViewportExt(c.dc()), static_cast<DWORD>(MAKELONG(25, 25)));
  // Fixed modes: MM_LOENGLISH is y-up, a hundredth of an inch per unit at 96 dpi.
  SetMapMode(c.dc(), MM_LOENGLISH);
  // Clears the origin (5,10) set above, which would otherwise be added to the result.
  SetViewportOrg(c.dc(), 0, 0);
  POINT q{100, -100};
  LPtoDP(c.dc(), &q, 1);
  // 100 hundredths are one inch, 96 pixels. The logical y of -100 points down, hence a positive
  // device y.
  EXPECT_EQ(q.x, 96);
  EXPECT_EQ(q.y, 96);
}

TEST(GdiShapes, FloodFillStopsAtTheBorder) {
  Canvas c(20, 20);
  Rectangle(c.dc(), 2, 2, 12, 12);  // black border, white inside
  HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(c.dc(), blue);
  // Here the colour names the border: the fill spreads from (5,5) over everything up to black.
  EXPECT_TRUE(FloodFill(c.dc(), 5, 5, kBlack));
  EXPECT_EQ(c.at(3, 3), kBlue);
  EXPECT_EQ(c.at(10, 10), kBlue);
  EXPECT_EQ(c.at(2, 2), kBlack);
  EXPECT_EQ(c.at(15, 15), kWhite);
  // With FLOODFILLSURFACE the colour names the area to fill instead: it spreads over connected
  // white pixels, around the frame to (0,0).
  EXPECT_TRUE(ExtFloodFill(c.dc(), 15, 15, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.at(0, 0), kBlue);
  EXPECT_EQ(c.at(2, 2), kBlack);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(blue);
}

struct RopCase {
  DWORD rop;
  COLORREF src, dst, brush, expected;
};

TEST(GdiShapes, BitBltRasterOperations) {
  // The red bytes 0xCC, 0xAA and 0xF0 together hold all eight combinations of a source,
  // destination and pattern bit, so that channel alone tests an operation's whole truth table.
  // SRCINVERT, for example, gives 0xCC ^ 0xAA = 0x66.
  const COLORREF s = RGB(0xCC, 0xCC, 0x0F), d = RGB(0xAA, 0x0F, 0xAA), p = RGB(0xF0, 0x33, 0x55);
  auto inv = [](COLORREF c) { return c ^ 0xFFFFFFu; };
  const RopCase cases[] = {
      {SRCCOPY, s, d, p, s},
      {SRCPAINT, s, d, p, s | d},
      {SRCAND, s, d, p, s & d},
      {SRCINVERT, s, d, p, s ^ d},
      {SRCERASE, s, d, p, s & inv(d)},
      {NOTSRCCOPY, s, d, p, inv(s)},
      {NOTSRCERASE, s, d, p, inv(s | d)},
      {MERGECOPY, s, d, p, p & s},
      {MERGEPAINT, s, d, p, inv(s) | d},
      {PATCOPY, s, d, p, p},
      {PATPAINT, s, d, p, p | inv(s) | d},
      {PATINVERT, s, d, p, p ^ d},
      {DSTINVERT, s, d, p, inv(d)},
      {BLACKNESS, s, d, p, kBlack},
      {WHITENESS, s, d, p, kWhite},
  };
  Canvas src(4, 4), dst(4, 4);
  src.Clear(s);
  for (const RopCase& k : cases) {
    dst.Clear(k.dst);
    HBRUSH b = CreateSolidBrush(k.brush);
    HGDIOBJ old = SelectObject(dst.dc(), b);
    // Only the middle 2 by 2 pixels are written, so (0,0) must keep the destination colour under
    // every operation.
    BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, k.rop);
    SelectObject(dst.dc(), old);
    DeleteObject(b);
    EXPECT_EQ(dst.at(1, 1), k.expected & 0xFFFFFF) << std::hex << k.rop;
    EXPECT_EQ(dst.at(0, 0), k.dst) << std::hex << k.rop;
  }
}

TEST(GdiShapes, StretchBltScalesAndMonochromeTakesDcColours) {
  Canvas src(2, 2), dst(8, 8);
  SetPixel(src.dc(), 0, 0, kRed);
  SetPixel(src.dc(), 1, 1, kBlue);
  // Each source pixel becomes a 4 by 4 block: (3,3) is the last red pixel and (4,4) the first blue
  // one.
  StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 2, 2, SRCCOPY);
  ExpectPixels(dst, {{0, 0, kRed}, {3, 3, kRed}, {4, 4, kBlue}, {7, 7, kBlue}, {4, 0, kWhite}}, "stretch");
  // Mirrored by a negative width.
  dst.Clear(kWhite);
  // The source's left column lands on the right, so red appears at (6,0), and (0,0) shows the
  // white source pixel (1,0).
  StretchBlt(dst.dc(), 7, 0, -8, 8, src.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.at(6, 0), kRed);
  EXPECT_EQ(dst.at(0, 0), kWhite);

  HDC mono = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(2, 1, 1, 1, nullptr);  // black (0) pixels
  HGDIOBJ old = SelectObject(mono, bm);
  SetPixel(mono, 1, 0, kWhite);
  // Going from monochrome to colour, 0 bits take the destination DC's text colour and 1 bits its
  // background colour.
  SetTextColor(dst.dc(), kRed);
  SetBkColor(dst.dc(), kBlue);
  BitBlt(dst.dc(), 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), kRed);
  EXPECT_EQ(dst.at(1, 0), kBlue);
  SelectObject(mono, old);
  DeleteDC(mono);
  DeleteObject(bm);
}

TEST(GdiShapes, ColourToMonochromeMakesTheSourceBackgroundWhite) {
  // A mask for transparent drawing: the picture's red background becomes 1, everything else 0,
  // whatever the monochrome DC's own background colour is.
  Canvas src(3, 1);
  src.Clear(kRed);
  SetPixel(src.dc(), 1, 0, kBlue);
  // White in the source must still become 0: the match with the background colour decides, not
  // brightness.
  SetPixel(src.dc(), 2, 0, kWhite);
  SetBkColor(src.dc(), kRed);
  HDC mono = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(3, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, bm);
  // Differs from the source's red on purpose: if this colour were compared instead, pixel 0 would
  // come out black.
  SetBkColor(mono, kBlack);
  BitBlt(mono, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(mono, 2, 0), kBlack);
  SelectObject(mono, old);
  DeleteDC(mono);
  DeleteObject(bm);
}

// The clip a DC's drawing goes through is kept between calls: every change of what it is made of
// (the clip region, a restored state, the selected bitmap) must still show in the next drawing.
TEST(GdiShapes, DrawingFollowsEveryChangeOfTheClip) {
  Canvas c(8, 8);
  HBRUSH red = CreateSolidBrush(kRed);
  HBRUSH blue = CreateSolidBrush(kBlue);
  constexpr COLORREF kGreen = RGB(0, 255, 0);
  HBRUSH green = CreateSolidBrush(kGreen);
  RECT all{0, 0, 8, 8};
  SaveDC(c.dc());
  // The clip is first a 2 by 2 square, painted red. Without (0,0) it is three pixels, painted
  // blue; moved by (4,4) these are (5,4), (4,5) and (5,5), painted green. (4,4) stays white
  // because the hole moves too.
  IntersectClipRect(c.dc(), 0, 0, 2, 2);
  FillRect(c.dc(), &all, red);
  ExcludeClipRect(c.dc(), 0, 0, 1, 1);
  FillRect(c.dc(), &all, blue);
  OffsetClipRgn(c.dc(), 4, 4);
  FillRect(c.dc(), &all, green);
  RestoreDC(c.dc(), -1);  // GetPixel answers only inside the clip
  const std::pair<POINT, COLORREF> expected[] = {{{0, 0}, kRed},   {{1, 1}, kBlue},  {{3, 3}, kWhite},
                                                 {{4, 4}, kWhite}, {{5, 5}, kGreen}, {{7, 7}, kWhite}};
  for (const auto& [at, color] : expected) EXPECT_EQ(GetPixel(c.dc(), at.x, at.y), color) << at.x << "," << at.y;
  // The restored clip is the whole canvas again; one left over from the steps above would miss
  // (7,7).
  FillRect(c.dc(), &all, red);
  EXPECT_EQ(GetPixel(c.dc(), 7, 7), kRed);
  // A larger bitmap selected into the same DC is drawn on whole.
  HBITMAP large = CreateBitmap(16, 16, 1, 24, nullptr);
  // The first bitmap is 8 by 8, so a clip still limited to its size would lose (15,15).
  HGDIOBJ old = SelectObject(c.dc(), large);
  RECT wide{0, 0, 16, 16};
  FillRect(c.dc(), &wide, blue);
  EXPECT_EQ(GetPixel(c.dc(), 15, 15), kBlue);
  SelectObject(c.dc(), old);
  for (HGDIOBJ object : {HGDIOBJ(large), HGDIOBJ(red), HGDIOBJ(blue), HGDIOBJ(green)}) DeleteObject(object);
}

TEST(GdiShapes, SaveAndRestoreAndStockObjects) {
  Canvas c(4, 4);
  int depth = SaveDC(c.dc());
  EXPECT_EQ(depth, 1);
  SetBkColor(c.dc(), kRed);
  SetMapMode(c.dc(), MM_TWIPS);
  HPEN pen = CreatePen(PS_DOT, 1, kRed);
  SelectObject(c.dc(), pen);
  // -1 restores the latest saved state and removes it, which also puts the earlier pen back.
  // Nothing is left on the stack, so restoring level 1 below fails.
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_EQ(GetBkColor(c.dc()), kWhite);
  EXPECT_EQ(GetMapMode(c.dc()), MM_TEXT);
  EXPECT_TRUE(DeleteObject(pen));  // no longer selected
  EXPECT_FALSE(RestoreDC(c.dc(), 1));
  // Deleting a stock object reports success but does nothing: it is still a pen afterwards.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  LOGPEN lp;
  EXPECT_EQ(GetObject(GetStockObject(WHITE_PEN), sizeof lp, &lp), static_cast<int>(sizeof lp));
  // The comparison takes its operands by reference, and a field of this 10-byte structure need not
  // be aligned for its type, so it is copied out first.
  COLORREF penColor = lp.lopnColor;
  EXPECT_EQ(penColor, kWhite);
  // These sizes hold only for 16-bit fields without padding: LOGPEN is 2 bytes of style, 4 of
  // width and 4 of colour.
  EXPECT_EQ(sizeof(LOGFONT), 50u);
  EXPECT_EQ(sizeof(LOGPEN), 10u);
  EXPECT_EQ(sizeof(TEXTMETRIC), 31u);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), BITSPIXEL), 24);
}

}  // namespace
