// The line edit's text model as a table: (flags, template, width, decimals, keystrokes) ->
// (text, caret, selection, beeps), with the fixed layouts, templates, insert and overwrite mode.
#include <gtest/gtest.h>

#include <string>

#include "forms/objects/line_edit_model.h"
#include "forms/tests/line_edit_keys.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms::testing {
namespace {

// Checks the line edit's text model without a window: keystroke texts go through ModelHarness into
// a record and its modes, and the resulting text, caret, selection and beeps are compared. The
// rows of one table feed a single parameterised test, which builds a new harness for its row, so
// no text or insert mode passes from one row to the next. The plain tests after it mostly call the
// model functions directly, for pasting, bounded reads, design mode, focus and mouse positions.
struct ModelCase {
  // Becomes part of the generated test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  DWORD flags;
  // Compiled only when the type in flags is kInputTemplate; the other rows pass an empty text.
  const char* templateText;
  // May exceed the template: "A9" with width 4 leaves two cells beyond it, which stay blank when
  // an x is typed there.
  int width;
  int decimals;
  const char* keys;
  const char* text;
  // Counts positions between characters, so it can equal the text length, as 3 after typing "abc"
  // in insert mode.
  int caret;
  const char* selection;  // "start,end" or "-" for none
  int beeps;
};

// gtest finds this by the argument's namespace and prints the row's name in place of the raw bytes
// of the struct.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

constexpr DWORD kDec = kInputDecimal, kDate = kInputDate, kTpl = kInputTemplate;

// With width 9 and 2 decimals the point stands at index 9 - 2 - 1 = 6. Typing 12 fills indexes 0
// and 1; the point key then moves the digits against the point, giving "    12.00" with the caret
// at 7, and a 5 replaces the first decimal and leaves the caret at 8. A row without {BLUR} can
// therefore expect a text that is not laid out yet, such as "1     .  ".
const ModelCase kCases[] = {
    {"EmptyDecimalShowsOnlyItsPoint", kDec, "", 9, 2, "", "      .  ", 0, "-", 0},
    {"DecimalTwelveThenPoint", kDec, "", 9, 2, "12.", "    12.00", 7, "-", 0},
    {"DecimalFraction", kDec, "", 9, 2, "12.5", "    12.50", 8, "-", 0},
    {"DecimalMinusFiveLaidOutOnLeaving", kDec, "", 9, 2, "-5{BLUR}", "    -5.00", 0, "-", 0},
    {"DecimalSignOnlyBeforeAnything", kDec, "", 9, 2, "1-", "1     .  ", 1, "-", 1},
    {"DecimalSecondPointBeeps", kDec, "", 9, 2, "1..", "     1.00", 7, "-", 1},
    {"DecimalLetterBeeps", kDec, "", 9, 2, "a", "      .  ", 0, "-", 1},
    {"DecimalWithoutDecimalsRightAligns", kDec, "", 5, 0, "42{BLUR}", "   42", 0, "-", 0},
    {"DecimalZeroPointFiveKeepsItsFraction", kDec, "", 9, 2, ".5{BLUR}", "     0.50", 0, "-", 0},
    {"DecimalFullWidthBeeps", kDec, "", 3, 0, "1234", "123", 3, "-", 1},
    {"DateDaySeparatorRightAlignsTheDay", kDate, "", 8, 0, "5/", "05/00/00", 3, "-", 0},
    {"DateSeparatorAtGroupStartDoesNothing", kDate, "", 8, 0, "5//", "05/00/00", 3, "-", 0},
    {"DateDigitsStepOverTheSeparators", kDate, "", 8, 0, "120394", "12/03/94", 8, "-", 0},
    {"DateDeleteMovesTheGroupLeft", kDate, "", 8, 0, "120394{HOME}{DEL}", "2 /03/94", 0, "-", 0},
    {"DateBackspaceBlanksInItsGroup", kDate, "", 8, 0, "1203{BS}", "12/0 /  ", 4, "-", 0},
    {"TemplateRefusesALetterForANine", kTpl, "99/99/99", 8, 0, "{FOCUS}a", "  /  /  ", 0, "-", 1},
    {"TemplateStepsOverItsLiterals", kTpl, "99/99/99", 8, 0, "{FOCUS}1234", "12/34/  ", 6, "-", 0},
    {"TemplateLiteralNineAcceptsOnlyNine", kTpl, "\\999", 3, 0, "{FOCUS}5", "95 ", 2, "-", 0},
    {"TemplateBeyondFollowsTheLastPlaceholder", kTpl, "A9", 4, 0, "{FOCUS}a1x", "a1  ", 2, "-", 1},
    {"TemplateOneCellTakesAnythingBeyond", kTpl, "9", 3, 0, "{FOCUS}1ab", "1ab", 3, "-", 0},
    {"TemplateLowerCaseCell", kTpl, "lU", 2, 0, "{FOCUS}AB", "aB", 2, "-", 0},
    {"TemplateDeleteBlanksAndStepsRight", kTpl, "99-99", 5, 0, "{FOCUS}1234{HOME}{DEL}", " 2-34", 1, "-", 0},
    {"TemplateTypesOverInInsertModeOnlyWithFocus", kTpl, "999", 3, 0, "1", "   ", 0, "-", 1},
    {"LogicRefusesABlank", kInputLogic, "", 1, 0, " y", "y", 1, "-", 1},
    {"AlphanumericRefusesAnAccentedLetter", kInputAlphanumeric, "", 5, 0, "a\xE9" "1", "a1", 2, "-", 1},
    {"AlphabeticAcceptsAnAccentedLetter", kInputAlphabetic, "", 5, 0, "a\xE9" "1", "a\xE9", 2, "-", 1},
    {"UpperCaseFlag", kInputUpperCase, "", 10, 0, "abc", "ABC", 3, "-", 0},
    {"LowerCaseWinsOverUpper", kInputUpperCase | kInputLowerCase, "", 10, 0, "AbC", "abc", 3, "-", 0},
    {"AnyCharacterStopsAtItsLength", 0, "", 3, 0, "abcd", "abc", 3, "-", 1},
    {"CheckingOffLetsTheFieldGrow", 0, "", 3, 0, "{CHECKOFF}abcdefgh", "abcdefgh", 8, "-", 0},
    {"CheckingOnAgainCutsTheText", 0, "", 3, 0, "{CHECKOFF}abcdefgh{CHECKON}", "abc", 0, "-", 0},
    {"InsertPushesTheRestRight", 0, "", 10, 0, "abd{LEFT}c", "abcd", 3, "-", 0},
    {"OverwriteReplaces", 0, "", 10, 0, "abcd{INS}{HOME}xy", "xycd", 2, "-", 0},
    {"OverwriteEndRestsOnTheLastCharacter", 0, "", 10, 0, "abc{INS}{END}", "abc", 2, "-", 0},
    {"InsertEndGoesAfterTheText", 0, "", 10, 0, "abc{HOME}{END}", "abc", 3, "-", 0},
    {"ShiftRightSelects", 0, "", 10, 0, "abcd{HOME}{S-RIGHT}{S-RIGHT}", "abcd", 2, "0,2", 0},
    {"ShiftLeftAcrossTheAnchor", 0, "", 10, 0, "abcd{HOME}{RIGHT}{S-RIGHT}{S-LEFT}{S-LEFT}", "abcd", 0, "0,1", 0},
    {"ShiftHomeSelectsToTheStart", 0, "", 10, 0, "abcd{LEFT}{S-HOME}", "abcd", 0, "0,3", 0},
    {"ShiftEndSelectsToTheEnd", 0, "", 10, 0, "abcd{HOME}{RIGHT}{S-END}", "abcd", 4, "1,4", 0},
    {"TypingReplacesTheSelection", 0, "", 10, 0, "abc{HOME}{S-RIGHT}{S-RIGHT}x", "xc", 1, "-", 0},
    {"DeleteRemovesTheSelection", 0, "", 10, 0, "abcdef{HOME}{S-RIGHT}{S-RIGHT}{DEL}", "cdef", 0, "-", 0},
    {"OverwriteDeleteRemovesTheWholeSelection", 0, "", 10, 0, "abcdef{INS}{HOME}{S-RIGHT}{S-RIGHT}{S-RIGHT}{DEL}",
     "def", 0, "-", 0},
    {"BackspaceWithASelectionDeletesBeforeIt", 0, "", 10, 0,
     "abcdef{HOME}{RIGHT}{RIGHT}{S-RIGHT}{S-RIGHT}{BS}", "acdef", 1, "-", 0},
    {"BackspaceAtTheStartDoesNothing", 0, "", 10, 0, "ab{HOME}{BS}", "ab", 0, "-", 0},
    {"LeftCollapsesToTheMovingEndFirst", 0, "", 10, 0, "abcd{HOME}{S-RIGHT}{S-RIGHT}{LEFT}", "abcd", 1, "-", 0},
    {"RightInOverwriteOnlyCollapses", 0, "", 10, 0, "abcd{INS}{HOME}{S-RIGHT}{RIGHT}", "abcd", 1, "-", 0},
};

class LineEditModelTable : public ::testing::TestWithParam<ModelCase> {};

TEST_P(LineEditModelTable, KeystrokesGiveTextCaretAndSelection) {
  const ModelCase& c = GetParam();
  ModelHarness h(c.flags, c.templateText, c.width, c.decimals);
  int beeps = h.run(c.keys);
  EXPECT_EQ(std::string(h.record.text), c.text);
  // The record stores its length beside the text, so both must agree; an accented letter such as
  // \xE9 counts as one byte.
  EXPECT_EQ(h.record.length, static_cast<int16_t>(std::string(c.text).size()));
  EXPECT_EQ(h.record.caret, c.caret);
  // The lower index comes first even when the caret has passed the anchor: with the anchor at 1
  // and the caret at 0 the answer is "0,1".
  EXPECT_EQ(h.selection(), c.selection);
  EXPECT_EQ(beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEditModelTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// The paste works without {FOCUS}, although a typed digit would beep there. Six digits fill the
// six placeholders and step over the two slashes; the raw text leaves the slashes out again. A
// buffer of 4 holds three characters and the terminator, hence "120".
TEST(LineEditModel, TemplateMovesPastedDigitsAroundItsLiterals) {
  ModelHarness h(kTpl, "99/99/99", 8, 0);
  lineEditReplaceSelection(h.record, h.modes, "120394");
  EXPECT_STREQ(h.record.text, "12/03/94");
  char raw[32];
  lineEditRawText(h.record, raw, sizeof raw);
  EXPECT_STREQ(raw, "120394");
  lineEditRawText(h.record, raw, 4);  // never more than the buffer
  EXPECT_STREQ(raw, "120");
}

// After "ab" a field of width 5 has room for three more characters, so "123456789" shrinks to
// "123". With all five selected, the second paste stops at the carriage return and leaves "x" with
// the caret behind it.
TEST(LineEditModel, PasteIsCutAtTheFieldWidthAndTheFirstLineEnd) {
  ModelHarness h(0, "", 5, 0);
  h.run("ab");
  lineEditReplaceSelection(h.record, h.modes, "123456789");
  EXPECT_STREQ(h.record.text, "ab123");
  LINEDITSETSEL(h.record, 0, 5);
  lineEditReplaceSelection(h.record, h.modes, "x\r\ny");
  EXPECT_STREQ(h.record.text, "x");
  EXPECT_EQ(h.record.caret, 1);
  ModelHarness wide(0, "", 255, 0);
  std::string big(600, 'z');
  lineEditReplaceSelection(wide.record, wide.modes, big.c_str());
  EXPECT_EQ(wide.record.length, 255);
}

// Reading lays out a copy: the record still holds "1     .  " while the caller gets "     1.00". A
// number without digits reads as an empty text of length 0, although its point is stored. With
// size 3 the answer is two characters plus the terminator, and the byte after them stays
// untouched.
TEST(LineEditModel, ReadingANumberInTheMiddleOfTypingGivesItsLayout) {
  ModelHarness h(kDec, "", 9, 2);
  char text[16];
  EXPECT_EQ(lineEditGetText(h.record, h.modes, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  h.run("1");
  EXPECT_EQ(lineEditGetText(h.record, h.modes, text, sizeof text), 9);
  EXPECT_STREQ(text, "     1.00");
  EXPECT_STREQ(h.record.text, "1     .  ");  // the stored text and caret are kept
  EXPECT_EQ(h.record.caret, 1);
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(lineEditGetText(h.record, h.modes, small, 3), 2);
  EXPECT_EQ(small[3], 'x');
}

TEST(LineEditModel, DesignModeKeepsLeadingZerosAndPutsTheSignFirst) {
  ModelHarness h(kDec, "", 9, 2);
  // Design mode puts the sign at index 0 and keeps the zeros, so "-0012" becomes a minus, one
  // blank, "0012" and ".00", nine characters in all. While running, the zeros go and the sign
  // moves next to the 12.
  h.modes.running = false;
  lineEditSetText(h.record, h.modes, "-0012");
  EXPECT_STREQ(h.record.text, "- 0012.00");
  h.modes.running = true;
  lineEditSetText(h.record, h.modes, "-0012");
  EXPECT_STREQ(h.record.text, "   -12.00");
  // This field's point is '.', so a text with a comma is not taken as 12.5 but ends up as zero.
  lineEditSetText(h.record, h.modes, "0012,5");
  EXPECT_STREQ(h.record.text, "     0.00");
}

// The two paths report a change differently. Setting "ABC" over "abc" counts as a change, while
// typing 'a' over 'A' stores the new letter and still answers false; only a different letter, as
// 'x' over 'B', answers true.
TEST(LineEditModel, SettingTheTextComparesWithCaseTypingWithout) {
  ModelHarness h(0, "", 10, 0);
  EXPECT_TRUE(lineEditSetText(h.record, h.modes, "abc"));
  EXPECT_FALSE(lineEditSetText(h.record, h.modes, "abc"));
  EXPECT_TRUE(lineEditSetText(h.record, h.modes, "ABC"));
  h.modes.insert = false;
  EXPECT_FALSE(LINEDITTYPECHAR(h.record, h.modes, 'a').changed);  // "ABC" -> "aBC"
  EXPECT_STREQ(h.record.text, "aBC");
  EXPECT_TRUE(LINEDITTYPECHAR(h.record, h.modes, 'x').changed);
}

TEST(LineEditModel, TemplateFieldTypesInOverwriteAndGivesTheModeBack) {
  ModelHarness h(kTpl, "99", 2, 0);
  // Insert mode must be on at the start, or the last check could not tell a restored mode from one
  // that was never touched.
  ASSERT_TRUE(h.modes.insert);
  lineEditGainFocus(h.record, h.modes);
  EXPECT_FALSE(h.modes.insert);
  LINEDITKEYDOWN(h.record, h.modes, kKeyInsert, false, false);  // a template does not toggle
  EXPECT_FALSE(h.modes.insert);
  lineEditLoseFocusText(h.record, h.modes);
  EXPECT_TRUE(h.modes.insert);
}

// In "one two  three" the word starts at 4 and its two blanks are 7 and 8, so the exclusive end is
// 9. A caret on the second blank finds the same word.
TEST(LineEditModel, DoubleClickTakesTheWordAndItsBlanks) {
  ModelHarness h(0, "", 30, 0);
  h.run("one two  three");
  LINEDITSETCARET(h.record, 5);
  lineEditSelectWord(h.record);
  EXPECT_EQ(h.selection(), "4,9");
  LINEDITSETCARET(h.record, 8);
  lineEditSelectWord(h.record);
  EXPECT_EQ(h.selection(), "4,9");
}

// The last argument decides between placing and extending: true sets caret and anchor, false moves
// only the caret. In "12/03/  " index 2 is a separator, so the caret lands on 3, and the later
// move to 7 selects from 3 to 7.
TEST(LineEditModel, ClickIntoAnEmptyNumberPutsTheCaretFirst) {
  ModelHarness h(kDec, "", 9, 2);
  lineEditMouseAt(h.record, 5, true);
  EXPECT_EQ(h.record.caret, 0);
  ModelHarness date(kDate, "", 8, 0);
  date.run("1203");
  lineEditMouseAt(date.record, 2, true);  // on a separator: one step right
  EXPECT_EQ(date.record.caret, 3);
  lineEditMouseAt(date.record, 7, false);
  EXPECT_EQ(date.selection(), "3,7");
}

// Runs negative, zero and oversized widths with 400 decimals through the four field types. The
// keys mix typing, a point, a separator, deletion and both focus changes, so the layouts run too.
// The text's terminator must stand exactly at the stored length.
TEST(LineEditModel, ForgedWidthsStayInsideTheBuffer) {
  for (int width : {-5, 0, 300, 1000}) {
    for (DWORD flags : {DWORD{kInputAny}, kDec, kDate, kTpl}) {
      ModelHarness h(flags, "99/99/99999999999999999999999999999", width, 400);
      h.run("{FOCUS}123456789.12/{END}123{HOME}{DEL}{BS}{BLUR}");
      EXPECT_LE(h.record.length, kLineEditMaxLength);
      EXPECT_EQ(static_cast<int>(std::string(h.record.text).size()), h.record.length);
    }
  }
}

}  // namespace
}  // namespace plt::forms::testing
