// The interpreter: entry values, finding procedures, control flow, variables of every kind, calls
// inside a library and into a second one, SwitchContext, and code that must end the run cleanly
// instead of reading or writing outside its blocks.
#include <cstring>

#include "model/le_bytes.h"
#include "script/plx_format.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;

class InterpreterTest : public ScriptTest {};

// Stored longs are read as unsigned 32-bit values and cast, so the bytes FF FF FF FF come back as
// -1. The offset is not checked: four bytes must follow it in b.
int32_t longAt(const std::vector<uint8_t>& b, size_t offset) { return static_cast<int32_t>(getU32(b.data(), offset)); }
// Reads up to the first zero byte, so the offset must point at a string that is terminated inside
// the block.
std::string textAt(const std::vector<uint8_t>& b, size_t offset) { return reinterpret_cast<const char*>(b.data() + offset); }

// Entry values are popped in the reverse of their push order: the text lies on top, then the event
// number, and the return index at the bottom. Popping them in another order would put them in the
// wrong variables.
TEST_F(InterpreterTest, EventProcedureReceivesItsEntryValues) {
  // Two parameters: the return index, the event number and text 1; text 2 is not pushed.
  std::string path = library("EVENTS.PLX", R"(
.vars
  ret: long
  event: long
  text: string 256
.proc Clicked 2
  pops text
  popl event
  popl ret
  end
)");
  ASSERT_EQ(run(path, "Clicked", 1, "first", "second"), 1);
  auto b = variables(path);
  // The outermost procedure gets -1 as its return index. The two longs take 4 bytes each, which
  // puts event at 4 and text at 8.
  EXPECT_EQ(longAt(b, 0), -1);
  EXPECT_EQ(longAt(b, 4), 1);
  EXPECT_EQ(textAt(b, 8), "first");
}

// The three procedures store different numbers in hits, so the value read back tells which one
// ran. An object name is matched regardless of case, with both blank and point turned into
// underscores: "my obj.x" finds MY_OBJ_X. A name given by the caller keeps its point.
TEST_F(InterpreterTest, ProceduresAreFoundByObjectNameAndByGivenName) {
  std::string path = library("NAMES.PLX", R"(
.vars
  hits: long
.proc MY_OBJ_X 0
  pushl #1
  popl hits
  end
.proc a_b 0
  pushl #2
  popl hits
  end
.proc c.d 0
  pushl #3
  popl hits
  end
)");
  HGLOBAL record = formOfWindow(window_);
  int16_t index = -1;
  ADDNAMEDOBJECT(&record, kKindButton, "my obj.x", POINT{1, 1}, POINT{20, 20}, 0, &index);
  // ADDNAMEDOBJECT takes the record handle by address, so the handle is written back to the window
  // before the run looks the object up there.
  SetWindowWord(window_, kFormWindowWordRecord, record);
  ASSERT_GE(index, 0);
  // With no procedure name given, the object index alone decides which procedure is looked for.
  ASSERT_EQ(RUNSCRIPT(window_, index, 1, "", "", nullptr, 1, path.c_str(), 0, nullptr, nullptr), 1);
  EXPECT_EQ(longAt(variables(path), 0), 1);
  EXPECT_EQ(run(path, "A B"), 1);  // a blank becomes an underscore
  EXPECT_EQ(longAt(variables(path), 0), 2);
  EXPECT_EQ(run(path, "C.D"), 1);  // a point stays
  EXPECT_EQ(longAt(variables(path), 0), 3);
  EXPECT_EQ(run(path, "c_d"), 0);
  // Neither a name nor a valid object index is given here, so no procedure is found and the run
  // answers 0.
  EXPECT_EQ(RUNSCRIPT(window_, -5, 1, "", "", nullptr, 1, path.c_str(), 0, nullptr, nullptr), 0);
}

TEST_F(InterpreterTest, JumpIfZeroTruncatesDoubles) {
  struct Case {
    const char* push;
    // 1 when the jump is taken, 0 when the code falls through: 0.4 truncates to 0 and jumps, while
    // 1.0 and -3 do not.
    int32_t expected;
  } cases[] = {{"pushl #0", 1}, {"pushd =0.4", 1}, {"pushd =1.0", 0}, {"pushl =-3", 0}};
  for (const Case& c : cases) {
    std::string body = std::string("  pushl #0\n  popl scratch\n  ") + c.push +
                       "\n  jz taken\n  pushl #0\n  jmp out\ntaken:\n  pushl #1\nout:";
    std::string path = library("JZ.PLX", function("T", body));
    auto left = call(path, "T");
    ASSERT_EQ(left.size(), 1u) << c.push;
    EXPECT_EQ(left[0].number, c.expected) << c.push;
    // The next case writes other code under the same file name. A library that is already loaded
    // is reused by name, so without this release the next case could run the previous code.
    RELEASESCRIPTRESOURCES();
  }
}

// Variables lie in block B in declaration order without padding: l at 0, w at 4, b at 6, d at 7, s
// at 15, f at 271 and copy at 276. The offsets checked below depend on this, so a variable
// inserted before them shifts them all.
TEST_F(InterpreterTest, VariablesOfEveryKindRoundTrip) {
  std::string path = library("VARS.PLX", R"(
.vars
  l: long
  w: short
  b: byte
  d: double
  s: string 256
  f: space 5
  copy: space 8
  ret: long
  rec: long
.proc T 0
  popl ret
  pushl =-70000
  popl l
  pushl =-2
  popw w
  pushl #300
  popb b
  pushd =2.5
  popd d
  incd d
  pushs ="hello"
  pops s
  pushs ="seven c"
  pushi 5
  popf f
  incb b
  incw w
  incl l
  pushl =67305985
  popl rec
  pushi 4
  pushr rec
  pushi 4
  popr copy
  pushw w
  pushb b
  pushi 3
  pushf s
  pushl ret
  ret
)");
  // The values left on the stack come back lowest first, in the order they were pushed. The return
  // index is not among them because ret takes it off.
  auto left = call(path, "T");
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].number, -1);     // short -2 + 1, sign-extended
  EXPECT_EQ(left[1].number, 45);     // 300 keeps its low byte 44, + 1
  EXPECT_EQ(left[2].text, "hel");    // the first 3 bytes of the string
  auto b = variables(path);
  EXPECT_EQ(longAt(b, 0), -69999);
  double d;
  // The double starts at the odd offset 7, so it is copied out instead of being read through a
  // misaligned pointer.
  std::memcpy(&d, b.data() + 7, 8);
  EXPECT_EQ(d, 3.5);
  EXPECT_EQ(textAt(b, 15), "hello");
  EXPECT_EQ(textAt(b, 271), "seve");  // a fixed string of 5 keeps 4 characters
  // 67305985 is 0x04030201, stored low byte first as 01 02 03 04. The record copy moves 4 bytes,
  // so the other half of copy stays zero.
  EXPECT_EQ(std::memcmp(b.data() + 276, "\x01\x02\x03\x04\0\0\0\0", 8), 0);
}

TEST_F(InterpreterTest, ByteIncrementWrapsAndAddressesAreFar) {
  std::string path = library("INC.PLX", function("T", "  pushl #255\n  popb scratch\n  incb scratch\n  pushb scratch\n  pusha scratch"));
  auto left = call(path, "T");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].number, 0);
  PlxBlocks blocks;
  // The run has already loaded the library, so its blocks can be fetched from the table to work
  // out the expected address.
  ASSERT_TRUE(GETSCRIPTLIBRARY(FINDSCRIPTLIBRARY(path.c_str()), &blocks));
  // A far address holds the offset in its low word and the block handle in its high word. The cast
  // to DWORD is needed because a handle with its top bit set makes the long negative.
  EXPECT_EQ(static_cast<DWORD>(left[1].number), MAKELONG(4, blocks.b));  // scratch follows ret
}

// The caller pushes the index to return to, then the arguments, and jumps. Sum pops y, x and the
// index, pushes 40000 + 2 and then the index again; ret takes only the index, so 40002 remains for
// the caller.
TEST_F(InterpreterTest, CallInsideLibraryFollowsTheConventions) {
  std::string path = library("CALLS.PLX", R"(
.vars
  ret: long
  x: long
  y: long
  sumRet: long
.proc Main 0
  popl ret
  pushi back
  pushl =40000
  pushl #2
  jmp Sum
back:
  pushl ret
  ret
Sum:
  popl y
  popl x
  popl sumRet
  pushl x
  pushl y
  op add
  pushl sumRet
  ret
)");
  auto left = call(path, "Main");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].number, 40002);
}

// The caller pushes -1 itself as Mul's return index, below the arguments 6 and 7. Mul pops all
// three and leaves 42 on the shared stack. The second call names a library that does not exist and
// must leave that 42 as it is.
TEST_F(InterpreterTest, CallIntoSecondLibraryRunsOnTheCallersStack) {
  library("SECOND.PLX", R"(
.vars
  a: long
  b: long
  ret: long
.proc Mul 2
  popl b
  popl a
  popl ret
  pushl a
  pushl b
  op mul
  pushl ret
  ret
)");
  std::string second = dosPath("SECOND.PLX");
  std::string first = library("FIRST.PLX", ".decl mul \"Mul@" + second + "\"\n.decl missing \"Mul@" +
                                               dosPath("NOWHERE.PLX") + "\"\n" + R"(
.vars
  ret: long
.proc Main 0
  popl ret
  pushl =-1
  pushl #6
  pushl #7
  calllib mul
  calllib missing
  pushl ret
  ret
)");
  auto left = call(first, "Main");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].number, 42);
}

TEST_F(InterpreterTest, SwitchContextChangesTheFormAndRestoresIt) {
  HWND other = makeRunningFormWindow();
  std::string path = library("CTX.PLX", function("T", R"(
  pushl =)" + std::to_string(other) + R"(
  call SwitchContext
  call GetTitle$
  pushl #1
  call SwitchContext
  call GetTitle$)"));
  // The title is set after the source is assembled but before the run, which is when GetTitle$
  // reads it.
  SetWindowText(other, "Other form");
  auto left = call(path, "T");
  // The window is destroyed before the checks because a failing ASSERT leaves the test at once and
  // would keep it alive.
  destroyRunningFormWindow(other);
  ASSERT_EQ(left.size(), 4u);
  // SwitchContext answers with the form that was current before the switch.
  EXPECT_EQ(static_cast<HWND>(left[0].number), window_);
  EXPECT_EQ(left[1].text, "Other form");
  EXPECT_EQ(left[2].number, 0);  // not a running form: the starting form comes back
  EXPECT_EQ(left[3].text, "Test form");
}

// A run ended by Chain or Close still answers 1. Both procedures would store a non-zero number in
// after if they went on past their cmd, so the 0 at offset 4 shows that they stopped there.
TEST_F(InterpreterTest, ChainAndCloseEndTheRun) {
  std::string path = library("END.PLX", R"(
.vars
  ret: long
  after: long
.proc Chained 0
  popl ret
  pushs ="NEXT"
  cmd Chain
  pushl #1
  popl after
  end
.proc Closed 0
  popl ret
  cmd Close
  pushl #2
  popl after
  end
)");
  EXPECT_EQ(run(path, "Chained"), 1);
  EXPECT_EQ(run(path, "Closed"), 1);
  EXPECT_EQ(longAt(variables(path), 4), 0);
}

TEST_F(InterpreterTest, DeclaredProcedureOfAMissingLibraryTakesItsArgumentsAndAnswersZero) {
  std::string path = library("DECL.PLX", R"(
.decl beep "NOSUCHLIB Beep" 10 10
.decl text "NOSUCHLIB GetText" 2 10 2
.vars
  ret: long
.proc T 0
  popl ret
  pushl #7
  calldecl beep
  pushl #1
  pushs ="x"
  calldecl text
  pushl ret
  ret
)");
  // Both failing calls show a message box, so two answers are queued before the run starts.
  PltTestAnswerMessageBox("Error", IDOK);
  PltTestAnswerMessageBox("Error", IDOK);
  auto left = call(path, "T");
  // Only the two results remain. Had the arguments 7, 1 and "x" stayed on the stack, there would
  // be five values.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].type, kTypeDouble) << "numbers come back as doubles";
  EXPECT_EQ(left[0].real, 0.0);
  EXPECT_EQ(left[1].type, kTypeText);
  EXPECT_EQ(left[1].text, "");
}

// Hostile code: every case must end the run with 0, touching nothing outside its blocks.
struct HostileCase {
  const char* name;
  // Instructions placed after ".proc T 0" in a library whose only variable is the long v. Bytes 0
  // to 3 of block B are therefore the whole of its variables, and even an 8-byte double at b:0
  // reaches past them.
  const char* body;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileCodeTest : public ScriptTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileCodeTest, EndsTheRunWithFailure) {
  std::string path = library("BAD.PLX", std::string(".vars\n  v: long\n.proc T 0\n") + GetParam().body);
  // Some bodies loop for ever, such as "jmp loop", and end only through this limit, so it must be
  // set before the run.
  setInstructionLimit(1000000);
  EXPECT_EQ(run(path, "T"), 0) << GetParam().name;
}

// Several rows differ only in the instructions around the bad access, so that a check is not lost
// when neighbouring instructions are handled together. In the pop from an empty stack, the first
// drop removes the return index and the second finds nothing.
const HostileCase kHostileCases[] = {
    {"variable past block B", "  pushl b:65000\n  end"},
    {"long moved from past block B", "  pushl b:65000\n  popl v\n  end"},
    {"store past block A", "  pushl #1\n  popl a:60000\n  end"},
    {"string stored at the block's end", "  pushs b:4\n  pops b:4\n  end"},
    {"jump outside the code", "  jmp 60000"},
    {"return to a wild index", "  pushl #9999\n  ret"},
    {"pop from an empty stack", "  drop\n  drop\n  end"},
    {"endless pushes overflow the stack", "loop:\n  pushl #1\n  jmp loop"},
    {"indirect operand pointing outside", "  pushl =70000\n  popl v\n  pushl *v\n  end"},
    {"record copy outside the block", "  pushi 8\n  pushr v\n  pushi 60000\n  popr v\n  end"},
    {"double read past block B under two operators", "  pushl #1\n  pushl #2\n  pushd b:0\n  op add\n  op mul\n  end"},
    {"double of three stored past block B", "  pushl #3\n  pushd =0.5\n  pushl #2\n  op add\n  op mul\n  popd b:0\n  end"},
    {"double of a pair stored past block B",
     "  pushl #3\n  nop\n  pushd =0.5\n  pushl #2\n  op add\n  op mul\n  popd b:0\n  end"},
    {"row of pops reaching past block B", "  pushl #1\n  pushl #2\n  popl b:0\n  popl b:65000\n  end"},
    {"runaway loop under the fuzz limit", "loop:\n  jmp loop"},
    {"falls off the end of the code", "  nop"},
};

INSTANTIATE_TEST_SUITE_P(Hostile, HostileCodeTest, ::testing::ValuesIn(kHostileCases));

// The unknown instructions neither push anything nor end the run, even with the largest 16-bit
// operand: the 5 pushed after them is the only value left.
TEST_F(InterpreterTest, UnknownOpcodesAreSkipped) {
  std::string path = library("SKIP.PLX", function("T", "  raw 31 0 0\n  raw 255 0 65535\n  pushl #5"));
  auto left = call(path, "T");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].number, 5);
}

// The declaration names the library's own path, and Again has no condition that ends the
// recursion. Reaching the limit is not a failure, so the outermost run still answers 1.
TEST_F(InterpreterTest, LibraryCallingItselfStopsAtTheNestingLimit) {
  std::string path = dosPath("SELF.PLX");
  library("SELF.PLX", ".decl self \"Again@" + path + "\"\n.vars\n  ret: long\n.proc Again 0\n  calllib self\n  end\n");
  EXPECT_EQ(run(path, "Again"), 1);
}

// The answer replaces the value just pushed, so most cases leave one number. The answer for the
// 12-byte record is popped into scratch and therefore does not appear among the eight values.
TEST_F(InterpreterTest, SizeOfFollowsTheLastPush) {
  std::string path = library("SIZE.PLX", function("T", R"(
  pushl #77
  call SizeOf
  pushl =100000
  call SizeOf
  pushd =1.0
  call SizeOf
  pushw scratch
  call SizeOf
  pushb scratch
  call SizeOf
  pushs scratch
  pushi 256
  call SizeOf
  pushi 12
  pushr scratch
  call SizeOf
  popl scratch
  pusha scratch
  call SizeOf)"));
  auto left = call(path, "T");
  // After an address push nothing is popped: the address stays below SizeOf's 0.
  ASSERT_EQ(left.size(), 8u);
  // The #77 form answers the value itself, while =100000 answers 4, the size of a long. In the
  // string case the text and the 256 pushed after it both go, leaving just 256.
  const int32_t expected[] = {77, 4, 8, 2, 1, 256};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(left[i].number, expected[i]) << i;
  EXPECT_NE(left[6].number, 0);
  EXPECT_EQ(left[7].number, 0);
}

}  // namespace
