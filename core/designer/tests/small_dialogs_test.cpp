// The designer's small dialogs and the colour and font commands that use them, driven as a user
// would: the About box, the colour dialog's system colour box, the scroll-bar dialog and the
// panel dialog, read back from the form's records.
#include "designer/formatting_commands.h"
#include "designer/generator_settings.h"
#include "designer/small_dialogs.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/custom_classes.h"
#include "model/object_properties.h"
#include "model/property_blocks.h"
#include "user/dlgs.h"

namespace plt::testing {
namespace {

// Drives the designer's small dialogs through the commands that open them and checks what reaches
// the form. A test first queues one step per dialog it expects, in the order the dialogs will
// appear, then run() sends the command and the steps act on the open dialogs. Results are read
// back after the dialogs have closed, through a new FormView, a locked property or data block, or
// the settings file. Where one dialog opens another, the outer step presses the button and the
// following steps are used up before it goes on.
constexpr WORD kAbout = 19, kFormGeneratorOptions = 603, kFill = 1002, kLineColour = 1008, kValueColour = 1009, kPanel = 559, kProperties = 1001;
constexpr int kSystemColour = 230;

class SmallDialogTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  // Queue the steps before calling this: the command opens the dialog and has finished with it
  // when done() is checked. A step left over, because its dialog did not open, fails the test
  // here.
  void run(WORD id, HWND owner) {
    steps().own(owner);
    command(id);
    EXPECT_TRUE(steps().done());
  }
  COLORREF backColour() {
    FormView view(form());
    return view.backColor();
  }
  std::string nameAt(int index) {
    FormView view(form());
    return FARTEXT(view.object(index).name());
  }
};

TEST_F(SmallDialogTest, TheAboutBoxShowsTheVersionAndClosesOnlyByItsButton) {
  steps().add([](HWND dialog) {
    EXPECT_EQ(itemText(dialog, 116), "Version 3.0");
    // Esc has to come before OK: the window check between them means something only while nothing
    // else has closed the dialog, and OK then lets the command return.
    press(dialog, IDCANCEL);
    EXPECT_TRUE(IsWindow(dialog)) << "Esc does not close it";
    press(dialog, IDOK);
  });
  run(kAbout, frame_);
}

TEST_F(SmallDialogTest, FillColourWithNothingSelectedColoursTheFormAndTheSystemBoxGivesTheSystemColour) {
  setFormModified(false);
  // Started from the system colour: the box is checked; picking a colour cell unchecks it.
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, kSystemColour));
    press(dialog, COLOR_BOX1);
    EXPECT_FALSE(IsDlgButtonChecked(dialog, kSystemColour));
    press(dialog, IDOK);
  });
  // Set after the step is queued but before the command runs, so the dialog opens on the system
  // colour and the step finds the box checked.
  SETFORMBACKCOLOR(surface_, kSystemColor);
  run(kFill, frame_);
  // The test does not fix which colour the first cell holds; it only requires that it differs from
  // the system colour.
  COLORREF picked = backColour();
  EXPECT_NE(picked, kSystemColor);
  EXPECT_TRUE(formModified());
  // Started from a colour: the box starts unchecked; checked and OK gives the system colour.
  steps().add([](HWND dialog) {
    EXPECT_FALSE(IsDlgButtonChecked(dialog, kSystemColour));
    CheckDlgButton(dialog, kSystemColour, 1);
    press(dialog, IDOK);
  });
  // This run starts from the colour the first one stored, which is why the box is now expected to
  // be unchecked.
  run(kFill, frame_);
  EXPECT_EQ(backColour(), kSystemColor);
  // Cancel changes nothing.
  steps().add([](HWND dialog) { press(dialog, IDCANCEL); });
  run(kFill, frame_);
  EXPECT_EQ(backColour(), kSystemColor);
}

TEST_F(SmallDialogTest, LineColourWithNothingSelectedLeavesTheFormAlone) {
  // A known colour that the dialog must not overwrite. The same steps under the fill command do
  // change the form, so this shows that the line colour command treats an empty selection
  // differently.
  SETFORMBACKCOLOR(surface_, 0x123456);
  steps().add([](HWND dialog) {
    press(dialog, COLOR_BOX1);
    press(dialog, IDOK);
  });
  run(kLineColour, frame_);
  EXPECT_EQ(backColour(), 0x123456u);
}

TEST_F(SmallDialogTest, ValueColourOnAGroupOfDataFieldsChangesTheirValueColour) {
  int16_t a = draw(kKindDataField, 20, 20, 160, 50);
  int16_t b = draw(kKindDataField, 20, 80, 160, 110);
  ASSERT_GE(b, 0);
  // Remembered before the command, so that the last check can tell a changed value colour from a
  // changed label colour.
  COLORREF textA = static_cast<COLORREF>(GETOBJECTCOLOR(surface_, a, kColorText));
  // The rectangle 5,5 to 200,140 encloses both fields, which together span 20,20 to 160,110. The
  // command then works on the group instead of a single object.
  draw(kKindGroupSelect, 5, 5, 200, 140);  // a group selection of both
  ASSERT_TRUE(ISGROUPSELECT(form(), designer::currentObject(surface_)));
  steps().add([](HWND dialog) {
    CheckDlgButton(dialog, kSystemColour, 0);
    press(dialog, COLOR_BOX1);
    press(dialog, IDOK);
  });
  run(kValueColour, frame_);
  COLORREF valueA = static_cast<COLORREF>(GETOBJECTCOLOR(surface_, a, kColorValue));
  EXPECT_EQ(valueA, static_cast<COLORREF>(GETOBJECTCOLOR(surface_, b, kColorValue)));
  EXPECT_EQ(static_cast<COLORREF>(GETOBJECTCOLOR(surface_, a, kColorText)), textA) << "the label keeps its colour";
}

// The form generator's options take their colours from the designer's colour dialog: an object
// colour picked there is the object's own (no longer the screen's), the system colour box gives
// the screen the system colour, and both are written to [FormGen].
TEST_F(SmallDialogTest, TheFormGeneratorOptionsPickTheirColoursInTheColourDialog) {
  // A null key removes the whole section, so settings left by an earlier run cannot influence the
  // result. The next call puts back just the object colour.
  WritePrivateProfileString("FormGen", nullptr, nullptr, kDesignerSettings);
  WritePrivateProfileString("FormGen", "ObjectColor", "-1,0,0", kDesignerSettings);
  steps().add([this](HWND options) {
    // The colour dialogs are opened from the options dialog, so it becomes the owner for the steps
    // that follow. Button 209 uses the first colour step and 211 the second; OK comes after both
    // have returned.
    steps().own(options);
    press(options, 209);
    press(options, 211);
    press(options, IDOK);
  });
  steps().add([](HWND colours) {
    EXPECT_TRUE(IsDlgButtonChecked(colours, kSystemColour)) << "the object colour follows the screen";
    press(colours, COLOR_BOX1);
    press(colours, IDOK);
  });
  steps().add([](HWND colours) {
    CheckDlgButton(colours, kSystemColour, 1);
    press(colours, IDOK);
  });
  run(kFormGeneratorOptions, surface_);
  designer::FormGenSettings s;
  READFORMGENSETTINGS(&s);
  // No step touches the pattern and the cleared section held none, so 42 is the value that applies
  // when nothing is stored.
  EXPECT_EQ(s.fillPattern, 42);
  EXPECT_NE(s.objectColor, designer::kFormGenSystemColor);
  EXPECT_EQ(s.screenColor, designer::kFormGenSystemColor);
  char text[40] = {}, expected[40] = {};
  // Reads the raw text as well, since the settings reader alone would not show the stored form:
  // red, green and blue in decimal, so RGB(255, 0, 128) would be "255,0,128".
  GetPrivateProfileString("FormGen", "ObjectColor", "", text, sizeof text, kDesignerSettings);
  std::snprintf(expected, sizeof expected, "%d,%d,%d", GetRValue(s.objectColor), GetGValue(s.objectColor),
                GetBValue(s.objectColor));
  EXPECT_STREQ(text, expected);
}

TEST_F(SmallDialogTest, TheScrollBarDialogStoresOrientationAndRangeAndDropsTheWindow) {
  int16_t bar = draw(kKindScrollBar, 20, 20, 200, 40);
  ASSERT_GE(bar, 0);
  HWND before;
  {
    FormView view(form());
    before = view.object(bar).window();
  }
  {
    FormView view(form());
    HGLOBAL data = view.object(bar).data();
    // The record lets go of the handle before the block is freed, so it does not point at freed
    // memory. Without data the dialog has to fall back on the range 0 to 255 that the step
    // expects.
    view.object(bar).setData(0);
    if (data != 0) GlobalFree(data);
  }
  steps().add([](HWND dialog) {
    EXPECT_EQ(itemText(dialog, 202), "0");
    EXPECT_EQ(itemText(dialog, 203), "255");
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 235));
    press(dialog, 236);
    SetDlgItemText(dialog, 202, "100");
    SetDlgItemText(dialog, 203, "-5");
    press(dialog, IDOK);
  });
  run(kProperties, surface_);
  FormView view(form());
  ObjectSlot object = view.object(bar);
  // The bar may have had no window yet, and then there is nothing to check.
  if (before != 0) {
    EXPECT_FALSE(IsWindow(before)) << "the next painting makes the bar anew";
  }
  platform::LockedBlock<> props{object.props()}, data{object.data()};
  ASSERT_TRUE(props && data);
  EXPECT_EQ(getU32(props.get(), control::kWindowStyle) & 1, 1u);
  // The block is 16 bytes long, with the lower end of the range at offset 0 and the upper end at
  // 2. Both are signed 16-bit words: -5 is stored as 0xFFFB and needs the cast to compare equal.
  EXPECT_EQ(GlobalSize(object.data()), 16u);
  EXPECT_EQ(static_cast<int16_t>(getU16(data.get(), 0)), 100);
  EXPECT_EQ(static_cast<int16_t>(getU16(data.get(), 2)), -5);
}

TEST_F(SmallDialogTest, ALetterInTheRangeStoresZero) {
  int16_t bar = draw(kKindScrollBar, 20, 20, 200, 40);
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 202, "x");
    press(dialog, IDOK);
  });
  run(kProperties, surface_);
  FormView view(form());
  platform::LockedBlock<> data{view.object(bar).data()};
  ASSERT_TRUE(data);
  EXPECT_EQ(getU16(data.get(), 0), 0);
}

TEST_F(SmallDialogTest, ThePanelDialogNamesANewPanelAndAttributesMakeItOnce) {
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 230, "Orders");
    press(dialog, IDOK);
  });
  run(kPanel, surface_);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(kindAt(0), kKindPanel);
  EXPECT_EQ(nameAt(0), "Orders");
  EXPECT_EQ(rectAt(0), (RECT{-5, -5, 0, 0}));

  // Attributes twice, then Cancel: one panel made before OK stays, renamed.
  steps().add([&](HWND dialog) {
    // The attributes dialogs open from the panel dialog, so ownership moves to it before 280 is
    // pressed.
    steps().own(dialog);
    SetDlgItemText(dialog, 230, "First");
    press(dialog, 280);
    SetDlgItemText(dialog, 230, "Second");
    press(dialog, 280);
    press(dialog, IDCANCEL);
  });
  steps().add([](HWND attributes) { press(attributes, IDCANCEL); });
  steps().add([](HWND attributes) { press(attributes, IDCANCEL); });
  run(kPanel, surface_);
  // One panel from the first run plus one from this run. The second press of 280 must find the
  // panel made by the first; making another would give 3.
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(nameAt(1), "Second");
}

}  // namespace
}  // namespace plt::testing
