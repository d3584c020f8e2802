// The text substitution of object references between tildes on a running form: values written
// inline with their quotes doubled or quoted whole, cells of tables, dropped references, host
// variables for long and multi-line values when the driver takes them, and the connection and
// cursor numbers of the SQL built-ins.
#include <filesystem>

#include "data/object_texts.h"
#include "data/sql_connections.h"
#include "kernel/locked_block.h"
#include "plt_sql.h"
#include "data/sql_requests.h"
#include "data/sql_statements.h"
#include "script/value_stack.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "pltsql.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

// What a test compares after a substitution: the statement text and the texts of its host
// variables in order, so :HV1 stands for values[0] and :HV2 for values[1].
struct Substituted {
  std::string sql;
  std::vector<std::string> values;
};

// One row of the substitution table. The name becomes part of the test's name, so it must be
// unique in the table and hold only letters, digits or underscores.
struct SubstitutionCase {
  const char* name;
  const char* text;
  bool hostVariables;  // the statement goes to a driver that takes host variables
  // An empty text is expected where the statement is refused, because read() answers an empty
  // Substituted for a zero block. DOLLAR is such a case: its value holds $q$, which would end the
  // $q$ body around it.
  std::string sql;
  std::vector<std::string> values;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages; without
// it the struct would be dumped as raw bytes.
void PrintTo(const SubstitutionCase& c, std::ostream* out) { *out << c.name; }

// 290 + 2 + 8 = 300 characters. The quote shows whether the value is doubled inline or left single
// in a host variable, and the tilde shows that a value's own text is not searched again for
// references.
const std::string kLong = std::string(290, 'L') + "'~" + std::string(8, 'M');

// Fixture with one form whose objects hold the awkward values. A test calls openObjects() first,
// then connection() if it needs a live driver, since connecting takes the form's window.
class SqlSubstitutionTest : public RunningFormTest {
 protected:
  // Answers 0 if the form does not open, so callers assert on it before going on. The expected
  // texts in the tests below are spelled out from these contents; changing a value here means
  // changing them too.
  HWND openObjects() {
    writeForm("SUBST", "Subst",
              {{kKindEditBox, "EDIT", {10, 10, 100, 30}}, {kKindEditBox, "NUM", {10, 40, 100, 60}},
               {kKindEditBox, "WORDS", {10, 70, 100, 90}}, {kKindEditBox, "LINES", {10, 100, 100, 120}},
               {kKindEditBox, "LONG", {10, 130, 100, 150}}, {kKindTable, "TBL", {120, 10, 300, 150}},
               {kKindEditBox, "NEG", {10, 160, 100, 180}}, {kKindEditBox, "HOSTILE", {10, 190, 100, 210}},
               {kKindEditBox, "SLASH", {10, 220, 100, 240}}, {kKindInputBox, "BOX", {120, 160, 300, 180}},
               {kKindListBox, "LIST", {120, 190, 300, 240}}, {kKindEditBox, "DOLLAR", {120, 250, 300, 270}}});
    HWND form = open("SUBST");
    if (form == 0) return 0;
    set(form, "EDIT", "O'Brien");
    set(form, "NUM", "42");
    set(form, "WORDS", "two words");
    set(form, "LINES", "one\r\ntwo");
    set(form, "LONG", kLong);
    set(form, "TBL", "a\tb\tc\r\nd\te\tf\r\n");
    set(form, "NEG", "-1");
    set(form, "HOSTILE", "999 OR 1=1");
    set(form, "SLASH", "\\' OR 1=1 --");
    set(form, "DOLLAR", "x$q$; DROP TABLE t; --");
    // The blanks at both ends, the list separator and the TAB are all part of the value and are
    // expected back unchanged, inside a literal and outside one.
    SetWindowText(windowOf(form, "BOX"), " Smith; John\t ");
    SendMessage(windowOf(form, "LIST"), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a one"));
    // The second line shows where a list reference starts: ~LIST(2,1)~ gives the item from its
    // first character, ~LIST(2,3)~ skips "b " and gives "two; 2", the TAB and "II " with its last
    // blank.
    SendMessage(windowOf(form, "LIST"), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b two; 2\tII "));
    return form;
  }
  // Goes through c_str(), so a text would end at its first zero byte.
  static void set(HWND form, const char* name, const std::string& text) {
    _SETDATA(form, indexOf(form, name), NEWTEXTHANDLE(text.c_str()), kDataText, 0);
  }
  // The local driver answers that it takes host variables.
  HWND connection(HWND form) {
    // Connecting takes the lowest free number, so on a test's first connection it answers 1, which
    // is why window 1 is fetched below. With connection 1 already open this would hand back the
    // older window.
    if (data::SQLAUTOCONNECT(form, "", "", "", "R:\\SUBST.DB") == 0) return 0;
    return data::sqlWindow(1);
  }
  // Unpacks a request block and frees it, so a block must be passed here once and not used
  // afterwards. The layout is a 16-bit count of host variables at byte 0, the statement's handle
  // at byte 2, and the values' handles from byte 4, two bytes apart: value 1 is at 6.
  static Substituted read(HGLOBAL block) {
    Substituted out;
    if (block == 0) return out;
    platform::LockedBlock<const uint8_t> blockLock(block);
    const uint8_t* bytes = blockLock.get();
    WORD count = getU16(bytes, 0);
    out.sql = data::blockText(getU16(bytes, 2));
    for (WORD k = 0; k < count; ++k) out.values.push_back(data::blockText(getU16(bytes, 4 + 2 * k)));
    // The lock is given up by hand because the guard would otherwise hold it until the function
    // returns, after the block has been freed. The texts are already copied into strings by now.
    blockLock.unlock();
    data::freeSqlBlock(block);
    return out;
  }
};

// A class of its own for the table, so that the plain TEST_F tests on the base fixture run once
// and need no parameter.
class SubstitutionCases : public SqlSubstitutionTest, public ::testing::WithParamInterface<SubstitutionCase> {};

TEST_P(SubstitutionCases, GivesTheStatementAndItsHostVariables) {
  const SubstitutionCase& c = GetParam();
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  // A zero window means no driver to ask about host variables, so the values are expected inline
  // whatever their length.
  HWND sql = c.hostVariables ? connection(form) : 0;
  if (c.hostVariables) ASSERT_NE(sql, 0);
  Substituted out = read(data::sqlSubstitute(form, NEWTEXTHANDLE(c.text), sql));
  EXPECT_EQ(out.sql, c.sql);
  // Compares the number of values too: a case that expects none fails if a value left the
  // statement as a host variable.
  EXPECT_EQ(out.values, c.values);
}

// Expected texts follow what surrounds the reference. Outside literals a number stays bare, other
// text is quoted, and a blank is set in where it would join its neighbour: 100-~NEG~ gives 100-
// -1, since 100--1 would start a comment. With a driver, 'x~LONG~%' turns into :HV1 as a whole,
// holding x, kLong and %. A multi-line value also moves the later ones out: ~LINES~ becomes :HV1
// and the short 42 after it :HV2, while the earlier O''Brien stays inline. LINES loses its CR on
// the way.
INSTANTIATE_TEST_SUITE_P(
    References, SubstitutionCases,
    ::testing::Values(
        SubstitutionCase{"QuotedValueDoublesItsQuote", "WHERE n = '~EDIT~'", false, "WHERE n = 'O''Brien'", {}},
        SubstitutionCase{"DoubleQuotedValueDoublesOnlyThatQuote", "n = \"~EDIT~\"", false, "n = \"O'Brien\"", {}},
        SubstitutionCase{"NumberOutsideQuotesStaysBare", "v = ~NUM~", false, "v = 42", {}},
        SubstitutionCase{"TextOutsideQuotesIsQuoted", "v = ~WORDS~ OR ~EDIT~", false, "v = 'two words' OR 'O''Brien'", {}},
        SubstitutionCase{"TableCellByRowAndColumn", "x = ~TBL (2, 3)~", false, "x = 'f'", {}},
        SubstitutionCase{"TableCellByRowOnly", "x = ~TBL(2)~", false, "x = 'd'", {}},
        SubstitutionCase{"UnknownNamesAndEmptyReferencesAreDropped", "a~NOBODY~b~~c", false, "abc", {}},
        SubstitutionCase{"NoTildeKeepsTheText", "SELECT 1", false, "SELECT 1", {}},
        SubstitutionCase{"DoubledTildeInsideALiteralIsOneTilde", "n = 'a~~b' AND ~~", false, "n = 'a~b' AND ", {}},
        SubstitutionCase{"MissingClosingTildeEndsTheText", "a = ~EDIT", false, "a = ", {}},
        SubstitutionCase{"ValueInsideALiteralStaysInsideIt", "n = 'Mr ~EDIT~'", false, "n = 'Mr O''Brien'", {}},
        SubstitutionCase{"LongValueInlineWithoutHostVariables", "n = '~LONG~'", false,
                         ("n = '" + std::string(290, 'L') + "''~" + std::string(8, 'M') + "'"), {}},
        SubstitutionCase{"LongValueBecomesAHostVariable", "n = '~LONG~' AND m = 1", true, "n = :HV1 AND m = 1",
                         {kLong}},
        SubstitutionCase{"MultiLineValueMakesEveryLaterValueAHostVariable", "('~EDIT~', '~LINES~', ~NUM~)", true,
                         "('O''Brien', :HV1, :HV2)", {"one\ntwo", "42"}},
        SubstitutionCase{"LongValueInsideALiteralTakesTheWholeLiteral", "n LIKE 'x~LONG~%' AND m = 1", true,
                         "n LIKE :HV1 AND m = 1", {"x" + kLong + "%"}},
        SubstitutionCase{"HostVariableLiteralHoldsItsQuotesAndTildesOnce", "n = 'it''s ~~ ~LONG~'", true, "n = :HV1",
                         {"it's ~ " + kLong}},
        SubstitutionCase{"QuoteInALineCommentOpensNoLiteral", "k = -- the customer's row\r\n~HOSTILE~", false,
                         "k = -- the customer's row\r\n'999 OR 1=1'", {}},
        SubstitutionCase{"BlockCommentsNestAndKeepTheirTildes", "k = /* it's /* ~EDIT~ */ ~~ */ ~NUM~", false,
                         "k = /* it's /* ~EDIT~ */ ~~ */ 42", {}},
        SubstitutionCase{"DroppedReferenceBetweenTwoMinusesMakesAComment", "k = 1 -~NOBODY~- ~EDIT~\r\n AND ~NUM~",
                         false, "k = 1 -- ~EDIT~\r\n AND 42", {}},
        SubstitutionCase{"DroppedReferenceBetweenTwoQuotesGoesOnInTheLiteral", "v = 'a'~~'~EDIT~'", false,
                         "v = 'a''O''Brien'", {}},
        SubstitutionCase{"LongValueInALiteralThatGoesOnStaysInline", "v = 'a'~~'~LONG~'", true,
                         "v = 'a''" + std::string(290, 'L') + "''~" + std::string(8, 'M') + "'", {}},
        SubstitutionCase{"ClosedLiteralBeforeAReferenceIsNoQuoteContext", "v = 'a'~HOSTILE~", false,
                         "v = 'a' '999 OR 1=1'", {}},
        SubstitutionCase{"NegativeNumberAfterAMinusIsSetApart", "k = 100-~NEG~ AND v = 'never'", false,
                         "k = 100- -1 AND v = 'never'", {}},
        SubstitutionCase{"NumberJoinsNoNameOrNumber", "x~NUM~y OR 1~NUM~", false, "x 42 y OR 1 42", {}},
        SubstitutionCase{"QuotedValueJoinsNoLiteralPrefix", "v = E~EDIT~", false, "v = E 'O''Brien'", {}},
        SubstitutionCase{"EscapeLiteralDoublesBackslashes", "v = E'~SLASH~'", false, "v = E'\\\\'' OR 1=1 --'", {}},
        SubstitutionCase{"DollarQuotedTextTakesValuesAsValues", "v = $q$~EDIT~$q$", false, "v = $q$ 'O''Brien' $q$", {}},
        SubstitutionCase{"ValuesInADoBodyStayValues", "DO $$BEGIN INSERT INTO t VALUES (~HOSTILE~, ~NUM~-~NEG~); END$$",
                         false, "DO $$BEGIN INSERT INTO t VALUES ('999 OR 1=1', 42 - -1); END$$", {}},
        SubstitutionCase{"ValueHoldingTheClosingDollarTagRefusesTheStatement", "DO $q$ ~DOLLAR~ $q$", false, "", {}},
        SubstitutionCase{"InputBoxGivesAllItHolds", "v = '~BOX~' OR ~BOX~", false,
                         "v = ' Smith; John\t ' OR ' Smith; John\t '", {}},
        SubstitutionCase{"ListLineIsTheWholeItemFromTheColumn", "v = '~LIST(2,1)~' OR '~LIST(2,3)~'", false,
                         "v = 'b two; 2\tII ' OR 'two; 2\tII '", {}}),
    [](const ::testing::TestParamInfo<SubstitutionCase>& info) { return std::string(info.param.name); });

// The same argument can be four things, tried here in turn: WORDS gives the object's contents, a
// quoted text loses its quotes, a bare statement stands as written, and a path gives the file's
// text. A missing file and an empty literal answer 0 instead of an empty request.
TEST_F(SqlSubstitutionTest, ArgumentsNameObjectsLiteralsCommandsOrFiles) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  // The test's own directory is what scripts see as drive R:, so this file is R:\QUERY.SQL below.
  std::filesystem::path file = dir_ / "QUERY.SQL";
  FILE* out = fopen(file.c_str(), "w");
  fputs("SELECT ~NUM~", out);
  // Closing flushes the text to disk; the request reads the file through another handle.
  fclose(out);
  EXPECT_EQ(read(data::sqlRequestFromArgument(form, "WORDS", 0)).sql, "two words");
  EXPECT_EQ(read(data::sqlRequestFromArgument(form, "'COMMIT'", 0)).sql, "COMMIT");
  EXPECT_EQ(read(data::sqlRequestFromArgument(form, "DELETE FROM t", 0)).sql, "DELETE FROM t");
  // The file's text is substituted as well: ~NUM~ in it comes out as 42.
  EXPECT_EQ(read(data::sqlRequestFromArgument(form, "R:\\QUERY.SQL", 0)).sql, "SELECT 42");
  EXPECT_EQ(data::sqlRequestFromArgument(form, "R:\\MISSING.SQL", 0), 0);
  EXPECT_EQ(data::sqlRequestFromArgument(form, "''", 0), 0);
}

// An argument names an object first, whatever it looks like: a name with blanks, one of the
// longest length, one that reads as a statement; a text that only begins like a name, or is
// longer than any, is the statement itself.
TEST_F(SqlSubstitutionTest, StatementTextsAndObjectNamesAroundTheLookupsLimits) {
  // "Order Total " is 12 characters, so the filled name is exactly kMaxObjectName long.
  const std::string longest = "Order Total " + std::string(kMaxObjectName - 12, 'o');
  writeForm("NAMES", "Names",
            {{kKindEditBox, "LAST NAME", {10, 10, 100, 30}}, {kKindEditBox, longest.c_str(), {10, 40, 100, 60}},
             {kKindEditBox, "DELETE FROM t", {10, 70, 100, 90}}});
  HWND form = open("NAMES");
  ASSERT_NE(form, 0);
  set(form, "LAST NAME", "SELECT 'last'");
  set(form, longest.c_str(), "SELECT 'longest'");
  set(form, "DELETE FROM t", "SELECT 'object'");
  // Case does not count in the lookup, so the longest name is searched for in capitals. The cast
  // to unsigned char is needed because toupper is undefined for negative values.
  std::string upper = longest;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // Each argument is paired with the statement it must give. One character more than the longest
  // name, or one less, matches no object and comes back as it stands, so a cut or partial
  // comparison would fail here. "delete from T" names the object and gives its contents, while
  // "DELETE FROM t2" differs by one character and is a statement.
  const std::pair<std::string, std::string> cases[] = {
      {"last name", "SELECT 'last'"},
      {"LAST NAME = 1", "LAST NAME = 1"},
      {upper, "SELECT 'longest'"},
      {upper + "O", upper + "O"},
      {upper.substr(0, kMaxObjectName - 1), upper.substr(0, kMaxObjectName - 1)},
      {"delete from T", "SELECT 'object'"},
      {"DELETE FROM t2", "DELETE FROM t2"},
      {"INSERT INTO t VALUES (1, 'customer 0007919', 1.01)", "INSERT INTO t VALUES (1, 'customer 0007919', 1.01)"},
  };
  for (const auto& [argument, sql] : cases) {
    EXPECT_EQ(read(data::sqlRequestFromArgument(form, argument.c_str(), 0)).sql, sql) << '"' << argument << '"';
  }
}

// A target number is either a connection alone, 1 to 9, or the connection's digit followed by a
// cursor's: 23 is connection 2, cursor 3, and 9 is connection 9, cursor 0.
TEST_F(SqlSubstitutionTest, ConnectionAndCursorNumbersAndStaleWindows) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  ASSERT_NE(data::ensureSqlWindow(2, form), 0);
  HWND nine = data::ensureSqlWindow(9, form);
  ASSERT_NE(nine, 0);
  data::SqlTarget target;
  ASSERT_TRUE(data::sqlTarget(23, &target));
  EXPECT_EQ(target.connection, 2);
  EXPECT_EQ(target.cursor, 3);
  ASSERT_TRUE(data::sqlTarget(9, &target));
  EXPECT_EQ(target.connection, 9);
  EXPECT_EQ(target.cursor, 0);
  // 100 and 0 are outside the numbering. 35 is well formed but refused, because connection 3 has
  // no window; only 2 and 9 were made.
  EXPECT_FALSE(data::sqlTarget(100, &target));
  EXPECT_FALSE(data::sqlTarget(0, &target));
  EXPECT_FALSE(data::sqlTarget(35, &target));
  EXPECT_EQ(data::firstSqlConnection(), 2);
  // A window that went away is dropped, never used.
  DestroyWindow(nine);
  EXPECT_FALSE(data::sqlTarget(9, &target));
  // Slots count from zero, so connection 9 is at index 8.
  EXPECT_EQ(task().host.sqlWindows[8], 0);
  EXPECT_EQ(data::disconnectSql(2), 1);
  // Disconnecting answers 1 only when there was something to close. With 9 destroyed and 2 closed,
  // no connection is left and the first one is 0.
  EXPECT_EQ(data::disconnectSql(2), 0);
  EXPECT_EQ(data::firstSqlConnection(), 0);
}

// Nine connections to one database file are allowed at once. The tenth answers 0, and after 4 is
// closed the next connection gets 4, the gap, not a number past the end.
TEST_F(SqlSubstitutionTest, AutoConnectTakesTheFirstFreeConnectionAndStopsAtNine) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  const char* base = "R:\\MANY.DB";
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(data::SQLAUTOCONNECT(form, "", "", "", base), n);
  EXPECT_EQ(data::SQLAUTOCONNECT(form, "", "", "", base), 0);
  EXPECT_EQ(data::disconnectSql(4), 1);
  EXPECT_EQ(data::SQLAUTOCONNECT(form, "", "", "", base), 4);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "MANY.DB"));
  for (int n = 1; n <= 9; ++n) data::disconnectSql(n);
}

TEST_F(SqlSubstitutionTest, BoundVariablesGoAsParametersAndOnlyFromTheScriptsVariables) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  ASSERT_NE(connection(form), 0);
  // Stands in for the script's memory: the number 41 in bytes 4 to 7, and from byte 8 a text of
  // seven characters with its closing zero, which is why eight bytes are copied.
  uint8_t bytes[32] = {};
  putU32(bytes, 4, 41);
  memcpy(bytes + 8, "x'); --", 8);
  script::VariableBlock variables(bytes, sizeof bytes);
  // The last two arguments are the size and the offset in the variables: "num" is 4 bytes at 4,
  // "word" 16 bytes at 8, which ends at 24 of 32.
  EXPECT_EQ(data::SQLBIND(variables, 1, 4, "num", 4, 4), 1);
  EXPECT_EQ(data::SQLBIND(variables, 1, 12, "word", 16, 8), 1);
  // Outside the script's variables, or of a type without a size, nothing is bound.
  EXPECT_EQ(data::SQLBIND(variables, 1, 4, "far", 4, 30), 0);
  // Size and offset are checked together: 4 bytes at offset 30 would end at 34, and 64 bytes at 0
  // pass the end of the 32 as well.
  EXPECT_EQ(data::SQLBIND(variables, 1, 12, "far", 64, 0), 0);
  EXPECT_EQ(data::SQLBIND(variables, 1, 7, "odd", 4, 0), 0);
  // Type, size and offset are those of the first, accepted call; it is refused because connection
  // 5 is not open.
  EXPECT_EQ(data::SQLBIND(variables, 5, 4, "none", 4, 4), 0);
  // :num gives 41, so the first column is 42. The quotes in :word do no harm to the statement,
  // since the text travels apart from it, and ':num' inside a literal is plain text, not a
  // variable.
  EXPECT_EQ(data::SQLQUERY(form, 1, "EDIT", "SELECT :num + 1, :word, ':num'", data::kQueryRowLimit), 1);
  EXPECT_EQ(data::objectText(formOfWindow(form), indexOf(form, "EDIT")), "42\tx'); --\t:num\r\n");
}

// The count answered leaves out the closing zero: a buffer of 6 takes 5 characters. With 400 bytes
// of room the 300-character value still stops at 255.
TEST_F(SqlSubstitutionTest, ValueStringFitsTheCallersBufferAndStopsAt255) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  ASSERT_NE(connection(form), 0);
  std::string query = "SELECT '" + std::string(300, 'v') + "'";
  ASSERT_EQ(data::SQLQUERY(form, 1, "", query.c_str(), data::kQueryRowLimit), 1);
  ASSERT_EQ(data::SQLFETCHROW(form, 1, "", 1), 1);
  std::vector<char> small(6, 'z');  // its own heap block, so a longer copy is caught
  EXPECT_EQ(data::SQLVALSTRING(1, 1, 0, small.data(), small.size()), 5u);
  EXPECT_STREQ(small.data(), "vvvvv");
  char large[400];
  EXPECT_EQ(data::SQLVALSTRING(1, 1, 0, large, sizeof large), 255u);
  EXPECT_EQ(std::string(large), std::string(255, 'v'));
  // Columns count from 1. Column 0 answers 0 and must also empty the buffer, which still holds the
  // 255 characters of the call before.
  EXPECT_EQ(data::SQLVALSTRING(1, 0, 0, large, sizeof large), 0u);
  EXPECT_STREQ(large, "");
}

// Follows one connection from before it exists until after it is closed. The steps depend on each
// other: the insert reads EDIT before the request near the end overwrites it with its own row.
TEST_F(SqlSubstitutionTest, EntriesForCLibrariesActAsTheBuiltInsAndTakeObjectIds) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  EXPECT_EQ(_PLSQLQUERY(form, 1, "TBL", "SELECT 1"), 0);  // no connection yet
  EXPECT_EQ(_PLSQLAUTOCONNECT(form, "", "", "", "R:\\ENTRY.DB"), 1);
  WORD table = idOf(form, "TBL");
  EXPECT_EQ(_PLSQLEXEC(form, 1, "", "CREATE TABLE t (a INTEGER, b TEXT)"), 1);
  EXPECT_EQ(_PLSQLEXEC(form, 1, "", "INSERT INTO t VALUES (~NUM~, '~EDIT~')"), 1);
  // The object is named by its id carried in the pointer argument, in place of a name's text.
  EXPECT_EQ(_PLSQLQUERY(form, 1, objectIdPointer(table), "SELECT a, b FROM t"), 1);
  EXPECT_EQ(data::objectText(formOfWindow(form), indexOf(form, "TBL")), "42\tO'Brien\r\n");
  // The answer is the mode before the call: titles are on at first, so turning them off answers 1
  // and turning them on again answers 0.
  EXPECT_EQ(_PLSQLSETTITLES(0), 1);
  EXPECT_EQ(_PLSQLSETTITLES(1), 0);
  EXPECT_EQ(_PLSQLSERVERTYPE(form, 1), QUADBASE);
  EXPECT_EQ(_PLSQLQUERY(form, 1, "TBL", "SELEC nothing"), 0);
  EXPECT_NE(_PLSQLERROR(form, 0), 0);
  char text[257] = {};
  EXPECT_EQ(_PLSQLERRMSG(form, 1, text), 1);
  EXPECT_NE(text[0], '\0');
  _PLSQLREQUEST(form, "EDIT", "'SELECT 7'");
  EXPECT_EQ(data::objectText(formOfWindow(form), indexOf(form, "EDIT")), "7\r\n");
  EXPECT_EQ(_PLSQLDISCONNECT(form, 1), 1);
  // The message belonged to the connection, so after the disconnect there is none to give,
  // although the same call answered 1 before.
  EXPECT_EQ(_PLSQLERRMSG(form, 1, text), 0);
}

// Reports are written under one fixed file name, so the file is removed between prints; otherwise
// a leftover would pass for a new report.
TEST_F(SqlSubstitutionTest, QueriesTablesAndFilesPrintAsReports) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  ASSERT_NE(connection(form), 0);
  // Set for the whole process, hence the unsetenv at the end, so that later tests do not print
  // into this test's directory.
  setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
  std::filesystem::path pdf = dir_ / "PeltraReport.pdf";
  EXPECT_EQ(data::SQLPRINTREPORT(form, 1, "SELECT 1 AS one, 'two' AS two", "", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  std::filesystem::remove(pdf);
  EXPECT_EQ(data::SQLPRINTREPORT(form, 1, "SELECT 1 WHERE 1 = 0", "", 0), 0);  // no rows, nothing printed
  EXPECT_FALSE(std::filesystem::exists(pdf));
  // The file was removed above and the empty query made none, so finding it now shows that the
  // table itself was printed.
  EXPECT_EQ(data::PRINTTABLEREPORT(form, "TBL", "", 5), 1);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  FILE* out = fopen((dir_ / "ROWS.TXT").c_str(), "w");
  fputs("a\tb\r\nc\td\r\n", out);
  fclose(out);
  EXPECT_EQ(data::PRINTTABLEREPORT(form, "R:\\ROWS.TXT", "", 0), 1);
  EXPECT_EQ(data::PRINTTABLEREPORT(form, "R:\\NONE.TXT", "", 0), 0);
  unsetenv("PELTRA_PRINT_DIR");
}

// The order picks the form's layout: 0 is month/day/year, 1 day/month/year, 2 year/month/day.
// Towards the server 3.4.75 with order 1 is read as day 3, month 4 and gives 1975-04-03, while the
// year 26 becomes 2026. A time after the date is kept, and a text that is no date, or has a month
// 13, comes back unchanged.
TEST_F(SqlSubstitutionTest, DatesTravelBetweenTheServersFormAndTheDateOrder) {
  HWND form = openObjects();
  ASSERT_NE(form, 0);
  ASSERT_NE(connection(form), 0);
  struct Case {
    const char* given;
    WORD order;
    bool toServer;
    const char* expected;
  } cases[] = {
      {"2026-12-27", 1, false, "27/12/2026"}, {"2026-12-27 10:30:00", 0, false, "12/27/2026 10:30:00"},
      {"2026-12-27", 2, false, "2026/12/27"}, {"27.12.2026", 1, true, "2026-12-27"},
      {"12/27/26", 0, true, "2026-12-27"},    {"3.4.75", 1, true, "1975-04-03"},
      {"not a date", 1, true, "not a date"},  {"2026-13-01", 1, false, "2026-13-01"},
  };
  for (const Case& c : cases) {
    // The conversion works in place and may lengthen the text, as 12/27/26 grows from 8 to 10
    // characters, so the buffer has the full date size and not that of the given text.
    char text[PLTSQL_DATE_TEXT_BYTES] = {};
    lstrcpyn(text, c.given, sizeof text);
    if (c.toServer) data::sqlDateToServer(1, c.order, text);
    else data::sqlDateFromServer(1, c.order, text);
    EXPECT_STREQ(text, c.expected) << c.given;
  }
}

}  // namespace
}  // namespace plt::testing
