// A level run made from kept glyphs covers exactly what cairo covers drawing the whole run at once.
#include <cstring>

#include "gdi/glyph_coverage.h"
#include "gdi_fixture.h"

namespace {

struct RunCase {
  const char* name;
  const char* face;
  int height, weight;
  bool italic, underline, strikeOut;
  const char* text;
  int step;  // 0: the font's advances; else each glyph this far from the one before (overlaps when small)
};
// GoogleTest finds this overload by name lookup and shows the case's name instead of a dump of its
// bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class GlyphRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(GlyphRun, CoversWhatTheWholeRunCovers) {
  const RunCase& c = GetParam();
  LOGFONT lf{};
  // A negative height asks for a character height and a positive one for a cell height, so the
  // cases cover both ways of choosing a size.
  lf.lfHeight = static_cast<int16_t>(c.height);
  lf.lfWeight = static_cast<int16_t>(c.weight);
  lf.lfItalic = c.italic;
  lf.lfUnderline = c.underline;
  lf.lfStrikeOut = c.strikeOut;
  std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
  const gdi::RealFont& rf = gdi::realizeLogFont(lf, c.height, 0, false);
  ASSERT_NE(rf.scaled, nullptr);
  // The run starts left of and above the box, so glyphs are cut at every side.
  const int baseline = 4 + rf.tm.tmAscent, left = -3;
  std::vector<cairo_glyph_t> glyphs;
  int pen = left;
  for (const char* p = c.text; *p; ++p) {
    auto byte = static_cast<uint8_t>(*p);
    glyphs.push_back(cairo_glyph_t{rf.glyphs[byte], static_cast<double>(pen), static_cast<double>(baseline)});
    // The pen moves in whole pixels. A negative step lays the glyphs out from right to left.
    pen += c.step ? c.step : rf.widths[byte];
  }
  // This is negative for a backwards run: three glyphs at a step of -9 give -27, and both ways of
  // drawing get that value.
  const int width = pen - left;
  // The first box ends halfway along the run, the second starts six rows down and reaches past the
  // end, and the third lies ten pixels left of where a forward run starts. The backwards run does
  // reach that third box, with its last glyph at -21.
  for (const gdi::IRect& box : {gdi::IRect{0, 0, width / 2, rf.tm.tmHeight}, gdi::IRect{-8, 6, width + 9, 9 + rf.tm.tmHeight},
                                gdi::IRect{left - 20, 0, left - 10, 30}}) {
    gdi::Mask made;
    made.Reset(box);
    gdi::coverLevelRun(made, rf, glyphs, baseline, left, width);
    std::vector<uint8_t> drawn = gdi::coverage(box, [&](cairo_t* cr) {
      cairo_set_scaled_font(cr, rf.scaled);
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      // Bold that the face lacks is made by drawing the run again one pixel to the right. The
      // shift is undone afterwards so that the underline and strikeout stay in place.
      if (rf.emboldened) {
        cairo_translate(cr, 1, 0);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        cairo_translate(cr, -1, 0);
      }
      // Both lines go into one path, painted by the single fill below; without either, the path is
      // empty and the fill adds nothing.
      if (rf.underline) cairo_rectangle(cr, left, baseline + rf.underlineOffset, width, rf.lineThickness);
      if (rf.strikeOut) cairo_rectangle(cr, left, baseline - rf.strikeOffset, width, rf.lineThickness);
      cairo_fill(cr);
    });
    // Every cell must be equal, with no tolerance for rounding at glyph edges.
    EXPECT_EQ(made.cells, drawn) << "box " << box.left << "," << box.top << " " << box.width() << "x" << box.height();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GlyphRun,
    ::testing::Values(RunCase{"BitmapFace", "MS Sans Serif", -11, FW_NORMAL, false, false, false, "Object12 Wg,y", 0},
                      RunCase{"EmboldenedBitmapFace", "MS Sans Serif", -11, FW_BOLD, false, true, false, "Bold Wq", 0},
                      RunCase{"SystemFaceOverlapping", "System", 16, FW_BOLD, false, false, true, "WMWMW", 4},
                      RunCase{"ScalableItalicOverlapping", "Times New Roman", -20, FW_NORMAL, true, true, true, "fffjW/", 5},
                      RunCase{"ScalableLarge", "Arial", -40, FW_BOLD, false, false, false, "Ag@", 0},
                      RunCase{"BackwardsRun", "Courier New", -15, FW_NORMAL, false, true, false, "abc", -9}));

}  // namespace
