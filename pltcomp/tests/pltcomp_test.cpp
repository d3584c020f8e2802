// The script compiler: each statement kind compiled and run in the interpreter, the errors it
// reports, and the program as the designer starts it on the scripts it generates.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pls_compiler.h"
#include "script_test_support.h"

namespace {

// Scratch folders go below the build folder: DOS paths are resolved by listing every folder on
// the way, and the system's temporary folder can be large.
class ScratchFolder : public ::testing::Environment {
 public:
  // GoogleTest runs this before the first test of the program, so the folder is in place by the
  // time any fixture asks for the temporary directory. Without PELTRA_BUILD_DIR nothing changes
  // and scratch folders go to the system's usual place.
  void SetUp() override {
    const char* build = std::getenv("PELTRA_BUILD_DIR");
    if (!build) return;
    std::filesystem::path scratch = std::filesystem::path(build) / "lang-scratch";
    // The folder has to exist before TMPDIR names it: temp_directory_path reports an error for a
    // path that is not a directory. An existing folder from an earlier run is accepted.
    std::filesystem::create_directories(scratch);
    // The last argument replaces a TMPDIR that is already set. CompilerProgramTest picks this up
    // through temp_directory_path, and the programs it starts inherit it.
    setenv("TMPDIR", scratch.c_str(), 1);
  }
};
::testing::Environment* const kScratchFolder = ::testing::AddGlobalTestEnvironment(new ScratchFolder);

using namespace plt::script;
using namespace plt::script::testing;

// Works inside the test process: compileSource yields the library as bytes, writeFile stores it,
// and run or call then starts a procedure of it by path and name. The command line of the compiler
// is left to CompilerProgramTest.
class CompilerTest : public ScriptTest {
 protected:
  // Compiles the source into a library of the scratch folder; its DOS path ("" on failure).
  std::string compiled(const std::string& file, const std::string& source) {
    pltcomp::Compilation c = pltcomp::compileSource(source);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a string. The caller notices the failure by the empty path.
    EXPECT_TRUE(c.ok) << c.line << ":" << c.column << ": " << c.message;
    return c.ok ? writeFile(file, c.library) : "";
  }
};

// One script and the value its Result must leave. Each case becomes a library of its own, so names
// such as p, Point or Twice can be declared again from case to case.
struct RunCase {
  const char* construct;
  const char* source;  // holds FUNCTION Result
  // The type counts as well as the value: a script that should give a double needs realValue here
  // even when the number is whole.
  Value expected;
};

// Several results depend on rules that are easy to miss. A true comparison counts as 1, so the
// logic case gives 1 + 2 + 8 + 16 = 27. A finished FOR leaves its counter one step past the end.
// Short and byte counters wrap at their limit, so those loops need EXIT FOR: in the by-reference
// case t goes 6, 106, 206 for 254 and 255, then 306, 406, 506 for 0, 1 and 2, which gives 506 * 10
// + 4 + 2 * 1000 = 7064. A fixed-length string takes one byte more than its length in SizeOf: 4 +
// 8 + 4 = 16 for Rec.
const RunCase kRunCases[] = {
    {"precedence", R"(
FUNCTION Result()
  Result = 2 + 3 * 4 - 10 \ 3 - 2 ^ 3 + 17 MOD 5 - -1
END FUNCTION)", longValue(2 + 12 - 3 - 8 + 2 + 1)},
    {"comparison and logic", R"(
FUNCTION Result()
  Result = (1 < 2) + (2 <= 2) * 2 + (3 > 4) * 4 + (NOT 0) * 8 + (1 = 1 AND 2 <> 3) * 16 + (0 OR 0) * 32
END FUNCTION)", longValue(1 + 2 + 8 + 16)},
    {"large and negative constants", R"(
FUNCTION Result() AS LONG
  x& = 70000
  Result = x& - 100000 + &H10
END FUNCTION)", longValue(-29984)},
    {"doubles", R"(
FUNCTION Result() AS DOUBLE
  d# = 1.5
  Result = d# * 3 + 0.25
END FUNCTION)", realValue(4.75)},
    {"texts and built-ins with defaults", R"(
FUNCTION Result() AS STRING
  a$ = "Hello"
  Result = LEFT$(a$, 4) + MID$(a$ + " World", 6) + STR$(LEN(a$)) + UCASE$(RIGHT$("abc", 1)) + """"
END FUNCTION)", textValue("Hell World5C\"")},
    {"IF ELSEIF ELSE", R"(
FUNCTION Result()
  FOR i = 1 TO 4
    IF i = 1 THEN
      t = t + 1
    ELSEIF i = 2 THEN
      t = t + 10
    ELSE
      t = t + 100
    END IF
  NEXT i
  Result = t
END FUNCTION)", longValue(211)},
    {"one-line IF", R"(
FUNCTION Result()
  x = 5
  IF x > 3 THEN y = 1 ELSE y = 2
  IF x > 9 THEN y = y + 10
  Result = y
END FUNCTION)", longValue(1)},
    {"condition over several lines", R"(
FUNCTION Result()
  r = 7
  IF( 1 <= 2)
     AND
    (NOT( 5 >= 9 )
    )
  THEN
   r = 3
  END IF
  Result = r
END FUNCTION)", longValue(3)},
    {"WHILE WEND", R"(
FUNCTION Result()
  n = 1
  WHILE n < 1000
    n = n * 2
  WEND
  Result = n
END FUNCTION)", longValue(1024)},
    {"DO LOOP UNTIL and DO WHILE", R"(
FUNCTION Result()
  DO
    a = a + 1
  LOOP UNTIL a >= 5
  DO WHILE b < 3
    b = b + 1
  LOOP
  Result = a * 10 + b
END FUNCTION)", longValue(53)},
    {"FOR with a negative STEP and EXIT FOR", R"(
FUNCTION Result()
  FOR i% = 10 TO 1 STEP -3
    s = s * 100 + i%
  NEXT
  FOR k = 1 TO 100
    IF k = 4 THEN EXIT FOR
  NEXT k
  Result = s + k * 1000000
END FUNCTION)", longValue(4000000 + 10070401)},
    {"FOR without STEP over long, real and short counters", R"(
FUNCTION Result() AS DOUBLE
  FOR i = 1 TO 3.5
    a = a + i
  NEXT
  FOR x# = 0.5 TO 2
    b# = b# + x#
  NEXT
  FOR j% = 32765 TO 32767
    c = c + 1
    IF c > 5 THEN EXIT FOR
  NEXT
  Result = a * 1000 + b# * 10 + c + i * 0.01 + x# / 10000
END FUNCTION)", realValue(6026.04025)},
    {"FOR over a by-reference counter", R"(
SUB Count(BYREF n AS LONG, BYREF b AS BYTE)
  FOR n = 1 TO 3
    t = t + n
  NEXT
  FOR b = 254 TO 255
    t = t + 100
    IF t > 500 THEN EXIT FOR
  NEXT
END SUB
FUNCTION Result()
  DIM small AS BYTE
  Count k, small
  Result = t * 10 + k + small * 1000
END FUNCTION)", longValue(7064)},
    {"SUB and FUNCTION with parameters, module-wide variables", R"(
DECLARE SUB AddTo(amount)
FUNCTION Result()
  total = 1
  AddTo 5
  CALL AddTo(Twice(3))
  Result = total
END FUNCTION
SUB AddTo(amount)
  IF amount < 0 THEN EXIT SUB
  total = total + amount
END SUB
FUNCTION Twice(x AS LONG) AS LONG
  Twice = x * 2
END FUNCTION)", longValue(12)},
    {"records, constants and DIM", R"(
TYPE Point
  x AS LONG
  label AS STRING
  weight AS DOUBLE
END TYPE
CONST Base = 40
CONST Name$ = "pt"
DIM p AS Point
FUNCTION Result() AS STRING
  DIM n AS INTEGER
  p.x = Base + 2
  p.label = Name$
  p.weight = 0.5
  n = p.x
  Result = p.label + STR$(n) + STR$(LEN(p.label))
END FUNCTION)", textValue("pt422")},
    {"comments, REM, continuation and colons", R"(
' a comment line
FUNCTION Result()  ' after a header
  REM a remark
  a = 1 : b = 2
  Result = a + _
           b * 10
END FUNCTION)", longValue(21)},
    {"shared values through built-ins", R"(
FUNCTION Result() AS DOUBLE
  Ok = SetVal("~~C_MIN", 2.5)
  Ok = SetString("~~name", "abc")
  Result = GetVal("~~C_MIN") + LEN(GetString$("~~name"))
END FUNCTION)", realValue(5.5)},
    {"recursion: factorial", R"(
FUNCTION Fact(n AS LONG) AS LONG
  IF n <= 1 THEN
    Fact = 1
  ELSE
    Fact = n * Fact(n - 1)
  END IF
END FUNCTION
FUNCTION Result()
  Result = Fact(10)
END FUNCTION)", longValue(3628800)},
    {"recursion: two calls in one expression, a local kept across calls", R"(
FUNCTION Fib(n)
  IF n < 2 THEN Fib = n ELSE Fib = Fib(n - 1) + Fib(n - 2)
END FUNCTION
FUNCTION Digits$(n AS LONG) AS STRING
  DIM d AS LONG
  d = n MOD 10
  IF n >= 10 THEN Digits$ = Digits$(n \ 10) + "-" + CHR$(48 + d) ELSE Digits$ = CHR$(48 + d)
END FUNCTION
FUNCTION Result() AS STRING
  Result = STR$(Fib(15)) + " " + Digits$(1234)
END FUNCTION)", textValue("610 1-2-3-4")},
    {"recursion: a call's variables are its caller's again once it returns, and kept for the next call", R"(
FUNCTION Depth(n AS LONG) AS STRING
  DIM last AS LONG
  DIM seen AS STRING
  Depth = STR$(last) + seen
  last = n
  IF n > 0 THEN r$ = Depth(n - 1)
  IF n = 1 THEN seen = seen + "b" ELSE seen = seen + "a"
END FUNCTION
FUNCTION Walk(n AS LONG) AS STRING
  DIM i AS LONG
  DIM t AS STRING
  t = ""
  FOR i = 1 TO n
    IF i = 2 THEN t = t + Walk(n - 1)
    t = t + CHR$(48 + i)
  NEXT i
  Walk = t
END FUNCTION
FUNCTION Result() AS STRING
  Result = Depth(3) + ";" + Depth(0) + ";" + Depth(0) + ";" + Walk(3)
END FUNCTION)", textValue("0;3a;0aa;111223")},
    {"mutual recursion", R"(
FUNCTION IsEven(n)
  IF n = 0 THEN IsEven = 1 ELSE IsEven = IsOdd(n - 1)
END FUNCTION
FUNCTION IsOdd(n)
  IF n = 0 THEN IsOdd = 0 ELSE IsOdd = IsEven(n - 1)
END FUNCTION
FUNCTION Result()
  Result = IsEven(10) * 100 + IsOdd(7) * 10 + IsEven(9)
END FUNCTION)", longValue(110)},
    {"by-reference arguments change the caller's variables", R"(
TYPE Point
  x AS LONG
  label AS STRING
END TYPE
DIM p AS Point
SUB Twice(BYREF x AS LONG, BYREF t AS STRING)
  x = x * 2
  t = t + "!"
END SUB
SUB Again(BYREF y AS LONG)
  Twice y, s$
END SUB
FUNCTION Result() AS STRING
  n = 21
  s$ = "a"
  Twice n, s$
  Again n
  p.x = 5
  Twice p.x, p.label
  Result = STR$(n) + s$ + STR$(p.x) + p.label
END FUNCTION)", textValue("84a!!10!")},
    {"fixed-length strings pad and cut", R"(
DIM f AS STRING * 5
FUNCTION Result() AS STRING
  f = "ab"
  a$ = "[" + f + "]"
  f = "abcdefgh"
  Result = a$ + "[" + f + "]" + STR$(LEN(f))
END FUNCTION)", textValue("[ab   ][abcde]5")},
    {"bytes wrap", R"(
DIM b AS BYTE
FUNCTION Result()
  b = 250
  b = b + 10
  c = b
  b = -1
  Result = c * 1000 + b
END FUNCTION)", longValue(4255)},
    {"a record to a procedure and back", R"(
TYPE Point
  x AS LONG
  name AS STRING * 8
END TYPE
DIM p AS Point
SUB Move(BYREF q AS Point, dx)
  q.x = q.x + dx
  q.name = "moved"
END SUB
FUNCTION Size(q AS Point) AS LONG
  q.x = 0
  Size = SizeOf(q)
END FUNCTION
FUNCTION Result() AS STRING
  p.x = 40
  Move p, 2
  Result = STR$(p.x) + RTRIM$(p.name) + STR$(Size(p)) + STR$(p.x)
END FUNCTION)", textValue("42moved1342")},
    {"SELECT CASE", R"(
FUNCTION Kind$(n) AS STRING
  SELECT CASE n
    CASE 1
      Kind$ = "one"
    CASE 2, 3
      Kind$ = "few"
    CASE 4 TO 9, 11
      Kind$ = "some"
    CASE IS >= 100
      Kind$ = "huge"
    CASE ELSE
      Kind$ = "many"
  END SELECT
END FUNCTION
FUNCTION Result() AS STRING
  SELECT CASE "b" + "c"
    CASE "a": t$ = "no"
    CASE "bc": t$ = "yes"
  END SELECT
  Result = Kind$(1) + Kind$(3) + Kind$(7) + Kind$(11) + Kind$(50) + Kind$(100) + t$
END FUNCTION)", textValue("onefewsomesomemanyhugeyes")},
    {"SizeOf of each kind", R"(
TYPE Rec
  a AS LONG
  b AS DOUBLE
  c AS STRING * 3
END TYPE
DIM r AS Rec
DIM w AS INTEGER, y AS BYTE, f AS STRING * 10
FUNCTION Result() AS STRING
  x& = 7
  d# = 1
  s$ = "hello"
  Result = "[" + STR$(SizeOf(s$)) + "]" + STR$(SizeOf(x&)) + STR$(SizeOf(d#)) + STR$(SizeOf(w)) + STR$(SizeOf(y)) + "," + STR$(SizeOf(f)) + "," + STR$(SizeOf(r)) + STR$(SizeOf(r.b)) + "," + STR$(SizeOf(s$ + "x")) + STR$(SizeOf(x& * 2))
END FUNCTION)", textValue("[256]4821,11,168,2564")},
    {"SizeOf of a whole number is the number", R"(
CONST Seven = 7
FUNCTION Result() AS STRING
  x& = 9
  Result = STR$(SizeOf(7)) + "," + STR$(SizeOf(Seven)) + "," + STR$(SizeOf(0)) + "," + STR$(SizeOf(70000)) + "," + STR$(SizeOf(x&)) + STR$(SizeOf(7 + 1))
END FUNCTION)", textValue("7,7,0,4,44")},
    {"arrays", R"(
CONST Last = 10
DIM squares(Last) AS LONG
DIM names$(2)
FUNCTION Result() AS STRING
  DIM halves(3) AS DOUBLE
  FOR i = 0 TO Last
    squares(i) = i * i
  NEXT
  names$(0) = "a"
  names$(2) = "c"
  squares(squares(2)) = squares(3) + 1
  halves(3) = 1.5
  Result = STR$(squares(10)) + STR$(squares(4)) + names$(0) + names$(1) + names$(2) + STR$(halves(3) * 2)
END FUNCTION)", textValue("10010ac3")},
};

// Takes every row of kRunCases through compiling, writing and running. A failed EXPECT lets the
// remaining rows run, while a failed ASSERT ends the loop; the trace tells which construct was at
// work.
TEST_F(CompilerTest, EveryConstructRunsWithItsResult) {
  int n = 0;
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.construct);
    // The running number gives each case a short file name of its own, CASE1.PLX, CASE2.PLX and so
    // on, which stays within the 8.3 form of DOS names.
    std::string path = compiled("CASE" + std::to_string(++n) + ".PLX", c.source);
    ASSERT_FALSE(path.empty());
    WORD ran = 0;
    auto left = call(path, "Result", {}, &ran);
    EXPECT_EQ(ran, 1);
    // Exactly one value must be left, neither none nor a surplus one. It is an ASSERT because the
    // lines below index left[0].
    ASSERT_EQ(left.size(), 1u);
    // All four members are compared whatever the type, so a number result must also agree with the
    // expected value in its real and text members.
    EXPECT_EQ(left[0].type, c.expected.type);
    EXPECT_EQ(left[0].number, c.expected.number);
    // Allows the few units of rounding that sums of fractions bring, as in 6000 + 20 + 6 + 0.04 +
    // 0.00025 for the mixed FOR counters.
    EXPECT_DOUBLE_EQ(left[0].real, c.expected.real);
    EXPECT_EQ(left[0].text, c.expected.text);
  }
}

// The text set before END is the evidence: had the procedure run on, "~~seen" would hold "not
// reached". Seen$ reads it back in a separate call, so the shared value has to outlive the run
// that set it.
TEST_F(CompilerTest, EventProceduresReceiveTheEventAndEndExplicitly) {
  std::string path = compiled("EVENTS.PLX", R"(
SUB Clicked(event, text$)
  got$ = text$ + STR$(event)
  Ok = SetString("~~seen", got$)
  END
  Ok = SetString("~~seen", "not reached")
END SUB
FUNCTION Seen$()
  Seen$ = GetString$("~~seen")
END FUNCTION
SUB Main
END SUB)");
  // A run that stops at END still answers 1, the same as one that reaches END SUB. Of the two
  // texts passed, the expected "first7" shows that text$ receives the first one.
  ASSERT_EQ(run(path, "Clicked", 7, "first", "second"), 1);
  auto left = call(path, "Seen$");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].text, "first7");
  // Main is declared without parentheses, which must compile and start like an empty parameter
  // list.
  EXPECT_EQ(run(path, "Main"), 1);
}

// The run answers 1 whether or not the index is valid, so the return value cannot show the stop.
// The variable stored can: it is set on the line after the array access and stays 0 when the run
// ends there.
TEST_F(CompilerTest, AnIndexOutsideTheArrayEndsTheRunAndChangesNothing) {
  std::string path = compiled("BOUNDS.PLX", R"(
DIM a(2)
DIM stored
SUB Store(event)
  a(event - 11) = 99
  stored = 1
END SUB
FUNCTION WasStored()
  WasStored = stored
END FUNCTION)");
  // The event number is an unsigned WORD, so the script subtracts 11 to reach a negative index as
  // well. DIM a(2) has the elements 0 to 2, which puts -1 and 3 right at the two edges.
  for (WORD index : {10, 14, 16}) {  // -1, 3 and 5
    SCOPED_TRACE(index);
    EXPECT_EQ(run(path, "Store", index), 1);
    auto left = call(path, "WasStored");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].number, 0);
  }
  // 12 - 11 = 1 is a valid index, so this run gets to the assignment and shows that the zeros
  // above came from the stop. It has to follow the loop, because nothing in the script sets stored
  // back to 0.
  EXPECT_EQ(run(path, "Store", 12), 1);
  EXPECT_EQ(call(path, "WasStored")[0].number, 1);
}

// The library of Sum is built first because its path becomes part of the caller's source, in the
// LIB clause. The doubling after the call, (40 + 2) * 2 = 84, checks that the returned value can
// be used further in an expression.
TEST_F(CompilerTest, CallsIntoAnotherCompiledLibrary) {
  std::string other = compiled("OTHER.PLX", R"(
FUNCTION Sum(a, b)
  Sum = a + b
END FUNCTION)");
  std::string source = "DECLARE FUNCTION Sum LIB \"" + other + "\" (a, b)\nFUNCTION Result()\n  Result = Sum(40, 2) * 2\nEND FUNCTION\n";
  std::string path = compiled("CALLER.PLX", source);
  auto left = call(path, "Result");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].number, 84);
}

// Each source holds one error, and the position is checked along with the message. Lines and
// columns count from 1.
TEST(CompilerErrors, NameTheLineAndColumnAndWriteNothing) {
  struct Case {
    const char* source;
    int line, column;
    // Only a part of the message, looked up with find, so the wording around it may change without
    // touching the table.
    const char* message;
  };
  // The position is where the compiler notices the error, which can lie past its cause. A missing
  // END IF is reported at the END SUB that stands in its place. After "x = 1 +" the column is 10,
  // one past the nine characters of the line. An unclosed "SUB B(Y" is reported at the start of
  // the next line, since a line end inside parentheses does not end the statement. An undefined
  // DECLARE points back at the declared name. The BYREF cases include a loop through two
  // procedures, A to B to A, refused at the first call.
  const Case cases[] = {
      {"SUB A()\n  x = LEFT$(\"a\")\nEND SUB\n", 2, 7, "LEFT$ takes 2 arguments, not 1"},
      {"SUB A()\n  x = LEN(3)\nEND SUB\n", 2, 11, "argument 1 of LEN is a text"},
      {"SUB A()\n  x$ = 3\nEND SUB\n", 2, 3, "cannot store a number"},
      {"SUB A()\n  IF 1 THEN\n  x = 1\nEND SUB\n", 4, 1, "\"END IF\" expected"},
      {"SUB A()\n  x = \"open\nEND SUB\n", 2, 7, "text without its closing quote"},
      {"SUB A()\n  Nowhere 1, 2\nEND SUB\n", 2, 3, "unknown procedure \"Nowhere\""},
      {"x = 1\n", 1, 1, "outside a procedure"},
      {"SUB A()\n  x = 1 +\nEND SUB\n", 2, 10, "a value expected"},
      {"DECLARE SUB B()\nSUB A()\nEND SUB\n", 1, 13, "declared but never defined"},
      {"SUB A()\n  B 1\nEND SUB\nSUB B()\nEND SUB\n", 2, 3, "takes 0 arguments, not 1"},
      {"SUB A()\n  x = 1 ? 2\nEND SUB\n", 2, 9, "unexpected character"},
      {"SUB A()\n  EXIT FOR\nEND SUB\n", 2, 3, "outside such a loop"},
      {"SUB A\nX = 1\nEND SUB\nSUB B(Y\nEND SUB\n", 5, 1, "\")\" expected"},
      {"SUB A(BYREF x)\n  DIM y\n  A y\nEND SUB\n", 3, 5, "cannot be passed by reference to a call that can lead back"},
      {"SUB A(n)\n  B n\nEND SUB\nSUB B(BYREF m)\n  A m\nEND SUB\n", 2, 5, "cannot be passed by reference to a call that can lead back"},
      {"TYPE T\n  a\nEND TYPE\nSUB A(BYREF r AS T)\n  A r\nEND SUB\n", 5, 3, "takes a record by reference"},
      {"SUB Inc(BYREF x)\nEND SUB\nSUB A()\n  Inc 1 + x\nEND SUB\n", 4, 7, "passed by reference: a variable expected"},
      {"SUB Inc(BYREF x AS LONG)\nEND SUB\nSUB A()\n  Inc y%\nEND SUB\n", 4, 7, "a variable of its very type"},
      {"TYPE T\n  a\nEND TYPE\nSUB S(r AS T)\nEND SUB\nSUB A()\n  S 1\nEND SUB\n", 7, 5, "is a record of type"},
      {"SUB A()\n  CASE 1\nEND SUB\n", 2, 3, "CASE outside SELECT CASE"},
      {"SUB A()\n  SELECT CASE 1\n  x = 2\n  END SELECT\nEND SUB\n", 3, 3, "CASE expected"},
      {"SUB A()\n  SELECT CASE 1\n  CASE ELSE\n  CASE 2\n  END SELECT\nEND SUB\n", 4, 3, "no CASE after CASE ELSE"},
      {"SUB A()\n  SELECT CASE x$\n  CASE 2\n  END SELECT\nEND SUB\n", 3, 8, "a CASE value is a text"},
      {"SUB A()\n  DIM s AS STRING * 0\nEND SUB\n", 2, 21, "holds 1 to 255 characters"},
      {"DECLARE SUB F LIB \"X.PLX\" (BYREF a)\n", 1, 34, "takes its arguments by value"},
      {"DIM a(2)\nSUB A()\n  x = a + 1\nEND SUB\n", 3, 7, "\"a\" is an array"},
      {"DIM a(-1)\n", 1, 7, "upper bound is a whole number"},
  };
  // Built apart from the table because of its length: 5000 statements of 4 instructions come to
  // 20000, well over the limit.
  std::string huge = "SUB A()\n";
  for (int k = 0; k < 5000; ++k) huge += "  x = x + 1\n";
  huge += "END SUB\n";
  pltcomp::Compilation tooLarge = pltcomp::compileSource(huge);
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_EQ(tooLarge.line, 4097);  // 4 instructions a line, 16382 in all
  EXPECT_NE(tooLarge.message.find("exceeds 64 KB"), std::string::npos) << tooLarge.message;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    pltcomp::Compilation result = pltcomp::compileSource(c.source);
    EXPECT_FALSE(result.ok);
    // A refused source must hand back no bytes at all, so that a caller cannot store a half-built
    // library.
    EXPECT_TRUE(result.library.empty());
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.column, c.column);
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
  }
}

// The program as the designer starts it, in a scratch folder.
class CompilerProgramTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so every test has an empty folder of its own and the
  // files of one cannot satisfy the checks of another.
  void SetUp() override {
    // A folder name of at most eight characters: a longer one, or a current directory longer than
    // DOS's 63 characters, is reached through 8.3 aliases, which change while other test programs
    // create folders beside it.
    static int serial = 0;
    // At most seven characters: "c", up to five digits of the process id and one of the serial.
    // Process 1234567 gets c345671 for its first test. The process id keeps test programs running
    // side by side apart, the serial the tests within one program.
    dir_ = std::filesystem::temp_directory_path() /
           ("c" + std::to_string(getpid() % 100000) + std::to_string(++serial % 10));
    std::filesystem::create_directories(dir_);
    const char* build = std::getenv("PELTRA_BUILD_DIR");
    program_ = std::string(build ? build : ".") + "/bin/pltcomp";
  }
  // Runs after a failed ASSERT or a skip too, so folders do not pile up and a serial digit that
  // comes round again finds its name free.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the source, runs the compiler on it through the shell and answers its exit code; errors
  // receives what it wrote to stderr. The switches are appended directly to the file name, so they
  // must begin with a space. The file name is not quoted and has to do without spaces.
  int compile(const std::string& file, const std::string& source, const std::string& switches, std::string* errors) {
    // The stream is a temporary that closes at the end of this statement, so the whole source is
    // on disk before the compiler starts. Binary mode keeps the CR LF of the generated scripts as
    // given.
    std::ofstream(dir_ / file, std::ios::binary) << source;
    // The change of folder makes the bare file name, errors.txt and the library all land in the
    // scratch folder, and leaves the current directory of the test process alone.
    std::string command = "cd '" + dir_.string() + "' && '" + program_ + "' " + file + switches + " 2> errors.txt";
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "errors.txt");
    std::stringstream text;
    text << in.rdbuf();
    *errors = text.str();
    // system answers a wait status, not an exit code, and it has to be decoded first. -1 stands
    // for anything but a normal exit and matches none of the codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
  std::string program_;
};

// What the designer's field checking writes for a numeric Input Box Qty with minimum 1 and
// maximum 99, and for a text field evaluated from others, with CR LF line ends.
const char kValidationScript[] =
    "DECLARE SUB E_Total()\r\n"
    "\r\nDECLARE SUB E_Price()\r\nSUB E_Price()\r\nEND SUB\r\n"
    "\r\nDECLARE SUB C_Qty()\r\nSUB C_Qty()\r\n"
    "\r\n Ok=SetVal(\"~~C_TYP\",1)\r\n"
    "\r\n i#=1\r\n Ok=SetVal(\"~~C_TST\",0)\r\n\r\n Ok=SetVal(\"~~C_MIN\", i#)\r\n"
    "\r\n i#=99\r\n Ok=SetVal(\"~~C_TST\",3)\r\n\r\n Ok=SetVal(\"~~C_MAX\", i#)\r\n"
    "IF( GetVal(\"~~C_MIN\") <= GetVal(\"~~C_MAX\"))\r\n   AND\r\n  (NOT("
    " Val(GetCurText$(\"Qty\")) >= GetVal(\"~~C_MIN\") )\r\n    OR\r\n    NOT("
    " Val(GetCurText$(\"Qty\")) <= GetVal(\"~~C_MAX\") )\r\n   )\r\nTHEN\r\n r=SetVal(\"~~C_RET\",0)\r\nEND IF"
    "\r\nEND SUB\r\n"
    "\r\nSUB E_Total()\r\n E_Price\r\n"
    "\r\n i#=Val(GetCurText$(\"Price\")) * Val(GetCurText$(\"Qty\"))\r\n Ok=AddLine(\"Total\",STR$(i#))"
    "\r\nEND SUB\r\n"
    "\r\nSUB E_Name()\r\n\r\n i$=GetCurText$(\"First\") + \" \" + GetCurText$(\"Last\")\r\n Ok=AddLine(\"Name\",i$)"
    "\r\nEND SUB\r\n";

// What the form generator writes for two tables linked by a column.
const char kFormScript[] =
    "DECLARE SUB PConnect(Event)\r\nSUB PConnect(Event)\r\n  hWnd=WinGetHandle()\r\n"
    "  ConnectNb= 1\r\n  SQLCONNECT2(ConnectNb)\r\n"
    "  Pid1=PanelAccess(hWnd,1,\"ORD\",ConnectNb,\"ORDNO\",\"ORDERS\")\r\n  PanelSetOrderBy(Pid1,\"ORDNO\")\r\n"
    "  Pid2=PanelAccess(hWnd,2,\"LIN\",ConnectNb,\"\",\"LINES\")\r\n"
    "  Ok=PanelLink(Pid1,Pid2,\"ORDNO\",\"ORDNO\")\r\n  NbRows=PanelRequest(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PFirst()\r\nSUB PFirst()\r\nPanelFirst(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PPrevious()\r\nSUB PPrevious()\r\nPanelPrior(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PNext()\r\nSUB PNext()\r\nPanelNext(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PLast()\r\nSUB PLast()\r\nPanelLast(Pid1)\r\nEND SUB\r\n";

// Compiles the two scripts without running them: what counts is that the program accepts such
// text, with its CR LF ends, conditions spread over lines and calls with and without parentheses,
// and that the library gets the source's name with the extension PLX.
TEST_F(CompilerProgramTest, GeneratedScriptsCompileBesideTheirSource) {
  std::string errors;
  // The stream operand is only evaluated when the check fails, after compile has filled errors, so
  // the compiler's own message appears in the test output.
  EXPECT_EQ(compile("~CTRL.PLS", kValidationScript, " /ACHIR", &errors), 0) << errors;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "~CTRL.PLX"));
  EXPECT_EQ(compile("ORDERS.PLS", kFormScript, " /C", &errors), 0) << errors;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ORDERS.PLX"));
}

TEST_F(CompilerProgramTest, AnErrorNamesFileLineAndColumnAndRemovesTheOldLibrary) {
  std::string errors;
  // A good compilation comes first so that there is a library to remove; otherwise its absence at
  // the end would prove nothing. Hence ASSERT for both conditions.
  ASSERT_EQ(compile("BAD.PLS", "SUB A()\nEND SUB\n", " /C", &errors), 0) << errors;
  ASSERT_TRUE(std::filesystem::exists(dir_ / "BAD.PLX"));
  // The same file name is used again, so the new source replaces the good one beside the library
  // it produced.
  EXPECT_EQ(compile("BAD.PLS", "SUB A()\n  x = MID$(\"a\")\nEND SUB\n", " /C", &errors), 1);
  EXPECT_NE(errors.find("BAD.PLS(2,7): error: MID$ takes 2 to 3 arguments, not 1"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "BAD.PLX"));
  EXPECT_EQ(compile("MISSING.PLS", "", " /C", &errors), 0);  // an empty source is an empty library
  // A missing source cannot be tested through compile, which writes the file before each run. The
  // file is deleted and the command is put together by hand.
  std::filesystem::remove(dir_ / "MISSING.PLS");
  std::string command = "cd '" + dir_.string() + "' && '" + program_ + "' MISSING.PLS /C 2>/dev/null";
  // The raw status is enough here, as it is 0 only for a normal exit with code 0.
  EXPECT_NE(std::system(command.c_str()), 0);
}

// With /D the program runs the player on the form under its debugger window and ends when the
// player does: with the player's exit code 1 when the form is missing, else when it is asked to.
TEST_F(CompilerProgramTest, DebugSwitchRunsThePlayerOnTheFormInTheSameProgram) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  std::filesystem::path form = std::filesystem::path(build ? build : ".") / "examples/forms/OBJECTS.PLT";
  // The form is a product of the build, so without it the test is reported as skipped and not as
  // failed.
  if (!std::filesystem::exists(form)) GTEST_SKIP() << "example not built";
  // The form goes beside the script under the same base name; the first command below names only
  // the script.
  std::filesystem::copy_file(form, dir_ / "OBJECTS.PLT");
  // Shell assignments that hold for one command only, so they must stand directly before the
  // program. They let the session run without a display and end unattended, since system waits
  // until the program has finished. The relative screenshot path falls into the scratch folder.
  const char* headless = "PELTRA_DISPLAY=headless PELTRA_EXIT_AFTER=1500 PELTRA_SCREENSHOT=shot.png ";
  std::string script = "SUB Main(event)\n  SetTitle \"loaded\"\nEND SUB\n";
  std::ofstream(dir_ / "OBJECTS.PLS") << script;
  std::string command = "cd '" + dir_.string() + "' && " + headless + "'" + program_ + "' OBJECTS.PLS /D 2> errors.txt";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "OBJECTS.PLX"));
  // The exit code and the library could also come from a plain compilation. The screenshot is what
  // shows that the player was running.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shot.png")) << "the player's session ran and ended";
  // Here the form is named after /D and does not exist. The script is the one that compiled just
  // before, so an exit code of 1 comes from the player and not from a compile error, which ends
  // with 1 as well.
  command = "cd '" + dir_.string() + "' && " + headless + "'" + program_ + "' OBJECTS.PLS /D NOFORM.PLT 2> errors.txt";
  status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the player's message for a missing form, then its exit code";
}

}  // namespace
