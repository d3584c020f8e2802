// The integer edit: partial entry towards a range, the digit limit, the sign keys, the empty state
// and its notices, masks and the spin button.
#include <gtest/gtest.h>

#include <string>

#include "edit_fixture.h"
#include "edit_keys.h"
#include "pltdll/integer_edit.h"

namespace {

using edit_test::play;

// The typed edits' own notices (0x1000 and above), in order.
std::string states() {
  std::string text;
  char one[8];
  for (const auto& r : edit_test::received())
    if (r.message == WM_COMMAND && r.code >= 0x1000) {
      snprintf(one, sizeof one, "%s%04X", text.empty() ? "" : " ", r.code);
      text += one;
    }
  return text;
}

struct IntegerCase {
  const char* name;
  const char* mask;  // the window name
  LONG low, high;    // INTSETRANGE when low <= high
  const char* keys;
  const char* text;
  const char* notices;
};
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class IntegerKeys : public edit_test::EditWindow, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerKeys, TextAndNotices) {
  const IntegerCase& c = GetParam();
  HWND edit = make("KXInteger", c.mask, 0);
  if (c.low <= c.high) {
    ASSERT_EQ(INTSETRANGE(edit, c.low, c.high), 1);
  }
  focus(edit);
  play(c.keys);
  EXPECT_EQ(text(edit), c.text);
  EXPECT_EQ(states(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerKeys,
    testing::Values(IntegerCase{"PartialEntryThenDigitLimit", "99999", 10, 99, "500", "50", "1001 2003"},
                    IntegerCase{"PlainDigits", "99999", 1, 0, "123", "123", "1001"},
                    IntegerCase{"LettersRefused", "99999", 1, 0, "1a", "1", "1001"},
                    IntegerCase{"DeleteLastDigit", "99999", 1, 0, "7{BS}", "0", "1001 1002"},
                    IntegerCase{"MinusAnywhere", "99999", 1, 0, "123{LEFT}-", "-123", "1001"},
                    IntegerCase{"PlusTurnsBack", "99999", 1, 0, "123{LEFT}-+", "123", "1001"},
                    IntegerCase{"MinusOnZeroThenDigit", "99999", 1, 0, "-5", "-5", "1001"},
                    IntegerCase{"MinusRefusedAboveZero", "99999", 0, 50, "-", "0", ""},
                    IntegerCase{"BackspaceKeepsMinus", "99999", 1, 0, "12{HOME}-{BS}", "-12", "1001"},
                    IntegerCase{"NullMaskOneDigit", nullptr, 1, 0, "12", "1", "1001 2003"}));

class IntegerEdit : public edit_test::EditWindow {};

TEST_F(IntegerEdit, LeavingOutOfRange) {
  HWND edit = make("KXInteger", "99", 0);
  INTSETRANGE(edit, 10, 99);
  focus(edit);
  play("5");
  edit_test::received().clear();
  SetFocus(parent_);
  PltPumpUntilIdle();
  EXPECT_EQ(states(), "1000 1001");
}

// A deletion offers its candidate in a buffer whose bytes after the text's end are left as they
// were: an emptied text must be the empty value whatever lies beyond its end (a '-' there once
// made the deletion of the last digit fail now and then).
TEST_F(IntegerEdit, AnEmptyCandidateIsTheEmptyValueWhateverFollowsIt) {
  HWND edit = make("KXInteger", "99999", 0);
  focus(edit);
  play("7");
  edit_test::received().clear();
  static const char kEmptyThenMinus[] = "\0-";
  EXPECT_EQ(SendMessage(edit, kEditValidate, 0, reinterpret_cast<LPARAM>(kEmptyThenMinus)), 0);
  PltPumpUntilIdle();
  EXPECT_EQ(text(edit), "0");
  EXPECT_EQ(states(), "1002");
}

TEST_F(IntegerEdit, RangeTexts) {
  HWND edit = make("KXInteger", "9", 0);
  struct Case {
    const char* text;
    LRESULT answer;
    LONG low, high;
  } cases[] = {{"10..200", 1, 10, 200}, {"-5 5", 1, -5, 5}, {"1.5", 0, -5, 5},
               {"5 ", 0, -5, 5},        {"9 3", 0, -5, 5}, {"a 9", 0, -5, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(edit, kEditRange, 0, reinterpret_cast<LPARAM>(c.text)), c.answer) << c.text;
    LONG low, high;
    INTGETRANGE(edit, &low, &high);
    EXPECT_EQ(low, c.low) << c.text;
    EXPECT_EQ(high, c.high) << c.text;
  }
  char mask[16];
  SendMessage(edit, kEditRange, 0, reinterpret_cast<LPARAM>("10..200"));
  INTGETMASK(edit, mask);
  EXPECT_STREQ(mask, "999");
}

TEST_F(IntegerEdit, MasksAreClampedToThirtyTwoBits) {
  HWND edit = make("KXInteger", "9", 0);
  EXPECT_EQ(INTSETMASK(edit, nullptr), 0);
  EXPECT_EQ(INTSETMASK(edit, "999999999999"), 1);
  LONG low, high;
  INTGETRANGE(edit, &low, &high);
  EXPECT_EQ(low, -2147483647);
  EXPECT_EQ(high, 2147483647);
  char mask[16];
  INTGETMASK(edit, mask);
  EXPECT_STREQ(mask, "9999999999");
  INTSETMASK(edit, "999");
  INTGETRANGE(edit, &low, &high);
  EXPECT_EQ(high, 999);
  INTSETVALUE(edit, 1000);  // outside the range: the text stays
  EXPECT_EQ(text(edit), "0");
  INTSETVALUE(edit, -999);
  LONG value;
  INTGETVALUE(edit, &value);
  EXPECT_EQ(value, -999);
}

TEST_F(IntegerEdit, SpinStepsAndWraps) {
  HWND edit = make("KXInteger", "99", kIntegerSpin);
  SHORT wrap;
  LONG step;
  EXPECT_EQ(INTGETSPIN(edit, &wrap, &step), 1);
  INTSETRANGE(edit, 1, 10);
  INTSETVALUE(edit, 9);
  INTSETSPIN(edit, 1, 0, 5);
  focus(edit);
  play("{UP}");
  EXPECT_EQ(text(edit), "10");
  play("{UP}");
  EXPECT_EQ(text(edit), "10");  // no wrap: stays at the maximum
  INTSETSPIN(edit, 1, 1, 5);
  play("{UP}");
  EXPECT_EQ(text(edit), "1");
  play("{DOWN}");
  EXPECT_EQ(text(edit), "10");
  INTSETSPIN(edit, 0, 0, 1);
  EXPECT_EQ(INTGETSPIN(edit, &wrap, &step), 0);
  play("{UP}");
  EXPECT_EQ(text(edit), "10");
}

}  // namespace
