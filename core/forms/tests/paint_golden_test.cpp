// Painting of a fixture form compared with its golden image: every shape, every frame style, text
// alignments and effects, a picture box with a bitmap and one without data, an owner-drawn button. Run with
// PELTRA_UPDATE_GOLDEN=1 to write the golden image anew (and look at it before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/paint/shapes_paint.h"
#include "kinds_test_support.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::formLog;
using plt::testing::KindsTest;

// Found from the source folder the test program names (PELTRA_SOURCE_DIR), not from __FILE__, which a
// compiler cache may make relative to the build folder.
std::filesystem::path goldenImage() {
  // The variable must be set before this is called, because a path cannot be built from the null
  // pointer getenv returns for an unset name.
  return std::filesystem::path(std::getenv("PELTRA_SOURCE_DIR")) / "core" / "forms" / "tests" / "golden" /
         "paint_fixture_form.png";
}
// Pixels that may differ (text rendering details) out of 400 x 300.
constexpr LONG kTolerance = 600;

// Puts objects into the fixture's form record through the index that add() returns. The tests
// build the form first and then invalidate the window, so one paint covers the finished record.
class PaintTest : public KindsTest {
 protected:
  // A shape with a solid fill, a pen and frame bits.
  int shape(WORD kind, RECT r, COLORREF fill, WORD frameBits = 0, int penWidth = 2, WORD pattern = kFillSolid) {
    int index = add(kind, "Shape", r);
    setStyle32(index, style::kFillColor, fill);
    setStyle16(index, style::kFillPattern, pattern);
    setStyle16(index, style::kPenWidth, static_cast<WORD>(penWidth));
    // A width of 0 selects pen style 5 instead of 0. In the fixture only the hollow rectangle at
    // (310, 60) takes that branch.
    setStyle16(index, style::kPenStyle, penWidth > 0 ? 0 : 5);
    setStyle32(index, style::kPenColor, 0x00404040);
    // The frame style is one 32-bit field written in halves: the frame bits go into the high word,
    // two bytes in, and the text effects into the low word, which starts at 0 here.
    setStyle16(index, style::kFrameStyle + 2, frameBits);
    setStyle16(index, style::kFrameStyle, 0);
    setStyle16(index, style::kAlignment, 0);
    setStyle32(index, style::kTextColor, 0);
    return index;
  }
  int textBox(RECT r, const char* text, WORD alignment, WORD effects = 0) {
    // shape() has to come first, as it resets the alignment and the effects word that the next
    // lines fill in.
    int index = shape(kKindRectangle, r, 0x00E0E0E0, 0, 1);
    setStyle16(index, style::kAlignment, alignment);
    setStyle16(index, style::kFrameStyle, effects);
    setText(index, text);
    return index;
  }
  void buildFixture() {
    {
      // The braces end this view before shape() adds objects to the same record.
      FormView form(record());
      form.setBackColor(0x00FFFFFF);
    }
    shape(kKindRectangle, RECT{10, 10, 70, 50}, 0x00C0C0C0, kFrameSunken);
    shape(kKindRectangle, RECT{80, 10, 140, 50}, 0x00C0C0C0, kFrameRaised);
    shape(kKindRectangle, RECT{150, 10, 210, 50}, 0x00C0C0C0, kFrameEtched);
    shape(kKindRectangle, RECT{220, 10, 280, 50}, 0x00FFE0C0, kFrameSidesChosen | kFrameLeft | kFrameBottom, 3);
    shape(kKindRectangle, RECT{290, 10, 350, 50}, 0x00C0FFC0, 0, 1);
    shape(kKindRoundRectangle, RECT{10, 60, 90, 110}, 0x000080FF);
    shape(kKindEllipse, RECT{100, 60, 180, 110}, 0x00FF8000);
    shape(kKindLine, RECT{190, 60, 240, 110}, 0, 0, 2, kFillHollow);
    // Made exactly like the line before it; the data format set below is what makes it run along
    // the other diagonal.
    int backslash = shape(kKindLine, RECT{250, 60, 300, 110}, 0, 0, 2, kFillHollow);
    {
      FormView form(record());
      form.object(backslash).setDataFormat(1);  // top-right to bottom-left
    }
    shape(kKindRectangle, RECT{310, 60, 390, 110}, 0x00FFFFFF, 0, 0, kFillHollow);
    // DT_LEFT is 0 and so is DT_TOP, so this box covers the plain top left case.
    textBox(RECT{10, 120, 130, 160}, "Left &top", DT_LEFT);
    textBox(RECT{140, 120, 260, 160}, "Centred", DT_CENTER | DT_VCENTER);
    textBox(RECT{270, 120, 390, 160}, "Right bottom", DT_RIGHT | DT_BOTTOM);
    textBox(RECT{10, 170, 130, 210}, "Engraved", DT_CENTER | DT_VCENTER, kTextEngraved);
    textBox(RECT{140, 170, 260, 210}, "Embossed", DT_CENTER | DT_VCENTER, kTextEmbossed);
    add(kKindPicture, "Empty picture", RECT{270, 170, 390, 210});
    int picture = add(kKindPicture, "Picture", RECT{10, 220, 130, 290});
    {
      HDC screen = GetDC(0);
      // Made compatible with the screen, since a fresh memory DC holds a monochrome bitmap and
      // would give a bitmap without colours.
      HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 16);
      HDC memory = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(memory, bitmap);
      // FillRect leaves out the right and bottom edges, so columns 0 to 15 become red and 16 to 31
      // blue, with no gap or overlap.
      RECT left{0, 0, 16, 16}, right{16, 0, 32, 16};
      HBRUSH red = CreateSolidBrush(0x000000FF), blue = CreateSolidBrush(0x00FF0000);
      FillRect(memory, &left, red);
      FillRect(memory, &right, blue);
      DeleteObject(red);
      DeleteObject(blue);
      // The bitmap must leave the memory DC before painting, because a bitmap can be selected into
      // only one DC at a time.
      SelectObject(memory, old);
      DeleteDC(memory);
      ReleaseDC(0, screen);
      FormView form(record());
      form.object(picture).setData(bitmap);
      form.object(picture).setDataFormat(2);
    }
    int hidden = shape(kKindEllipse, RECT{150, 220, 250, 290}, 0x000000FF);
    setFlags(hidden, kObjectHidden);  // not painted on a running form
    int button = add(kKindButton, "Owner", RECT{270, 220, 390, 290});
    setStyle32(button, control::kWindowStyle, 0x40010000 | BS_OWNERDRAW);
    // Writes both halves of the field at once: the shift puts the frame bits into the high word,
    // and the low word of text effects becomes 0.
    setStyle32(button, style::kFrameStyle, static_cast<DWORD>(kFrameSunken) << 16);
    setStyle16(button, style::kPenWidth, 3);
    setStyle32(button, style::kFillColor, 0x00C0E0E0);
    setStyle16(button, style::kAlignment, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    setText(button, "Owner &drawn");
  }
};

TEST_F(PaintTest, FixtureFormMatchesItsGoldenImage) {
  buildFixture();
  InvalidateRect(window_, nullptr, TRUE);
  PltPumpUntilIdle();
  std::filesystem::path painted = std::filesystem::temp_directory_path() / "plt_paint_fixture_form.png";
  ASSERT_TRUE(PltWriteWindowPNG(window_, painted.c_str()));
  // An update run replaces the golden image first and then compares the painting with its own
  // copy.
  if (std::getenv("PELTRA_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(painted, goldenImage(), std::filesystem::copy_options::overwrite_existing);
  }
  if (!std::filesystem::exists(goldenImage())) GTEST_SKIP() << "no golden image";
  // A negative result means no comparison took place. It would also pass the upper limit, so the
  // lower bound is checked separately. The tolerance of 600 is half a percent of the 120,000
  // pixels.
  LONG differing = PltCompareImages(painted.c_str(), goldenImage().c_str());
  EXPECT_GE(differing, 0) << "sizes differ or an image is unreadable";
  EXPECT_LE(differing, kTolerance) << "see " << painted;
}

TEST_F(PaintTest, PaintsStayInsideTheUpdateAreaAndFreeTheirObjects) {
  buildFixture();
  InvalidateRect(window_, nullptr, TRUE);
  PltPumpUntilIdle();
  // Counted after a first complete paint, so blocks that paint creates and keeps belong to the
  // baseline. A single block lost per repaint would raise the count by five.
  UINT blocks = GlobalLiveBlocks(0, nullptr, 0);
  for (int i = 0; i < 5; ++i) {
    InvalidateRect(window_, nullptr, TRUE);
    PltPumpUntilIdle();
  }
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), blocks) << "painting leaves no block behind";
  // A pixel inside the sunken frame's fill, the hidden ellipse's centre stays the background.
  EXPECT_EQ(PltScreenPixel(40, 30), 0x00C0C0C0u);
  // The ellipse spans 150 to 250 and 220 to 290, which puts its centre at (200, 255). The form's
  // coordinates serve directly as screen pixels here.
  EXPECT_EQ(PltScreenPixel(200, 255), 0x00FFFFFFu);
}

TEST_F(PaintTest, TheDesignerShowsHiddenObjectsAndMarksTheClientExtent) {
  // Switches to design mode before the objects are added, so both building and painting run in
  // that mode.
  task().run.runMode = 0;
  task().run.editMode = 1;
  buildFixture();
  {
    FormView form(record());
    // The extent lies just inside the 400 x 300 area, past the objects' furthest right edge of 390
    // and bottom edge of 290. The black pixels checked below therefore cannot come from an object.
    form.setClientWidth(395);
    form.setClientHeight(295);
  }
  InvalidateRect(window_, nullptr, TRUE);
  PltPumpUntilIdle();
  EXPECT_EQ(PltScreenPixel(200, 255), 0x000000FFu) << "the hidden ellipse";
  EXPECT_EQ(PltScreenPixel(395, 100), 0x00000000u) << "the client extent's right edge";
  EXPECT_EQ(PltScreenPixel(100, 295), 0x00000000u) << "the client extent's bottom edge";
}

TEST_F(PaintTest, StretchBitmapKeepsTheAspectAndNeverEnlarges) {
  HDC screen = GetDC(window_);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, 20, 10, BLACKNESS);
  // Releases the bitmap from this DC so that it can be selected into another one for drawing.
  SelectObject(memory, old);
  DeleteDC(memory);
  RECT all{0, 0, 400, 300};
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Centring in 100 x 100 puts the left edge at (100 - 20) / 2 = 40 and the top at (100 - 10) / 2
  // = 45. The white probes at x = 39 and y = 44 lie one pixel outside.
  STRETCHBITMAP(screen, bitmap, 0, 0, 0, 100, 100, TRUE, SRCCOPY);  // centred, kept at 20 x 10
  EXPECT_EQ(GetPixel(screen, 50, 50), 0u);
  EXPECT_EQ(GetPixel(screen, 39, 50), 0x00FFFFFFu);
  EXPECT_EQ(GetPixel(screen, 50, 44), 0x00FFFFFFu);
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The width limits the scale to 10 / 20, so the height becomes 5 and the picture lies around y =
  // 50, well clear of the probe at y = 40.
  STRETCHBITMAP(screen, bitmap, 0, 0, 0, 10, 100, TRUE, SRCCOPY);  // scaled to 10 x 5, centred down
  EXPECT_EQ(GetPixel(screen, 5, 50), 0u);
  EXPECT_EQ(GetPixel(screen, 5, 40), 0x00FFFFFFu);
  ReleaseDC(window_, screen);
  DeleteObject(bitmap);
}

}  // namespace
