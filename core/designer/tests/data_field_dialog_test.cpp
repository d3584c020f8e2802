// The data field dialog driven as a user would, its result read back from the field's record and
// the form's mask list: number kinds and formats with their decimals rule, choices kept per kind,
// templates added to the form once, lengths by type, the checking expression (a bad one keeps the
// dialog open) and a range check made elsewhere kept, the value reset by a change of format.
#include <cstring>

#include "designer/data_field_pieces.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/far_heap.h"
#include "model/mask_templates.h"
#include "model/property_blocks.h"

namespace plt::testing {
namespace {

// A typical test draws a field, which becomes the current object, queues a step that works the
// dialog, and calls properties() to open it. The step has run when properties() returns, so the
// record can be read back at once with word(), text() or mask().
class DataFieldDialogTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  // A second field at y = 80 stays clear of the first, which covers 20 to 50.
  int16_t field(int y = 20) { return draw(kKindDataField, 20, y, 220, y + 30); }
  void select(int16_t index) { designer::setCurrentObject(surface_, index); }
  // The handle is fetched from the form on each call, so a test never holds one across a dialog
  // that may change the object.
  HGLOBAL props(int index) const {
    FormView view(form());
    return view.object(index).props();
  }
  WORD word(int index, size_t offset) const {
    platform::LockedBlock<const uint8_t> p{props(index)};
    return getU16(p.get(), offset);
  }
  // The block holds a 32-bit reference to the text, not its characters. The result is a copy, so
  // it stays valid after the block is unlocked.
  std::string text(int index, size_t offset) const {
    platform::LockedBlock<const uint8_t> p{props(index)};
    return FARTEXT(getU32(p.get(), offset));
  }
  // Together with setWord this writes to the record behind the dialog's back, for states that the
  // dialog itself cannot produce, such as a range check.
  void setText(int index, size_t offset, const char* value) {
    platform::LockedBlock<uint8_t> p{props(index)};
    putU32(p.get(), offset, _OPTILSTRCPY(0, value));
  }
  void setWord(int index, size_t offset, WORD value) {
    platform::LockedBlock<uint8_t> p{props(index)};
    putU16(p.get(), offset, value);
  }
  // Numbers start at 0, so the four built-in templates are 0 to 3 and the first added one is 4. A
  // number past the end gives an empty text.
  std::string mask(int number) const {
    FormView view(form());
    char text[31];
    MASKTEXTAT(view.maskHandle(), number, text);
    return text;
  }
};

int lineCount(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0)); }

TEST_F(DataFieldDialogTest, CurrencyFormatsEnableTheDecimalsOnlyForTheirOwnDecimalsFormats) {
  int16_t f = field();
  ASSERT_GE(f, 0);
  // The dialog's controls go by number. Radio buttons 290 to 295 choose text, integer, float,
  // template, date and time; 275 lists the kinds, 276 the formats of the chosen kind, 263 takes
  // the decimals, 242 the length, and 273 shows a sample.
  steps().add([](HWND dialog) {
    press(dialog, 291);
    EXPECT_EQ(lineCount(dialog, 275), 3);
    choose(dialog, 275, 1);
    ASSERT_EQ(lineCount(dialog, 276), 16);
    choose(dialog, 276, 13);
    EXPECT_TRUE(enabled(dialog, 263)) << "\"$#,##0.*;-$#,##0.*\" lets the user set the decimals";
    SetDlgItemText(dialog, 263, "3");
    // Format 1 has no decimals of its own to set, so the 3 typed above has no effect on the
    // sample.
    choose(dialog, 276, 1);
    EXPECT_FALSE(enabled(dialog, 263));
    EXPECT_EQ(itemText(dialog, 273), "$987,654,321 ; -$987,654,321");
    SetDlgItemText(dialog, 242, "20");
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(word(f, data_field::kValueType), kFieldLong);
  // For numbers, kFormat1 is the line chosen in 275 and kFormat3 the line chosen in 276.
  EXPECT_EQ(word(f, data_field::kFormat1), 1);
  EXPECT_EQ(word(f, data_field::kFormat3), 1);
  EXPECT_EQ(word(f, data_field::kMaxLength), 10) << "an integer holds at most 10 characters";
}

TEST_F(DataFieldDialogTest, EachKindKeepsItsLastFormatAcrossTypesAndDialogs) {
  int16_t f = field();
  steps().add([](HWND dialog) {
    press(dialog, 292);
    choose(dialog, 275, 2);
    choose(dialog, 276, 3);  // "0.*%"
    EXPECT_TRUE(enabled(dialog, 263));
    choose(dialog, 275, 0);
    choose(dialog, 276, 4);  // "#,##0.00"
    press(dialog, 290);
    EXPECT_EQ(lineCount(dialog, 276), 0) << "text has no format list";
    press(dialog, 292);
    EXPECT_EQ(SendDlgItemMessage(dialog, 276, CB_GETCURSEL, 0, 0), 4);
    choose(dialog, 275, 2);
    EXPECT_EQ(SendDlgItemMessage(dialog, 276, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(itemText(dialog, 273).back(), '%');
    // Cancelling leaves the field alone but not the remembered choices: the next dialog opens on
    // kind 2, which was selected at this moment.
    press(dialog, IDCANCEL);
  });
  properties();
  EXPECT_EQ(word(f, data_field::kValueType), kFieldText) << "cancelled";
  int16_t g = field(80);
  steps().add([](HWND dialog) {
    press(dialog, 292);
    EXPECT_EQ(SendDlgItemMessage(dialog, 275, CB_GETCURSEL, 0, 0), 2) << "the last float kind of the task";
    EXPECT_EQ(SendDlgItemMessage(dialog, 276, CB_GETCURSEL, 0, 0), 3);
    choose(dialog, 275, 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, 276, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(itemText(dialog, 273), "109,876.54 ; -109,876.54");
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(word(g, data_field::kFormat1), 0);
  EXPECT_EQ(word(g, data_field::kFormat3), 4);
}

TEST_F(DataFieldDialogTest, ANewTemplateJoinsTheFormsMaskListOnceAndIsFoundAgain) {
  int16_t f = field();
  steps().add([](HWND dialog) {
    press(dialog, 293);
    EXPECT_EQ(lineCount(dialog, 3), 4) << "the built-in templates";
    EXPECT_FALSE(enabled(dialog, 287)) << "a masked field has no checking";
    SetDlgItemText(dialog, 3, "999\\-999");
    // The notification that typing would cause is sent by hand, so that the length is worked out
    // from the new template. It has 8 characters, and the backslash with the one after it counts
    // as one, which gives 7.
    press(dialog, 3, CBN_EDITCHANGE);
    EXPECT_EQ(itemText(dialog, 242), "7") << "the backslash is not shown";
    press(dialog, IDOK);
  });
  properties();
  // For a masked field kFormat3 is the template's number in the form's list.
  EXPECT_EQ(word(f, data_field::kFormat3), 4);
  EXPECT_EQ(word(f, data_field::kMaxLength), 8) << "stored with its backslash";
  EXPECT_EQ(mask(3), "UU 99999");
  EXPECT_EQ(mask(4), "999\\-999");
  int16_t g = field(80);
  steps().add([](HWND dialog) {
    press(dialog, 293);
    EXPECT_EQ(lineCount(dialog, 3), 5);
    // No change notification follows this time: OK alone has to recognise the text as template 4.
    SetDlgItemText(dialog, 3, "999\\-999");
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(word(g, data_field::kFormat3), 4);
  EXPECT_EQ(mask(5), "") << "no second copy";
  // Drawing g made it the current object, so f must be selected again before its properties open.
  select(f);
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 293));
    EXPECT_EQ(itemText(dialog, 3), "999\\-999") << "the field's own template is shown";
    press(dialog, IDCANCEL);
  });
  properties();
}

TEST_F(DataFieldDialogTest, LengthsFollowTheType) {
  struct Case {
    const char* what;
    int radio;
    int style;  // line of 276, -1 none
    const char* typed;
    WORD stored;
    bool editable;
  };
  // The typed lengths lie on both sides of the limits. Dates and times replace the number whatever
  // it is (3 becomes 11 or 8, 30 becomes 8), while float and text only cap it (40 to 15, 300 to
  // 255).
  const Case cases[] = {
      {"date style 1", 294, 1, "3", 11, false}, {"date style 2", 294, 2, "3", 8, false},
      {"time", 295, 0, "30", 8, false},          {"float", 292, -1, "40", 15, true},
      {"text", 290, -1, "300", 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t f = field();
    steps().add([&](HWND dialog) {
      // The length is typed while the new field is still text, so the change of type has to
      // correct it.
      SetDlgItemText(dialog, 242, c.typed);
      press(dialog, c.radio);
      if (c.style >= 0) choose(dialog, 276, c.style);
      EXPECT_EQ(enabled(dialog, 242), c.editable);
      press(dialog, IDOK);
    });
    properties();
    EXPECT_EQ(word(f, data_field::kMaxLength), c.stored);
    if (c.style >= 0) { EXPECT_EQ(word(f, data_field::kFormat3), c.style); }
  }
}

TEST_F(DataFieldDialogTest, TextRuleCaseHelpAndInputDisabledAreStored) {
  int16_t f = field();
  steps().add([](HWND dialog) {
    choose(dialog, 275, 2);
    press(dialog, 268);
    SetDlgItemText(dialog, 242, "6");
    press(dialog, 290);
    EXPECT_EQ(itemText(dialog, 273), "A1B2C3") << "the sample in upper case, cut to the length";
    SetDlgItemText(dialog, 121, "Six letters or digits");
    press(dialog, 272);
    press(dialog, IDOK);
  });
  properties();
  // For text the two words have other meanings: kFormat1 is the rule's line in 275, and kFormat3
  // the letter case set by button 268, since 276 is empty for text.
  EXPECT_EQ(word(f, data_field::kFormat1), 2);
  EXPECT_EQ(word(f, data_field::kFormat3), 2);
  EXPECT_EQ(text(f, data_field::kHelpText), "Six letters or digits");
  FormView view(form());
  // This setting is a flag of the object itself, not a word of its property block.
  EXPECT_TRUE(view.object(f).flags() & kObjectInputDisabled);
}

TEST_F(DataFieldDialogTest, AChangedFormatResetsTheValueAndAnUnchangedOneKeepsIt) {
  int16_t f = field();
  ASSERT_TRUE(storeFieldText(props(f), "kept", false));
  // Confirming without touching anything must not count as a change of format.
  steps().add([](HWND dialog) { press(dialog, IDOK); });
  properties();
  EXPECT_EQ(fieldValueText(props(f), false), "kept");
  steps().add([](HWND dialog) {
    press(dialog, 291);
    press(dialog, IDOK);
  });
  properties();
  // An empty long is stored as the largest signed 32-bit value, not as 0. The temporary lock lasts
  // until the end of the whole expression, so the block is still locked while it is read.
  EXPECT_EQ(getU32(platform::LockedBlock<const uint8_t>(props(f)).get(), data_field::kValue), 0x7FFFFFFFu) << "the empty long";
}

TEST_F(DataFieldDialogTest, AnExpressionIsCheckedWhenChangedAndARangeMadeElsewhereIsKept) {
  int16_t f = field();
  int16_t g = field(80);
  select(f);
  // One answer is enough: only the first of the two expressions below brings up the message.
  PltTestAnswerMessageBox("Field Checking", IDOK);
  steps().add([&](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 285));
    EXPECT_FALSE(enabled(dialog, 129));
    press(dialog, 291);
    press(dialog, 287);
    EXPECT_TRUE(enabled(dialog, 129));
    SetDlgItemText(dialog, 129, "A$B + 1");
    press(dialog, IDOK);
    // The window outlives the first OK, so the same step can correct the expression and confirm
    // again.
    EXPECT_TRUE(IsWindow(dialog)) << "a bad expression keeps the dialog open";
    SetDlgItemText(dialog, 129, "Price * 2");
    press(dialog, IDOK);
  });
  properties();
  // The check word is 0 for no checking, 1 for a range and 2 for an expression, whose text is the
  // check argument.
  EXPECT_EQ(word(f, data_field::kCheckWord), 2);
  EXPECT_EQ(text(f, data_field::kCheckArgument), "Price * 2");
  // A range check (mode 1), which this dialog does not offer, keeps its word and its range.
  setWord(g, data_field::kCheckWord, 1);
  setText(g, data_field::kCheckArgument, "1;10");
  select(g);
  steps().add([](HWND dialog) {
    // With mode 1 neither button is checked, and confirming in that state must leave the word and
    // its argument as they were.
    EXPECT_FALSE(IsDlgButtonChecked(dialog, 285));
    EXPECT_FALSE(IsDlgButtonChecked(dialog, 287));
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(word(g, data_field::kCheckWord), 1);
  EXPECT_EQ(text(g, data_field::kCheckArgument), "1;10");
  // "None" drops the expression.
  select(f);
  steps().add([](HWND dialog) {
    EXPECT_EQ(itemText(dialog, 129), "Price * 2");
    press(dialog, 285);
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(word(f, data_field::kCheckWord), 0);
  EXPECT_EQ(text(f, data_field::kCheckArgument), "");
}

TEST(TemplatePieces, DisplayLengthCountsABackslashPairAsOne) {
  // The literal is 99\-99, six characters: four digits and one pair make 5.
  EXPECT_EQ(designer::templateDisplayLength("99\\-99"), 5);
  EXPECT_EQ(designer::templateDisplayLength("\\\\99"), 3);
  // A backslash at the end has no partner and counts as a character itself, so two digits and it
  // make 3.
  EXPECT_EQ(designer::templateDisplayLength("99\\"), 3);
  EXPECT_EQ(designer::templateDisplayLength(""), 0);
}

}  // namespace
}  // namespace plt::testing
