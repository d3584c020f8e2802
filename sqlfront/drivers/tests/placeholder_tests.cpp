// Placeholders in statement texts: bound program variables become host variables, and PLTPG's
// host variables become the server's numbered parameters, both read by one scan that leaves
// quoted texts, quoted names, comments and casts alone.
#include <gtest/gtest.h>

#include "bound_variables.h"
#include "pg/pg_parameters.h"

namespace {

// One statement followed through both rewrites: sql with values goes in, boundSql with boundValues
// comes out of the first, and serverSql with highest out of the second. An unchanged text is
// written out again in each field, so a case shows exactly what must be left alone.
struct PlaceholderCase {
  const char* name;
  const char* sql;
  std::vector<std::string> values;  // the request's own host variables
  const char* boundSql;
  std::vector<std::string> boundValues;
  const char* serverSql;  // the bound statement as PLTPG sends it
  size_t highest;
};

// gtest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const PlaceholderCase& c, std::ostream* out) { *out << c.name; }

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, BindOnlyOutsideQuotesAndComments) {
  const PlaceholderCase& c = GetParam();
  sqldrivers::BoundVariables bound{{"NUM", "41"}, {"WORD", "x"}};
  // The names are bound in upper case while the cases write :num and :Word, so matching has to
  // ignore case.
  sqldrivers::Request sent = sqldrivers::withBoundVariables({c.sql, c.values}, bound);
  EXPECT_EQ(sent.sql, c.boundSql);
  EXPECT_EQ(sent.values, c.boundValues);
  // No case expects 99, so a call that leaves the number unset fails, even where 0 is expected.
  size_t highest = 99;
  // The input is the first step's real output, not c.boundSql, so an error there can show up here
  // too.
  EXPECT_EQ(pgdriver::withNumberedParameters(sent.sql, highest), c.serverSql);
  EXPECT_EQ(highest, c.highest);
}

// New host variables are numbered after the request's own: with {"v"} given, :num becomes :HV2 and
// "41" is appended. A :HV1 inside a comment takes no number, so :word after it still becomes :HV1.
// HugeNumber keeps its digits in the text while the reported highest stops at 100000.
INSTANTIATE_TEST_SUITE_P(
    Statements, Placeholders,
    ::testing::Values(
        PlaceholderCase{"Plain", "SELECT :num + 1, :Word", {}, "SELECT :HV1 + 1, :HV2", {"41", "x"},
                        "SELECT $1 + 1, $2", 2},
        PlaceholderCase{"AfterOwnHostVariables", "SELECT :HV1, :num", {"v"}, "SELECT :HV1, :HV2", {"v", "41"},
                        "SELECT $1, $2", 2},
        PlaceholderCase{"QuotedTexts", "SELECT ':num', \":word\", 'it''s :num'", {},
                        "SELECT ':num', \":word\", 'it''s :num'", {}, "SELECT ':num', \":word\", 'it''s :num'", 0},
        PlaceholderCase{"LineComment", "SELECT :num -- :word\n, 2", {}, "SELECT :HV1 -- :word\n, 2", {"41"},
                        "SELECT $1 -- :word\n, 2", 1},
        PlaceholderCase{"BlockComment", "SELECT /* :num :HV1 */ :word", {}, "SELECT /* :num :HV1 */ :HV1", {"x"},
                        "SELECT /* :num :HV1 */ $1", 1},
        PlaceholderCase{"UnclosedCommentAndQuote", "SELECT :num /* :word", {}, "SELECT :HV1 /* :word", {"41"},
                        "SELECT $1 /* :word", 1},
        PlaceholderCase{"CastsNamesAndUnknown", "SELECT :num::int, a:num, :other, :HV2x", {},
                        "SELECT :HV1::int, a:num, :other, :HV2x", {"41"}, "SELECT $1::int, a:num, :other, :HV2x", 1},
        PlaceholderCase{"HugeNumber", "SELECT :HV99999999", {}, "SELECT :HV99999999", {}, "SELECT $99999999",
                        100000}));

}  // namespace
