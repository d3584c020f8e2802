// Data fields on a running form opened headless: a click lays the shared editor over the value;
// typing is filtered by the value type, Enter stores the typed value and raises the change event,
// Escape drops the edit and keeps the old value, Tab stores and moves on; the caption and the
// formatted value are drawn by the form; a masked field edits in PLTDLL's picture edit.
#include <gtest/gtest.h>

#include <string>

#include "forms/objects/data_field.h"
#include "forms/builtins/object_builtins.h"
#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/intl_records.h"
#include "model/le_bytes.h"
#include "model/mask_templates.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "running_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

void setType(HGLOBAL record, int index, WORD type) {
  FormView form(record);
  HGLOBAL props = form.object(index).props();
  platform::LockedBlock<uint8_t> propsLock(props);
  uint8_t* p = propsLock.get();
  putU16(p, data_field::kValueType, type);
  propsLock.unlock();
  setEmptyFieldValue(props);
}

class DataFieldTest : public RunningFormTest {
 protected:
  HWND openForm() {
    writeForm("FIELDS", "Fields",
              {{kKindDataField, "Amount", RECT{20, 20, 220, 70}, kEventChanged, "CSCRIPT"},
               {kKindDataField, "Name", RECT{20, 90, 220, 140}, kEventChanged, "CSCRIPT"},
               {kKindButton, "Other", RECT{240, 20, 340, 50}}},
              [](HGLOBAL record) {
                setType(record, 0, kFieldLong);
                FormView form(record);
                form.object(0).setData(NEWTEXTHANDLE("Amount"));
                form.object(0).setDataFormat(1);
              });
    form_ = open("FIELDS");
    return form_;
  }
  HGLOBAL props(const char* name) const {
    FormView view(formOfWindow(form_));
    return view.object(indexOf(form_, name)).props();
  }
  static void press(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  static void type(const char* text) {
    PltTestType(text);
    PltPumpUntilIdle();
  }
  HWND form_ = 0;
};

TEST_F(DataFieldTest, EditorStoresOnEnterAndKeepsTheValueOnEscape) {
  ASSERT_NE(openForm(), 0);
  clickObject(form_, "Amount");
  HWND editor = GetFocus();
  ASSERT_NE(editor, form_);
  EXPECT_EQ(GetParent(editor), form_);
  EXPECT_EQ(GetDlgCtrlID(editor), idOf(form_, "Amount"));
  recordedEvents().clear();
  int beeps = PltTestBeepCount();
  type("4x2");  // a letter is refused in a long field
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  EXPECT_EQ(titleOf(editor), "42");
  press(VK_RETURN);
  EXPECT_EQ(fieldValueText(props("Amount"), false), "42");
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{static_cast<int16_t>(idOf(form_, "Amount")), kEventChanged}}));
  // Escape: the typed text goes, the old value stays and is shown again.
  type("777");
  press(VK_ESCAPE);
  EXPECT_EQ(fieldValueText(props("Amount"), false), "42");
  EXPECT_EQ(titleOf(editor), "42");
  EXPECT_EQ(recordedEvents().size(), 1u);
  // Tab stores and moves on to the next field, whose text is typed in capitals of its own.
  type("5");
  press(VK_TAB);
  EXPECT_EQ(fieldValueText(props("Amount"), false), "5");
  HWND second = GetFocus();
  EXPECT_EQ(GetDlgCtrlID(second), idOf(form_, "Name"));
  type("ann");
  clickObject(form_, "Other");  // losing the focus stores too
  EXPECT_EQ(fieldValueText(props("Name"), false), "ann");
}

TEST_F(DataFieldTest, ScriptTextsReachTheCaptionTheValueAndTheShownText) {
  ASSERT_NE(openForm(), 0);
  auto text = [this](int row) {
    char out[256] = {};
    GETOBJECTTEXT(form_, "Amount", row, 1, out);
    return std::string(out);
  };
  recordedEvents().clear();
  EXPECT_EQ(objectBuiltinSetText(form_, "Amount", "1234", 1, 1), 1);
  EXPECT_EQ(text(1), "1234");
  EXPECT_EQ(text(-1), "1234");
  EXPECT_EQ(recordedEvents().size(), 1u);  // a new value raises the change event
  EXPECT_EQ(objectBuiltinSetText(form_, "Amount", "1234", -1, -1), 1);
  EXPECT_EQ(recordedEvents().size(), 1u);  // the same value changes nothing
  EXPECT_EQ(objectBuiltinSetText(form_, "Amount", "shown instead", 2, 1), 1);
  EXPECT_EQ(text(2), "shown instead");
  EXPECT_EQ(text(1), "1234");
  EXPECT_EQ(recordedEvents().size(), 1u);  // a shown text raises none
  EXPECT_EQ(objectBuiltinSetText(form_, "Amount", "Total", 0, 1), 1);
  EXPECT_EQ(text(0), "Total");
  EXPECT_EQ(text(1), "1234");
}

// The Display command reads its text into a data field by the field's type; a text that is no
// value of the type leaves the field empty.
TEST_F(DataFieldTest, DisplayReadsTheTextByTheFieldsType) {
  struct Shown {
    WORD type;
    const char* text;
    const char* plain;
  };
  const Shown cases[] = {{kFieldLong, "42", "42"},          {kFieldLong, "", ""},
                         {kFieldDouble, "2.5", "2.5"},      {kFieldTime, "0945", "09:45 AM"},
                         {kFieldTime, "noon", ""},          {kFieldText, "forty-two", "forty-two"}};
  for (const Shown& c : cases) {
    writeForm("SHOW", "Show",
              {{kKindDataField, "Amount", RECT{20, 20, 220, 70}},
               {kKindButton, "Show", RECT{240, 20, 340, 50}, kEventClick, "DISPLAY", "Amount", c.text}},
              [&c](HGLOBAL record) { setType(record, 0, c.type); });
    form_ = open("SHOW");
    ASSERT_NE(form_, 0);
    SETFIELDFROMTEXT(form_, 0, props("Amount"), "7", false);
    clickObject(form_, "Show");
    EXPECT_EQ(fieldValueText(props("Amount"), false), c.plain) << c.type << " \"" << c.text << '"';
    DestroyWindow(form_);
    PltPumpUntilIdle();
  }
}

TEST_F(DataFieldTest, AMaskedFieldTakesAndGivesItsRawValue) {
  writeForm("MASKRAW", "Masked", {{kKindDataField, "Code", RECT{20, 20, 220, 70}}}, [](HGLOBAL record) {
    HGLOBAL masks = 0;
    WORD number = ADDMASKTEMPLATE(&masks, "AA-99");
    FormView form(record);
    form.setMaskHandle(masks);
    setType(record, 0, kFieldMasked);
    platform::LockedBlock<uint8_t> locked(form.object(0).props());
    uint8_t* p = locked.get();
    putU16(p, data_field::kFormat3, number);
  });
  form_ = open("MASKRAW");
  ASSERT_NE(form_, 0);
  char out[256] = {};
  EXPECT_EQ(objectBuiltinSetText(form_, "Code", "ab12", 1, 1), 1);
  EXPECT_EQ(fieldValueText(props("Code"), false), "ab-12");
  GETOBJECTTEXT(form_, "Code", 1, 1, out);
  EXPECT_STREQ(out, "ab12");
  // A value the mask refuses leaves the field without a value, and the call says it failed.
  EXPECT_EQ(objectBuiltinSetText(form_, "Code", "1234", 1, 1), 0);
  EXPECT_EQ(fieldValueText(props("Code"), false), "");
  // A stored text the mask cannot take apart is answered as it stands.
  SETFIELDFROMTEXT(form_, 0, props("Code"), "longer than the mask", false);
  GETOBJECTTEXT(form_, "Code", 1, 1, out);
  EXPECT_STREQ(out, "longer than the mask");
}

// A date typed into a date field and stored by Enter: a text that is not a calendar day (in the
// Gregorian calendar), or not a whole date, is refused and the field keeps its value without a
// change event.
TEST_F(DataFieldTest, ADateThatIsNoCalendarDayLeavesTheFieldAsItWas) {
  IntlRecord savedIntl = task().intl;
  task().intl.bytes[intl_field::kDateOrder] = 1;  // day-month-year
  task().intl.bytes[intl_field::kDateSeparator] = '.';
  writeForm("DATE", "Date", {{kKindDataField, "Due", RECT{20, 20, 220, 70}, kEventChanged, "CSCRIPT"}},
            [](HGLOBAL record) {
              setType(record, 0, kFieldDate);
              FormView form(record);
              platform::LockedBlock<uint8_t> locked(form.object(0).props());
              uint8_t* p = locked.get();
              putU16(p, data_field::kFormat3, 3);  // four-digit years
            });
  form_ = open("DATE");
  ASSERT_NE(form_, 0);
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"24.12.2024", "24.12.2024"}, {"31.02.2025", "24.12.2024"}, {"29.02.2025", "24.12.2024"},
               {"29.02.1900", "24.12.2024"}, {"31.04.2025", "24.12.2024"}, {"7.3", "24.12.2024"},
               {"00.03.2025", "24.12.2024"}, {"29.02.2000", "29.02.2000"}, {"", ""}};
  clickObject(form_, "Due");
  for (const Case& c : cases) {
    std::string before = fieldValueText(props("Due"), false);
    recordedEvents().clear();
    SendMessage(GetFocus(), EM_SETSEL, 0, MAKELPARAM(0, 255));
    press(VK_DELETE);
    type(c.typed);
    press(VK_RETURN);
    EXPECT_EQ(fieldValueText(props("Due"), false), c.stored) << c.typed;
    EXPECT_EQ(recordedEvents().size(), before == c.stored ? 0u : 1u) << c.typed;
  }
  task().intl = savedIntl;
}

std::string className(HWND window) {
  char name[32] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

TEST_F(DataFieldTest, AMaskedFieldEditsInThePictureEditWithItsTemplate) {
  writeForm("MASKED", "Masked",
            {{kKindDataField, "Code", RECT{20, 20, 220, 70}, kEventChanged, "CSCRIPT"},
             {kKindDataField, "Free", RECT{20, 90, 220, 140}}},
            [](HGLOBAL record) {
              HGLOBAL masks = 0;
              WORD number = ADDMASKTEMPLATE(&masks, "AA-99");
              FormView form(record);
              form.setMaskHandle(masks);
              for (int i : {0, 1}) {
                setType(record, i, kFieldMasked);
                platform::LockedBlock<uint8_t> locked(form.object(i).props());
                uint8_t* p = locked.get();
                putU16(p, data_field::kFormat3, number);
                if (i == 1) putU16(p, data_field::kCheckWord, 0x4000);  // checking switched off
              }
            });
  form_ = open("MASKED");
  ASSERT_NE(form_, 0);
  clickObject(form_, "Code");
  HWND editor = GetFocus();
  EXPECT_EQ(className(editor), "KXPic");
  std::string empty = titleOf(editor);
  EXPECT_EQ(empty.size(), 5u);
  EXPECT_EQ(empty[2], '-');
  type("1");  // a digit where the template wants a letter
  EXPECT_EQ(titleOf(editor), empty);
  type("ab12");
  EXPECT_EQ(titleOf(editor), "ab-12");
  recordedEvents().clear();
  press(VK_RETURN);
  EXPECT_EQ(fieldValueText(props("Code"), false), "ab-12");
  EXPECT_EQ(recordedEvents().size(), 1u);
  // With checking switched off the field edits as plain text, in a plain editor.
  clickObject(form_, "Free");
  EXPECT_EQ(lstrcmpi(className(GetFocus()).c_str(), "EDIT"), 0);
  type("1x");
  press(VK_RETURN);
  EXPECT_EQ(fieldValueText(props("Free"), true), "1x");
  // Back to the masked field: a picture edit again, holding the stored value.
  clickObject(form_, "Code");
  EXPECT_EQ(className(GetFocus()), "KXPic");
  EXPECT_EQ(titleOf(GetFocus()), "ab-12");
}

}  // namespace
}  // namespace plt::testing
