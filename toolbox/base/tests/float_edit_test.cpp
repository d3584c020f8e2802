// The floating-point edit: the display rule, typing in the integer and decimal parts, signs,
// deletions that keep the layout, masks and the plain format functions.
#include <gtest/gtest.h>

#include <string>

#include "edit_fixture.h"
#include "edit_keys.h"
#include "pltdll/float_edit.h"

namespace {

using edit_test::play;

// One row of the keystroke table. The test creates the edit with style, stores start, places the
// caret, types keys and then compares the text and the caret. Caret positions count every
// character shown, separators and currency symbol included.
struct FloatCase {
  const char* name;
  LONG style;
  double start;
  const char* keys;  // typed after the caret is put at `caret`
  int caret;         // -1: leave the focus's selection
  const char* text;
  int after;         // the caret after the keys
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

class FloatKeys : public edit_test::EditWindow, public testing::WithParamInterface<FloatCase> {};

TEST_P(FloatKeys, TextAndCaret) {
  const FloatCase& c = GetParam();
  HWND edit = make("KXFloat", "", c.style);
  FLOATSETVALUE(edit, c.start);
  focus(edit);
  // The caret is placed after the focus, since focusing sets a selection of its own. Rows with -1
  // keep that selection, so in SelectedWholeStartsOver the 3 replaces all of 12.50.
  if (c.caret >= 0) {
    SendMessage(edit, kEditSetCaret, c.caret, 0);
    // Equal start and end make an empty selection; otherwise the first key would replace the
    // selected text.
    SendMessage(edit, kEditSetSel, 0, MAKELONG(c.caret, c.caret));
  }
  PltPumpUntilIdle();
  play(c.keys);
  EXPECT_EQ(text(edit), c.text);
  EXPECT_EQ(caret(edit), c.after);
}

// In DigitBeforePointGroups, 1234 shows as 1,234.00 and caret 5 stands before the point; the 5 is
// inserted, the groups move and the caret ends at 6. In DecimalOvertyped caret 3 stands behind the
// point of 12.00, so the 7 overwrites a zero and the length stays.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatKeys,
    testing::Values(FloatCase{"DigitBeforePointGroups", kFloatMoney, 1234, "5", 5, "12,345.00", 6},
                    FloatCase{"DecimalOvertyped", 0, 12, "7", 3, "12.70", 4},
                    FloatCase{"LoneZeroReplaced", 0, 0, "5", 0, "5.00", 1},
                    FloatCase{"SelectedWholeStartsOver", 0, 12.5, "3", -1, "3.00", 1},
                    FloatCase{"DeleteDecimalBecomesZero", 0, 12.34, "{DEL}", 3, "12.04", 3},
                    FloatCase{"BackspaceDecimalMovesLeft", 0, 12.34, "{BS}", 4, "12.30", 3},
                    FloatCase{"PointIsKept", 0, 12.34, "{DEL}", 2, "12.34", 2},
                    FloatCase{"MinusNegates", kFloatMoney | kFloatCurrency, 1234.5, "-", 3, "-$1,234.50", 4},
                    FloatCase{"StepOverPoint", 0, 12, ".", 2, "12.00", 3},
                    FloatCase{"LetterRefused", 0, 12, "x", 2, "12.00", 2},
                    FloatCase{"DigitsBeforeTheCurrencySymbolInOrder", kFloatMoney | kFloatCurrency, 0, "1234", 0,
                              "$1,234.00", 6},
                    FloatCase{"ClearedThenTypedFromHome", kFloatMoney | kFloatCurrency, 98.5, "{DEL}{HOME}1234", -1,
                              "$1,234.00", 6},
                    FloatCase{"DigitsAfterTheCurrencySymbolInOrder", kFloatMoney | kFloatCurrency, 0, "1234", 1,
                              "$1,234.00", 6}));

// A separate suite for tests without a parameter, as GetParam works only inside TEST_P.
class FloatEdit : public edit_test::EditWindow {};

TEST_F(FloatEdit, ValuesStylesAndMasks) {
  HWND edit = make("KXFloat", "", 0);
  FLOATSETVALUE(edit, -1234.5);
  EXPECT_EQ(text(edit), "-1234.50");
  FLOATSETSTYLE(edit, kFloatMoney | kFloatCurrency);
  EXPECT_EQ(text(edit), "-$1,234.50");
  double value = 0;
  FLOATGETVALUE(edit, &value);
  EXPECT_DOUBLE_EQ(value, -1234.5);
  EXPECT_EQ(FLOATSETMASK(edit, "9999.999"), 1);
  char mask[80];
  FLOATGETMASK(edit, mask);
  EXPECT_STREQ(mask, "9999.999");
  EXPECT_EQ(FLOATSETMASK(edit, "999"), 0);  // no separator: still applied, no decimals
  FLOATGETMASK(edit, mask);
  EXPECT_STREQ(mask, "999");
  EXPECT_EQ(FLOATSETMASK(edit, ""), 0);
  EXPECT_EQ(FLOATSETRANGE(edit, 10, 1), 0);
  EXPECT_EQ(FLOATSETRANGE(edit, 1, 10), 1);
  FLOATSETVALUE(edit, 50);
  FLOATGETVALUE(edit, &value);
  EXPECT_NE(value, 50);  // outside the range: refused
  // The range is still 1 to 10, so this 0 lies outside it.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
  FLOATGETVALUE(edit, &value);
  EXPECT_EQ(value, 0);  // 0 is always accepted
}

TEST_F(FloatEdit, SeparatorsOfTheField) {
  HWND edit = make("KXFloat", "", kFloatMoney);
  // Byte 1 is the decimal separator and byte 2 the thousands separator, so 1234.5 shows as
  // 1.234,50.
  BYTE format[3] = {'E', ',', '.'};
  FLOATSETVALUE(edit, 1234.5);
  FLOATSETFORMAT(edit, format);
  EXPECT_EQ(text(edit), "1.234,50");
  focus(edit);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
  SendMessage(edit, kEditSetCaret, 0, 0);
  SendMessage(edit, kEditSetSel, 0, 0);
  play("5");
  EXPECT_EQ(text(edit), "5,00");
}

TEST(FloatFormatting, PlainFunctions) {
  char text[64];
  EXPECT_STREQ(FLOATFORMATSTRING(1234.567, text, 0, 0, 2), "1234.57");
  EXPECT_STREQ(FLOATFORMATSTRING(1234.567, text, 1, 1, 2), "$1,234.57");
  EXPECT_STREQ(FLOATFORMATSTRING(-0.5, text, 0, 0, 0), "-0");
  // The array must be writable: the function stores the separator it chose in place of the zero in
  // byte 1.
  BYTE format[3] = {0, 0, '\''};
  EXPECT_STREQ(FLOATFORMATSTRINGEXT(1234567.0, text, format, 1), "1'234'567.0");
  EXPECT_EQ(format[1], '.');  // a zero decimal separator is taken from the settings
}

}  // namespace
