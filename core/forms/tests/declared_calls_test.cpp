// Scripts compiled by PLTCOMP call procedures declared in native libraries: every argument and
// result kind, by value and by reference, records, the C convention's name, a library or a
// procedure that cannot be found, and the date library of this system.
#include <gtest/gtest.h>

#include <string>

#include "compiled_script_support.h"
#include "kinds_test_support.h"

namespace plt::testing {
namespace {

// Scripts are compiled behind declarations, run on the fixture's window, and judged by the text
// they leave, which shows what the native procedure returned or changed. ALIAS gives the exported
// name to look up, and the script calls the name after FUNCTION or SUB. Each kind must agree with
// the C++ signature behind it: INTEGER is int16_t, LONG int32_t, DOUBLE double, STRING a char
// pointer, and BYREF a pointer to the variable. A change to one side therefore needs the same
// change to the other.
const char* const kDeclarations = R"(
DECLARE FUNCTION AddLongs LIB "PLTDECLARED.DLL" ALIAS "ADDLONGS" (a AS LONG, b AS LONG) AS LONG
DECLARE FUNCTION Half LIB "PLTDECLARED.DLL" ALIAS "HALF" (v AS INTEGER) AS INTEGER
DECLARE FUNCTION Scale LIB "PLTDECLARED.DLL" ALIAS "SCALE" (v AS DOUBLE, n AS INTEGER) AS DOUBLE
DECLARE FUNCTION Greet LIB "PLTDECLARED.DLL" ALIAS "GREET" (name AS STRING) AS STRING
DECLARE FUNCTION NoText LIB "PLTDECLARED.DLL" ALIAS "NOTEXT" () AS STRING
DECLARE FUNCTION MinusOne LIB "PLTDECLARED.DLL" ALIAS "MINUSONE" () AS LONG
DECLARE FUNCTION Shout LIB "PLTDECLARED.DLL" ALIAS "SHOUT" (text AS STRING) AS LONG
DECLARE SUB Twice LIB "PLTDECLARED.DLL" ALIAS "TWICE" (BYREF v AS LONG, BYREF r AS DOUBLE, BYREF s AS INTEGER)
DECLARE SUB UpperInPlace LIB "PLTDECLARED.DLL" ALIAS "UPPERINPLACE" (BYREF text AS STRING)
DECLARE FUNCTION CSum LIB "PLTDECLARED.DLL" ALIAS "CSUM" CDECL (a AS LONG, b AS LONG, c AS LONG) AS LONG
DECLARE FUNCTION StdSum LIB "PLTDECLARED.DLL" ALIAS "CSUM" (a AS LONG, b AS LONG, c AS LONG) AS LONG
DECLARE FUNCTION Missing LIB "NOSUCHLIBRARY.DLL" ALIAS "ANY" (a AS LONG) AS LONG
DECLARE FUNCTION NoProcedure LIB "PLTDECLARED.DLL" ALIAS "NOSUCHPROCEDURE" () AS STRING
TYPE Pair
  a AS LONG
  b AS LONG
  code AS STRING * 5
END TYPE
DECLARE FUNCTION RecordSum LIB "PLTDECLARED.DLL" ALIAS "RECORDSUM" (p AS Pair) AS LONG
)";

class DeclaredCallsTest : public KindsTest {
 protected:
  std::string evaluate(const std::string& expression) { return scripts_.evaluate(window_, expression, kDeclarations); }
  // The body needs a newline at its end because END SUB is appended directly to it. Its result has
  // to be stored with SetString under "r", as that is the text the tests compare.
  std::string run(const std::string& body) {
    return scripts_.run(window_, std::string(kDeclarations) + "SUB T(event)\n" + body + "END SUB\n");
  }
  CompiledScripts scripts_;
};

TEST_F(DeclaredCallsTest, EveryArgumentAndResultKindByValue) {
  // HALF divides -9 to -4, whose 16 bits read unsigned give 65532, and -1 in 32 bits gives
  // 4294967295 in the same way. CSUM weighs its arguments by 100, 10 and 1, so 123 also proves
  // their order, which a plain sum would not. NOTEXT returns a null pointer, which has to arrive
  // as an empty text.
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"STR$(AddLongs(40000, 2))", "40002"},
      {"STR$(Half(-9))", "65532"},  // the 16-bit result read unsigned
      {"STR$(Scale(1.25, 4))", "5"},
      {"Greet(\"world\")", "Hello, world"},
      {"\"[\" + NoText() + \"]\"", "[]"},
      {"STR$(MinusOne())", "4294967295"},
      {"STR$(CSum(1, 2, 3))", "123"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.expression), c.expected) << c.expression;
}

TEST_F(DeclaredCallsTest, ByReferenceTheProcedureChangesTheVariablesAndByValueItDoesNot) {
  // SHOUT upper-cases the buffer it is given and returns its length, so "quiet5" shows that it ran
  // on a copy of t$.
  EXPECT_EQ(run("  v& = 21\n  r# = 1.5\n  s% = 7\n  Twice v&, r#, s%\n"
                "  t$ = \"quiet\"\n  n& = Shout(t$)\n  u$ = \"loud\"\n  UpperInPlace u$\n"
                "  SetString \"r\", STR$(v&) + \";\" + STR$(r#) + \";\" + STR$(s%) + \";\" + t$ + STR$(n&) + \";\" + u$\n"),
            "42;3;14;quiet5;LOUD");
}

TEST_F(DeclaredCallsTest, ARecordIsPassedAsTheAddressOfItsBytes) {
  // The text starts at byte 8, after the two longs. RECORDSUM measures it with strlen, so "AB"
  // counts as 5 only when it is padded to its full width: 30 + 12 + 5 = 47, where an unpadded text
  // would give 44.
  EXPECT_EQ(run("  DIM p AS Pair\n  p.a = 30\n  p.b = 12\n  p.code = \"AB\"\n  SetString \"r\", STR$(RecordSum(p))\n"),
            "47");  // 30 + 12 and the five characters of the padded code
}

TEST_F(DeclaredCallsTest, AMissingLibraryOrProcedureIsReportedAndTheScriptGoesOn) {
  // One answer is queued for each of the three calls that fail: the unknown library, the unknown
  // procedure and the undecorated CSUM.
  PltTestAnswerMessageBox("Error", IDOK);
  PltTestAnswerMessageBox("Error", IDOK);
  PltTestAnswerMessageBox("Error", IDOK);
  // A failed call yields 0 for a number and an empty text for a string.
  EXPECT_EQ(evaluate("STR$(Missing(1)) + \";\" + NoProcedure() + \";\" + STR$(StdSum(1, 2, 3))"), "0;;0");
  // The standard convention looks for CSUM itself, which the library does not hold.
}

TEST_F(DeclaredCallsTest, TheDateLibraryOfThisSystemIsCalledAsDeclared) {
  std::string declarations = R"(
DECLARE FUNCTION YmdToJul LIB "PLDATE.DLL" ALIAS "YMDTOJUL" (y AS INTEGER, m AS INTEGER, d AS INTEGER, b AS INTEGER, BYREF n AS LONG) AS INTEGER
DECLARE FUNCTION JulToYmd LIB "PLDATE.DLL" ALIAS "JULTOYMD" (n AS LONG, b AS INTEGER, BYREF y AS INTEGER, BYREF m AS INTEGER, BYREF d AS INTEGER) AS INTEGER
)";
  // The day number goes out through n& and comes back one higher, so the day after 29 February
  // 2024 has to be 1 March. The test depends on no particular day number, only on both conversions
  // agreeing.
  std::string body = "SUB T(event)\n  ok% = YmdToJul(2024, 2, 29, 1900, n&)\n  n& = n& + 1\n"
                     "  ok% = JulToYmd(n&, 1900, y%, m%, d%)\n  SetString \"r\", STR$(y%) + \"-\" + STR$(m%) + \"-\" + STR$(d%)\nEND SUB\n";
  EXPECT_EQ(scripts_.run(window_, declarations + body), "2024-3-1");
}

}  // namespace
}  // namespace plt::testing
