// Every operator of the value stack, run through the interpreter: types, conversions, division by
// zero, 32-bit wrapping, text joining at the 255-character limit and the Windows collation.
#include <cmath>
#include <string>

#include "script/plx_instructions.h"
#include "script_test_support.h"

namespace {

using namespace plt::script;
using namespace plt::script::testing;

// An operand as assembler source: N a long, D a double, C a text.
struct Operand {
  // A blank marks a missing operand, as in the rows for unary operators.
  char kind;
  // Pasted into the source as it stands, without escaping, so a text holding a quotation mark
  // would break the line.
  std::string literal;
};

// Gives one source line per operand: kind N with literal 2 becomes "pushl =2". An unknown kind
// adds no line, which lets the same test body serve operators with one operand and with two.
std::string pushOf(const Operand& o) {
  switch (o.kind) {
    case 'N': return "  pushl =" + o.literal + "\n";
    case 'D': return "  pushd =" + o.literal + "\n";
    case 'C': return "  pushs =\"" + o.literal + "\"\n";
    default: return "";  // no operand
  }
}

struct OperatorCase {
  const char* name;
  Operand left;
  Operand right;
  // Pasted after "op ", so it may be a mnemonic or a plain number, like the 400 used for an
  // unknown operator.
  const char* op;
  // Its type matters as much as its value: a double 3.0 and a long 3 are different results.
  Value expected;
};

// Makes GoogleTest show the row's name for a failing parameter instead of a dump of its bytes.
void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.name; }

class OperatorTest : public ScriptTest, public ::testing::WithParamInterface<OperatorCase> {};

// The left operand is pushed first and lies below the right one, so 2 and 5 with sub give 2 - 5 =
// -3. Only the field that belongs to the expected type is compared.
TEST_P(OperatorTest, GivesTypedResult) {
  const OperatorCase& c = GetParam();
  std::string path = library("OPS.PLX", function("T", pushOf(c.left) + pushOf(c.right) + "  op " + c.op));
  std::vector<Value> left = call(path, "T");
  // One value must remain: an operator with two operands takes both and pushes a single result.
  // This has to stop the test, since left[0] is read next.
  ASSERT_EQ(left.size(), 1u);
  const Value& v = left[0];
  EXPECT_EQ(v.type, c.expected.type) << c.name;
  if (c.expected.type == kTypeLong) {
    EXPECT_EQ(v.number, c.expected.number) << c.name;
  }
  if (c.expected.type == kTypeDouble) {
    // NaN is not equal even to itself, so the row for 5.5 modulo 0 needs its own check.
    if (std::isnan(c.expected.real)) {
      EXPECT_TRUE(std::isnan(v.real)) << c.name;
    } else {
      // Allows a difference of a few units in the last place, which results such as the square
      // root of 2 may need.
      EXPECT_DOUBLE_EQ(v.real, c.expected.real) << c.name;
    }
  }
  if (c.expected.type == kTypeText) {
    EXPECT_EQ(v.text, c.expected.text) << c.name;
  }
}

// These strings must stay above the table, because objects in one source file are initialised in
// order and the table copies them. Together they have 300 characters, so a join cut at 255 keeps
// all 200 of the first and 55 of the second.
const std::string k200(200, 'a');
const std::string k100(100, 'b');

// A double on either side makes an arithmetic or bitwise result a double, even where the operands
// are truncated first: 4.9 or 1.2 is 4 | 1, given as 5.0. Comparisons answer a long, 0 or 1.
// Multiplication wraps, as 65536 * 65537 is 2^32 + 65536 and leaves 65536, but a power that is too
// large gives the smallest long instead. Zero to the zero is 0 here, unlike pow in C. The
// no-operations 304, 314 and 320 replace both operands with a long 0, while 316 and the unknown
// 400 leave their operand alone.
const OperatorCase kOperatorCases[] = {
    {"add longs", {'N', "2"}, {'N', "3"}, "add", longValue(5)},
    {"add wraps at 32 bits", {'N', "2147483647"}, {'N', "1"}, "add", longValue(INT32_MIN)},
    {"add long and double widens", {'N', "2"}, {'D', "0.5"}, "add", realValue(2.5)},
    {"add joins texts", {'C', "ab"}, {'C', "cd"}, "add", textValue("abcd")},
    {"join longs adds", {'N', "4"}, {'N', "5"}, "join", longValue(9)},
    {"join text and number drops the number", {'C', "abc"}, {'N', "5"}, "join", textValue("abc")},
    {"join number and text", {'N', "5"}, {'C', "xyz"}, "join", textValue("xyz")},
    {"join cuts at 255 characters", {'C', k200}, {'C', k100}, "join", textValue(k200 + std::string(55, 'b'))},
    {"join doubles adds", {'D', "1.5"}, {'D', "2.25"}, "join", realValue(3.75)},
    {"subtract longs", {'N', "2"}, {'N', "5"}, "sub", longValue(-3)},
    {"subtract wraps", {'N', "-2147483648"}, {'N', "1"}, "sub", longValue(INT32_MAX)},
    {"subtract doubles", {'D', "2.5"}, {'N', "1"}, "sub", realValue(1.5)},
    {"multiply keeps the low 32 bits", {'N', "65536"}, {'N', "65537"}, "mul", longValue(65536)},
    {"multiply doubles", {'D', "1.5"}, {'N', "4"}, "mul", realValue(6.0)},
    {"divide longs truncates", {'N', "-7"}, {'N', "2"}, "div", longValue(-3)},
    {"divide long by zero", {'N', "7"}, {'N', "0"}, "div", longValue(0)},
    {"divide double by zero", {'D', "7.5"}, {'D', "0.0"}, "div", realValue(0.0)},
    {"divide doubles", {'D', "7.0"}, {'N', "2"}, "div", realValue(3.5)},
    {"divide the smallest long by -1 wraps", {'N', "-2147483648"}, {'N', "-1"}, "div", longValue(INT32_MIN)},
    {"integer division of longs", {'N', "7"}, {'N', "2"}, "idiv", longValue(3)},
    {"integer division of a double stays a double", {'D', "7.0"}, {'N', "2"}, "idiv", realValue(3.0)},
    {"integer division by zero", {'D', "7.0"}, {'D', "0.0"}, "idiv", realValue(0.0)},
    {"modulo keeps the sign of the left", {'N', "-7"}, {'N', "2"}, "mod", longValue(-1)},
    {"modulo by zero", {'N', "5"}, {'N', "0"}, "mod", longValue(0)},
    {"modulo of the smallest long by -1", {'N', "-2147483648"}, {'N', "-1"}, "mod", longValue(0)},
    {"modulo of doubles", {'D', "5.5"}, {'N', "2"}, "mod", realValue(1.5)},
    {"modulo of a double by zero is the C library's", {'D', "5.5"}, {'N', "0"}, "mod", realValue(std::fmod(5.5, 0.0))},
    {"power of longs", {'N', "2"}, {'N', "10"}, "pow", longValue(1024)},
    {"zero to the zero", {'N', "0"}, {'N', "0"}, "pow", longValue(0)},
    {"zero to the zero as doubles", {'D', "0.0"}, {'D', "0.0"}, "pow", realValue(0.0)},
    {"power of doubles", {'D', "2.0"}, {'D', "0.5"}, "pow", realValue(std::sqrt(2.0))},
    {"power beyond 32 bits saturates", {'N', "2"}, {'N', "40"}, "pow", longValue(INT32_MIN)},
    {"and of longs", {'N', "12"}, {'N', "10"}, "and", longValue(8)},
    {"and truncates doubles", {'N', "1"}, {'D', "2.5"}, "and", realValue(0.0)},
    {"or of longs", {'N', "12"}, {'N', "3"}, "or", longValue(15)},
    {"or of doubles", {'D', "4.9"}, {'D', "1.2"}, "or", realValue(5.0)},
    {"xor of longs", {'N', "12"}, {'N', "10"}, "xor", longValue(6)},
    {"equal longs", {'N', "3"}, {'N', "3"}, "eq", longValue(1)},
    {"equal long and double", {'N', "3"}, {'D', "3.0"}, "eq", longValue(1)},
    {"signed compare", {'N', "-1"}, {'N', "1"}, "lt", longValue(1)},
    {"greater or equal", {'N', "2"}, {'N', "2"}, "ge", longValue(1)},
    {"greater", {'D', "2.5"}, {'N', "2"}, "gt", longValue(1)},
    {"less or equal", {'N', "3"}, {'N', "2"}, "le", longValue(0)},
    {"not equal", {'N', "3"}, {'N', "2"}, "ne", longValue(1)},
    {"texts equal", {'C', "abc"}, {'C', "abc"}, "eq", longValue(1)},
    {"lower case sorts before upper case", {'C', "a"}, {'C', "A"}, "lt", longValue(1)},
    {"collation, not character codes", {'C', "B"}, {'C', "a"}, "gt", longValue(1)},
    {"texts not equal by case", {'C', "abc"}, {'C', "ABC"}, "ne", longValue(1)},
    {"no-operation 304 pops both", {'N', "1"}, {'N', "2"}, "nop304", longValue(0)},
    {"no-operation 314 pops both", {'C', "x"}, {'D', "2.0"}, "nop314", longValue(0)},
    {"no-operation 320 pops both", {'N', "1"}, {'N', "2"}, "nop320", longValue(0)},
    {"negate a long", {'N', "5"}, {' ', ""}, "neg", longValue(-5)},
    {"negate the smallest long wraps", {'N', "-2147483648"}, {' ', ""}, "neg", longValue(INT32_MIN)},
    {"negate a double", {'D', "2.5"}, {' ', ""}, "neg", realValue(-2.5)},
    {"not of zero", {'N', "0"}, {' ', ""}, "not", longValue(1)},
    {"not truncates a double", {'D', "0.4"}, {' ', ""}, "not", longValue(1)},
    {"not of a non-zero", {'N', "7"}, {' ', ""}, "not", longValue(0)},
    {"no-operation 316 leaves the operand", {'N', "9"}, {' ', ""}, "nop316", longValue(9)},
    {"unknown operator code changes nothing", {'N', "9"}, {' ', ""}, "400", longValue(9)},
};

// Makes a separate test of each row, so a new operator case needs only a new line in the table.
INSTANTIATE_TEST_SUITE_P(AllOperators, OperatorTest, ::testing::ValuesIn(kOperatorCases));

}  // namespace
