// The text built-ins run on the stack's entries against the dispatcher: the same stack bytes, top
// and entry count afterwards, or the call left to the dispatcher for what it alone does.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/builtin_dispatch.h"
#include "script/builtins_in_place.h"

namespace {

using namespace plt::script;

// A stack entry as raw type and bytes. Nothing is added to the bytes on the way to the stack, so a
// case can give a text without a NUL or one with bytes after it.
struct Entry {
  uint8_t type;
  std::string bytes;
};

// The NUL counts among the entry's bytes: 255 characters make an entry of 256 bytes, 300 make one
// of 301.
Entry text(const std::string& characters) { return {kTypeText, characters + '\0'}; }
// The number's own bytes in memory order are the entry, so no conversion stands between the case
// and the stack.
Entry number(int32_t value) { return {kTypeLong, std::string(reinterpret_cast<const char*>(&value), 4)}; }
Entry real(double value) { return {kTypeDouble, std::string(reinterpret_cast<const char*>(&value), 8)}; }

struct InPlaceCase {
  const char* name;
  WORD code;
  std::vector<Entry> arguments;
  bool inPlace;          // false: left to the dispatcher
  size_t filler = 0;     // bytes of a text entry below the arguments
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InPlaceCase. Without it a failing case is shown as a dump of its bytes.
void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class BuiltinInPlaceTest : public ::testing::TestWithParam<InPlaceCase> {};

// Pushes the filler and the arguments on a stack in `block`.
ValueStack pushed(const InPlaceCase& c, uint8_t* block) {
  ValueStack stack(block, 0, 0);
  // The filler's size includes its NUL, hence one 'f' less. It moves the arguments towards the end
  // of the block, where a result may no longer fit.
  if (c.filler > 0) stack.push(kTypeText, std::string(c.filler - 1, 'f').append(1, '\0').data(), static_cast<WORD>(c.filler));
  for (const Entry& e : c.arguments) stack.push(e.type, e.bytes.data(), static_cast<WORD>(e.bytes.size()));
  return stack;
}

TEST_P(BuiltinInPlaceTest, LeavesTheStackAsTheDispatcherDoes) {
  const InPlaceCase& c = GetParam();
  // This answers for the code alone. Cases left to the dispatcher must pass it too, since there it
  // is the arguments or the room left that decide.
  ASSERT_TRUE(builtinRunsInPlace(c.code));
  // All three blocks start zeroed and get the same pushes, so a byte that differs later was
  // written by one of the two calls.
  uint8_t general[kValueStackSize] = {}, fast[kValueStackSize] = {}, untouched[kValueStackSize] = {};
  ValueStack dispatched = pushed(c, general);
  ValueStack inPlace = pushed(c, fast);
  pushed(c, untouched);
  ASSERT_FALSE(dispatched.failed());
  ASSERT_TRUE(inPlace.complete());

  unsigned top = 0;
  const unsigned taken = runBuiltinInPlace(c.code, fast, inPlace.offsets(), inPlace.count(), kValueStackSize - 1, &top);
  // A call left to the dispatcher must not have written anything, because the dispatcher then
  // reads the same arguments. The whole block is compared, including the bytes above the top.
  if (!c.inPlace) {
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(std::memcmp(fast, untouched, sizeof fast), 0);
    return;
  }
  int32_t pc = 0;
  VariableBlock none;
  BuiltinContext context{0, 0, dispatched, pc, none};
  CALLBUILTIN(context, c.code);
  ASSERT_FALSE(dispatched.failed());
  // The answer is the number of entries taken, so MID$ gives 3. It is never 0 for a served call,
  // as each case has an argument.
  EXPECT_EQ(taken, c.arguments.size());
  EXPECT_EQ(top, dispatched.top());
  // Only the bytes below the top are compared; what either way leaves above it is no part of the
  // stack.
  EXPECT_EQ(std::memcmp(fast, general, top), 0);
}

// The fillers are chosen by sums. In the last case the filler has kValueStackSize - 259 bytes and
// the text 250 + 2 + 1 = 253, together six short of the block. Trimming only shortens that text,
// so it still runs in place, while STR$ and VAL near the end are refused.
const InPlaceCase kCases[] = {
    {"STR$ of a long", kBiStr, {number(-2147483647 - 1)}, true},
    {"STR$ of 0", kBiStr, {number(0)}, true},
    {"STR$ of a double goes to the dispatcher", kBiStr, {real(2.5)}, false},
    {"STR$ of a long too near the stack's end", kBiStr, {number(123)}, false, kValueStackSize - 15},
    {"VAL of a decimal", kBiVal, {text("  -12.50x")}, true},
    {"VAL of an empty text", kBiVal, {text("")}, true},
    {"VAL with an exponent", kBiVal, {text("1.5e3")}, true},
    {"VAL of a number goes to the dispatcher", kBiVal, {number(5)}, false},
    {"VAL of a short text near the stack's end", kBiVal, {text("7")}, false, kValueStackSize - 10},
    {"LEN of 255 characters", kBiLen, {text(std::string(255, 'a'))}, true},
    {"LEN of a text cut at 255 goes to the dispatcher", kBiLen, {text(std::string(300, 'a'))}, false},
    {"LEN of bytes without a NUL goes to the dispatcher", kBiLen, {{kTypeText, "abc"}}, false},
    {"LEN of a text with bytes after its NUL", kBiLen, {{kTypeText, std::string("ab\0cd\0", 6)}}, true},
    {"LEFT$", kBiLeft, {text("abcdef"), number(4)}, true},
    {"LEFT$ of a negative count", kBiLeft, {text("abcdef"), number(-1)}, true},
    {"LEFT$ of a count of 65539 (its low 16 bits)", kBiLeft, {text("abcdef"), number(65539)}, true},
    {"RIGHT$", kBiRight, {text("000000042"), number(7)}, true},
    {"RIGHT$ of more than the text", kBiRight, {text("42"), number(9)}, true},
    {"RIGHT$ of a double count goes to the dispatcher", kBiRight, {text("42"), real(1.0)}, false},
    {"MID$", kBiMid, {text("customer 0012345"), number(10), number(255)}, true},
    {"MID$ from past the end", kBiMid, {text("abc"), number(4), number(1)}, true},
    {"MID$ of a negative length", kBiMid, {text("abcdef"), number(2), number(-1)}, true},
    {"MID$ of a text argument goes to the dispatcher", kBiMid, {text("abc"), text("2"), number(1)}, false},
    {"LTRIM$", kBiLTrim, {text("   12 ")}, true},
    {"LTRIM$ of blanks only", kBiLTrim, {text("    ")}, true},
    {"RTRIM$", kBiRTrim, {text(" 12   ")}, true},
    {"RTRIM$ of a text that fills the stack", kBiRTrim, {text(std::string(250, 'r') + "  ")}, true,
     kValueStackSize - 3 - 256},
};

INSTANTIATE_TEST_SUITE_P(Calls, BuiltinInPlaceTest, ::testing::ValuesIn(kCases));

}  // namespace
