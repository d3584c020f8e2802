// The SQL texts of panels: query-by-example conditions by column type, the literal forms of
// values, and the statements built from a panel's columns, keys and row cells. Typed quotes,
// tildes and semicolons stay inside their literals.
#include <gtest/gtest.h>

#include "data/panel_sql_text.h"

namespace plt::data {
namespace {

// In the cases below, types 12 and 1 behave as text, 4 and 8 as numbers, -7 as a bit and -99 as a
// boolean. An empty `condition` means that the value gives no condition.
struct ConditionCase {
  const char* name;
  int16_t sqlType;
  const char* value;
  bool byExample;
  const char* condition;
};

// Found by argument lookup, so it has to stay in the namespace of ConditionCase; a failure then
// shows the case's name instead of its bytes.
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class PanelConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(PanelConditions, GiveTheOperatorAndLiteral) {
  const ConditionCase& c = GetParam();
  EXPECT_EQ(panelCondition(panelColumnType(0, c.sqlType), c.value, c.byExample), c.condition);
}

// Text is accepted whatever it holds, because its quotes and tildes are doubled inside the
// literal, while a number must be a number to its end or the condition is empty. The names become
// test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, PanelConditions,
    ::testing::Values(
        ConditionCase{"TextPlain", 12, "Smith", true, "='Smith'"},
        ConditionCase{"TextOperator", 12, ">= B", true, ">= 'B'"},
        ConditionCase{"TextTwoCharacterOperator", 1, "<>x", true, "<> 'x'"},
        ConditionCase{"TextLeadingPattern", 12, "*son", true, "like '%son'"},
        ConditionCase{"TextTrailingPatternAfterOperator", 12, "= Sm*", true, "= like 'Sm%'"},
        ConditionCase{"TextQuotedAlready", 12, "'O''Hara'", true, "='O''Hara'"},
        ConditionCase{"TextLoneQuoteDoubled", 12, "O'Hara", true, "='O''Hara'"},
        ConditionCase{"TextDoubleQuoted", 12, "\"a'b\"", true, "='a''b'"},
        ConditionCase{"TextBlanksOnly", 12, "   ", true, "=''"},
        ConditionCase{"TextHostileStaysInsideTheLiteral", 12, "x'; DROP TABLE t; --", true,
                      "='x''; DROP TABLE t; --'"},
        ConditionCase{"TextTildesAreDoubled", 12, "a~NAME~b", true, "='a~~NAME~~b'"},
        ConditionCase{"TextWithoutExampleIsQuotedWhole", 12, " 'x' *", false, "=' ''x'' *'"},
        ConditionCase{"TextEmptyGivesNothing", 12, "", true, ""},
        ConditionCase{"NumberWithOperator", 4, "> 100", true, ">100"},
        ConditionCase{"NumberPlain", 4, "100", true, "= 100"},
        ConditionCase{"NumberExponent", 8, "-1.5e3", true, "= -1.5e3"},
        ConditionCase{"NumberInjectionGivesNothing", 4, "12 or 1=1", true, ""},
        ConditionCase{"NumberSemicolonGivesNothing", 4, "1; DELETE FROM t", true, ""},
        ConditionCase{"NumberOperatorAloneIsZero", 4, ">", true, ">0"},
        ConditionCase{"BitYes", -7, "yes", true, "= 1"},
        ConditionCase{"BitNotNo", -7, "<> N", true, "<>0"},
        ConditionCase{"BooleanTrue", -99, "t", true, "= TRUE"},
        ConditionCase{"BooleanOther", -99, "0", true, "= FALSE"}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST(PanelSqlText, DatesAreRewrittenOnlyInAPlainLiteral) {
  auto toServer = [](std::string& date) { date = "2026-" + date; };
  EXPECT_EQ(panelCondition(PanelColumnType::kDate, "12-25", true, toServer), "='2026-12-25'");
  // With an operator typed the date is quoted as it stands and toServer leaves no trace in it.
  EXPECT_EQ(panelCondition(PanelColumnType::kDate, "> 12-25", true, toServer), "> '12-25'");
  // A quote in the date is doubled once, not twice.
  EXPECT_EQ(panelCondition(PanelColumnType::kDate, "12'25", false, toServer), "='2026-12''25'");
  // Outer blanks and quotes go before the rewrite: " '12-25' " becomes 12-25, then 2026-12-25,
  // then the literal.
  EXPECT_EQ(panelCondition(PanelColumnType::kDate, " '12-25' ", true, toServer), "='2026-12-25'");
}

// Semicolon, plus and comma all separate names. The empty pieces between the commas are dropped,
// which leaves four names, and the 60 characters of the last are cut to 49.
TEST(PanelSqlText, ColumnListsSplitCutAndTrim) {
  std::vector<std::string> names = parseColumnList(" ID ;NAME+ CITY ,," + std::string(60, 'x'));
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "ID");
  EXPECT_EQ(names[1], "NAME");
  EXPECT_EQ(names[2], "CITY");
  EXPECT_EQ(names[3], std::string(49, 'x'));
}

// `types` runs parallel to `names`, and `keys` holds positions in them counted from 0, so the key
// here is id.
PanelShape people() {
  PanelShape shape;
  shape.table = "people";
  shape.names = {"id", "name", "city"};
  shape.types = {4, 12, 12};
  shape.keys = {0};
  shape.resultTable = "_HIDTBL_1";
  return shape;
}

TEST(PanelSqlText, StatementsAreLinesOfPiecesWithKeysAndNulls) {
  PanelShape shape = people();
  StatementText select;
  ASSERT_TRUE(BUILDPANELSELECT(shape, &select));
  EXPECT_EQ(select.text(), "select \r\nid ,\r\nname ,\r\ncity\r\n from people");

  StatementText update;
  // The empty city is written as NULL here, while the insert below leaves an empty column out of
  // both its lists. ~X~ comes out with doubled tildes, so the later substitution reads it as text
  // and not as a reference.
  ASSERT_TRUE(BUILDPANELUPDATE(shape, {"7", "O'Brien ~X~", ""}, 2, {"7"}, &update));
  EXPECT_EQ(update.text(),
            "update people set \r\n id = 7\r\n,name = 'O''Brien ~~X~~'\r\n,city = NULL\r\n where id = 7");

  StatementText insert;
  ASSERT_TRUE(BUILDPANELINSERT(shape, {"8", "", "Oslo"}, 3, &insert));
  EXPECT_EQ(insert.text(), "insert into people (\r\n id\r\n,city\r\n)\r\n values (\r\n 8\r\n,'Oslo'\r\n)");

  StatementText remove;
  ASSERT_TRUE(BUILDPANELDELETE(shape, {"8"}, &remove));
  EXPECT_EQ(remove.text(), "delete from people \r\n where id = 8");
}

TEST(PanelSqlText, BuildersRefuseWhatTheyCannotWriteSafely) {
  PanelShape shape = people();
  StatementText text;
  // A numeric cell that is not a number refuses the whole statement; the text cells beside it
  // could not cause that.
  EXPECT_FALSE(BUILDPANELUPDATE(shape, {"7 or 1=1", "a", "b"}, 1, {"7"}, &text));
  text.clear();
  EXPECT_FALSE(BUILDKEYWHERE(shape, {"1; DROP TABLE people"}, &text));
  text.clear();
  // A key without a value must fail, since a statement sent without its where clause would touch
  // every row.
  EXPECT_FALSE(BUILDKEYWHERE(shape, {}, &text));
  text.clear();
  // With all cells empty no column is left to insert, and the output stays empty too.
  EXPECT_FALSE(BUILDPANELINSERT(shape, {"", "", ""}, 1, &text));
  EXPECT_EQ(text.text(), "");
  shape.keys = {1, 0};
  text.clear();
  // Values pair with the order of `keys`, not of the columns: "" goes to name and "3" to id. The
  // empty one needs IS NULL, because a comparison with NULL matches no row.
  ASSERT_TRUE(BUILDKEYWHERE(shape, {"", "3"}, &text));
  EXPECT_EQ(text.text(), " where name IS NULL\r\n and id = 3");
}

TEST(PanelSqlText, LongCellsGoAsReferencesToTheResultTable) {
  PanelShape shape = people();
  std::string literal;
  // 255 characters are the first length to go as a reference. Row 4 is written as given, and
  // column position 1 becomes 2 because references count columns from 1.
  ASSERT_TRUE(cellLiteral(shape, 1, 4, std::string(255, 'L'), &literal));
  EXPECT_EQ(literal, "'~_HIDTBL_1(4,2)~'");
  // One character less stays inline: 254 and the two quotes make 256.
  ASSERT_TRUE(cellLiteral(shape, 1, 4, std::string(254, 'L'), &literal));
  EXPECT_EQ(literal.size(), 256u);
}

}  // namespace
}  // namespace plt::data
