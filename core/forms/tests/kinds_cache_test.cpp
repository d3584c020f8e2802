// The task's font and brush cache and the colouring of form controls through WM_CTLCOLOR.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/locked_block.h"
#include "kinds_test_support.h"

namespace {

using namespace plt;
using plt::testing::KindsTest;

// The first word of a cache block holds its capacity in entries. A kind that has no block yet
// counts as 0.
WORD capacityOf(WORD kind) {
  HGLOBAL block = task().gdiCache[kind];
  if (block == 0) return 0;
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  WORD capacity = getU16(p, 0);
  return capacity;
}

// The structure starts zeroed and strncpy stops one byte short of the face name field, so the name
// stays terminated even when it is cut.
LOGFONT fontNamed(const char* face, BYTE charSet = 0) {
  LOGFONT font{};
  font.lfHeight = 240;  // twips
  font.lfWeight = 400;
  font.lfCharSet = charSet;
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}

// The colour of a brush (read by value: LOGBRUSH is packed).
COLORREF brushColor(HGDIOBJ brush) {
  LOGBRUSH made{};
  GetObject(brush, sizeof made, &made);
  COLORREF color = made.lbColor;
  return color;
}

class CacheTest : public KindsTest {
 protected:
  void TearDown() override {
    // The base fixture is torn down first and the caches go last. Emptying them keeps one test's
    // entries out of the next, which the capacity check on the brush block depends on.
    KindsTest::TearDown();
    releaseGdiCaches();
  }
};

TEST_F(CacheTest, EqualFontsShareOneHandle) {
  // The three differ just in the case of the name and, for c, in the character set, so they must
  // all land on one entry.
  LOGFONT a = fontNamed("Arial"), b = fontNamed("ARIAL"), c = fontNamed("arial", 2);
  HGDIOBJ first = GETCACHEDGDIOBJECT(&a, kCacheFont);
  ASSERT_NE(first, 0);
  EXPECT_EQ(GETCACHEDGDIOBJECT(&b, kCacheFont), first) << "face names compare without case";
  EXPECT_EQ(GETCACHEDGDIOBJECT(&c, kCacheFont), first) << "the character set is not compared";
  LOGFONT made{};
  GetObject(first, sizeof made, &made);
  // A twip is 1/1440 inch, so 240 * 96 / 1440 gives 16 pixels.
  EXPECT_EQ(made.lfHeight, 16) << "240 twips at 96 dots per inch";
  LOGFONT bold = fontNamed("Arial");
  bold.lfWeight = 700;
  // The weight is compared, so bold gets an entry of its own and adds nothing to the use count of
  // the first font.
  EXPECT_NE(GETCACHEDGDIOBJECT(&bold, kCacheFont), first);
  // Three requests returned this handle, so it takes three releases to drop it. Each one reports
  // 1, including the last, which deletes the font.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RELEASECACHEDGDIOBJECT(first, kCacheFont), 1);
  EXPECT_FALSE(IsGDIObject(first)) << "deleted at the last release";
  EXPECT_EQ(RELEASECACHEDGDIOBJECT(first, kCacheFont), 0) << "one release too many";
}

TEST_F(CacheTest, BrushBlockGrowsByTenEntries) {
  for (int i = 0; i < 11; ++i) {
    // Each colour is different, from 0 to 100, so no request shares an entry. The eleventh no
    // longer fits in ten entries and brings the capacity to 20.
    LOGBRUSH brush{BS_SOLID, static_cast<COLORREF>(i * 10), 0};
    EXPECT_NE(GETCACHEDGDIOBJECT(&brush, kCacheBrush), 0);
  }
  EXPECT_EQ(capacityOf(kCacheBrush), 20);
}

TEST_F(CacheTest, FormControlsAreColouredFromTheirObjects) {
  int edit = add(kKindEditBox, "Edit");
  // A COLORREF keeps red in its lowest byte, so the text is red and the fill below is green.
  setStyle32(edit, style::kTextColor, 0x000000FF);
  setStyle32(edit, style::kFillColor, 0x0000FF00);
  createWindows();
  HDC dc = GetDC(windowOf(edit));
  HBRUSH brush = FORMCTLCOLOR(windowOf(edit), dc, CTLCOLOR_EDIT);
  ASSERT_NE(brush, 0);
  EXPECT_EQ(brushColor(brush), 0x0000FF00u);
  EXPECT_EQ(GetTextColor(dc), 0x000000FFu);
  EXPECT_EQ(GetBkColor(dc), 0x0000FF00u);
  EXPECT_EQ(GetBkMode(dc), OPAQUE) << "edit controls are opaque";
  EXPECT_EQ(FORMCTLCOLOR(windowOf(edit), dc, CTLCOLOR_BTN), brush) << "one cached brush per colour";
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << "others take the block's mode";
  ReleaseDC(windowOf(edit), dc);
}

TEST_F(CacheTest, SystemColoursAndTheComboBoxList) {
  int combo = add(kKindComboBox, "Combo");
  setStyle32(combo, control::kWindowStyle, 0x40210002);  // drop-down with an edit field
  setStyle32(combo, style::kFillColor, kSystemColor);
  setStyle32(combo, style::kTextColor, kSystemColor);
  {
    FormView form(record());
    form.setBackColor(0x00336699);
  }
  createWindows();
  // The device context belongs to the form window, not to the combo box. FORMCTLCOLOR finds the
  // object from the window it is given and uses the context just to set colours.
  HDC dc = GetDC(window_);
  EXPECT_EQ(brushColor(FORMCTLCOLOR(windowOf(combo), dc, CTLCOLOR_EDIT)), GetSysColor(COLOR_WINDOW));
  // The text colour is read before the list box call, because that call may set the context's
  // colours again.
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(brushColor(FORMCTLCOLOR(windowOf(combo), dc, CTLCOLOR_LISTBOX)), 0x00336699u) << "the list of a drop-down combo box shows the form's background";
  ReleaseDC(window_, dc);
}

TEST_F(CacheTest, ControlsThatAreNoObjectsGetNoBrush) {
  // No object of the form has the id 999, so the lookup finds nothing: the result is 0 and the
  // context keeps its text colour.
  HWND stranger = CreateWindow("BUTTON", "x", WS_CHILD, 0, 0, 10, 10, window_, static_cast<HMENU>(999), 0, nullptr);
  HDC dc = GetDC(stranger);
  COLORREF before = GetTextColor(dc);
  EXPECT_EQ(FORMCTLCOLOR(stranger, dc, CTLCOLOR_BTN), 0);
  EXPECT_EQ(GetTextColor(dc), before);
  ReleaseDC(stranger, dc);
  // The test made this window itself, outside the form's objects, so it also destroys it.
  DestroyWindow(stranger);
}

}  // namespace
