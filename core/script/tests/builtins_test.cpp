// Built-ins through the dispatcher: the text, number and date functions at their edges, the
// dispatcher's own functions, the numeric functions, the shared-library built-ins, and how
// commands and functions without a worker take their arguments off the stack.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/task_state.h"
#include "script/builtin_dispatch.h"
#include "script/string_builtins.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;

// One call and the single value it must leave on the stack.
struct BuiltinCase {
  const char* name;
  const char* body;  // pushes the arguments and calls the built-in
  // Its type also selects which of number, real and text is compared.
  Value expected;
};

// Found by argument-dependent lookup, so it belongs in the namespace of BuiltinCase; failures then
// show the case's name instead of its bytes.
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.name; }

// The fixture gives library() and call(); the interface adds only GetParam(). This way the
// parameterised cases and the plain TEST_F tests below share ScriptTest.
class BuiltinTest : public ScriptTest, public ::testing::WithParamInterface<BuiltinCase> {};

TEST_P(BuiltinTest, PushesItsResult) {
  const BuiltinCase& c = GetParam();
  std::string path = library("BI.PLX", function("T", c.body));
  std::vector<Value> left = call(path, "T");
  // Exactly one value may remain. A built-in that leaves an argument behind, takes one too many or
  // pushes nothing is caught here, and left[0] must exist for the checks that follow.
  ASSERT_EQ(left.size(), 1u) << c.name;
  EXPECT_EQ(left[0].type, c.expected.type) << c.name;
  if (c.expected.type == kTypeLong) {
    EXPECT_EQ(left[0].number, c.expected.number) << c.name;
  } else if (c.expected.type == kTypeDouble) {
    // This allows a few units in the last place, enough for functions such as ATN. The bit-exact
    // check of VAL is in ValTest.
    EXPECT_DOUBLE_EQ(left[0].real, c.expected.real) << c.name;
  } else {
    EXPECT_EQ(left[0].text, c.expected.text) << c.name;
  }
}

// Some results follow from the arithmetic. The byte E9 is 233, as a signed byte 233 - 256 = -23.
// CHR$ takes 256 modulo 255 = 1 and 510 modulo 255 = 0, a NUL, thus the empty text. 65539 is 65536
// + 3, so its low 16 bits give three blanks. MAKELONG has the low word first: 1 + 2 * 65536 =
// 131073. REPLACESTR$ at 5 has room for two characters in a text of six, so only "xy" of "xyz" is
// written. In the last case only the 7 may remain, which shows that the commands took their
// arguments and pushed nothing.
const BuiltinCase kTextCases[] = {
    {"ASC reads a signed byte", "  pushs =\"\xe9t\"\n  call ASC", longValue(-23)},
    {"ASC of an empty text", "  pushs =\"\"\n  call ASC", longValue(0)},
    {"CHR$ of -23 gives the byte back", "  pushl =-23\n  call CHR$", textValue("\xe9")},
    {"CHR$ of 256 gives code 1", "  pushl =256\n  call CHR$", textValue("\x01")},
    {"CHR$ of 510 gives the empty text", "  pushl =510\n  call CHR$", textValue("")},
    {"CHR$ of 255 stays", "  pushl #255\n  call CHR$", textValue("\xff")},
    {"STR$ of 0.1", "  pushd =0.1\n  call STR$", textValue("0.1")},
    {"STR$ of -5", "  pushl =-5\n  call STR$", textValue("-5")},
    {"STR$ of 1e20 uses an exponent", "  pushd =1e20\n  call STR$", textValue("1e+20")},
    {"VAL stops at the first stranger", "  pushs =\"12abc\"\n  call VAL", realValue(12.0)},
    {"VAL of no digits", "  pushs =\"abc\"\n  call VAL", realValue(0.0)},
    {"VAL uses the point whatever the settings", "  pushs =\" -2.5e1x\"\n  call VAL", realValue(-25.0)},
    {"VAL reads no hexadecimal", "  pushs =\"0x1A\"\n  call VAL", realValue(0.0)},
    {"VAL reads no infinity", "  pushs =\"inf\"\n  call VAL", realValue(0.0)},
    {"LEN", "  pushs =\"hello\"\n  call LEN", longValue(5)},
    {"SPACE$ of 300 gives 255", "  pushl #300\n  call SPACE$\n  call LEN", longValue(255)},
    {"SPACE$ of -1", "  pushl =-1\n  call SPACE$", textValue("")},
    {"SPACE$ counts the low 16 bits", "  pushl =65539\n  call SPACE$", textValue("   ")},
    {"STRING$ with a character code", "  pushl #3\n  pushl #65\n  call STRING$", textValue("AAA")},
    {"STRING$ with a text", "  pushl #3\n  pushs =\"Ab\"\n  call STRING$", textValue("AAA")},
    {"STRING$ with a code above 255", "  pushl #3\n  pushl #300\n  call STRING$", textValue("")},
    {"STRING$ with a double above 255", "  pushl #3\n  pushd =256.0\n  call STRING$", textValue("")},
    {"STRING$ with a double", "  pushl #2\n  pushd =66.7\n  call STRING$", textValue("BB")},
    {"STRING$ of 1000 gives 255", "  pushl #1000\n  pushs =\"x\"\n  call STRING$\n  call LEN", longValue(255)},
    {"LEFT$ past the end", "  pushs =\"abc\"\n  pushl #10\n  call LEFT$", textValue("abc")},
    {"LEFT$ of -1", "  pushs =\"abc\"\n  pushl =-1\n  call LEFT$", textValue("")},
    {"RIGHT$", "  pushs =\"abcdef\"\n  pushl #2\n  call RIGHT$", textValue("ef")},
    {"RIGHT$ past the start", "  pushs =\"abc\"\n  pushl #9\n  call RIGHT$", textValue("abc")},
    {"MID$ to the end", "  pushs =\"ABCDEF\"\n  pushl #3\n  pushl =-1\n  call MID$", textValue("CDEF")},
    {"MID$ of two", "  pushs =\"ABCDEF\"\n  pushl #3\n  pushl #2\n  call MID$", textValue("CD")},
    {"MID$ cut at the end", "  pushs =\"ABCDEF\"\n  pushl #3\n  pushl #10\n  call MID$", textValue("CDEF")},
    {"MID$ past the end", "  pushs =\"ABCDEF\"\n  pushl #7\n  pushl #1\n  call MID$", textValue("")},
    {"MID$ from 0", "  pushs =\"ABCDEF\"\n  pushl #0\n  pushl #2\n  call MID$", textValue("")},
    {"INSTR from 2", "  pushl #2\n  pushs =\"abcabc\"\n  pushs =\"abc\"\n  call INSTR", longValue(4)},
    {"INSTR of the empty text gives the start", "  pushl #3\n  pushs =\"abc\"\n  pushs =\"\"\n  call INSTR", longValue(3)},
    {"INSTR past the end", "  pushl #4\n  pushs =\"abc\"\n  pushs =\"\"\n  call INSTR", longValue(0)},
    {"INSTR in the empty text", "  pushl #1\n  pushs =\"\"\n  pushs =\"\"\n  call INSTR", longValue(0)},
    {"INSTRL is case-sensitive", "  pushs =\"ABC\"\n  pushs =\"b\"\n  call INSTRL", longValue(0)},
    {"INSTRL finds", "  pushs =\"ABCb\"\n  pushs =\"b\"\n  call INSTRL", longValue(4)},
    {"LTRIM$ keeps tabs", "  pushs =\"  \\tx \"\n  call LTRIM$", textValue("\tx ")},
    {"RTRIM$", "  pushs =\" x  \"\n  call RTRIM$", textValue(" x")},
    {"REPLACESTR$ never grows the text", "  pushs =\"ABCDEF\"\n  pushl #5\n  pushs =\"xyz\"\n  pushl =-1\n  call ReplaceStr$", textValue("ABCDxy")},
    {"REPLACESTR$ with count 1", "  pushs =\"ABCDEF\"\n  pushl #2\n  pushs =\"xyz\"\n  pushl #1\n  call ReplaceStr$", textValue("AxCDEF")},
    {"REPLACESTR$ from 0 leaves it", "  pushs =\"ABC\"\n  pushl #0\n  pushs =\"x\"\n  pushl #1\n  call ReplaceStr$", textValue("ABC")},
    {"UCASE$", "  pushs =\"ab\xe9\"\n  call UCASE$", textValue("AB\xc9")},
    {"LCASE$", "  pushs =\"AB\"\n  call LCASE$", textValue("ab")},
    {"PADDING$ appends the pad's first character", "  pushs =\"ab\"\n  pushl #5\n  pushs =\"-+\"\n  call PADDING$", textValue("ab---")},
    {"PADDING$ stops at 255", "  pushs =\"ab\"\n  pushl #300\n  pushs =\"-\"\n  call PADDING$\n  call LEN", longValue(255)},
    {"PADDING$ of a long enough text", "  pushs =\"abcdef\"\n  pushl #3\n  pushs =\"-\"\n  call PADDING$", textValue("abcdef")},
    {"FSTR$ with decimals", "  pushd =3.14159\n  pushl #8\n  pushl #2\n  call FSTR$", textValue("    3.14")},
    {"FSTR$ with no decimals writes six", "  pushd =3.14159\n  pushl #8\n  pushl #0\n  call FSTR$", textValue("3.141590")},
    {"FSTR$ of a huge number stays within 255", "  pushd =1e300\n  pushl #25\n  pushl #15\n  call FSTR$\n  call LEN", longValue(255)},
    {"MAKELONG", "  pushl #1\n  pushl #2\n  call MAKELONG", longValue(131073)},
    {"HIWORD of -1", "  pushl =-1\n  call HIWORD", longValue(65535)},
    {"LOWORD", "  pushl =131075\n  call LOWORD", longValue(3)},
    {"RGB takes each modulo 256", "  pushl #255\n  pushl #0\n  pushl #256\n  call RGB", longValue(255)},
    {"ABS", "  pushl =-3\n  call ABS", realValue(3.0)},
    {"SGN of a negative", "  pushd =-0.5\n  call SGN", realValue(-1.0)},
    {"SGN of zero", "  pushl #0\n  call SGN", realValue(0.0)},
    {"SQR of a negative", "  pushl =-4\n  call SQR", realValue(0.0)},
    {"SQR", "  pushl #9\n  call SQR", realValue(3.0)},
    {"LOG of zero", "  pushl #0\n  call LOG", realValue(0.0)},
    {"EXP", "  pushl #0\n  call EXP", realValue(1.0)},
    {"FIX truncates", "  pushd =-2.5\n  call FIX", realValue(-2.0)},
    {"INT floors", "  pushd =-2.5\n  call INT", realValue(-3.0)},
    {"ATN", "  pushl #1\n  call ATN", realValue(std::atan(1.0))},
    {"RANDOMIZE answers 1.0", "  pushl #1\n  call RANDOMIZE", realValue(1.0)},
    {"unwritten worker answers 0 after taking its arguments", "  pushs =\"obj\"\n  pushl #1\n  pushl #1\n  call GetText$", textValue("")},
    {"ExtractIcon of a missing file answers 0", "  pushs =\"a\"\n  pushl #1\n  call ExtractIcon", longValue(0)},
    {"code outside the table pushes 0", "  call 999", longValue(0)},
    {"FreePlxLibrary of a name not loaded", "  pushs =\"NOTHERE.PLX\"\n  call FreePlxLibrary", longValue(1)},
    {"LoadPlxLibrary of a missing file", "  pushs =\"NOTHERE.PLX\"\n  call LoadPlxLibrary", longValue(0)},
    {"FILE$ of a missing file", "  pushs =\"NOTHERE.TXT\"\n  call FILE$", textValue("")},
    {"WinZoom answers the previous flag", "  pushl #1\n  call WinZoom\n  drop\n  pushl #0\n  call WinZoom", longValue(1)},
    {"commands push nothing", "  pushs =\"a\"\n  pushs =\"b\"\n  cmd Message\n  pushl #3\n  cmd Beep\n  pushl #2\n  pushs =\"t1\"\n  pushs =\"t2\"\n  cmd FormUpdate\n  cmd Print\n  pushl #7", longValue(7)},
};

INSTANTIATE_TEST_SUITE_P(Table, BuiltinTest, ::testing::ValuesIn(kTextCases));

TEST_F(ScriptTest, RandomFollowsTheDocumentedGenerator) {
  // RANDOMIZE pushes a result of its own. Without the drop there would be three values and the
  // first would not be from RND. Seeding in the script makes the test independent of numbers drawn
  // earlier.
  std::string path = library("RND.PLX", function("T", "  pushl #1\n  call RANDOMIZE\n  drop\n  call RND\n  call RND"));
  auto left = call(path, "T");
  ASSERT_EQ(left.size(), 2u);
  // The C standard's example generator from seed 1.
  EXPECT_EQ(left[0].real, 16838.0);
  // From seed 1 the state becomes 1103515245 + 12345 = 1103527590, and divided by 65536 that is
  // 16838. The next state has the low 32 bits 2524885223; divided by 65536 that is 38526, and
  // modulo 32768 it leaves 5758.
  EXPECT_EQ(left[1].real, 5758.0);
}

// Runs one script twice under a fixed clock and changes only the time format in between, so the
// two time texts differ by that field alone.
TEST_F(ScriptTest, DateAndTimeFollowTheInternationalRecord) {
  PLTDATETIME when{};
  when.year = 1998;
  when.month = 3;
  when.day = 5;
  when.hour = 14;
  when.minute = 5;
  // The clock must be fixed before the first call, or DATE$ and TIME$ would not give the expected
  // texts.
  PltClockFix(&when, 0);
  IntlRecord& intl = task().intl;
  // Order 1 puts the day first, so 5 March 1998 reads 05.03.98, with two digits for each part.
  putU16(intl.bytes, intl_field::kDateOrder, 1);
  intl.bytes[intl_field::kDateSeparator] = '.';
  intl.bytes[intl_field::kTimeSeparator] = ':';
  // Three bytes, so that the NUL is copied along with "pm".
  std::memcpy(intl.bytes + intl_field::kPmText, "pm", 3);
  std::string path = library("DT.PLX", function("T", "  call DATE$\n  call TIME$"));
  auto twelveHour = call(path, "T");
  // From here the hour is written as 14 instead of 02, and the "pm" text is no longer appended.
  putU16(intl.bytes, intl_field::kTimeFormat, 1);
  auto twentyFourHour = call(path, "T");
  // Released before the first ASSERT, which would leave the function on failure and keep the clock
  // fixed for the tests after this one.
  PltClockRelease();
  ASSERT_EQ(twelveHour.size(), 2u);
  EXPECT_EQ(twelveHour[0].text, "05.03.98");
  EXPECT_EQ(twelveHour[1].text, "02:05pm");
  ASSERT_EQ(twentyFourHour.size(), 2u);
  EXPECT_EQ(twentyFourHour[1].text, "14:05");
}

// VAL reads plain decimals without the C conversion; its answer must stay the conversion's, to the
// last bit, on both sides of where that reading ends (2^53, 19 digits, 22 decimals, an exponent).
TEST(ValTest, GivesTheCConversionsDouble) {
  // The fixed texts sit on the borders of the plain reading. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold; others have 19 or 20 digits, 22 or 23 decimals, or an exponent sign
  // without digits. Hexadecimal and "inf" must not be added, because strtod reads them and VAL
  // answers 0.0.
  std::vector<std::string> texts = {
      "0", "-0", "-0.0", "+7.", ".5", "-.25", "007", "12.50 rest", " \t\n42", "0.1", "0.3", "2.675",
      "123456.789", "9007199254740991", "9007199254740992", "9007199254740993", "9007199254740993.5",
      "1234567890123456789", "12345678901234567890", "0.0000000000000000000001", "0.00000000000000000000001",
      "1.0000000000000000000001", "4503599627370497.5", "1e5", "-2.5E-3", "1e", "1e+", "3.e2x", "1e400",
  };
  for (int i = 0; i < 5000; ++i) {
    // Amounts and names as the scripts read them: varying lengths of digits and decimals.
    unsigned long long x = 6364136223846793005ull * static_cast<unsigned long long>(i + 1) + 1442695040888963407ull;
    // The shift varies the length: unshifted values have up to 20 digits, while a shift by 47
    // leaves 17 bits, at most 131071. The product wraps modulo 2^64, so the texts are the same on
    // every run.
    std::string digits = std::to_string(x >> (i % 48));
    // The extra 1 lets the point also stand after the last digit. With four digits and i = 7 the
    // remainder of 7 by 5 is 2, so 1234 becomes 12.34; a remainder of 0 gives a text that begins
    // with the point.
    size_t point = static_cast<size_t>(i) % (digits.size() + 1);
    texts.push_back((i % 3 == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point));
  }
  for (const std::string& text : texts) {
    // No text in the list consists of blanks alone, so the search finds a position. A blank text
    // added later would give npos and a pointer outside the string.
    const double expected = std::strtod(text.c_str() + text.find_first_not_of(" \t\n"), nullptr);
    const double got = scriptVal(text.c_str());
    // Comparing bytes also tells -0.0 from 0.0, which == takes as equal, and accepts no rounding
    // difference in the last bit.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << ": " << got << " against " << expected;
  }
  // Only the first 255 characters are read.
  EXPECT_EQ(scriptVal((std::string(253, ' ') + "123").c_str()), 12.0);
}

// A value stack of its own and the context a built-in is called with on it.
struct CallStack {
  // The stack's entries lie here, so the block must live as long as the stack that is built on it.
  uint8_t block[kValueStackSize] = {};
  ValueStack stack{block, 0, 0};
  int32_t pc = 0;
  VariableBlock none;
  // Members are initialised in the order of declaration, so the context comes after the stack, pc
  // and variables it is made from. The tests push and pop through `stack` and see what the
  // built-in did through `context`.
  BuiltinContext context{0, 0, stack, pc, none};
};

// A function's text argument as the stack holds it: at most 255 characters up to its NUL, and empty
// when its bytes hold no NUL.
TEST(BuiltinDispatchTest, ReadsTextArgumentsUpToTheirNul) {
  struct Case {
    std::string bytes;
    WORD code;
    // Lengths serve for both kinds of function, so no case has to spell out a long text.
    int32_t expected;  // LEN, or LEN of the result for a text function
  };
  // The cut at 255 comes before the function's own work. Of 10 blanks and 290 letters, the first
  // 255 characters hold 10 blanks and 245 letters, so LTRIM$ leaves 245; trimming first would
  // leave 255. "abc" has no NUL among its bytes and reads as empty, while "ab" followed by a NUL
  // ends there, whatever bytes come after.
  const Case cases[] = {
      {std::string(300, 'a') + '\0', kBiLen, 255},
      {std::string(300, ' ') + '\0', kBiLTrim, 0},
      {std::string(10, ' ') + std::string(290, 'b') + '\0', kBiLTrim, 245},
      {"abc", kBiLen, 0},
      {std::string("ab\0cd\0", 6), kBiLen, 2},
  };
  for (const Case& c : cases) {
    CallStack call;
    ValueStack& stack = call.stack;
    // An entry may be longer than the 256 bytes of a text slot, here up to 301, so the limit is
    // met when the argument is read and not when it is pushed.
    ASSERT_TRUE(stack.push(kTypeText, c.bytes.data(), static_cast<WORD>(c.bytes.size())));
    CALLBUILTIN(call.context, c.code);
    // A text result is still on the stack and becomes the argument of LEN, so every case ends with
    // one long to pop.
    if (builtinResultType(c.code) == kTypeText) CALLBUILTIN(call.context, kBiLen);
    EXPECT_EQ(stack.count(), 1u);
    EXPECT_EQ(stack.popNumber(), c.expected) << builtinName(c.code) << " of " << c.bytes.size() << " bytes";
    // Checked after the pop, so that a failure of the pop itself is noticed as well.
    EXPECT_FALSE(stack.failed());
  }
}

// Arguments of longs and texts are read where they lie; any other entry as a pop reads it: a double
// cut for a number, a number as the empty text, a text as 0.
TEST(BuiltinDispatchTest, ReadsArgumentsOfEveryKindAsPopsReadThem) {
  struct Case {
    const char* name;
    WORD code;
    // Raw bytes, so a case can leave out the NUL that the text helper below appends.
    std::vector<std::pair<uint8_t, std::string>> entries;  // type and bytes, the first argument first
    // Null selects the long result, so an expected empty text has to be written as "" and not as
    // null.
    const char* text;                                     // the text result, or null
    int32_t number;                                       // else the long result
  };
  auto text = [](const std::string& t) { return std::make_pair(kTypeText, t + '\0'); };
  auto number = [](int32_t v) { return std::make_pair(kTypeLong, std::string(reinterpret_cast<const char*>(&v), 4)); };
  auto real = [](double v) { return std::make_pair(kTypeDouble, std::string(reinterpret_cast<const char*>(&v), 8)); };
  // 2.9 is cut to 2 and not rounded to 3, so MID$ starts at "b". The text "2" counts as 0 although
  // it looks like a number, and MID$ from position 0 gives the empty text. LEN of 12345 is 0 and
  // not 5, since a number is not turned into its digits. INSTR shows that arguments of mixed kinds
  // keep their order: "ab" is found at position 2 of "xaby".
  const Case cases[] = {
      {"longs and a text", kBiMid, {text("abcdef"), number(2), number(3)}, "bcd", 0},
      {"a double for a number", kBiMid, {text("abcdef"), real(2.9), number(3)}, "bcd", 0},
      {"a text for a number", kBiMid, {text("abcdef"), text("2"), number(3)}, "", 0},
      {"a number for a text", kBiLen, {number(12345)}, nullptr, 0},
      {"a text without its NUL", kBiLeft, {{kTypeText, "abc"}, number(2)}, "", 0},
      {"a text cut at 255", kBiLen, {text(std::string(300, 'a'))}, nullptr, 255},
      {"two texts after a number", kBiInstr, {number(1), text("xaby"), text("ab")}, nullptr, 2},
  };
  for (const Case& c : cases) {
    // A fresh stack for each case, so entries or a failure of one case cannot reach the next.
    CallStack call;
    ValueStack& stack = call.stack;
    for (const auto& [type, bytes] : c.entries) ASSERT_TRUE(stack.push(type, bytes.data(), static_cast<WORD>(bytes.size())));
    CALLBUILTIN(call.context, c.code);
    // Stops the test here if the count is wrong, because the pops below need an entry to read.
    ASSERT_EQ(stack.count(), 1u) << c.name;
    if (c.text != nullptr) {
      char got[kTextSlot];
      stack.popText(got);
      EXPECT_STREQ(got, c.text) << c.name;
    } else {
      EXPECT_EQ(stack.popNumber(), c.number) << c.name;
    }
    EXPECT_FALSE(stack.failed()) << c.name;
  }
}

// The answer is the last character left after trimming, as a signed value: 'x' is 120 and the byte
// E9 is -23. When nothing but blanks is given, the answer is 0 and the output is still written, as
// the empty text.
TEST(PlTrimTest, TrimsBothEndsAndAnswersTheLastCharacter) {
  char out[256];
  EXPECT_EQ(_PLTRIM("  x  ", out), 120);
  EXPECT_STREQ(out, "x");
  EXPECT_EQ(_PLTRIM("   ", out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(_PLTRIM(" ab\xe9 ", out), -23);
}

TEST(BuiltinNamesTest, EveryCodeHasItsName) {
  EXPECT_STREQ(builtinName(1001), "GetCurText$");
  EXPECT_STREQ(builtinName(1324), "FreePlxLibrary");
  EXPECT_STREQ(builtinName(2068), "MDIArrange");
  // The search by name ignores case, as the table spells this one GetCurText$, while builtinName
  // answers the table's spelling.
  EXPECT_EQ(builtinCode("getcurtext$"), 1001);
  EXPECT_EQ(builtinCode("SendClick"), 2063);
  EXPECT_EQ(builtinResultType(1007), kTypeDouble);
  EXPECT_EQ(builtinResultType(1293), kTypeText);
  EXPECT_EQ(builtinResultType(1282), kTypeLong);
}

}  // namespace
