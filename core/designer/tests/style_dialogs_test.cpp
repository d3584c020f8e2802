// The border, text and data-field style dialogs, the window style dialog of the form and the
// formatting commands that open them, driven as a user would and read back from the records.
#include "designer/formatting_commands.h"
#include "designer/style_dialogs.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/designer_link.h"
#include "model/property_blocks.h"

namespace plt::testing {
namespace {

// Checks the style dialogs by comparing the packed style words in the form and its objects with
// the choices made in the dialogs. Tests draw an object, sometimes write a starting style straight
// into its property block, queue a step and send the command through run(). The stored bits are
// then read back by byte offset. The window style calculation is also tested on its own, without a
// dialog, from a table of cases.
constexpr WORD kBorderStyle = 1007, kTextStyle = 1004, kDefaultBorder = 217, kWindowStyle = 36;

class StyleTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  // Without an owner the drawing surface is used. As the command works on the current object, the
  // object under test is the one drawn last.
  void run(WORD id, HWND owner = 0) {
    steps().own(owner != 0 ? owner : surface_);
    command(id);
    EXPECT_TRUE(steps().done());
  }
  // Gives 0 when the block cannot be locked, so a 0 read here may mean a missing block as well as
  // a stored zero.
  DWORD u32At(int index, size_t offset) {
    FormView view(form());
    platform::LockedBlock<> p{view.object(index).props()};
    return p ? getU32(p.get(), offset) : 0;
  }
  // Goes past the dialogs, so a test can begin with a style they would not store themselves.
  void setU32At(int index, size_t offset, DWORD value) {
    FormView view(form());
    platform::LockedBlock<> p{view.object(index).props()};
    putU32(p.get(), offset, value);
  }
  // Takes the low word of a 32-bit read, so four bytes must exist at the offset even though two
  // are used.
  WORD u16At(int index, size_t offset) { return LOWORD(u32At(index, offset)); }
  DWORD formStyle() {
    FormView view(form());
    return view.style();
  }
};

TEST_F(StyleTest, AnOldFrameOpensWithAllSidesAndIsStoredWithTheMarker) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  // The high word has neither the 0x8000 marker nor any side bits. The dialog must read that as a
  // frame with all four sides, not as one with none.
  setU32At(box, style::kFrameStyle, MAKELONG(0x0006, 0x0002));  // sunken, sides not given
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 121));
    for (int id : {101, 102, 104, 108, 115}) EXPECT_TRUE(IsDlgButtonChecked(dialog, id)) << id;
    press(dialog, 104);  // the top side off clears all sides
    EXPECT_FALSE(IsDlgButtonChecked(dialog, 115));
    press(dialog, 104);  // and on again checks it
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 115));
    press(dialog, 102);  // the right side off
    CheckRadioButton(dialog, 120, 123, 122);
    press(dialog, IDOK);
  });
  run(kBorderStyle);
  // The side ids less 100 are the side bits: all four make 0xF, and taking off 102 leaves 0xD,
  // stored as 0x0D00. Radio 122 gives the 4, 0x8000 marks the sides as given, and the low word 6
  // passes through unchanged.
  EXPECT_EQ(u32At(box, style::kFrameStyle), MAKELONG(0x0006, 0x8000 | 0x0D00 | 4));
}

TEST_F(StyleTest, AStyleThatCannotBeStoredAnswersNothingChanged) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  // The edit function is called directly because its return value is under test, so the work of
  // run() is done by hand here.
  steps().own(surface_);
  steps().add([&](HWND dialog) {
    FormView view(form());
    HGLOBAL props = view.object(box).props();
    // Shrinks the block while the dialog is open, so storing at OK must fail. The handle has to
    // stay the same, or the form's record would refer to a block that no longer exists.
    ASSERT_EQ(GlobalReAlloc(props, 2, GMEM_MOVEABLE), props);  // too small for a style now
    press(dialog, IDOK);
  });
  EXPECT_EQ(EDITFRAMESTYLE(surface_, false), 0);
  EXPECT_TRUE(steps().done());
}

TEST_F(StyleTest, AllSidesSetsTheFourBoxes) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  // The marker with a single side bit: the sides count as given, so the all-sides box must start
  // unchecked.
  setU32At(box, style::kFrameStyle, MAKELONG(0, 0x8100));
  steps().add([](HWND dialog) {
    EXPECT_FALSE(IsDlgButtonChecked(dialog, 115));
    press(dialog, 115);
    for (int id : {101, 102, 104, 108}) EXPECT_TRUE(IsDlgButtonChecked(dialog, id)) << id;
    press(dialog, IDOK);
  });
  run(kBorderStyle);
  EXPECT_EQ(HIWORD(u32At(box, style::kFrameStyle)), 0x8F00);
}

TEST_F(StyleTest, DefaultsChangeOnlyTheDesignersDefaults) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  DWORD before = u32At(box, style::kFrameStyle);
  steps().add([](HWND dialog) {
    CheckRadioButton(dialog, 120, 123, 123);
    press(dialog, IDOK);
  });
  run(kDefaultBorder);
  EXPECT_EQ(u32At(box, style::kFrameStyle), before);
  // The marker, all four side bits and the 1 that radio 123 stands for.
  EXPECT_EQ(HIWORD(task().designer.frameStyle), 0x8F01);
  EXPECT_EQ(DEFAULTBORDERSTYLE(), task().designer.frameStyle);
  int16_t next = draw(kKindRectangle, 120, 30, 180, 90);
  EXPECT_EQ(u32At(next, style::kFrameStyle), task().designer.frameStyle) << "new objects take the default";
  // Outside edit mode the defaults are fixed values, whatever the designer has stored. The mode
  // belongs to the task, so it is put back after the checks.
  task().run.editMode = 0;
  EXPECT_EQ(DEFAULTBORDERSTYLE(), 0u);
  EXPECT_EQ(DEFAULTTEXTALIGN(), 32);
  task().run.editMode = 1;
}

TEST_F(StyleTest, TextStyleReadsAndStoresAlignmentAndRelief) {
  int16_t button = draw(kKindButton, 30, 30, 130, 60);
  ASSERT_GE(button, 0);
  // Starts from no relief, so the 4 found afterwards can only come from the dialog.
  setU32At(button, style::kFrameStyle, 0);
  steps().add([](HWND dialog) {
    CheckRadioButton(dialog, 130, 132, 131);
    CheckRadioButton(dialog, 140, 142, 141);
    CheckRadioButton(dialog, 120, 122, 122);
    CheckDlgButton(dialog, 150, 1);
    press(dialog, IDOK);
  });
  run(kTextStyle);
  // Radio 131 gives 2, radio 141 gives 8 and box 150 gives 0x20. The mask keeps other bits of the
  // word out of the comparison.
  EXPECT_EQ(u16At(button, style::kAlignment) & 0x2F, 2 | 8 | 0x20);
  EXPECT_EQ(LOWORD(u32At(button, style::kFrameStyle)), 4);
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 131));
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 141));
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 122));
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 150));
    press(dialog, IDCANCEL);
  });
  run(kTextStyle);
}

TEST_F(StyleTest, ADataFieldCentredBothWaysStoresItsBitsAndTheValueRelief) {
  int16_t field = draw(kKindDataField, 30, 30, 200, 70);
  ASSERT_GE(field, 0);
  steps().add([](HWND dialog) {
    CheckRadioButton(dialog, 130, 132, 131);  // right, overridden by centred both ways
    CheckRadioButton(dialog, 140, 143, 143);
    CheckRadioButton(dialog, 303, 305, 304);
    press(dialog, IDOK);
  });
  run(kTextStyle);
  WORD alignment = u16At(field, data_field::kCaptionStyle + style::kAlignment);
  // Centred both ways sets 1 and 4 and must also drop the 2 of the right-aligned radio; a plain OR
  // of both choices would give 7.
  EXPECT_EQ(alignment & 0xF, 1 | 4);
  // The relief goes into the value's own style, which lies apart from the caption's in the same
  // block.
  EXPECT_EQ(LOWORD(u32At(field, data_field::kValueStyle + style::kFrameStyle)) & 6, 2);
}

// The window style the dialog rebuilds from its choices.
struct RebuildCase {
  int border;
  bool menu;
  DWORD work;
  DWORD style;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RebuildCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const RebuildCase& c, std::ostream* out) {
  *out << "border " << c.border << (c.menu ? " with" : " without") << " system menu, work 0x" << std::hex << c.work;
}
class WindowStyleRebuild : public ::testing::TestWithParam<RebuildCase> {};
TEST_P(WindowStyleRebuild, GivesTheStyle) {
  EXPECT_EQ(designer::rebuiltWindowStyle(GetParam().border, GetParam().menu, GetParam().work), GetParam().style);
}
// Bits from the work style survive only with a border and the system menu: 0xC2330000 with border
// 2 gives 0x33 | 0xCC = 0xFF, hence 0xC2FF0000. Without the menu, or with border 3, the 0x00030000
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowStyleRebuild,
    ::testing::Values(RebuildCase{0, true, 0, MAKELONG(1, 0xC0)}, RebuildCase{0, false, 0, MAKELONG(1, 0)},
                      RebuildCase{1, true, 0, MAKELONG(0, 0xC8)}, RebuildCase{1, false, 0, MAKELONG(0, 0x80)},
                      RebuildCase{2, true, 0, MAKELONG(0, 0xCC)}, RebuildCase{2, false, 0, MAKELONG(0, 0x04)},
                      RebuildCase{3, true, 0x00030000, 0},
                      RebuildCase{2, true, 0xC2330000, 0xC2FF0000},
                      RebuildCase{2, false, 0x00030000, MAKELONG(0, 0x04)}));

TEST_F(StyleTest, MdiChildForcesAThickFrameAndTheBoxesAndPopupUndoesTheDefaults) {
  steps().add([](HWND dialog) {
    CheckRadioButton(dialog, 201, 204, 204);
    // CheckRadioButton only moves the mark. The press sends the command that makes the dialog
    // update the controls depending on the border.
    press(dialog, 204);  // no border: no system menu, no boxes
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 112)));
    press(dialog, 208);
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 203));
    for (int id : {112, 111, 113, 114, 115}) EXPECT_TRUE(IsDlgButtonChecked(dialog, id)) << id;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 114)));
    press(dialog, 205);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 114)));
    SetDlgItemText(dialog, 200, "A caption that is much longer than forty characters");
    SetDlgItemText(dialog, 210, "300");
    SetDlgItemText(dialog, 211, "200");
    press(dialog, IDOK);
  });
  run(kWindowStyle);
  FormView view(form());
  EXPECT_EQ(view.flags() & (2 | 4 | 8 | 16), 0);
  DWORD style = view.style();
  // Radio 203 is the third of the border choices, border 2 in the table above, which gives 0xCC
  // with the system menu. The 3 comes from the two boxes that 208 had checked.
  EXPECT_EQ(HIWORD(style) & 0xFF, 0xCC | 3) << std::hex << style;
  EXPECT_TRUE(style & 0x80000000);
  EXPECT_EQ(view.caption(), std::string("A caption that is much longer than forty characters").substr(0, 40));
  EXPECT_EQ(static_cast<WORD>(view.width()), 300);
  // The width entered is that of the whole window; the client width is less by a thick frame on
  // each side. With a frame of 4 it would be 292.
  EXPECT_EQ(view.clientWidth(), 300 - 2 * GetSystemMetrics(SM_CXFRAME));
}

TEST_F(StyleTest, NoBorderWithTheSystemMenuStoresNoCaptionOrBoxBits) {
  steps().add([](HWND dialog) {
    press(dialog, 204);
    press(dialog, IDOK);
  });
  run(kWindowStyle);
  // Agrees with the table's row for border 3, where the result is 0 even though the menu is asked
  // for.
  EXPECT_EQ(HIWORD(formStyle()) & (0xC0 | 0x80 | 0x04 | 3), 0);
}

}  // namespace
}  // namespace plt::testing
