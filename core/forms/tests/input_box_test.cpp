// Input boxes on a running form opened headless as the player opens it: the LINEDIT made from the
// object's block (type, length, decimals, template, colours, disabled), the saved text moved into
// the control, and typing, Tab and Enter turned into the object's events.
#include <gtest/gtest.h>

#include "forms/objects/line_edit.h"
#include "kernel/locked_block.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

// Gives the input box at `index` its input type, length, decimals and template.
void setInputBox(HGLOBAL record, int index, DWORD flags, WORD length, WORD decimals, const char* templateText = "") {
  // The property block is locked from here to the end of the function, and the fields are written
  // through byte offsets into it.
  FormView form(record);
  HGLOBAL props = form.object(index).props();
  platform::LockedBlock<uint8_t> propsLock(props);
  uint8_t* p = propsLock.get();
  putU32(p, input_box::kInputFlags, flags);
  putU16(p, input_box::kMaxLength, length);
  putU16(p, input_box::kDecimals, decimals);
  // lstrcpyn copies at most kTemplateWidth - 1 characters plus the terminator, so a longer
  // template is cut instead of running past its field.
  lstrcpyn(reinterpret_cast<char*>(p + input_box::kTemplate), templateText, input_box::kTemplateWidth);
}

// Text beyond 299 characters is cut. The zeroed buffer makes a window without text read as an
// empty string.
std::string textOf(HWND window) {
  char text[300] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// Pumping until idle lets the control handle every key before the caller reads its text or the
// recorded events.
void typeKeys(const char* text) {
  PltTestType(text);
  PltPumpUntilIdle();
}

void press(int vk) {
  PltTestKey(vk, TRUE);
  PltTestKey(vk, FALSE);
  PltPumpUntilIdle();
}

TEST_F(RunningFormTest, InputBoxesTakeTheirTypeFromTheirBlockAndTheirTextFromTheirData) {
  writeForm("BOXES", "Boxes",
            {{kKindInputBox, "Amount", RECT{20, 20, 200, 44}},
             {kKindInputBox, "Code", RECT{20, 60, 200, 84}},
             {kKindInputBox, "Name", RECT{20, 100, 200, 124}, 0, "", "", "", kObjectInputDisabled}},
            [](HGLOBAL record) {
              // Nine columns with two decimals: "-7.25" has five characters, so the box later
              // shows it behind four blanks.
              setInputBox(record, 0, kInputDecimal, 9, 2);
              // The template's slashes count towards the length of 8, while only six digits have
              // to be typed.
              setInputBox(record, 1, kInputTemplate, 8, 0, "99/99/99");
              setInputBox(record, 2, kInputUpperCase, 0, 0);  // 0 reads as 255
              FormView form(record);
              form.object(2).setData(NEWTEXTHANDLE("smith"));
              form.object(2).setDataFormat(1);
            });
  HWND form = open("BOXES");
  ASSERT_NE(form, 0);
  HWND amount = windowOf(form, "Amount"), code = windowOf(form, "Code"), name = windowOf(form, "Name");
  ASSERT_NE(amount, 0);
  char className[16] = {};
  GetClassName(amount, className, sizeof className);
  EXPECT_STREQ(className, "LINEDIT");
  // The saved text was lower case, so the upper-case type works on text loaded from the object and
  // not just on typed keys.
  EXPECT_EQ(textOf(name), "SMITH");
  EXPECT_FALSE(IsWindowEnabled(name));
  {
    FormView view(formOfWindow(form));
    EXPECT_EQ(view.object(indexOf(form, "Name")).data(), 0);  // the control holds the text now
  }
  _PLSETFOCUS(form, "Amount");
  PltPumpUntilIdle();
  typeKeys("-7.25");
  EXPECT_EQ(textOf(amount), "    -7.25");
  _PLSETFOCUS(form, "Code");
  PltPumpUntilIdle();
  typeKeys("311299");
  EXPECT_EQ(textOf(code), "31/12/99");
  char raw[16];
  // The raw text is what was typed, without the template's slashes: six digits where the window
  // text has eight characters.
  LINEDITGETRAWTEXT(code, raw, sizeof raw);
  EXPECT_STREQ(raw, "311299");
}

TEST_F(RunningFormTest, TypingTabAndEnterInAnInputBoxRaiseItsEvents) {
  // Enter and Tab are not in this mask, yet the test expects their events: the two arrive without
  // being asked for. The click events are asked for, but the keyboard raises neither.
  WORD mask = kEventGotFocus | kEventLostFocus | kEventChanged | kEventDoubleClick | kEventClick;
  writeForm("INPUTS", "Inputs",
            {{kKindInputBox, "First", RECT{20, 20, 200, 44}, mask, "CSCRIPT"},
             {kKindInputBox, "Second", RECT{20, 60, 200, 84}, mask, "CSCRIPT"}});
  HWND form = open("INPUTS");
  ASSERT_NE(form, 0);
  auto first = static_cast<int16_t>(idOf(form, "First")), second = static_cast<int16_t>(idOf(form, "Second"));
  _PLSETFOCUS(form, "First");
  PltPumpUntilIdle();
  // Opening the form and focusing First may already have recorded events. Clearing after the queue
  // is idle makes the list start with the typing.
  recordedEvents().clear();
  typeKeys("ab");
  press(VK_RETURN);
  EXPECT_EQ(GetFocus(), windowOf(form, "First"));  // Enter never leaves the box
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), windowOf(form, "Second"));
  EXPECT_EQ(textOf(windowOf(form, "First")), "ab");
  // Each typed character raises its own change, so "ab" gives two. Tab is reported before the
  // focus moves, and First loses the focus before Second gets it.
  EXPECT_EQ(recordedEvents(),
            (std::vector<RecordedEvent>{{first, kEventChanged}, {first, kEventChanged}, {first, kEventEnter},
                                        {first, kEventTab}, {first, kEventLostFocus}, {second, kEventGotFocus}}));
}

}  // namespace
}  // namespace plt::testing
