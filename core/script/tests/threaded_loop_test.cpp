// The interpreter's threaded loop against what it stands in for: every instruction counted once
// under the instruction limit, operators on the stack giving what APPLYOPERATOR gives, and code
// changed in its block decoded again.
#include <cmath>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "script/operators.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;


// Builds small scripts, runs them through the interpreter and compares what they leave with an
// answer got another way. The counting suite states how many instructions each program takes and
// repeats the run at every smaller limit, so that handlers running several instructions as one
// must still stop between them. The operator tests generate a procedure for each mix of pushes and
// operators, pass operands on a kept stack and take the expected value from APPLYOPERATOR through
// applied(). The last tests change a code block under the interpreter or hand it a stack with a
// wrong count.
struct CountCase {
  const char* name;
  const char* body;  // of a procedure T with no parameters, longs v, i and n, a text t, doubles x and h
  // Instructions run, not written: each turn of a loop counts again, and a nop that is jumped over
  // does not count. The nop the assembler puts at index 0 is not counted either, as the procedure
  // starts after it.
  unsigned long long instructions;
  // 1 when the run reaches end or returns to the index -1, 0 when it fails, as on a wild index or
  // a jump out of the code.
  WORD result;
  // Stated for failing runs too: what was stored before the failure stays in v.
  int32_t v;  // the value of v after the run
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class InstructionCountTest : public ScriptTest, public ::testing::WithParamInterface<CountCase> {};

// Runs to its end with no limit and with the limit at the count; with any smaller limit it fails
// after exactly that many instructions, groups of instructions run as one included.
TEST_P(InstructionCountTest, CountsEveryInstructionOnce) {
  const CountCase& c = GetParam();
  // v is declared first so that it lies at offset 0 of the variables, where the check below reads
  // it. A new variable must go after it.
  std::string path = library("COUNT.PLX", std::string(".vars\n  v: long\n  t: string 256\n  i: long\n  n: long\n  x: double\n  h: double\n"
                                                ".proc T 0\n") + c.body);
  setInstructionLimit(0);
  // With no stack given, the run starts on a fresh one holding the return index -1. That is why
  // the case with three pops for two pushes ends with v at -1.
  EXPECT_EQ(run(path, "T"), c.result);
  EXPECT_EQ(instructionsExecuted(), c.instructions);
  // Read before the limited runs, which stop part-way and may leave another value in v. The vector
  // is a temporary that lives until the statement ends, long enough for data().
  EXPECT_EQ(static_cast<int32_t>(getU32(variables(path).data(), 0)), c.v);
  // Counts down from the full number and stops at 1, because a limit of 0 means no limit. The
  // unsigned counter is not taken below 0.
  for (unsigned long long limit = c.instructions; limit >= 1; --limit) {
    setInstructionLimit(limit);
    // A limit equal to the count still lets the last instruction run, so the program's own result
    // comes back; one less stops the run with 0.
    EXPECT_EQ(run(path, "T"), limit == c.instructions ? c.result : 0) << "limit " << limit;
    // The count restarts with each run. A limit that falls inside a group has to break the group
    // up: in the loop of three turns, a limit of 6 stops after pushl #1 and before op sub.
    EXPECT_EQ(instructionsExecuted(), limit) << "limit " << limit;
  }
}

// The index that pushi gives to a ret is an instruction index counted from the supplied nop at 0.
// In "a value returned to an operator stored", instructions 1 to 5 leave 7, 3 and the index 8; ret
// goes to 8, op sub gives 7 - 3 = 4, and 9 instructions run because the nop at 7 is passed over.
// The loop of three turns takes 2 to set v, 3 * 7 for the turns, 2 for the test that leaves and 1
// for end: 26.
const CountCase kCountCases[] = {
    {"straight code", "  pushl #1\n  popl v\n  end", 3, 1, 1},
    {"a loop of three turns",
     "  pushl #3\n  popl v\nloop:\n  pushl v\n  jz done\n  pushl v\n  pushl #1\n  op sub\n  popl v\n  jmp loop\n"
     "done:\n  end",
     26, 1, 0},
    {"a comparison, its jump, an increment and a jump back",
     "  pushl #0\n  popl v\nloop:\n  pushl v\n  pushl #2\n  op lt\n  jz done\n  incl v\n  jmp loop\ndone:\n  end",
     19, 1, 2},
    {"a literal compared with the counter, an increment and a jump back",
     "  pushl #0\n  popl v\nloop:\n  pushl #3\n  pushl v\n  op gt\n  jz done\n  incl v\n  jmp loop\ndone:\n  end",
     25, 1, 3},
    {"rows of pushes and pops", "  pushl #1\n  pushi 2\n  pushl #3\n  popl v\n  popl v\n  popl v\n  end", 7, 1, 1},
    {"an operator stored", "  pushl #5\n  pushl #1\n  pushl #2\n  op add\n  op sub\n  popl v\n  end", 7, 1, 2},
    {"an operator jumped with",
     "  pushl #4\n  pushl #3\n  pushl #1\n  op sub\n  jmp next\nnext:\n  op add\n  popl v\n  end", 8, 1, 6},
    {"variables pushed as right operands", "  pushl #9\n  pushl #2\n  popl v\n  pushl v\n  op mul\n  pushl v\n  op div\n  popl v\n  end",
     9, 1, 9},
    {"longs moved, one with a jump", "  pushl #4\n  popl v\n  jmp next\n  nop\nnext:\n  pushl v\n  popl v\n  end", 6, 1, 4},
    {"a variable pushed under an operator and stored",
     "  pushl #6\n  pushl #7\n  popl v\n  pushl v\n  op sub\n  popl v\n  end", 7, 1, -1},
    {"two variables pushed under two operators",
     "  pushl #20\n  pushl #3\n  popl v\n  pushl v\n  pushl #2\n  op mul\n  op sub\n  popl v\n  end", 9, 1, 14},
    {"two variables pushed under two operators, more work after",
     "  pushl #20\n  pushl #3\n  pushl #2\n  op mul\n  op sub\n  pushl #1\n  op add\n  popl v\n  end", 9, 1, 15},
    {"two variables pushed under two operators and stored",
     "  pushl #20\n  pushl #3\n  pushl #2\n  op mul\n  op sub\n  popl v\n  end", 7, 1, 14},
    {"a variable pushed under two operators",
     "  pushl #10\n  pushl #3\n  pushl #2\n  popl v\n  pushl v\n  op mul\n  op sub\n  popl v\n  end", 9, 1, 4},
    {"pushes ending in a return", "  pushl #7\n  pushi 5\n  ret\n  nop\n  popl v\n  end", 5, 1, 7},
    {"pushes ending in a jump", "  pushl #9\n  pushl #8\n  jmp over\n  nop\nover:\n  popl v\n  popl v\n  end", 6, 1, 9},
    {"pushes ending in a jump to pops taking them all",
     "  pushl #1\n  pushl #2\n  pushl #3\n  jmp into\n  nop\ninto:\n  popl v\n  popl v\n  popl v\n  end", 8, 1, 1},
    {"pushes and an operator ending in a jump to pops leaving one",
     "  pushl #7\n  pushl #5\n  pushl #4\n  pushl #3\n  op sub\n  jmp into\n  nop\ninto:\n  popl v\n  popl v\n"
     "  pushl v\n  op add\n  popl v\n  end",
     12, 1, 12},
    {"five pushes and an operator ending in a jump to two pops",
     "  pushl #9\n  pushl #8\n  pushi 7\n  pushl #5\n  pushl #2\n  op sub\n  jmp into\n  nop\ninto:\n  popl v\n  popl v\n"
     "  pushl v\n  op sub\n  op sub\n  popl v\n  end",
     14, 1, 8},
    {"six pushes ending in a jump to three pops",
     "  pushl #1\n  pushl #2\n  pushl #3\n  pushl #4\n  pushl #5\n  pushi 6\n  jmp into\n  nop\ninto:\n  popl v\n"
     "  popl v\n  popl v\n  pushl v\n  op sub\n  op sub\n  op sub\n  popl v\n  end",
     16, 1, -2},
    {"pushes ending in a jump to pops, then a comparison of the first pop's variable",
     "  pushl #7\n  pushl #1\n  pushl #3\n  jmp into\n  nop\ninto:\n  popl v\n  popl n\n  pushl v\n  pushl #5\n  op lt\n"
     "  jz done\n  pushl #9\n  popl v\ndone:\n  end",
     13, 1, 9},
    {"pushes ending in a jump to pops, then a comparison that leaves",
     "  pushl #7\n  pushl #1\n  pushl #8\n  jmp into\n  nop\ninto:\n  popl v\n  popl n\n  pushl v\n  pushl #5\n  op lt\n"
     "  jz done\n  pushl #9\n  popl v\ndone:\n  end",
     11, 1, 8},
    {"pushes ending in a jump to pops writing the compared variable twice",
     "  pushl #7\n  pushl #1\n  pushl #8\n  jmp into\n  nop\ninto:\n  popl v\n  popl v\n  pushl v\n  pushl #5\n  op lt\n"
     "  jz done\n  pushl #9\n  popl v\ndone:\n  end",
     13, 1, 9},
    {"pushes and an operator ending in a jump to pops, then a comparison of the first pop's variable",
     "  pushl #7\n  pushl #1\n  pushl #9\n  pushl #6\n  op sub\n  jmp into\n  nop\ninto:\n  popl v\n  popl n\n  pushl v\n"
     "  pushl #5\n  op lt\n  jz done\n  pushl #9\n  popl v\ndone:\n  end",
     15, 1, 9},
    {"pushes ending in a jump to more pops than they push",
     "  pushl #1\n  pushl #2\n  jmp into\n  nop\ninto:\n  popl v\n  popl v\n  popl v\n  end", 7, 1, -1},
    {"a value returned to an operator stored",
     "  pushl #7\n  pushl #3\n  popl v\n  pushl v\n  pushi 8\n  ret\n  nop\n  op sub\n  popl v\n  end", 9, 1, 4},
    {"pushes ending in a return to a wild index", "  pushl #7\n  pushi 999\n  ret", 3, 0, 0},
    {"a long moved, jumping to pushes returning to pops",
     "  pushl #5\n  nop\n  pushl #3\n  popl v\n  jmp back\n  nop\nback:\n  pushl v\n  pushi 10\n  ret\n  popl v\n  popl v\n"
     "  end",
     11, 1, 5},
    {"a value returned to pops taking saved entries as well",
     "  pushl #4\n  pushl #5\n  pushl #3\n  popl v\n  pushl v\n  pushi 8\n  ret\n  popl n\n  popl i\n  popl v\n"
     "  pushl v\n  pushl i\n  op mul\n  pushl n\n  op sub\n  popl v\n  end",
     17, 1, 17},
    {"values returned to fewer pops, the pops writing what the values were read from",
     "  pushl #2\n  popl i\n  pushl #7\n  popl v\n  pushl i\n  pushl v\n  pushl #9\n  pushi 10\n  ret\n  popl n\n"
     "  popl i\n  pushl n\n  op sub\n  pushl i\n  op mul\n  popl v\n  end",
     17, 1, -49},
    {"a value returned to four pops",
     "  pushl #1\n  pushl #2\n  pushl #3\n  pushl #4\n  popl v\n  pushl v\n  pushi 9\n  ret\n  popl n\n  popl i\n"
     "  popl v\n  popl v\n  end",
     13, 1, 1},
    {"a value returned to pops over a double entry",
     "  pushl #5\n  popd x\n  pushd x\n  pushl #3\n  popl v\n  pushl v\n  pushi 9\n  ret\n  popl n\n  popl v\n  end",
     11, 1, 5},
    {"a sum stored, then pushes ending in a return",
     "  pushl #3\n  popl i\n  pushl i\n  pushl #4\n  op add\n  popl n\n  pushl n\n  pushi 11\n  ret\n  nop\n  popl v\n"
     "  end",
     11, 1, 7},
    {"a variable operated on and stored, then pushes ending in a return",
     "  pushl #10\n  pushl #3\n  popl i\n  pushl i\n  op sub\n  popl n\n  pushl n\n  pushi 11\n  ret\n  nop\n  popl v\n"
     "  end",
     11, 1, 7},
    {"a sum stored, then pushes ending in a return to a wild index",
     "  pushl #3\n  popl i\n  pushl i\n  pushl #4\n  op add\n  popl v\n  pushl v\n  pushi 999\n  ret", 9, 0, 7},
    {"a long moved, jumping to pushes returning to a wild index",
     "  pushl #3\n  popl v\n  jmp back\n  nop\nback:\n  pushl v\n  pushi 999\n  ret", 6, 0, 3},
    // Loops whose turns run in registers, and loops that look alike but must not.
    {"a loop summing its counter",
     "  pushl #0\n  popl v\n  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl #5\n  op le\n  jz done\n  pushl v\n"
     "  pushl i\n  op add\n  popl v\n  incl i\n  jmp loop\ndone:\n  end",
     59, 1, 15},
    {"a loop storing its counter squared, to a limit in a variable",
     "  pushl #4\n  popl n\n  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl n\n  op le\n  jz done\n  pushl i\n  pushl i\n"
     "  op mul\n  popl v\n  incl i\n  jmp loop\ndone:\n  end",
     49, 1, 16},
    {"a loop whose body stores its counter",
     "  pushl #0\n  popl v\n  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl #6\n  op le\n  jz done\n  pushl i\n"
     "  pushl #1\n  op add\n  popl i\n  incl i\n  jmp loop\ndone:\n  pushl i\n  popl v\n  end",
     41, 1, 7},
    {"a loop whose body stores its limit",
     "  pushl #3\n  popl v\n  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl v\n  op le\n  jz done\n  pushl v\n"
     "  pushl #1\n  op sub\n  popl v\n  incl i\n  jmp loop\ndone:\n  end",
     29, 1, 1},
    {"a loop summing doubles",
     "  pushl #0\n  popd x\n  pushl #2\n  popd h\n  pushl #1\n  popl i\nloop:\n  pushl i\n"
     "  pushl #4\n  op le\n  jz done\n  pushd x\n  pushl i\n  pushd h\n  op mul\n  op add\n  pushl i\n  pushd h\n"
     "  op div\n  op sub\n  popd x\n  incl i\n  jmp loop\ndone:\n  pushd x\n  popl v\n  end",
     77, 1, 15},
    {"a WHILE loop summing its counter, stepped by a sum",
     "  pushl #0\n  popl v\n  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl #5\n  op le\n  jz done\n  pushl v\n"
     "  pushl i\n  op add\n  popl v\n  pushl i\n  pushl #1\n  op add\n  popl i\n  jmp loop\ndone:\n  end",
     74, 1, 15},
    {"a WHILE loop moving its counter, stepped by a sum",
     "  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl #4\n  op le\n  jz done\n  pushl i\n  popl v\n  pushl i\n"
     "  pushl #1\n  op add\n  popl i\n  jmp loop\ndone:\n  end",
     51, 1, 4},
    {"a WHILE loop stepping its counter by two",
     "  pushl #0\n  popl v\n  pushl #1\n  popl i\nloop:\n  pushl i\n  pushl #5\n  op le\n  jz done\n  pushl v\n"
     "  pushl i\n  op add\n  popl v\n  pushl i\n  pushl #2\n  op add\n  popl i\n  jmp loop\ndone:\n  end",
     48, 1, 9},
    {"a text appended and measured",
     "  pushs =\"ab\"\n  pops t\n  pushs t\n  pushs =\"cde\"\n  op join\n  pops t\n  pushs t\n  call LEN\n  popl v\n  end",
     10, 1, 5},
    {"built-ins with and without the unlock", "  pushs =\"abc\"\n  call LEN\n  pushs =\"\"\n  call GetCurText$\n  end",
     5, 1, 0},
    {"entries under a built-in that unlocks, popped after it",
     "  pushl #5\n  pushl #6\n  pushs =\"k\"\n  pushl #7\n  call SetVal\n  drop\n  pushs =\"k\"\n  call GetVal\n"
     "  popl i\n  popl v\n  popl n\n  end",
     12, 1, 6},
    {"a return ending the run", "  pushl =-1\n  ret", 2, 1, 0},
    {"a return into the code", "  pushi 3\n  ret\n  nop\n  end", 4, 1, 0},
    {"a long operator left to the general step", "  pushl #7\n  pushl #2\n  op div\n  popl v\n  end", 5, 1, 3},
    {"a remainder of two longs", "  pushl =-17\n  pushl #5\n  op mod\n  popl v\n  end", 5, 1, -2},
    {"a remainder of a double, left to the general step",
     "  pushl #7\n  popd x\n  pushd x\n  pushl #4\n  op mod\n  popl v\n  end", 7, 1, 3},
    {"a double popped into a long", "  pushl =-31\n  popd x\n  pushd x\n  pushl #4\n  op div\n  popl v\n  end", 7, 1, -7},
    {"a built-in that unlocks, its answer tested in a loop",
     "  pushl #3\n  popl v\nloop:\n  pushs =\"k\"\n  call GetVal\n  pushl v\n  op add\n  jz done\n  pushl v\n"
     "  pushl #1\n  op sub\n  popl v\n  jmp loop\ndone:\n  end",
     38, 1, 0},
    {"text built-ins run on the stack, the text of a long trimmed among them",
     "  pushl =-42\n  call STR$\n  call LTRIM$\n  pushl #2\n  call RIGHT$\n  call VAL\n  popl v\n  end", 8, 1, 42},
    {"the text of a double trimmed, left to the dispatcher",
     "  pushl #3\n  popd x\n  pushd x\n  call STR$\n  call LTRIM$\n  call LEN\n  popl v\n  end", 8, 1, 1},
    {"a jump to the trim after STR$",
     "  pushs =\"  7\"\n  jmp into\n  call STR$\ninto:\n  call LTRIM$\n  call VAL\n  popl v\n  end", 6, 1, 7},
    {"texts pushed onto a text", "  pushs =\"ab\"\n  pushs =\"cd\"\n  op join\n  pushs =\"e\"\n  op add\n  call LEN\n  popl v\n  end",
     8, 1, 5},
    {"a text pushed onto a number", "  pushl #5\n  pushs =\"7\"\n  op add\n  popl v\n  end", 5, 1, 0},
    {"the text of a long joined onto a text",
     "  pushs =\"n\"\n  pushl =-42\n  call STR$\n  call LTRIM$\n  op join\n  call LEN\n  popl v\n  end", 8, 1, 4},
    {"the text of a long added to a number",
     "  pushl #1\n  pushl #2\n  call STR$\n  call LTRIM$\n  op add\n  popl v\n  end", 7, 1, 0},
    {"a function's result compared with a literal and its jump",
     "  pushs =\"abc\"\n  call LEN\n  pushl #3\n  op eq\n  jz done\n  pushl #1\n  popl v\ndone:\n  end", 8, 1, 1},
    {"a double compared with a literal, left to the general step",
     "  pushl #2\n  popd x\n  pushd x\n  pushl #2\n  op ge\n  jz done\n  pushl #4\n  popl v\ndone:\n  end", 9, 1, 4},
    {"falling off the end", "  pushl #1\n  drop", 2, 0, 0},
    {"a jump outside the code", "  nop\n  jmp 60000", 2, 0, 0},
    {"a return to a wild index", "  pushl #9999\n  ret", 2, 0, 0},
};

// Turns each row into a test of its own, numbered by its place in the array, so a new row at the
// end leaves the other numbers as they are.
INSTANTIATE_TEST_SUITE_P(Programs, InstructionCountTest, ::testing::ValuesIn(kCountCases));

// One operand of the operator matrix, pushed by the caller.
struct Operand {
  const char* name;
  Value value;
};

// Ten operands make 100 ordered pairs for an operator. They include a zero of each number type as
// divisor, the smallest long for results that leave the range of a long, NaN, and a text long
// enough that two joined ask for 500 characters.
const Operand kOperands[] = {
    {"long 7", longValue(7)},
    {"long -3", longValue(-3)},
    {"long 0", longValue(0)},
    {"long min", longValue(INT32_MIN)},
    {"double 2.5", realValue(2.5)},
    {"double 0", realValue(0.0)},
    {"double NaN", realValue(std::nan(""))},
    {"text ab", textValue("ab")},
    {"empty text", textValue("")},
    {"text of 250", textValue(std::string(250, 'x'))},
};

// Compares all four fields whatever the type, so a field the type does not use must agree too.
bool sameValue(const Value& a, const Value& b) {
  if (a.type != b.type || a.number != b.number || a.text != b.text) return false;
  // Compares the bits, since == would call NaN different from itself and 0.0 equal to -0.0.
  return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
}

// Adds a second way to a result: the operator function called directly on a stack in a local
// array, with no library, window or instruction loop in between.
class ThreadedLoopTest : public ScriptTest {
 protected:
  // What APPLYOPERATOR leaves for `code` on the two values.
  static Value applied(WORD code, const Value& left, const Value& right) {
    uint8_t block[kValueStackSize] = {};
    ValueStack stack(block, 0, 0);
    // The left operand goes in first, so the right one is on top, as a script would push them.
    push(stack, left);
    push(stack, right);
    APPLYOPERATOR(stack, code);
    StackValue v;
    if (!stack.pop(&v)) return Value{};
    return Value{v.type, v.number, v.real, v.isText() ? v.text : ""};
  }
};

// Each procedure holds just its operator and end. The operands come from the caller's stack, so
// they reach the operator as entries already there and not through pushes in the same procedure.
TEST_F(ThreadedLoopTest, OperatorsGiveWhatTheOperatorFunctionGives) {
  std::string source = ".vars\n  v: long\n";
  for (WORD code = kFirstOperator; code <= kLastOperator; ++code) {
    source += ".proc O" + std::to_string(code) + " 0\n  op " + kOperatorNames[code - kFirstOperator] + "\n  end\n";
  }
  std::string path = library("OPS.PLX", source);
  for (WORD code = kFirstOperator; code <= kLastOperator; ++code) {
    if (code == kOperNone316 || code == kOperNegate || code == kOperNot) continue;  // not two operands
    std::string procedure = "O" + std::to_string(code);
    for (const Operand& l : kOperands) {
      for (const Operand& r : kOperands) {
        std::vector<Value> left = call(path, procedure.c_str(), {l.value, r.value});
        // Two values remain because end leaves the return index -1 at the bottom, with the result
        // at index 1. The size must hold before left[1] is read.
        ASSERT_EQ(left.size(), 2u) << procedure << " " << l.name << ", " << r.name;
        EXPECT_TRUE(sameValue(left[1], applied(code, l.value, r.value)))
            << kOperatorNames[code - kFirstOperator] << " " << l.name << ", " << r.name;
      }
    }
  }
}

// The arithmetic operators, and the pushes of a variable (in the libraries' data: real 0.5,
// whole -3) or an immediate that the operator groups take.
const WORD kArithmetic[] = {kOperAdd, kOperSubtract, kOperMultiply, kOperDivide};
const struct {
  const char* push;
  Value value;
} kPushed[] = {{"pushd real", realValue(0.5)}, {"pushl whole", longValue(-3)}, {"pushl #2", longValue(2)}};

// A variable pushed as the right operand of the top entry, whose result is the right operand of
// the entry below, and two variables pushed under two operators (x + i * 0.5): what the operators
// give one after the other.
TEST_F(ThreadedLoopTest, OperatorPairsOnAPushedVariableGiveWhatTheOperatorFunctionGives) {
  std::string source = ".data\n  real: double 0.5\n  whole: long -3\n.vars\n  v: long\n";
  // Puts the choice into the name so that the loops that run the procedures can rebuild it. Even
  // with five-digit codes the name has 14 characters, within the 21 an entry takes.
  auto procedure = [](size_t p, WORD first, WORD second) {
    return "P" + std::to_string(p) + "_" + std::to_string(first) + "_" + std::to_string(second);
  };
  for (size_t p = 0; p < std::size(kPushed); ++p) {
    for (WORD first : kArithmetic) {
      for (WORD second : kArithmetic) {
        // The caller has pushed l and r. The first operator takes r and the pushed value, the
        // second takes l and that result.
        source += ".proc " + procedure(p, first, second) + " 0\n  " + kPushed[p].push + "\n  op " +
                  kOperatorNames[first - kFirstOperator] + "\n  op " + kOperatorNames[second - kFirstOperator] +
                  "\n  end\n";
      }
    }
  }
  // Two variables pushed, their result the right operand of the top entry (x + i * 0.5).
  auto pairProcedure = [](size_t p, size_t q, WORD first, WORD second) {
    return "Q" + std::to_string(p) + std::to_string(q) + "_" + std::to_string(first) + "_" + std::to_string(second);
  };
  for (size_t p = 0; p < std::size(kPushed); ++p) {
    for (size_t q = 0; q < std::size(kPushed); ++q) {
      for (WORD first : kArithmetic) {
        for (WORD second : kArithmetic) {
          // Here only l comes from the caller, so both operands of the first operator are pushed
          // in the procedure.
          source += ".proc " + pairProcedure(p, q, first, second) + " 0\n  " + kPushed[p].push + "\n  " +
                    kPushed[q].push + "\n  op " + kOperatorNames[first - kFirstOperator] + "\n  op " +
                    kOperatorNames[second - kFirstOperator] + "\n  end\n";
        }
      }
    }
  }
  // One library holds the 48 procedures with one push and the 144 with two, so the source is
  // assembled once, before the loops that run them.
  std::string path = library("PAIRS.PLX", source);
  for (size_t p = 0; p < std::size(kPushed); ++p) {
    for (size_t q = 0; q < std::size(kPushed); ++q) {
      for (WORD first : kArithmetic) {
        for (WORD second : kArithmetic) {
          for (const Operand& l : kOperands) {
            std::vector<Value> left = call(path, pairProcedure(p, q, first, second).c_str(), {l.value});
            std::string what = std::string(kPushed[p].push) + ", " + kPushed[q].push + " " +
                               kOperatorNames[first - kFirstOperator] + " " + kOperatorNames[second - kFirstOperator] +
                               " on " + l.name;
            ASSERT_EQ(left.size(), 2u) << what;
            // The inner call is the first operator. With l = 7, pushes 0.5 and 2, multiply then
            // subtract: 0.5 * 2 = 1, then 7 - 1 = 6.
            Value expected = applied(second, l.value, applied(first, kPushed[p].value, kPushed[q].value));
            EXPECT_TRUE(sameValue(left[1], expected)) << what;
          }
        }
      }
    }
  }
  for (size_t p = 0; p < std::size(kPushed); ++p) {
    for (WORD first : kArithmetic) {
      for (WORD second : kArithmetic) {
        for (const Operand& l : kOperands) {
          for (const Operand& r : kOperands) {
            std::vector<Value> left = call(path, procedure(p, first, second).c_str(), {l.value, r.value});
            std::string what = std::string(kPushed[p].push) + " " + kOperatorNames[first - kFirstOperator] + " " +
                               kOperatorNames[second - kFirstOperator] + " on " + l.name + ", " + r.name;
            ASSERT_EQ(left.size(), 2u) << what;
            // Now r is the left operand of the first operator. With l = 7, r = -3, a push of 2,
            // add then subtract: -3 + 2 = -1, then 7 - (-1) = 8.
            Value expected = applied(second, l.value, applied(first, r.value, kPushed[p].value));
            EXPECT_TRUE(sameValue(left[1], expected)) << what;
          }
        }
      }
    }
  }
}

// Three variables pushed under two operators (x + i * 0.5 with x a variable too): what the
// operators give one after the other, the result pushed or stored.
TEST_F(ThreadedLoopTest, ThreeVariablesUnderTwoOperatorsGiveWhatTheOperatorFunctionGives) {
  std::string source = ".data\n  real: double 0.5\n  whole: long -3\n.vars\n  d: double\n";
  auto procedure = [](size_t p, size_t q, size_t r, WORD first, WORD second, bool stored) {
    return std::string(stored ? "S" : "T") + std::to_string(p) + std::to_string(q) + std::to_string(r) + "_" +
           std::to_string(first) + "_" + std::to_string(second);
  };
  const size_t n = std::size(kPushed);
  for (size_t p = 0; p < n; ++p) {
    for (size_t q = 0; q < n; ++q) {
      for (size_t r = 0; r < n; ++r) {
        for (WORD first : kArithmetic) {
          for (WORD second : kArithmetic) {
            // The body begins with the parameter count 0, which finishes the .proc line, and has
            // no end yet, so both variants can share it.
            std::string body = std::string(" 0\n  ") + kPushed[p].push + "\n  " + kPushed[q].push + "\n  " +
                               kPushed[r].push + "\n  op " + kOperatorNames[first - kFirstOperator] + "\n  op " +
                               kOperatorNames[second - kFirstOperator] + "\n";
            source += ".proc " + procedure(p, q, r, first, second, false) + body + "  end\n";
            // popd and pushd leave only what the variable took, a double whatever type the
            // operators gave.
            source += ".proc " + procedure(p, q, r, first, second, true) + body + "  popd d\n  pushd d\n  end\n";
          }
        }
      }
    }
  }
  std::string path = library("TRIPLES.PLX", source);
  for (size_t p = 0; p < n; ++p) {
    for (size_t q = 0; q < n; ++q) {
      for (size_t r = 0; r < n; ++r) {
        for (WORD first : kArithmetic) {
          for (WORD second : kArithmetic) {
            // The later two pushes go into the first operator: for 0.5, -3 and 2 with multiply
            // then add, -3 * 2 = -6 and 0.5 + -6 = -5.5. Equal second and third pushes under
            // subtract also bring a zero divisor to a divide that follows.
            Value expected = applied(second, kPushed[p].value, applied(first, kPushed[q].value, kPushed[r].value));
            std::string what = std::string(kPushed[p].push) + ", " + kPushed[q].push + ", " + kPushed[r].push + " " +
                               kOperatorNames[first - kFirstOperator] + " " + kOperatorNames[second - kFirstOperator];
            std::vector<Value> left = call(path, procedure(p, q, r, first, second, false).c_str());
            ASSERT_EQ(left.size(), 2u) << what;
            EXPECT_TRUE(sameValue(left[1], expected)) << what;
            left = call(path, procedure(p, q, r, first, second, true).c_str());
            ASSERT_EQ(left.size(), 2u) << what << " stored";
            // A long result has its value in number and a double in real; d holds a double either
            // way, so a long is converted here.
            EXPECT_TRUE(sameValue(left[1], realValue(expected.type == kTypeLong ? expected.number : expected.real)))
                << what << " stored";
          }
        }
      }
    }
  }
}

// A variable pushed as the right operand of the top entry, the result stored (x# = x# + y), and
// the same with two variables pushed under two operators (x# = x# - 1 * y): what the operators
// give, as popd and popl store it.
TEST_F(ThreadedLoopTest, AnOperatorOnAPushedVariableStoredGivesWhatTheOperatorFunctionGives) {
  std::string source = ".data\n  real: double 0.5\n  whole: long -3\n.vars\n  v: long\n  d: double\n";
  // D and L name the variable that takes the result, the double d or the long v.
  auto procedure = [](size_t p, WORD code, bool real) {
    return std::string(real ? "D" : "L") + std::to_string(p) + "_" + std::to_string(code);
  };
  for (size_t p = 0; p < std::size(kPushed); ++p) {
    for (WORD code : kArithmetic) {
      std::string operate = std::string("  ") + kPushed[p].push + "\n  op " + kOperatorNames[code - kFirstOperator] + "\n";
      source += ".proc " + procedure(p, code, true) + " 0\n" + operate + "  popd d\n  pushd d\n  end\n";
      source += ".proc " + procedure(p, code, false) + " 0\n" + operate + "  popl v\n  pushl v\n  end\n";
      // The same result under a second operator with the entry below, then stored.
      source += ".proc P" + procedure(p, code, true) + " 0\n  pushl #1\n" + operate + "  op sub\n  popd d\n  pushd d\n  end\n";
      // The 1 becomes the left operand of the tested operator, and op sub takes that result from
      // the caller's entry: with 7 from the caller, a push of 2 and multiply, 1 * 2 = 2 and 7 - 2
      // = 5.
      source += ".proc P" + procedure(p, code, false) + " 0\n  pushl #1\n" + operate + "  op sub\n  popl v\n  pushl v\n  end\n";
    }
  }
  std::string path = library("STORED.PLX", source);
  for (size_t p = 0; p < std::size(kPushed); ++p) {
    for (WORD code : kArithmetic) {
      for (const Operand& l : kOperands) {
        if (l.value.type == kTypeText) continue;  // a text stored by popd or popl is another matter
        Value result = applied(code, l.value, kPushed[p].value);
        double real = result.type == kTypeLong ? result.number : result.real;
        for (bool toReal : {true, false}) {
          std::vector<Value> left = call(path, procedure(p, code, toReal).c_str(), {l.value});
          std::string what = std::string(kPushed[p].push) + " " + kOperatorNames[code - kFirstOperator] + " on " +
                             l.name + (toReal ? " stored by popd" : " stored by popl");
          ASSERT_EQ(left.size(), 2u) << what;
          // For 2.5 minus -3 the result is 5.5: popd keeps 5.5 and popl keeps 5. A NaN result
          // becomes the smallest long under popl.
          Value expected = toReal ? realValue(real)
                                  : longValue(result.type == kTypeLong ? result.number : truncateToLong(result.real));
          EXPECT_TRUE(sameValue(left[1], expected)) << what;
          // 1 pushed first: the entry holds l - (1 op pushed).
          Value under = applied(kOperSubtract, l.value, applied(code, longValue(1), kPushed[p].value));
          // The leading P picks the twin that pushes 1 first. The same argument is passed, now as
          // the left operand of op sub.
          left = call(path, ("P" + procedure(p, code, toReal)).c_str(), {l.value});
          ASSERT_EQ(left.size(), 2u) << what << " under a second operator";
          expected = toReal ? realValue(under.type == kTypeLong ? under.number : under.real)
                            : longValue(under.type == kTypeLong ? under.number : truncateToLong(under.real));
          EXPECT_TRUE(sameValue(left[1], expected)) << what << " under a second operator";
        }
      }
    }
  }
}

// A literal compared with the entry on top (a function's result, pushed by the caller) and the
// jump on the comparison: the way the operator's result sends the jump.
TEST_F(ThreadedLoopTest, ALiteralComparedWithTheEntryOnTopJumpsAsTheOperatorSays) {
  // 65535 is the largest literal an instruction operand holds. It has to compare as 65535 and not
  // as -1, which is why the expected value is built from longValue(literal).
  const WORD literals[] = {0, 3, 65535};
  std::string source = ".vars\n  v: long\n";
  auto procedure = [](WORD code, WORD literal) { return "C" + std::to_string(code) + "_" + std::to_string(literal); };
  // Runs over the operator codes from equal to not equal, so these must stay consecutive and each
  // give a long, as the assertion in the second loop asks.
  for (WORD code = kOperEqual; code <= kOperNotEqual; ++code) {
    for (WORD literal : literals) {
      const std::string name = procedure(code, literal);
      // jz takes the comparison's result off the stack and jumps when it is 0, so each way out
      // leaves one value: 1 for going on, 0 for the jump. The procedure's name in the label keeps
      // the labels of different procedures apart.
      source += ".proc " + name + " 0\n  pushl #" + std::to_string(literal) + "\n  op " +
                kOperatorNames[code - kFirstOperator] + "\n  jz no" + name + "\n  pushl #1\n  end\nno" + name +
                ":\n  pushl #0\n  end\n";
    }
  }
  std::string path = library("LITERALS.PLX", source);
  for (WORD code = kOperEqual; code <= kOperNotEqual; ++code) {
    for (WORD literal : literals) {
      for (const Operand& l : kOperands) {
        // The caller's entry is the left operand and the literal the right one: for 7 and the
        // literal 3, equal gives 0 and the jump, while not equal goes on and leaves 1.
        const Value compared = applied(code, l.value, longValue(literal));
        std::string what = std::string(l.name) + " " + kOperatorNames[code - kFirstOperator] + " " + std::to_string(literal);
        ASSERT_EQ(compared.type, kTypeLong) << what;
        std::vector<Value> left = call(path, procedure(code, literal).c_str(), {l.value});
        ASSERT_EQ(left.size(), 2u) << what;
        EXPECT_TRUE(sameValue(left[1], longValue(compared.number != 0 ? 1 : 0))) << what;
      }
    }
  }
}

// popl of a double cuts it toward zero, a value outside the longs' range (NaN too) giving the
// smallest long; a text stored by popl gives 0.
TEST_F(ThreadedLoopTest, PoppingANumberIntoALongCutsItAsTheGeneralStepDoes) {
  std::string path = library("CUT.PLX", ".vars\n  v: long\n.proc P 0\n  popl v\n  pushl v\n  end\n");
  // The fraction is dropped before the range matters: 2147483647.5 still becomes the largest long,
  // while 2147483648.0 is outside. The smallest long, given for that and for NaN, is also the
  // proper cut of -2147483648.5, so this value alone does not tell that a number was out of range.
  const struct {
    const char* name;
    Value popped;
    int32_t expected;
  } kCases[] = {
      {"2.75", realValue(2.75), 2},
      {"-2.75", realValue(-2.75), -2},
      {"the largest long and a little", realValue(2147483647.5), INT32_MAX},
      {"the smallest long and a little", realValue(-2147483648.5), INT32_MIN},
      {"past the largest long", realValue(2147483648.0), INT32_MIN},
      {"NaN", realValue(std::nan("")), INT32_MIN},
      {"a long", longValue(-9), -9},
      {"a text", textValue("12"), 0},
  };
  for (const auto& c : kCases) {
    std::vector<Value> left = call(path, "P", {c.popped});
    ASSERT_EQ(left.size(), 2u) << c.name;
    EXPECT_TRUE(sameValue(left[1], longValue(c.expected))) << c.name;
  }
}

// The window that a script sends a message to: the message writes the instruction at `patchAt`
// of the code block `patchedCode` as pushl #9 while the run that sent it waits.
HGLOBAL patchedCode = 0;
// An instruction index, not a byte offset; the window procedure turns it into one. It is set
// before the run that sends the message, as is patchedCode.
WORD patchAt = 0;
// WM_USER is 1024, so this is 1031, the number the script pushes for SendMsg. The two must change
// together.
constexpr UINT kPatchMessage = WM_USER + 7;
LRESULT CALLBACK patchingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kPatchMessage) return DefWindowProc(window, message, wParam, lParam);
  platform::LockedBlock<uint8_t> locked(patchedCode);
  // Only the operand is written, at bytes 2 and 3 of the four: index 8 gives 8 * 4 + 2 = 34. The
  // opcode stays, so pushl #5 becomes pushl #9.
  putU16(locked.get(), patchAt * kInstructionSize + 2, 9);
  // The answer goes onto the script's stack, where the drop after SendMsg takes it off.
  return 1;
}

// A built-in that unlocks the blocks may change the code; the run goes on with the code as it is
// then, decoded again, and with code decoded before while it is unchanged.
TEST_F(ThreadedLoopTest, CodeChangedWhileABuiltInRunsIsDecodedAgain) {
  WNDCLASS wc{};
  wc.lpfnWndProc = patchingProcedure;
  wc.lpszClassName = "PlsPatch";
  RegisterClass(&wc);
  HWND patcher = CreateWindow("PlsPatch", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(patcher, HWND{});
  // Instruction 8 is the pushl #5 after the message.
  std::string path = library("PATCH.PLX", ".vars\n  v: long\n.proc T 0\n  popl v\n  pushl v\n  pushl #1031\n"
                                          "  pushl #0\n  pushl #0\n  call SendMsg\n  drop\n  pushl #5\n  pushs =\"\"\n"
                                          "  call GetCurText$\n  drop\n  end\n");
  // Shows what the procedure leaves unpatched, and leaves the library loaded for the lookup below.
  // The argument is popped into v and pushed again as the window to send to.
  std::vector<Value> unpatched = call(path, "T", {longValue(0)});  // the message goes nowhere
  ASSERT_EQ(unpatched.size(), 2u);
  EXPECT_EQ(unpatched[1].number, 5);

  PlxBlocks blocks;
  // Finds the loaded library's own blocks: the write has to reach the code the interpreter runs
  // and not the file on disk.
  ASSERT_TRUE(GETSCRIPTLIBRARY(FINDSCRIPTLIBRARY(path.c_str()), &blocks));
  patchedCode = blocks.c;
  patchAt = 8;
  // This run starts with pushl #5 in the block. The write comes during instruction 6, the call,
  // and instruction 8 must already give 9.
  std::vector<Value> patched = call(path, "T", {longValue(patcher)});
  ASSERT_EQ(patched.size(), 2u);
  EXPECT_EQ(patched[1].number, 9);
  // The window goes first, since Windows does not unregister a class that still has windows.
  DestroyWindow(patcher);
  UnregisterClass("PlsPatch", 0);
}

TEST_F(ThreadedLoopTest, CodeChangedInItsBlockIsDecodedAgain) {
  std::string path = library("CHANGE.PLX", ".vars\n  v: long\n.proc T 0\n  pushl #5\n  end\n");
  // This run gives the interpreter the chance to keep decoded code, which the second run must not
  // use once the block has changed.
  std::vector<Value> before = call(path, "T");
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[1].number, 5);

  PlxBlocks blocks;
  ASSERT_TRUE(GETSCRIPTLIBRARY(FINDSCRIPTLIBRARY(path.c_str()), &blocks));
  platform::LockedBlock<uint8_t> locked(blocks.c);
  uint8_t* code = locked.get();
  putU16(code, 1 * kInstructionSize + 2, 9);  // instruction 1, pushl #5, now pushes 9
  locked.unlock();

  std::vector<Value> after = call(path, "T");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].number, 9);
}

// A caller's stack whose entry count does not match its entries: no fast handler may run on it,
// so the pushes go on as the general step makes them and the first pop fails the run, each
// instruction counted as it comes.
TEST_F(ThreadedLoopTest, AStackWhoseEntriesDoNotAddUpTakesOnlyTheGeneralStep) {
  std::string path = library("UNEVEN.PLX", ".vars\n  v: long\n.proc T 0\n  pushl #5\n  pushl #6\n  op add\n  popl v\n  end\n");
  // Built by hand because call() passes on the count that the stack itself reports.
  HGLOBAL stack = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kValueStackSize);
  WORD top = 0, count = 0;
  {
    platform::LockedBlock<uint8_t> stackLock(stack);
    ValueStack s(stackLock.get(), 0, 0);
    s.pushLong(-1);
    // The true position after one entry, so only the count is wrong.
    top = s.top();
    count = 2;  // one entry more than the stack holds
  }
  setInstructionLimit(0);
  EXPECT_EQ(RUNSCRIPT(window_, 0, 0, "", "", "T", 1, path.c_str(), stack, &top, &count), 0);
  // The two pushes and op add, whose pop finds the mismatch.
  EXPECT_EQ(instructionsExecuted(), 3u);
  // popl v is not reached, so v still holds 0.
  EXPECT_EQ(getU32(variables(path).data(), 0), 0u);
  GlobalFree(stack);
}

}  // namespace
