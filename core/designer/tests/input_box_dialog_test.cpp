// The input box's property and field options dialogs driven as a user would, read back from the
// object's 406-byte block: lengths and decimals by input type, the template's shown length, the
// control's text dropped by a change and kept without one, and the checking options.
#include <cstring>

#include "designer_test_support.h"
#include "forms/objects/line_edit_model.h"
#include "kernel/locked_block.h"
#include "model/object_data.h"
#include "model/property_blocks.h"

namespace plt::testing {
namespace {

// Drives the input box's property dialog and the options dialog it opens, then checks what they
// stored. A step is queued before properties() opens the dialog and runs while it is up, so the
// code after properties() sees the finished result. Nested dialogs take their steps in the order
// queued. Results are read from a fresh copy of the object's block or, for typed text, from the
// object's data.
class InputBoxDialogTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  int16_t box() { return draw(kKindInputBox, 20, 20, 200, 44); }
  // Returns a copy, so the view and the lock end here and no lock is held while a later dialog
  // rewrites the block. A copy taken earlier does not follow such a change; call this again after
  // each dialog.
  std::vector<uint8_t> block(int index) const {
    FormView view(form());
    platform::LockedBlock<const uint8_t> p{view.object(index).props()};
    return std::vector<uint8_t>(p.get(), p.get() + input_box::kSize);
  }
  HWND windowOf(int index) const {
    FormView view(form());
    return view.object(index).window();
  }
};


TEST_F(InputBoxDialogTest, LengthAndDecimalsFollowTheInputType) {
  struct Case {
    const char* what;
    int type;  // list position
    const char* length;
    const char* decimals;
    const char* templateText;
    WORD storedLength, storedDecimals;
    DWORD flags;
  };
  // The stored values show the limits: 20 and 20 become 15 and 14 for a decimal number, a length
  // of 30 becomes 8 for a date and 1 for a logic box, and 300 becomes 255. The template literal is
  // the six characters 99\9-9, and its backslash does not count towards the length of 5.
  const Case cases[] = {
      {"decimal number", 3, "20", "20", nullptr, 15, 14, kInputDecimal},
      {"date", 5, "30", "0", nullptr, 8, 0, kInputDate},
      {"logic", 6, "30", "0", nullptr, 1, 0, kInputLogic},
      {"any character", 0, "300", "4", nullptr, 255, 0, kInputAny},
      {"template", 8, "", "", "99\\9-9", 5, 0, kInputTemplate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t b = box();
    ASSERT_GE(b, 0);
    steps().add([&](HWND dialog) {
      // Both numbers are entered before the type is chosen, so choosing the type has to correct
      // values that are already there.
      SetDlgItemText(dialog, 242, c.length);
      SetDlgItemText(dialog, 263, c.decimals);
      choose(dialog, 266, c.type);
      EXPECT_EQ(enabled(dialog, 263), c.flags == kInputDecimal);
      EXPECT_EQ(enabled(dialog, 3), c.flags == kInputTemplate);
      if (c.templateText != nullptr) {
        SetDlgItemText(dialog, 3, c.templateText);
        press(dialog, 3, EN_CHANGE);
      }
      // Shown and stored length differ in one case: 300 stays in the field and is cut to 255 only
      // when it is stored.
      EXPECT_EQ(itemText(dialog, 242), std::to_string(c.storedLength == 255 ? 300 : c.storedLength));
      press(dialog, IDOK);
    });
    properties();
    std::vector<uint8_t> p = block(b);
    EXPECT_EQ(getU32(p.data(), input_box::kInputFlags), c.flags);
    EXPECT_EQ(getU16(p.data(), input_box::kMaxLength), c.storedLength);
    EXPECT_EQ(getU16(p.data(), input_box::kDecimals), c.storedDecimals);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + input_box::kTemplate), c.templateText ? c.templateText : "");
  }
}

TEST_F(InputBoxDialogTest, AChangedLengthDropsTheTextAndNoChangeKeepsIt) {
  int16_t b = box();
  PltPumpUntilIdle();
  HWND window = windowOf(b);
  ASSERT_NE(window, 0);
  SetWindowText(window, "typed");
  steps().add([](HWND dialog) { press(dialog, IDOK); });
  properties();
  // OK replaces the control even when nothing was changed, so the text has to outlive its window.
  EXPECT_FALSE(IsWindow(window));
  HGLOBAL text = GETOBJECTDATATEXT(form(), b, 0);
  {
    // The inner scope ends the lock before GlobalFree releases the block.
    platform::LockedBlock<const char> kept{text};
    ASSERT_TRUE(kept);
    EXPECT_STREQ(kept.get(), "typed");
  }
  GlobalFree(text);
  PltPumpUntilIdle();
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 242, "12");
    press(dialog, IDOK);
  });
  properties();
  PltPumpUntilIdle();
  text = GETOBJECTDATATEXT(form(), b, 0);
  platform::LockedBlock<const char> dropped{text};
  // Either no text block or an empty one counts as dropped.
  EXPECT_TRUE(!dropped || dropped[0] == '\0');
}

TEST_F(InputBoxDialogTest, TheOptionsSetCheckingHelpCaseAndTheDisabledStart) {
  int16_t b = box();
  steps().add([&](HWND dialog) {
    steps().own(dialog);
    choose(dialog, 266, 3);
    // Returns only after the options dialog has closed, so the step below runs inside this call
    // and OK comes last.
    press(dialog, 118);
    press(dialog, IDOK);
  });
  steps().add([](HWND options) {
    EXPECT_FALSE(enabled(options, 268)) << "a decimal number has no case";
    EXPECT_FALSE(IsDlgButtonChecked(options, 267));
    EXPECT_FALSE(enabled(options, 130));
    choose(options, 119, 1);
    EXPECT_TRUE(enabled(options, 130));
    EXPECT_EQ(itemText(options, 131), "min");
    SetDlgItemText(options, 129, "1");
    SetDlgItemText(options, 130, "99");
    SetDlgItemText(options, 121, "From 1 to 99");
    press(options, 121, EN_CHANGE);
    CheckDlgButton(options, 272, 1);
    press(options, IDOK);
  });
  properties();
  std::vector<uint8_t> p = block(b);
  EXPECT_EQ(getU32(p.data(), input_box::kInputFlags), kInputDecimal | kInputChecked | kInputDisabled);
  EXPECT_EQ(getU16(p.data(), input_box::kCheckMode), 1);
  // The two bounds are stored as one string, joined by a semicolon: 1 and 99 give "1;99".
  EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + input_box::kCheckArgument), "1;99");
  EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + input_box::kHelpText), "From 1 to 99");
  // Shown again as stored; a text box takes its case; "None" switches the checking off.
  steps().add([&](HWND dialog) {
    steps().own(dialog);
    choose(dialog, 266, 0);
    press(dialog, 118);
    press(dialog, IDOK);
  });
  steps().add([](HWND options) {
    EXPECT_EQ(itemText(options, 129), "1");
    EXPECT_EQ(itemText(options, 130), "99");
    EXPECT_TRUE(IsDlgButtonChecked(options, 272));
    CheckRadioButton(options, 267, 269, 269);
    // List position 0 disables the bounds and, after OK, clears both the check mode and the stored
    // "1;99".
    choose(options, 119, 0);
    EXPECT_FALSE(enabled(options, 129));
    press(options, IDOK);
  });
  properties();
  p = block(b);
  EXPECT_EQ(getU32(p.data(), input_box::kInputFlags), kInputLowerCase | kInputDisabled);
  EXPECT_EQ(getU16(p.data(), input_box::kCheckMode), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + input_box::kCheckArgument), "");
}

}  // namespace
}  // namespace plt::testing
