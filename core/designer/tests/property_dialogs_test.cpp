// The property dialogs of the standard kinds driven as a user would, read back from the object's
// block and data: the window style each rebuilds, a picture button's picture dropped, an edit
// box keeping its text, list items edited and kept after Cancel.
#include "designer/property_dialogs.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/object_data.h"
#include "model/property_blocks.h"

namespace plt::testing {
namespace {

// Opens the property dialogs of list boxes, buttons, edit boxes and combo boxes and checks the
// style, data and window each leaves behind. A queued step sets the controls and closes the
// dialog, after which the helpers open the record again to read the result. OK can destroy the
// control's window, so a handle taken before the dialog serves only to show that the window is
// gone. Views and locks are mostly kept in short scopes so that none is open while a dialog
// changes the object.
class PropertyDialogTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  // Answers 0 when the object has no property block, which matches none of the styles expected
  // below.
  DWORD styleOf(int index) {
    FormView view(form());
    platform::LockedBlock<> p{view.object(index).props()};
    return p ? getU32(p.get(), control::kWindowStyle) : 0;
  }
  std::string dataText(int index) {
    FormView view(form());
    platform::LockedBlock<char> p{view.object(index).data()};
    return p ? std::string(p.get()) : std::string("(none)");
  }
  HWND windowOf(int index) {
    FormView view(form());
    return view.object(index).window();
  }
};

TEST_F(PropertyDialogTest, AListBoxWithTheCaptionBoxGetsTheCaptionBits) {
  int16_t list = draw(kKindListBox, 20, 20, 150, 120);
  ASSERT_GE(list, 0);
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 242));
    CheckDlgButton(dialog, 242, 0);
    CheckDlgButton(dialog, 114, 1);
    CheckDlgButton(dialog, 237, 1);
    press(dialog, IDOK);
  });
  properties();
  // The parts are combined with OR and not added, because the base style already holds one of the
  // two caption bits. The result is 0x40E10981.
  EXPECT_EQ(styleOf(list), 0x40A10181u | 0x800 | 0x00C00000);
}

TEST_F(PropertyDialogTest, ABlockTooSmallForTheChoiceAnswersNothingStored) {
  int16_t list = draw(kKindListBox, 20, 20, 150, 120);
  ASSERT_GE(list, 0);
  HGLOBAL props;
  {
    FormView view(form());
    props = view.object(list).props();
  }
  // The handle has to stay the same, since the object still refers to it. Two bytes leave no room
  // for the window style.
  ASSERT_EQ(GlobalReAlloc(props, 2, GMEM_MOVEABLE), props);
  steps().own(surface_);
  steps().add([](HWND dialog) { press(dialog, IDOK); });
  // Called directly, not through properties(), because the returned 0 is what is being tested; the
  // owner and the check for finished steps are therefore done here.
  EXPECT_EQ(OBJECTPROPERTIESDLG(kKindListBox, surface_, windowOf(list), list), 0);
  EXPECT_TRUE(steps().done());
  EXPECT_EQ(GlobalSize(props), 2u);
}

TEST_F(PropertyDialogTest, TheButtonTypeBecomesItsStyleAndAPictureButtonDropsItsPicture) {
  int16_t button = draw(kKindButton, 20, 20, 120, 50);
  ASSERT_GE(button, 0);
  steps().add([](HWND dialog) {
    CheckRadioButton(dialog, 250, 254, 254);
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(styleOf(button), 0x40010000u | 11);
  // A picture in the button, then the dialog again with the type kept: the picture goes.
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(0, screen);
  {
    FormView view(form());
    view.object(button).setData(bitmap);
    // The format goes with the handle: it tells what kind of data the object holds, and both must
    // be cleared by the dialog.
    view.object(button).setDataFormat(kDataBitmap);
  }
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 254));
    press(dialog, IDOK);
  });
  properties();
  FormView view(form());
  EXPECT_EQ(view.object(button).data(), 0);
  EXPECT_EQ(view.object(button).dataFormat() & kDataFormatMask, 0);
}

TEST_F(PropertyDialogTest, AnEditBoxKeepsItsTextAcrossAChangeOfItsProperties) {
  int16_t edit = draw(kKindEditBox, 20, 20, 200, 80);
  ASSERT_GE(edit, 0);
  PltPumpUntilIdle();
  HWND window = windowOf(edit);
  ASSERT_NE(window, 0);
  // The text exists only in the window at this point, so it must be saved to the object before OK
  // destroys the window.
  SetWindowText(window, "kept text");
  steps().add([](HWND dialog) {
    CheckDlgButton(dialog, 234, 0);
    CheckDlgButton(dialog, 235, 0);
    CheckDlgButton(dialog, 236, 1);
    SetDlgItemText(dialog, 242, "12");
    press(dialog, IDOK);
  });
  properties();
  EXPECT_FALSE(IsWindow(window));
  HGLOBAL text = GETOBJECTDATATEXT(form(), edit, 0);
  {
    platform::LockedBlock<char> kept{text};
    ASSERT_TRUE(kept);
    EXPECT_STREQ(kept.get(), "kept text");
  }
  GlobalFree(text);
  // Together 0x40210044.
  EXPECT_EQ(styleOf(edit), 0x40010004u | 0x00200040);
  FormView view(form());
  platform::LockedBlock<> p{view.object(edit).props()};
  // For an edit box, the number typed into control 242 is kept in the field named kSort.
  EXPECT_EQ(getU16(p.get(), control::kSort), 12);
}

TEST_F(PropertyDialogTest, CancelAfterEditingAComboBoxsItemsStillShowsTheNewItems) {
  int16_t combo = draw(kKindComboBox, 20, 20, 150, 120);
  ASSERT_GE(combo, 0);
  PltPumpUntilIdle();
  HWND window = windowOf(combo);
  DWORD before = styleOf(combo);
  steps().add([&](HWND dialog) {
    steps().own(dialog);
    // Opens the item editor, which stores its text before Cancel is pressed here. Cancel therefore
    // gives up the properties but not the new items.
    press(dialog, 239);
    press(dialog, IDCANCEL);
  });
  steps().add([](HWND editor) {
    SetDlgItemText(editor, 100, "one\r\ntwo");
    press(editor, 101);
  });
  properties();
  EXPECT_EQ(dataText(combo), "one\r\ntwo");
  EXPECT_EQ(styleOf(combo), before) << "no property change";
  // The control may not have had a window yet, and then there is nothing to check.
  if (window != 0) { EXPECT_FALSE(IsWindow(window)) << "the window goes so that the new items show"; }
}

}  // namespace
}  // namespace plt::testing
