// Text: metrics and extents agree with what is drawn; alignment; DrawText layout.
#include <algorithm>
#include <cstring>

#include "gdi_fixture.h"

namespace {

// Leftmost and rightmost columns holding a non-white pixel, -1 when none.
std::pair<int, int> InkColumns(const Canvas& c) {
  int lo = -1, hi = -1;
  for (int x = 0; x < c.width(); ++x)
    for (int y = 0; y < c.height(); ++y)
      if (c.at(x, y) != kWhite) {
        if (lo < 0) lo = x;
        hi = x;
        break;
      }
  return {lo, hi};
}

struct FaceCase {
  const char* face;
  int weight;
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.face << " weight " << c.weight; }

class GdiText : public ::testing::TestWithParam<FaceCase> {};

TEST_P(GdiText, ExtentsMatchTheDrawnText) {
  Canvas whole(200, 40), pieces(200, 40);
  HFONT font = CreateFont(-13, 0, 0, 0, GetParam().weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, GetParam().face);
  for (const Canvas* c : {&whole, &pieces}) {
    SelectObject(c->dc(), font);
    SetBkMode(c->dc(), TRANSPARENT);
  }
  const char* text = "Wide Text, ok";
  TextOut(whole.dc(), 5, 5, text, static_cast<int>(std::strlen(text)));
  // Piece by piece, each at the measured extent of what came before.
  for (size_t i = 0; i < std::strlen(text); ++i)
    TextOut(pieces.dc(), 5 + LOWORD(GetTextExtent(pieces.dc(), text, static_cast<int>(i))), 5, text + i, 1);
  EXPECT_EQ(whole.pixels(), pieces.pixels());

  int16_t widths[256];
  ASSERT_TRUE(GetCharWidth(whole.dc(), 0, 255, widths));
  int sum = 0;
  for (const char* p = text; *p; ++p) sum += widths[static_cast<uint8_t>(*p)];
  EXPECT_EQ(LOWORD(GetTextExtent(whole.dc(), text, static_cast<int>(std::strlen(text)))), sum);
  auto [lo, hi] = InkColumns(whole);
  EXPECT_GE(lo, 5);
  EXPECT_LE(hi, 5 + sum);
  EXPECT_GT(hi, 5 + sum - widths[static_cast<uint8_t>('k')] - 2);

  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(whole.dc(), &tm));
  EXPECT_EQ(HIWORD(GetTextExtent(whole.dc(), "x", 1)), tm.tmHeight);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // Each character gets its own glyph: a narrow and a wide letter leave different ink.
  Canvas narrow(40, 40), wide(40, 40);
  SelectObject(narrow.dc(), font);
  SelectObject(wide.dc(), font);
  TextOut(narrow.dc(), 5, 5, "l", 1);
  TextOut(wide.dc(), 5, 5, "W", 1);
  auto [nl, nh] = InkColumns(narrow);
  auto [wl, wh] = InkColumns(wide);
  EXPECT_LT(nh - nl, wh - wl);
  EXPECT_LT(narrow.CountNot(kWhite), wide.CountNot(kWhite));
  for (const Canvas* c : {&whole, &pieces, &narrow, &wide}) SelectObject(c->dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// A run drawn again elsewhere leaves the same ink, moved with it; the same run underlined, or
// another run in the same place, leaves its own.
TEST_P(GdiText, RunsDrawnAgainLeaveTheirOwnInk) {
  HFONT plain = CreateFont(-13, 0, 0, 0, GetParam().weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, GetParam().face);
  HFONT underlined = CreateFont(-13, 0, 0, 0, GetParam().weight, 0, TRUE, 0, ANSI_CHARSET, 0, 0, 0, 0, GetParam().face);
  constexpr int kWidth = 64, kHeight = 30;
  Canvas first(kWidth, kHeight), again(kWidth, kHeight), lined(kWidth, kHeight), other(kWidth, kHeight);
  auto draw = [](const Canvas& c, HFONT font, int x, int y, const char* text) {
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return c.pixels();
  };
  auto ink = [](const std::vector<COLORREF>& pixels) { return std::count_if(pixels.begin(), pixels.end(), [](COLORREF p) { return p != kWhite; }); };
  const std::vector<COLORREF> drawn = draw(first, plain, 2, 2, "Ag ok");
  const std::vector<COLORREF> moved = draw(again, plain, 12, 7, "Ag ok");
  ASSERT_GT(ink(drawn), 0);
  EXPECT_EQ(ink(moved), ink(drawn));
  for (int y = 0; y + 5 < kHeight; ++y)
    for (int x = 0; x + 10 < kWidth; ++x) {
      ASSERT_EQ(moved[static_cast<size_t>(y + 5) * kWidth + x + 10], drawn[static_cast<size_t>(y) * kWidth + x]) << x << "," << y;
    }
  EXPECT_GT(ink(draw(lined, underlined, 2, 2, "Ag ok")), ink(drawn));
  EXPECT_NE(draw(other, plain, 2, 2, "Ag ko"), drawn);
  DeleteObject(plain);
  DeleteObject(underlined);
}

// Bitmap faces (MS Sans Serif at 13 pixels, emboldened when bold) and scalable ones.
INSTANTIATE_TEST_SUITE_P(Faces, GdiText,
                         ::testing::Values(FaceCase{"MS Sans Serif", FW_NORMAL}, FaceCase{"MS Sans Serif", FW_BOLD},
                                           FaceCase{"System", FW_BOLD}, FaceCase{"Arial", FW_NORMAL},
                                           FaceCase{"Times New Roman", FW_BOLD}, FaceCase{"Courier New", FW_NORMAL}));

TEST(GdiTextLayout, OpaqueCellAndAlignment) {
  Canvas c(120, 60);
  SetBkColor(c.dc(), kRed);
  TextOut(c.dc(), 10, 10, "Ag", 2);
  DWORD ext = GetTextExtent(c.dc(), "Ag", 2);
  int w = LOWORD(ext), h = HIWORD(ext);
  EXPECT_NE(c.at(10, 10), kWhite);
  EXPECT_NE(c.at(10 + w - 1, 10 + h - 1), kWhite);
  EXPECT_EQ(c.at(10 + w, 10), kWhite);
  EXPECT_EQ(c.at(10, 10 + h), kWhite);
  EXPECT_EQ(c.at(9, 10), kWhite);

  // TA_BASELINE puts the cell's ascent above y; TA_RIGHT ends the text at x.
  c.Clear(kWhite);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  SetTextAlign(c.dc(), TA_BASELINE | TA_RIGHT);
  TextOut(c.dc(), 100, 40, "Ag", 2);
  EXPECT_NE(c.at(99, 40 - tm.tmAscent), kWhite);
  EXPECT_EQ(c.at(99, 40 - tm.tmAscent - 1), kWhite);
  EXPECT_EQ(c.at(100, 40), kWhite);
  EXPECT_NE(c.at(100 - w, 40), kWhite);
  EXPECT_EQ(c.at(99 - w, 40), kWhite);
}

TEST(GdiTextLayout, ExtTextOutClipsAndFills) {
  Canvas c(100, 40);
  SetBkMode(c.dc(), TRANSPARENT);
  SetBkColor(c.dc(), kBlue);
  RECT r{20, 5, 40, 30};
  ExtTextOut(c.dc(), 10, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "MMMMMMMM", 8, nullptr);
  EXPECT_EQ(c.at(20, 29), kBlue);
  EXPECT_EQ(c.at(39, 5), c.at(39, 5) == kBlue ? kBlue : kBlack);
  for (int y = 0; y < 40; ++y) {
    EXPECT_EQ(c.at(19, y), kWhite);
    EXPECT_EQ(c.at(40, y), kWhite);
  }
}

TEST(GdiTextLayout, DrawTextFormats) {
  Canvas c(200, 100);
  HDC dc = c.dc();
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const char* words = "one two three four five six";
  RECT calc{0, 0, 60, 0};
  int height = DrawText(dc, words, -1, &calc, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(height, tm.tmHeight);  // wrapped onto several lines
  EXPECT_EQ(height % tm.tmHeight, 0);
  EXPECT_EQ(calc.bottom, height);
  EXPECT_LE(calc.right, 60);
  EXPECT_EQ(c.CountNot(kWhite), 0);  // nothing drawn

  RECT single{0, 0, 0, 0};
  DrawText(dc, "&File", -1, &single, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(single.right, LOWORD(GetTextExtent(dc, "File", 4)));
  RECT noPrefix{0, 0, 0, 0};
  DrawText(dc, "&File", -1, &noPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(noPrefix.right, LOWORD(GetTextExtent(dc, "&File", 5)));

  // Centred both ways in a single line: ink lies around the rectangle's middle.
  SetBkColor(dc, kRed);
  RECT box{0, 0, 200, 100};
  DrawText(dc, "Mid", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  int w = LOWORD(GetTextExtent(dc, "Mid", 3));
  EXPECT_NE(c.at((200 - w) / 2, (100 - tm.tmHeight) / 2), kWhite);  // opaque cell
  EXPECT_EQ(c.at((200 - w) / 2 - 1, 50), kWhite);
  EXPECT_EQ(c.at(100, (100 - tm.tmHeight) / 2 - 1), kWhite);

  // The prefixed character is underlined just below the baseline.
  c.Clear(kWhite);
  SetBkMode(dc, TRANSPARENT);
  RECT at{0, 0, 200, 100};
  DrawText(dc, "&_", -1, &at, DT_SINGLELINE);
  EXPECT_NE(c.at(1, tm.tmAscent + 1), kWhite);

  // Tabs expand to multiples of eight average characters.
  DWORD tabbed = GetTabbedTextExtent(dc, "a\tb", 3, 0, nullptr);
  EXPECT_EQ(LOWORD(tabbed), 8 * tm.tmAveCharWidth + LOWORD(GetTextExtent(dc, "b", 1)));
  int16_t stops[1] = {50};
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\tb", 3, 1, stops)), 50 + LOWORD(GetTextExtent(dc, "b", 1)));
}

TEST(GdiTextLayout, JustificationAndGrayString) {
  Canvas c(100, 30);
  DWORD plain = GetTextExtent(c.dc(), "a b c", 5);
  SetTextJustification(c.dc(), 11, 2);  // two blanks share 11 pixels: 6 and 5
  EXPECT_EQ(LOWORD(GetTextExtent(c.dc(), "a b c", 5)), LOWORD(plain) + 11);
  SetTextJustification(c.dc(), 0, 0);
  EXPECT_EQ(GetTextExtent(c.dc(), "a b c", 5), plain);

  // Grayed text keeps only every other pixel of the text, in the brush's colour.
  HBRUSH red = CreateSolidBrush(kRed);
  EXPECT_TRUE(GrayString(c.dc(), red, nullptr, reinterpret_cast<LPARAM>("Gray"), 4, 2, 2, 0, 0));
  int lit = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      COLORREF p = c.at(x, y);
      if (p == kWhite) continue;
      EXPECT_EQ(p, kRed);
      EXPECT_EQ((x - 2 + y - 2) & 1, 0) << x << "," << y;
      ++lit;
    }
  EXPECT_GT(lit, 10);
  DeleteObject(red);
}

TEST(GdiTextLayout, BitmapFaceMetricsAndFaceName) {
  Canvas c(10, 10);
  HFONT f = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  SelectObject(c.dc(), f);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 13);
  char face[LF_FACESIZE];
  EXPECT_EQ(GetTextFace(c.dc(), sizeof face, face), 13);
  EXPECT_STREQ(face, "MS Sans Serif");
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  int faces = 0;
  EnumFonts(c.dc(), nullptr, [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    return 1;
  }, reinterpret_cast<LPARAM>(&faces));
  EXPECT_GE(faces, 5);
}

}  // namespace

namespace {

struct FontRequest {
  const char* name;
  int height, weight;
  const char* face;
  int cellHeight, resultWeight;
};

void PrintTo(const FontRequest& r, std::ostream* os) { *os << r.name; }

class GdiFontMapper : public ::testing::TestWithParam<FontRequest> {};

// What the font mapper gives for a request, as Windows 3.1 with its VGA fonts does.
TEST_P(GdiFontMapper, GivesTheWindowsFace) {
  const FontRequest& r = GetParam();
  Canvas c(4, 4);
  HFONT f = CreateFont(r.height, 0, 0, 0, r.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, r.face);
  HGDIOBJ old = SelectObject(c.dc(), f);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
  char face[LF_FACESIZE] = {};
  GetTextFace(c.dc(), sizeof face, face);
  SelectObject(c.dc(), old);
  DeleteObject(f);
  EXPECT_EQ(tm.tmHeight, r.cellHeight);
  EXPECT_EQ(tm.tmWeight, r.resultWeight);
  EXPECT_STREQ(face, r.face[0] ? r.face : "System");
}

INSTANTIATE_TEST_SUITE_P(Requests, GdiFontMapper,
                         ::testing::Values(
                             // No face and no height: the System font, bold, 16 pixels.
                             FontRequest{"DefaultIsTheSystemFont", 0, 0, "", 16, FW_BOLD},
                             FontRequest{"SystemFaceAtItsOwnWeight", 0, 0, "System", 16, FW_BOLD},
                             // 8 points at 96 dpi counted in whole pixels: the 8-point bitmap face.
                             FontRequest{"SansSerifOnePixelShort", -10, FW_NORMAL, "MS Sans Serif", 13, FW_NORMAL},
                             FontRequest{"SansSerifExact", -11, FW_NORMAL, "MS Sans Serif", 13, FW_NORMAL},
                             FontRequest{"SansSerifBetweenSizesTakesTheSmaller", -12, FW_NORMAL, "MS Sans Serif", 13,
                                         FW_NORMAL}),
                         [](const ::testing::TestParamInfo<FontRequest>& info) { return std::string(info.param.name); });

TEST(GdiFontMapper, BitmapFaceOfTheAskedSizeOnly) {
  // Far from every bitmap size the face is scalable: its cell follows the request.
  Canvas c(4, 4);
  HFONT f = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HGDIOBJ old = SelectObject(c.dc(), f);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  SelectObject(c.dc(), old);
  DeleteObject(f);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 40);
}

}  // namespace

namespace {

// The box of the non-white pixels: left, top, right, bottom (inclusive); all -1 when none.
std::array<int, 4> InkBox(const Canvas& c) {
  std::array<int, 4> box{-1, -1, -1, -1};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != kWhite) {
        if (box[0] < 0 || x < box[0]) box[0] = x;
        if (box[1] < 0) box[1] = y;
        box[2] = std::max(box[2], x);
        box[3] = y;
      }
  return box;
}

// Text of a font with an escapement runs along that angle from its reference point.
TEST(GdiTextLayout, EscapementTurnsTheRun) {
  Canvas c(120, 120);
  SetBkMode(c.dc(), TRANSPARENT);
  HFONT up = CreateFont(-16, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(c.dc(), up);
  SetTextAlign(c.dc(), TA_BASELINE);
  TextOut(c.dc(), 40, 110, "MMMMMM", 6);
  std::array<int, 4> box = InkBox(c);
  // Upwards, to the left of the baseline's point (the glyphs stand on it, tops to the left).
  EXPECT_GT(box[3] - box[1], 3 * (box[2] - box[0]));
  EXPECT_LE(box[3], 110);
  EXPECT_LT(box[1], 50);
  EXPECT_LE(box[2], 41);
  EXPECT_GE(box[0], 40 - 16);
  // 45 degrees: as far right as up.
  c.Clear(kWhite);
  HFONT slant = CreateFont(-16, 0, 450, 450, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(c.dc(), slant);
  TextOut(c.dc(), 10, 110, "MMMMMM", 6);
  box = InkBox(c);
  EXPECT_NEAR(box[2] - box[0], box[3] - box[1], 8);
  SelectObject(c.dc(), old);
  DeleteObject(up);
  DeleteObject(slant);
}

}  // namespace

namespace {

// Widths of the topmost and bottommost ink rows, and the lowest ink row.
struct InkShape {
  int topWidth = 0, bottomWidth = 0, lowest = -1;
};
InkShape ShapeOf(const Canvas& c) {
  std::array<int, 4> box = InkBox(c);
  InkShape s;
  if (box[1] < 0) return s;
  auto width = [&](int y) {
    int lo = -1, hi = -1;
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != kWhite) {
        if (lo < 0) lo = x;
        hi = x;
      }
    return hi - lo + 1;
  };
  s.topWidth = width(box[1]);
  s.bottomWidth = width(box[3]);
  s.lowest = box[3];
  return s;
}

// A symbol-charset font draws the symbol font's glyphs for its bytes: "D" is a Delta, "r" a rho.
TEST(GdiTextLayout, SymbolCharsetDrawsSymbolGlyphs) {
  Canvas c(40, 50);
  HFONT symbol = CreateFont(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Symbol");
  HGDIOBJ old = SelectObject(c.dc(), symbol);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
  SetTextAlign(c.dc(), TA_BASELINE);
  TextOut(c.dc(), 4, 36, "D", 1);
  InkShape delta = ShapeOf(c);
  EXPECT_LE(delta.topWidth, 4) << "a Delta comes to a point";
  EXPECT_GE(delta.bottomWidth, 16);
  c.Clear(kWhite);
  TextOut(c.dc(), 4, 36, "r", 1);
  EXPECT_GT(ShapeOf(c).lowest, 38) << "a rho reaches below the baseline";
  SelectObject(c.dc(), old);
  DeleteObject(symbol);
}

}  // namespace
