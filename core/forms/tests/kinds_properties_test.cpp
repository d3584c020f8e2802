// Object properties and their repaint rules, shown by counting the form's paints: a setter repaints
// only when the value changed and the object is not hidden on a running form.
#include <gtest/gtest.h>

#include "kernel/locked_block.h"
#include "kinds_test_support.h"
#include "model/delete_objects.h"
#include "model/designer_link.h"
#include "model/object_properties.h"

namespace {

using namespace plt;
using plt::testing::formLog;
using plt::testing::KindsTest;

// The fixture holds one rectangle on a shown form. A rectangle has no window of its own, so a
// repaint of it can only show up as a WM_PAINT of the form, which the form's procedure counts in
// formLog().paints.
class PropertiesTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    shape_ = add(kKindRectangle, "Box", RECT{10, 10, 60, 60});
    // Showing the form and adding the shape may leave a paint pending. It is drained here, or
    // paintsOf would count it for the first call it measures.
    PltPumpUntilIdle();
    formLog().paints = 0;
  }
  // Paints of the form caused by the call.
  template <typename F>
  int paintsOf(F call) {
    // The count is a difference, so earlier paints do not matter. The pump after the call is
    // needed because invalidating only marks a region, and WM_PAINT arrives once the queue is
    // worked off. Several invalidations in one call merge into one paint, so the result tells
    // whether the call repainted, not how often it asked.
    int before = formLog().paints;
    call();
    PltPumpUntilIdle();
    return formLog().paints - before;
  }
  // Reads the 16-bit field straight out of the locked property block and copies it before the lock
  // ends with the function.
  int16_t penStyle() {
    FormView form(record());
    platform::LockedBlock<const uint8_t> locked(form.object(shape_).props());
    const uint8_t* p = locked.get();
    int16_t value = getI16(p, style::kPenStyle);
    return value;
  }
  int shape_ = -1;
};

TEST_F(PropertiesTest, SettersRepaintOnlyChangedVisibleObjects) {
  struct Case {
    const char* what;
    void (*set)(HWND, int, DWORD);
  };
  // Lambdas without captures convert to plain function pointers, which gives setters of different
  // signatures one common shape. Those that take a WORD get the low half of the value.
  const Case setters[] = {
      {"fill colour", [](HWND w, int i, DWORD v) { SETOBJECTFILLCOLORWINDOW(w, i, v); }},
      {"text colour", [](HWND w, int i, DWORD v) { SETOBJECTTEXTCOLORPLAIN(w, i, v); }},
      {"alignment", [](HWND w, int i, DWORD v) { SETOBJECTALIGNMENT(w, i, static_cast<WORD>(v)); }},
      {"fill pattern", [](HWND w, int i, DWORD v) { SETOBJECTFILLPATTERNREDRAW(w, i, static_cast<WORD>(v)); }},
      {"pen colour", [](HWND w, int i, DWORD v) { SETOBJECTPEN(w, i, v, -1, TRUE); }},
      {"frame half", [](HWND w, int i, DWORD v) { SETOBJECTSTYLEHALF(w, i, static_cast<WORD>(v), TRUE, TRUE); }},
  };
  for (const Case& c : setters) {
    SCOPED_TRACE(c.what);
    // The previous round left the shape hidden. Without this reset the first expectation would
    // fail from the second setter on.
    setFlags(shape_, 0);
    EXPECT_GE(paintsOf([&] { c.set(window_, shape_, 0x11); }), 1) << "a change repaints";
    EXPECT_EQ(paintsOf([&] { c.set(window_, shape_, 0x11); }), 0) << "the same value does not";
    setFlags(shape_, kObjectHidden);
    EXPECT_EQ(paintsOf([&] { c.set(window_, shape_, 0x22); }), 0) << "hidden on a running form";
  }
  // 0x22 went into the fill colour in the first round, while the shape was hidden. Hiding
  // therefore holds back only the repaint, not the store.
  EXPECT_EQ(GETOBJECTCOLOR(window_, shape_, kColorFill), 0x22) << "the hidden object's change is stored";
}

TEST_F(PropertiesTest, PenWidthSetsThePenStyle) {
  // The colour argument 0xFFFFFFFF means "leave the colour", so these calls vary only the width.
  // Width 0 stores pen style 5, and width 2 brings the style back to 0.
  SETOBJECTPEN(window_, shape_, 0xFFFFFFFF, 0, FALSE);
  EXPECT_EQ(penStyle(), 5);
  SETOBJECTPEN(window_, shape_, 0xFFFFFFFF, 2, FALSE);
  EXPECT_EQ(penStyle(), 0);
  LONG colour = GETOBJECTCOLOR(window_, shape_, kColorLine);
  SETOBJECTPEN(window_, shape_, 0xFFFFFFFF, -1, FALSE);
  EXPECT_EQ(GETOBJECTCOLOR(window_, shape_, kColorLine), colour) << "0xFFFFFFFF keeps the colour";
}

// The colour number selects a field of the object's property block. The answer is -1 when the
// number is unknown, when the object has no such block, and when the form itself is asked for its
// text colour.
TEST_F(PropertiesTest, ColoursByNumber) {
  int button = add(kKindButton, "Button");
  SETOBJECTTEXTCOLORPLAIN(window_, button, 0x123456);
  EXPECT_EQ(GETOBJECTCOLOR(window_, button, kColorValue), 0x123456) << "a button's value colour is its text colour";
  COLORREF oldLine = static_cast<COLORREF>(GETOBJECTCOLOR(window_, button, kColorLine));
  // The setter answers the colour it replaced, so the old value has to be read before the call.
  EXPECT_EQ(SETOBJECTCOLORBYINDEX(window_, button, kColorLine, 0x0000FF, FALSE), oldLine);
  EXPECT_EQ(GETOBJECTCOLOR(window_, button, kColorLine), 0x0000FF);
  EXPECT_EQ(GETOBJECTCOLOR(window_, button, 9), -1);
  EXPECT_EQ(GETOBJECTCOLOR(window_, add(kKindMenuItem, "Item"), kColorFill), -1) << "no property block";

  // Index -1 addresses the form itself here, unlike in the alignment and font calls, where it
  // means no object.
  EXPECT_EQ(paintsOf([&] { SETOBJECTCOLORBYINDEX(window_, -1, kColorFill, 0x00C0C0C0, TRUE); }), 1);
  EXPECT_EQ(GETOBJECTCOLOR(window_, -1, kColorFill), 0x00C0C0C0) << "the form's background";
  EXPECT_EQ(GETOBJECTCOLOR(window_, -1, kColorText), -1);
}

TEST_F(PropertiesTest, DataFieldValueStyleIsSeparate) {
  int field = add(kKindDataField, "Field");
  // The last argument chooses the style: TRUE writes the value's colour, FALSE the caption's. Both
  // are read only after both writes, so a write that spilled into the other style would show.
  SETOBJECTTEXTCOLOR(window_, field, 0x0000AA, TRUE);
  SETOBJECTTEXTCOLOR(window_, field, 0x00BB00, FALSE);
  EXPECT_EQ(GETOBJECTCOLOR(window_, field, kColorValue), 0x0000AA);
  EXPECT_EQ(GETOBJECTCOLOR(window_, field, kColorText), 0x00BB00);
}

TEST_F(PropertiesTest, WindowedObjectsRepaintTheirWindow) {
  int edit = add(kKindEditBox, "Edit", RECT{100, 100, 200, 120});
  createWindows();
  PltPumpUntilIdle();
  int formPaints = paintsOf([&] { SETOBJECTFILLCOLORWINDOW(window_, edit, 0x00AA00AA); });
  EXPECT_EQ(formPaints, 0) << "the control repaints itself";
  RECT pending;
  // A second, different colour is needed, since setting the same one again would not invalidate
  // anything. Nothing is pumped before the check, because a delivered paint would empty the update
  // region that GetUpdateRect looks for.
  SETOBJECTFILLCOLORWINDOW(window_, edit, 0x00BB00BB);
  EXPECT_TRUE(GetUpdateRect(windowOf(edit), &pending, FALSE));
}

TEST_F(PropertiesTest, NegativeIndexMeansNoObject) {
  // With no object to change, the alignment setter hands back the value it was given. The font
  // getter reports failure with 0, and the redraw does nothing.
  EXPECT_EQ(SETOBJECTALIGNMENT(window_, -1, 5), 5);
  LOGFONT font{};
  EXPECT_EQ(GETOBJECTFONT(window_, -1, &font, FALSE), 0);
  EXPECT_EQ(GETOBJECTFONT(window_, shape_, &font, FALSE), 1);
  EXPECT_EQ(paintsOf([&] { REDRAWOBJECT(window_, -1); }), 0);
}

}  // namespace

namespace {

using namespace plt;
using plt::testing::KindsTest;

class ObjectFontTest : public KindsTest {};

TEST_F(ObjectFontTest, ControlsTakeTheNewCachedFontAndGiveTheOldBack) {
  int button = add(kKindButton, "Button");
  createWindows();
  HGDIOBJ before = static_cast<HGDIOBJ>(SendMessage(windowOf(button), WM_GETFONT, 0, 0));
  LOGFONT font{};
  font.lfHeight = 360;  // twips: 24 pixels at 96 dots per inch
  font.lfWeight = 700;
  // The window must already exist, because the test follows the font handle the button itself
  // holds. The stored height is in twips, 1440 to the inch, so at the fixture's 96 dots per inch
  // the font is made 360 * 96 / 1440 = 24 pixels high.
  applyFontToObject(window_, button, font, false, false);
  HGDIOBJ after = static_cast<HGDIOBJ>(SendMessage(windowOf(button), WM_GETFONT, 0, 0));
  ASSERT_NE(after, 0);
  EXPECT_NE(after, before);
  EXPECT_FALSE(IsGDIObject(before)) << "the only user of the old font gave it back";
  LOGFONT stored{};
  GETOBJECTFONT(window_, button, &stored, FALSE);
  EXPECT_EQ(stored.lfHeight, 360) << "the block keeps twips";
  LOGFONT made{};
  GetObject(after, sizeof made, &made);
  EXPECT_EQ(made.lfHeight, 24);
}

TEST_F(ObjectFontTest, DataFieldValueFontAndInputBoxHeight) {
  int field = add(kKindDataField, "Field");
  LOGFONT font{};
  font.lfHeight = 480;
  // The fourth argument directs the font to the data field's value; the caption's font must stay
  // as it was.
  applyFontToObject(window_, field, font, true, false);
  LOGFONT value{}, caption{};
  GETOBJECTFONT(window_, field, &value, TRUE);
  GETOBJECTFONT(window_, field, &caption, FALSE);
  EXPECT_EQ(value.lfHeight, 480);
  EXPECT_NE(caption.lfHeight, 480);

  int input = add(kKindInputBox, "Input", RECT{10, 10, 100, 90});
  // Giving an input box a font also refits its height while its top stays at 10. The box starts 90
  // - 10 = 80 pixels high, and 480 twips are 480 * 96 / 1440 = 32 pixels, so the new height must
  // lie between those two.
  applyFontToObject(window_, input, font, false, false);
  RECT r = rectOf(input);
  EXPECT_EQ(r.top, 10);
  EXPECT_GT(r.bottom - r.top, 32) << "at least the 32-pixel line of a 480-twip font";
  EXPECT_LT(r.bottom - r.top, 80);
}

TEST_F(ObjectFontTest, ApplyObjectFontGivesTheDesignersCurrentFont) {
  int button = add(kKindButton, "Button");
  createWindows();
  LOGFONT large{};
  large.lfHeight = 480;
  // A different font goes in first, so that the next call has something to replace.
  applyFontToObject(window_, button, large, false, false);
  APPLYOBJECTFONTREDRAW(window_, button, FALSE);
  LOGFONT current{}, stored{};
  DESIGNERDEFAULTFONT(&current);
  GETOBJECTFONT(window_, button, &stored, FALSE);
  EXPECT_EQ(stored.lfHeight, current.lfHeight);
  EXPECT_STREQ(stored.lfFaceName, current.lfFaceName);
  // Each alignment setter answers the previous value. The second call therefore returns DT_CENTER
  // and also puts the old alignment back.
  WORD old = SETOBJECTALIGNMENTREDRAW(window_, button, DT_CENTER);
  EXPECT_EQ(SETOBJECTALIGNMENT(window_, button, old), DT_CENTER);
}

TEST_F(ObjectFontTest, SetClassCursorTakesTheCoreLibrarysCursors) {
  HINSTANCE core = GetModuleHandle("PLT");
  ASSERT_NE(core, 0);
  for (WORD id : {28, 50, 51, 91, 92, 551, 599}) {
    ASSERT_NE(LoadCursor(core, MAKEINTRESOURCE(id)), 0) << id;
    // The cursor belongs to the window class, so this is the one the previous round set. Two
    // neighbouring ids in the list must therefore give different handles.
    WORD before = GetClassWord(window_, GCW_HCURSOR);
    SETCLASSCURSOR2(window_, id);
    EXPECT_NE(GetClassWord(window_, GCW_HCURSOR), before) << id;
    EXPECT_NE(GetClassWord(window_, GCW_HCURSOR), 0) << id;
  }
  HCURSOR kept = static_cast<HCURSOR>(GetClassWord(window_, GCW_HCURSOR));
  SETCLASSCURSOR(window_, 4321);
  EXPECT_EQ(GetClassWord(window_, GCW_HCURSOR), kept) << "an id the library lacks changes nothing";
}

TEST_F(ObjectFontTest, PatternedShapesPaintTheirPatternInBothColours) {
  // Each pattern "A" to "H" paints fill-colour and background-colour pixels inside the shape.
  for (WORD pattern = 'A'; pattern <= 'H'; ++pattern) {
    int shape = add(kKindRectangle, "Shape", RECT{20, 20, 120, 100});
    setStyle16(shape, style::kFillPattern, pattern);
    setStyle32(shape, style::kFillColor, RGB(255, 0, 0));
    setStyle32(shape, style::kPatternBackColor, RGB(0, 0, 255));
    // The style fields were written directly into the block, which invalidates nothing. The form
    // is invalidated by hand, and UpdateWindow paints it at once, before the pixels are read.
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    int red = 0, blue = 0;
    // The sampled area lies 10 pixels inside the shape's 20..120 by 20..100, which keeps its frame
    // out of the counts. The form is a popup at the screen's origin, so form and screen
    // coordinates agree.
    for (int y = 30; y < 90; ++y) {
      for (int x = 30; x < 110; ++x) {
        COLORREF c = PltScreenPixel(x, y);
        red += c == RGB(255, 0, 0);
        blue += c == RGB(0, 0, 255);
      }
    }
    EXPECT_GT(red, 0) << static_cast<char>(pattern);
    EXPECT_GT(blue, 0) << static_cast<char>(pattern);
    // The next pattern is drawn at the same place, so the old shape has to go first.
    DELETEOBJECT(window_, shape);
  }
}

}  // namespace
