// The formula evaluator, the functions, formulas in cells, rows and columns, and recalculation.
#include <cmath>
#include <functional>
#include <utility>

#include "sheet_fixture.h"

#include "sheet/formula_eval.h"

namespace sheet::testing {
namespace {

// Formulas are tested at two levels here. The table cases hand a text straight to FORMULAEVAL and
// compare status, kind and value, with references read from a few prepared cells. The later tests
// store formulas in cells, rows or columns, change an input and check which results follow, in
// what order and in what text form. Those tests share one mechanism: a build works out which
// formulas read which cells, and a later change walks that order, so several of them alter the
// sheet between the build and the change.
struct Expected {
  const char* name;
  const char* formula;
  uint8_t status;
  uint8_t kind;
  double value;
};

void PrintTo(const Expected& e, std::ostream* out) { *out << e.name; }

class FormulaCases : public SheetTest, public ::testing::WithParamInterface<Expected> {};

TEST_P(FormulaCases, EvaluatesAsSpecified) {
  const Expected& e = GetParam();
  // A1 integer 1, A2 text x, A3 float 2.5, C1 an empty float cell, C2 an empty integer cell; D5 is
  // the evaluation cell.
  setType(1, 1, integerType());
  // The types differ on purpose: integer plus float makes the sum of A1:A3 a real 3.5, with the
  // text in A2 skipped.
  setType(1, 3, floatType(1));
  setType(3, 1, floatType(2));
  setType(3, 2, integerType());
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "1"));
  ASSERT_TRUE(SSSETDATA(h, 1, 2, "x"));
  ASSERT_TRUE(SSSETDATA(h, 1, 3, "2.5"));
  // A # takes its column from here, so A1:#3 ends at D3 and still finds only 1 and 2.5.
  sheet->evalCol = 4;
  sheet->evalRow = 5;
  CellValue result = makeStatus(kEmptyValue);
  FORMULAEVAL(*sheet, e.formula, &result, nullptr);
  EXPECT_EQ(result.status, e.status) << e.formula;
  // Kind and value mean something only for kOk, so the zeros in the error and empty rows of the
  // table are never compared.
  if (e.status == kOk) {
    EXPECT_EQ(result.kind, e.kind) << e.formula;
    // Reading both kinds as a real lets one column of the table serve integers and reals.
    EXPECT_NEAR(valueAsReal(result), e.value, 1e-9) << e.formula;
  }
  // Released last, because the checks above still read the result.
  CELLVALUEFREE(&result);
}

// Operators apply strictly from left to right: 2+3*4 is (2+3)*4 = 20, and -2^2 is (-2)^2 = 4. An
// exact integer quotient stays an integer (8/4) and an inexact one turns real (10/4). An empty
// operand counts as 0 in a sum but makes a product empty, so B1+1 is 1 and B1*2 is empty, as is a
// quotient by zero. The PMT case is 1000 at 1 percent a period over 12 periods, 88.8488, given as
// 88.85. Names must be unique, since they become the test names.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaCases,
    ::testing::Values(
        Expected{"no_precedence", "2+3*4", kOk, kIntegerValue, 20}, Expected{"minus_then_times", "2-3*4", kOk, kIntegerValue, -4},
        Expected{"negated_power", "-2^2", kOk, kIntegerValue, 4}, Expected{"group", "(2+3)*4", kOk, kIntegerValue, 20},
        Expected{"real_quotient", "10/4", kOk, kRealValue, 2.5}, Expected{"whole_quotient", "8/4", kOk, kIntegerValue, 2},
        Expected{"less", "1<2", kOk, kIntegerValue, 1}, Expected{"double_minus", "5--3", kOk, kIntegerValue, 8},
        Expected{"trailing_operator", "2+", kOk, kIntegerValue, 2}, Expected{"leading_operator", "*2", kOk, kIntegerValue, 2},
        Expected{"operand_after_operand", "2 3 + 4", kOk, kIntegerValue, 6}, Expected{"cell", "=A1", kOk, kIntegerValue, 1},
        Expected{"negated_group", "-(2+3)", kOk, kIntegerValue, -5}, Expected{"open_group", "(2+3", kError, 0, 0},
        Expected{"comma_ends", "2,5", kOk, kIntegerValue, 2}, Expected{"seven_halves", "7/2", kOk, kRealValue, 3.5},
        Expected{"negative_halves", "-7/2", kOk, kRealValue, -3.5}, Expected{"by_zero", "1/0", kEmptyValue, 0, 0},
        Expected{"cube", "2^3", kOk, kIntegerValue, 8}, Expected{"zero_power", "2^0", kOk, kRealValue, 1.0},
        Expected{"square_root", "2.0^0.5", kOk, kRealValue, std::sqrt(2.0)},
        Expected{"empty_plus_one", "B1+1", kOk, kIntegerValue, 1}, Expected{"empty_times_two", "B1*2", kEmptyValue, 0, 0},
        Expected{"unknown_function", "SUM(A1)", kError, 0, 0}, Expected{"abs", "abs(-3)", kOk, kIntegerValue, 3},
        Expected{"blank_before_parenthesis", "ABS (3)", kError, 0, 0},
        Expected{"range_sums_numbers", "A1:A3", kOk, kRealValue, 3.5}, Expected{"three_letters", "AAA1", kError, 0, 0},
        Expected{"texts_equal", "\"abc\"=\"ABC\"", kOk, kIntegerValue, 1}, Expected{"texts_less", "\"a\"<\"b\"", kOk, kIntegerValue, 1},
        Expected{"text_plus", "\"a\"+1", kError, 0, 0}, Expected{"text_and", "\"a\"&1", kOk, kIntegerValue, 1},
        Expected{"empty_literal", "\"\"", kEmptyValue, 0, 0}, Expected{"pmt", "PMT(1000,12,12,12)", kOk, kRealValue, 88.85},
        Expected{"pmt_no_rate", "PMT(1000,0,12,12)", kEmptyValue, 0, 0}, Expected{"round_half", "ROUND(2.5,0)", kOk, kRealValue, 3.0},
        Expected{"round_up", "ROUNDUP(1.001,2)", kOk, kRealValue, 1.01}, Expected{"truncate", "TRUNCATE(-1.999,1)", kOk, kRealValue, -1.9},
        Expected{"round_real_digits", "ROUND(2,1.5)", kError, 0, 0}, Expected{"if", "IF(1<2,10,20)", kOk, kIntegerValue, 10},
        Expected{"isempty", "ISEMPTY(B1)", kOk, kIntegerValue, 1},
        Expected{"isempty_float_cell", "ISEMPTY(C1)", kOk, kIntegerValue, 1},
        Expected{"isempty_integer_cell", "ISEMPTY(C2)", kOk, kIntegerValue, 1},
        Expected{"isempty_filled", "ISEMPTY(A3)", kOk, kIntegerValue, 0},
        Expected{"times_empty_float_cell", "A1*C1", kEmptyValue, 0, 0},
        Expected{"plus_empty_float_cell", "A1+C1", kOk, kIntegerValue, 1},
        Expected{"range_over_empty_float_cell", "A1:C1", kOk, kIntegerValue, 1}, Expected{"not", "NOT(0)", kOk, kIntegerValue, 1},
        Expected{"neg_empty", "NEG(1/0)", kEmptyValue, 0, 0}, Expected{"round_negative", "ROUND(-1.234,2)", kOk, kRealValue, -1.22},
        Expected{"roundup_negative", "ROUNDUP(-1.234,2)", kOk, kRealValue, -1.23}, Expected{"missing_bang", "1!2", kError, 0, 0},
        Expected{"unterminated_text", "\"abc", kError, 0, 0},
        Expected{"call_closes_the_group", "(ABS(-2)", kOk, kIntegerValue, 2},
        Expected{"trailing_blank", "2 ", kError, 0, 0}, Expected{"too_many_arguments", "ABS(1,2)", kError, 0, 0},
        Expected{"open_call", "ABS(2", kError, 0, 0}, Expected{"equals_opens_a_group", "(=3)", kOk, kIntegerValue, 3},
        Expected{"sign_before_operator", "5-+3", kOk, kIntegerValue, 8},
        Expected{"hash_range_end", "A1:#3", kOk, kRealValue, 3.5}),
    [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

// An integer cell's text is read as its leading number, whatever the text: a text stored while
// the cell had another type keeps its spaces, signs and trailing letters, and a number past
// the range of a LONG keeps only its low 32 bits.
TEST_F(SheetTest, IntegerCellsReadTheNumberTheirTextStartsWith) {
  // 4294967297 is 2^32 + 1, which leaves 1, and -4294967298 leaves -2. The last case relies on a
  // 64-bit long: the low half of its largest value is all ones, which reads as -1.
  const std::pair<const char*, LONG> cases[] = {
      {"-12", -12},          {"007", 7},       {" 12", 12},   {"+5", 5},           {"-7x", -7},
      {"-", 0},              {"x9", 0},        {"4294967297", 1}, {"-4294967298", -2},
      {"123456789012345678", static_cast<LONG>(123456789012345678LL)},
      {"99999999999999999999", -1},  // strtol stops at the largest long
  };
  sheet->evalCol = 4;
  sheet->evalRow = 5;
  for (const auto& [text, expected] : cases) {
    // E1 is reused, and the round before left it an integer cell, so its type goes back to the
    // default before the text is stored. Only afterwards does it become an integer cell, so that
    // the evaluator meets the text as written.
    setType(5, 1, CellTypeRecord{});
    ASSERT_TRUE(SSSETDATA(h, 5, 1, text));
    setType(5, 1, integerType());
    CellValue result = makeStatus(kEmptyValue);
    FORMULAEVAL(*sheet, "E1", &result, nullptr);
    EXPECT_EQ(result.status, kOk) << text;
    EXPECT_EQ(valueInteger(result), expected) << text;
  }
}

TEST_F(SheetTest, HashReferencesReadTheEvaluationCell) {
  setType(4, 1, integerType());
  ASSERT_TRUE(SSSETDATA(h, 4, 1, "9"));
  // The evaluation cell is D7, but #1 takes only the column from it and the row from the text, so
  // D1 is read.
  sheet->evalCol = 4;
  sheet->evalRow = 7;
  CellValue result = makeStatus(kEmptyValue);
  FORMULAEVAL(*sheet, "#1", &result, nullptr);
  EXPECT_EQ(result.status, kOk);
  EXPECT_EQ(valueInteger(result), 9);
  Formula collecting;
  // Collecting does not resolve a #: its column stays -1, because it depends on the cell being
  // computed. ZZ is 26 * 26 + 26 = 702. The list starts with a {-1, -1} entry ahead of the two
  // references written in the text.
  ASSERT_TRUE(FORMULACHECK(*sheet, "ZZ1+#3", &collecting));
  ASSERT_EQ(collecting.references.size(), 3u);
  EXPECT_EQ(collecting.references[0], (CellRef{-1, -1}));
  EXPECT_EQ(collecting.references[1], (CellRef{500, 1}));  // column 702 capped at the limit
  EXPECT_EQ(collecting.references[2], (CellRef{-1, 3}));
}

TEST_F(SheetTest, ChainsRecalculateInOrder) {
  setType(-1, 1, integerType());
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "1"));
  // C1 is set before the B1 it reads, so computing in the order of setting would give a wrong C1.
  // With A1 = 1 the chain runs 2, then 4; with A1 = 5 it runs 6, then 12.
  ASSERT_TRUE(SSSETFORMULA(h, 3, 1, "B1*2", FALSE));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1+1", TRUE));
  ASSERT_TRUE(SSRECALC(h));
  EXPECT_EQ(data(2, 1), "2");
  EXPECT_EQ(data(3, 1), "4");
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 5));
  EXPECT_EQ(data(2, 1), "6");
  EXPECT_EQ(data(3, 1), "12");
}

TEST_F(SheetTest, AChangeRecalculatesOnlyItsDependents) {
  setType(-1, -1, integerType());
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1+1", FALSE));
  ASSERT_TRUE(SSSETFORMULA(h, 3, 1, "B1+1", FALSE));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 2, "A2*3", FALSE));
  ASSERT_TRUE(SSBUILDDEPENDENCIES(h));
  // The log is emptied after the build so that the counts below cover the single change and
  // nothing earlier.
  log.clear();
  ASSERT_TRUE(SSSETINTEGER(h, 1, 2, 5));
  ASSERT_EQ(log.size(), 1u);  // one result stored: B2's
  EXPECT_EQ(log[0].lParam, MAKELPARAM(2, 2));
  EXPECT_EQ(data(2, 2), "15");
  log.clear();
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 1));
  // A1 reaches B1 directly and C1 through it, while B2 reads A2 and must not be stored again.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(data(3, 1), "3");
}

// A formula left reading a column past a lowered limit keeps the later formulas' dependents.
TEST_F(SheetTest, AReferencePastTheLimitsLeavesTheOtherFormulasWired) {
  setType(-1, -1, integerType());
  // J is column 10, beyond the limit of 5 set below. This formula comes first so that the walk
  // over the formulas meets the bad reference before it gets to B2.
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "J1+1", FALSE));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 2, "A2*3", FALSE));
  SSSETMAXCOLS(h, 5);
  ASSERT_TRUE(SSSETINTEGER(h, 1, 2, 5));
  EXPECT_EQ(data(2, 2), "15");
  // The first change already worked; an explicit build must succeed too and leave B2 following A2,
  // with 2 * 3 = 6.
  EXPECT_TRUE(SSBUILDDEPENDENCIES(h));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 2, 2));
  EXPECT_EQ(data(2, 2), "6");
}

TEST_F(SheetTest, CyclesBuildAndStop) {
  setType(-1, 1, integerType());
  ASSERT_TRUE(SSSETFORMULA(h, 1, 1, "B1+1", FALSE));
  // A1 and B1 now read each other, so both the build and the recalculation have to end without
  // settling on a value.
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1+1", TRUE));
  ASSERT_TRUE(SSRECALC(h));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 10));
  // B1 follows the 10 typed into A1 once, and the walk does not go round again.
  EXPECT_EQ(data(2, 1), "11");
}

TEST_F(SheetTest, RowFormulasComputeEveryDataColumn) {
  setType(-1, 3, integerType());
  setType(-1, 1, integerType());
  for (int c = 1; c <= 4; ++c) ASSERT_TRUE(SSSETINTEGER(h, c, 1, c));
  // Column -1 gives the formula to the whole row, and #1 then means row 1 of whichever column is
  // being computed.
  ASSERT_TRUE(SSSETFORMULA(h, -1, 3, "#1*2", TRUE));
  EXPECT_EQ(data(1, 3), "2");
  EXPECT_EQ(data(4, 3), "8");
  ASSERT_TRUE(SSSETINTEGER(h, 4, 1, 10));
  // Only column 4 had its input changed: 10 * 2 = 20, while column 3 keeps 3 * 2 = 6.
  EXPECT_EQ(data(4, 3), "20");
  EXPECT_EQ(data(3, 3), "6");
  char text[64];
  // Asking for a single cell of the row finds the row's formula, and the return value is the
  // length of its text.
  EXPECT_EQ(SSGETFORMULA(h, 2, 3, text), 4);
  EXPECT_STREQ(text, "#1*2");
}

TEST_F(SheetTest, FormulaSettingRules) {
  EXPECT_FALSE(SSSETFORMULA(h, 5, 5, "", TRUE));  // no cell record to remove from
  ASSERT_TRUE(SSSETFORMULA(h, 5, 5, "1+1", TRUE));
  EXPECT_TRUE(SSSETFORMULA(h, 5, 5, "", TRUE));
  EXPECT_EQ(SSGETFORMULALEN(h, 5, 5), 0);
  // A formula cannot be given to the whole sheet; one of column and row has to be named.
  EXPECT_FALSE(SSSETFORMULARANGE(h, -1, -1, -1, -1, "1", TRUE));
  EXPECT_FALSE(SSSETFORMULA(h, 1, 1, "(1", TRUE));
  EXPECT_TRUE(SSVALIDATEFORMULA(h, "A1+ABS(B2)"));
  // The two literals join into A1+"x, a text that is never closed.
  EXPECT_FALSE(SSVALIDATEFORMULA(h, "A1+"
                                    "\"x"));
}

TEST_F(SheetTest, ResultsFollowTheCellType) {
  CellTypeRecord small{};
  SSSETTYPEINTEGER(h, &small, 0, 100);
  setType(1, 1, small);
  ASSERT_TRUE(SSSETFORMULA(h, 1, 1, "150", TRUE));
  // A result outside the limits is stored all the same, and the warning is the only sign of it.
  EXPECT_EQ(data(1, 1), "150");
  ASSERT_EQ(recorder->warnings.size(), 1u);
  EXPECT_EQ(recorder->warnings[0], "Extended Table (col 1, row 1): 150 is out of min-max range");
  setType(2, 1, floatType(0));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "12.34", TRUE));
  EXPECT_EQ(data(2, 1), "12");
  setType(3, 1, floatType(2));
  ASSERT_TRUE(SSSETFORMULA(h, 3, 1, "12.34", TRUE));
  EXPECT_EQ(data(3, 1), "12.34");
}

// An empty or failed argument is passed through unchanged, so only a kOk value is doubled.
BOOL twice(CellValue* result, CellValue* arguments, SHORT) {
  *result = arguments[0].status == kOk ? makeInteger(valueInteger(arguments[0]) * 2) : arguments[0];
  return TRUE;
}

TEST_F(SheetTest, CustomFunctionsComeAfterTheBuiltIns) {
  ASSERT_TRUE(SSADDCUSTOMFUNCTION(h, "twice", 1, twice));
  // Registering a built-in name succeeds but does not replace the built-in. IF(0,1,2) gives 2 from
  // the built-in, where this function would double the first argument and give 0.
  ASSERT_TRUE(SSADDCUSTOMFUNCTION(h, "IF", 3, twice));
  EXPECT_FALSE(SSADDCUSTOMFUNCTION(h, "", 1, twice));
  CellValue result = makeStatus(kEmptyValue);
  // The function was added in lower case, so the lookup has to ignore case.
  FORMULAEVAL(*sheet, "TWICE(21)", &result, nullptr);
  EXPECT_EQ(valueInteger(result), 42);
  FORMULAEVAL(*sheet, "IF(0,1,2)", &result, nullptr);
  EXPECT_EQ(valueInteger(result), 2);
}

// A kept reading of a formula is read again once a custom function is added: the name now calls it.
TEST_F(SheetTest, AnAddedCustomFunctionChangesHowKeptFormulasRead) {
  setType(-1, -1, integerType());
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 1));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1 (21)", TRUE));  // A1, then the group as a second operand
  EXPECT_EQ(data(2, 1), "21");
  // The blank belongs to the name, so the same text "A1 (21)" now reads as a call. Twice 21 is 42,
  // where the earlier reading gave 21.
  ASSERT_TRUE(SSADDCUSTOMFUNCTION(h, "A1 ", 1, twice));
  ASSERT_TRUE(SSRECALC(h));
  EXPECT_EQ(data(2, 1), "42");
}

// The order a change walks is kept from its first use to the next build, which replaces it.
TEST_F(SheetTest, KeptOrdersFollowEveryBuild) {
  setType(-1, -1, integerType());
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 1));
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1+1", TRUE));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 2));
  EXPECT_EQ(data(2, 1), "3");
  // C1 joins the chain after the order of A1 was first used. If the old order survived, the next
  // change would update B1 to 5 and leave C1 behind instead of at 50.
  ASSERT_TRUE(SSSETFORMULA(h, 3, 1, "B1*10", TRUE));
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 4));
  EXPECT_EQ(data(3, 1), "50");
  // Setting a constant must still reach C1, 7 * 10 = 70, and must also cut the link from A1, which
  // the change to 5 below checks.
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "7", TRUE));  // B1 reads A1 no more
  EXPECT_EQ(data(3, 1), "70");
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 5));
  EXPECT_EQ(data(2, 1), "7");
  EXPECT_EQ(data(3, 1), "70");
  ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1-1", TRUE));
  // With this option off, the explicit SSRECALC brings the results up to date: 9 - 1 = 8, then 80.
  SSSETBOOL(h, 7, FALSE);
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 9));
  ASSERT_TRUE(SSRECALC(h));  // the sheet's order made by that build
  EXPECT_EQ(data(2, 1), "8");
  EXPECT_EQ(data(3, 1), "80");
}

// A kept order remembers its cells' records; clearing or moving a cell of it without a new build
// leaves the recalculation reading the cells where they now are, never the records it remembered.
TEST_F(SheetTest, KeptOrdersFollowCellsClearedOrMovedSinceTheBuild) {
  // One way to disturb the sheet after the order is kept, with the texts expected in B1, B2 and C1
  // once A1 has changed again.
  struct Case {
    const char* name;
    std::function<BOOL()> change;
    const char* b1;
    const char* b2;
    const char* c1;
  };
  // In each case B1 ends up empty, so C1 computes 0 + 1 = 1. After a swap or move B2 holds the 3
  // computed while A1 was 2; it does not become 6 when A1 turns 5.
  const Case cases[] = {
      {"clear", [&] { return SSCLEAR(h, 2, 1); }, "", "", "1"},
      {"swap", [&] { return SSSWAPRANGE(h, 2, 1, 2, 1, 2, 2); }, "", "3", "1"},
      {"move", [&] { return SSMOVERANGE(h, 2, 1, 2, 1, 2, 2); }, "", "3", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one sheet, so each round clears it and sets up the same chain from the
    // start.
    ASSERT_TRUE(SSCLEAR(h, -1, -1));
    setType(-1, -1, integerType());
    ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 1));
    ASSERT_TRUE(SSSETFORMULA(h, 2, 1, "A1+1", FALSE));
    ASSERT_TRUE(SSSETFORMULA(h, 3, 1, "B1+1", TRUE));
    ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 2));  // the order of A1 is kept with its cells' records
    ASSERT_EQ(data(3, 1), "4");
    ASSERT_TRUE(c.change());
    ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 5));
    EXPECT_EQ(data(2, 1), c.b1);
    EXPECT_EQ(data(2, 2), c.b2);
    EXPECT_EQ(data(3, 1), c.c1);
  }
}

// Integer cells show a result as "%.0lf" writes it: halves to even, a negative zero with its sign.
TEST_F(SheetTest, IntegerCellsShowResultsAsTheFormatWritesThem) {
  CellTypeRecord wide{};
  // The range is wide enough for every result, so no warning can come from the limits, which the
  // last check relies on.
  SSSETTYPEINTEGER(h, &wide, -2000000000, 2000000000);
  setType(1, 1, wide);
  // Halves go to the even neighbour: 2.5 shows as 2 but 3.5 as 4. -0.5 rounds to zero and keeps
  // its sign, hence "-0".
  const std::pair<const char*, const char*> cases[] = {{"2^0", "1"},   {"5/2", "2"},    {"7/2", "4"},
                                                       {"-1/2", "-0"}, {"-7/2", "-4"},  {"0.0*-1", "-0"},
                                                       {"-1999999999.0+0", "-1999999999"}};
  for (auto [formula, shown] : cases) {
    ASSERT_TRUE(SSSETFORMULA(h, 1, 1, formula, TRUE)) << formula;
    EXPECT_EQ(data(1, 1), shown) << formula;
  }
  EXPECT_TRUE(recorder->warnings.empty());
}

TEST_F(SheetTest, InsertedColumnsKeepFormulaPositions) {
  setType(-1, 1, integerType());
  ASSERT_TRUE(SSSETFORMULA(h, 4, 1, "1+1", TRUE));
  ASSERT_TRUE(SSINSCOL(h, 2));
  char text[16];
  EXPECT_EQ(SSGETFORMULA(h, 5, 1, text), 3);
  // The formula must be gone from its old place as well as present in the new one, or it would be
  // computed twice.
  EXPECT_EQ(SSGETFORMULALEN(h, 4, 1), 0);
}

}  // namespace
}  // namespace sheet::testing
