// Field checking on running forms with real compiled checks: the checking procedures are written
// in the script language and compiled by PLTCOMP, as a designer would, into the form's compiled
// checks block. A value out of range beeps, shows "Out of Range!" and keeps the focus; a good value lets
// Tab move on; the built-ins switch, validate and evaluate fields.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/objects/field_checking.h"
#include "forms/objects/line_edit.h"
#include "kernel/locked_block.h"
#include "model/property_blocks.h"
#include "pls_compiler.h"
#include "running_test_support.h"
#include "script/check_runs.h"
#include "script/shared_values.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

// A test compiles checking procedures into a form's checks block, opens the form, and then types
// and presses keys or calls the built-ins. The procedures report through shared values: those
// starting with "~~C_" carry the verdict and the limits, and the tests use names of their own to
// see which procedures ran. Message boxes are answered from a queue that must be filled before the
// action that may show one. This mask is the set of events given to each input box.
constexpr WORD kBoxMask = kEventTab | kEventClick | kEventDoubleClick;

class FieldCheckingTest : public RunningFormTest {
 protected:
  // The checking procedures compiled by PLTCOMP.
  static std::vector<uint8_t> compile(const std::string& source) {
    // A compile error is reported with its line and column but does not stop the test, which goes
    // on with whatever library came back.
    pltcomp::Compilation compiled = pltcomp::compileSource(source);
    EXPECT_TRUE(compiled.ok) << compiled.line << ":" << compiled.column << ": " << compiled.message;
    return compiled.library;
  }

  // A form of input boxes whose checks are the compiled source; each box is (name, checking mode).
  HWND openChecked(const std::string& source, const std::vector<std::pair<const char*, WORD>>& boxes) {
    // Procedures are tied to boxes by name: mode 1 runs C_ and the field's name, mode 2 runs E_
    // and the name. A box in mode 0 keeps the properties writeForm gave it.
    std::vector<uint8_t> checks = compile(source);
    std::vector<ObjectSpec> specs;
    // Boxes are 24 high and start 30 apart, so the first spans 10 to 34 and the second 40 to 64.
    int16_t top = 10;
    for (const auto& box : boxes) {
      specs.push_back({kKindInputBox, box.first, RECT{20, top, 200, static_cast<int16_t>(top + 24)}, kBoxMask, "CSCRIPT"});
      top = static_cast<int16_t>(top + 30);
    }
    writeForm("CHECKED", "Checked", specs, [&](HGLOBAL record) {
      FormView form(record);
      // Objects are looked up by their position in boxes, which works because specs was filled in
      // the same order.
      for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].second == 0) continue;
        HGLOBAL props = form.object(static_cast<int>(i)).props();
        platform::LockedBlock<uint8_t> propsLock(props);
        uint8_t* p = propsLock.get();
        putU32(p, input_box::kInputFlags, kInputChecked);
        putU16(p, input_box::kCheckMode, boxes[i].second);
      }
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(checks.size()));
      // The temporary lock ends with this statement, so the block is unlocked before the form
      // takes the handle.
      std::memcpy(platform::LockedBlock<>(block).get(), checks.data(), checks.size());
      form.setChecksHandle(block);
    });
    return open("CHECKED");
  }

  // Pumping until idle lets the posted messages run, so a caller can check the focus and the
  // events straight afterwards.
  static void press(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  static void typeInto(HWND form, const char* name, const char* text) {
    _PLSETFOCUS(form, name);
    // The focus has to arrive before GetFocus is used, or the wrong window would be cleared and
    // typed into.
    PltPumpUntilIdle();
    SetWindowText(GetFocus(), "");
    PltTestType(text);
    PltPumpUntilIdle();
  }
  // True when an "Out of Range!" box was shown since the answer was queued.
  static bool rangeBoxShown() {
    int id = 0;
    // An answer that can no longer be taken was used up by a box. The result means something only
    // if an answer was queued beforehand, since an empty queue also reads as shown.
    return !PltTestTakeAnswer("Out of Range!", &id);
  }
  static double shared(const char* name) {
    // A name that no procedure has set is expected to read as 0, which is how the tests see that a
    // procedure did not run.
    double value = 0.0;
    plt::script::getSharedNumber(name, &value);
    return value;
  }
};

// Only a failing value sets anything, so a check that leaves "~~C_RET" alone passes. Type 1 stands
// for numbers, and test 2 for both limits, as the formatted message shows. 42 is above 10 and
// fails, while 7 passes.
const char* const kRangeCheck =
    "SUB C_Qty(event)\n"
    "  v# = VAL(GetCurText$(\"Qty\"))\n"
    "  IF v# < 1 OR v# > 10 THEN\n"
    "    r = SetVal(\"~~C_RET\", 0)\n"
    "    r = SetVal(\"~~C_TYP\", 1)\n"
    "    r = SetVal(\"~~C_TST\", 2)\n"
    "    r = SetVal(\"~~C_MIN\", 1)\n"
    "    r = SetVal(\"~~C_MAX\", 10)\n"
    "  END IF\n"
    "END SUB\n";

TEST_F(FieldCheckingTest, AValueOutOfRangeBeepsShowsItsLimitsAndKeepsTheFocus) {
  HWND form = openChecked(kRangeCheck, {{"Qty", 1}, {"Next", 0}});
  ASSERT_NE(form, 0);
  HWND qty = windowOf(form, "Qty");
  typeInto(form, "Qty", "42");
  // Typing and moving the focus may record events of their own, so the list is emptied just before
  // the key under test.
  recordedEvents().clear();
  int beeps = PltTestBeepCount();
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  press(VK_TAB);
  EXPECT_TRUE(rangeBoxShown());
  EXPECT_EQ(PltTestBeepCount(), beeps + 2);  // the check's beep and the stop box's own sound
  EXPECT_EQ(GetFocus(), qty);
  EXPECT_TRUE(recordedEvents().empty());  // no Tab event
  char message[256];
  // FORMATLIMITS builds its text from the shared values the failed check has just left, so it has
  // to be read before another check changes them.
  FORMATLIMITS(message, sizeof message);
  EXPECT_STREQ(message, "Min = 1.00\r\nMax = 10.00");
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  press(VK_RETURN);  // Enter is checked too, and posts nothing either
  EXPECT_TRUE(rangeBoxShown());
  EXPECT_TRUE(recordedEvents().empty());
  typeInto(form, "Qty", "7");
  // This answer is expected to stay unused; without it, rangeBoxShown could not tell that no box
  // appeared.
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  press(VK_TAB);
  EXPECT_FALSE(rangeBoxShown());
  PltTestTakeAnswer("Out of Range!", nullptr);
  EXPECT_EQ(GetFocus(), windowOf(form, "Next"));
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{static_cast<int16_t>(idOf(form, "Qty")), kEventTab}}));
}

TEST_F(FieldCheckingTest, SwitchedOffChecksLetTheValueThrough) {
  HWND form = openChecked(kRangeCheck, {{"Qty", 1}, {"Next", 0}});
  ASSERT_NE(form, 0);
  typeInto(form, "Qty", "42");
  EXPECT_EQ(_PLDISABLECHECKING(form, "Qty"), 1);
  EXPECT_EQ(LINEDITGETCHECK(windowOf(form, "Qty")), 0);
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), windowOf(form, "Next"));
  EXPECT_EQ(_PLENABLECHECKING(form, "Qty"), 0);
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  // Validation by call needs no key press: the box still holds 42, so the check fails and the
  // focus returns from Next to Qty.
  EXPECT_EQ(_PLFIELDVALIDATE(form, "Qty"), 0);
  EXPECT_TRUE(rangeBoxShown());
  EXPECT_EQ(GetFocus(), windowOf(form, "Qty"));
}

TEST_F(FieldCheckingTest, ValidatingAllStopsAtTheFirstFailureAndSwitchingOneChangesOnlyIt) {
  // C_B sets its verdict to 0 and then still sets seenB, so a failing verdict does not end the
  // procedure. C follows B in the form's order and must not be reached.
  const char* source =
      "SUB C_A(event)\n  r = SetVal(\"seenA\", 1)\nEND SUB\n"
      "SUB C_B(event)\n  r = SetVal(\"~~C_RET\", 0)\n  r = SetVal(\"seenB\", 1)\nEND SUB\n"
      "SUB C_C(event)\n  r = SetVal(\"seenC\", 1)\nEND SUB\n";
  HWND form = openChecked(source, {{"A", 1}, {"B", 1}, {"C", 1}});
  ASSERT_NE(form, 0);
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  EXPECT_EQ(_PLFIELDVALIDATE(form, ""), 0);
  EXPECT_EQ(shared("seenA"), 1.0);
  EXPECT_EQ(shared("seenB"), 1.0);
  EXPECT_EQ(shared("seenC"), 0.0);
  EXPECT_EQ(GetFocus(), windowOf(form, "B"));
  // An empty name addresses all the fields, while a null one addresses none.
  EXPECT_EQ(_PLDISABLECHECKING(form, ""), 1);
  // The lower-case "b" finds the field B, so names are matched without regard to case.
  EXPECT_EQ(_PLENABLECHECKING(form, "b"), 0);
  EXPECT_EQ(LINEDITGETCHECK(windowOf(form, "A")), 0);
  EXPECT_EQ(LINEDITGETCHECK(windowOf(form, "B")), 1);
  EXPECT_EQ(LINEDITGETCHECK(windowOf(form, "C")), 0);
  EXPECT_EQ(_PLENABLECHECKING(form, nullptr), 0);  // a null target names no field
  EXPECT_EQ(LINEDITGETCHECK(windowOf(form, "A")), 0);
}

TEST_F(FieldCheckingTest, EvaluatingUpToANamedFieldRunsTheFieldsBeforeIt) {
  // Each procedure adds 1 to the same counter, which starts unset and counts as 0. The counter
  // therefore shows how many procedures ran, but not which.
  const char* source =
      "SUB E_F1(event)\n  r = SetVal(\"runs\", GetVal(\"runs\") + 1)\nEND SUB\n"
      "SUB E_F2(event)\n  r = SetVal(\"runs\", GetVal(\"runs\") + 1)\nEND SUB\n"
      "SUB E_F3(event)\n  r = SetVal(\"runs\", GetVal(\"runs\") + 1)\nEND SUB\n"
      "SUB E_F4(event)\n  r = SetVal(\"runs\", GetVal(\"runs\") + 1)\nEND SUB\n"
      "SUB Go(event)\n  r = SetVal(\"answer\", FieldEvaluate(\"F3\"))\nEND SUB\n";
  HWND form = openChecked(source, {{"F1", 2}, {"Plain", 0}, {"F2", 2}, {"F3", 2}, {"F4", 2}});
  ASSERT_NE(form, 0);
  EXPECT_EQ(RUNCHECKPROC(form, 0, "Go"), 1);
  EXPECT_EQ(shared("answer"), 1.0);
  // Three runs match F1, F2 and F3, so the named field is itself included and F4 is not. Plain, in
  // mode 0, lies between them and does not end the walk. Evaluating all the fields then adds four
  // more: 3 + 4 = 7.
  EXPECT_EQ(shared("runs"), 3.0);
  EXPECT_EQ(_PLFIELDEVALUATE(form, ""), 1);
  EXPECT_EQ(shared("runs"), 7.0);
}

TEST_F(FieldCheckingTest, ACheckThatCallsItselfStopsThereEvenAfterANestedCheck) {
  // C_A validates B (a nested check with its own list), then calls itself through Helper: the
  // outer check still knows it entered C_A and ends at that call.
  const char* source =
      "SUB C_A(event)\n"
      "  r = SetVal(\"entries\", GetVal(\"entries\") + 1)\n"
      "  r = FieldValidate(\"B\")\n"
      "  r = SetVal(\"~~C_RET\", 0)\n"
      "  Helper\n"
      "  r = SetVal(\"~~C_RET\", 1)\n"
      "END SUB\n"
      "SUB Helper\n  C_A 0\nEND SUB\n"
      "SUB C_B(event)\n  r = SetVal(\"checkedB\", 1)\nEND SUB\n";
  HWND form = openChecked(source, {{"A", 1}, {"B", 1}});
  ASSERT_NE(form, 0);
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  // Had the inner call been let in, entries would be 2; had the outer check gone on after Helper,
  // the last line would have turned the verdict into 1.
  EXPECT_EQ(_PLFIELDVALIDATE(form, "A"), 0);  // the verdict at the inner call was 0
  EXPECT_TRUE(rangeBoxShown());
  EXPECT_EQ(shared("entries"), 1.0);
  EXPECT_EQ(shared("checkedB"), 1.0);
}

TEST(FieldCheckingNames, ProceduresAreNamedByTheFieldOrItsId) {
  char name[kCheckProcedureWidth];
  // A dot cannot stand in a procedure name and becomes an underscore. The id, 7 here, is not used
  // while the field's name fits.
  VALIDATIONPROCNAME(name, "Order.Qty", 1, 7);
  EXPECT_STREQ(name, "C_Order_Qty");
  // A name of 16 characters is too long, so the id takes its place, padded to five digits. The
  // third argument picks the prefix: 1 gives C_ and 2 gives E_.
  VALIDATIONPROCNAME(name, "SixteenCharsLong", 1, 42);
  EXPECT_STREQ(name, "C_00042");
  VALIDATIONPROCNAME(name, "SixteenCharsLong", 2, 42);
  EXPECT_STREQ(name, "E_00042");
}

TEST(FieldCheckingLimits, MessagesOfNumbersAndOfTextsCutAtAHundred) {
  TaskScope scope;
  plt::script::setSharedNumber("~~C_TYP", 1);
  // Test 0 shows only the minimum, 1 only the maximum and 2 both, joined by a line break.
  plt::script::setSharedNumber("~~C_TST", 0);
  plt::script::setSharedNumber("~~C_MIN", 2.5);
  char message[256];
  FORMATLIMITS(message, sizeof message);
  EXPECT_STREQ(message, "Min = 2.50");
  // Type 0 switches to texts, which are shown in quotes. The numeric minimum set above is still
  // there but does not appear, because test 1 asks only for the maximum.
  plt::script::setSharedNumber("~~C_TYP", 0);
  plt::script::setSharedNumber("~~C_TST", 1);
  // The cut applies to the limit's text and not to the whole message: 100 of the 150 characters
  // remain, and the label and both quotes are added around them.
  std::string longText(150, 'z');
  plt::script::setSharedText("~~C_MAX", longText.c_str());
  FORMATLIMITS(message, sizeof message);
  EXPECT_EQ(std::string(message), "Max = \"" + std::string(100, 'z') + "\"");
  plt::script::setSharedText("~~C_MIN", "a");
  plt::script::setSharedNumber("~~C_TST", 2);
  plt::script::setSharedText("~~C_MAX", "m");
  FORMATLIMITS(message, sizeof message);
  EXPECT_STREQ(message, "Min = \"a\"\r\nMax = \"m\"");
  // The limits are released so that no later test finds them already set.
  plt::script::releaseSharedValues();
}

}  // namespace
}  // namespace plt::testing
