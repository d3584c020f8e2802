// The table of built-ins (script/builtins.h) is the one source of their facts: the dispatcher
// pops and pushes by each row, LANGREF gives out each row's syntax, and the compiler checks each
// call by it. Every row is put through all three.
#include <cstring>
#include <string>
#include <vector>

#include "forms/builtins/actions_executor.h"
#include "langref.h"
#include "pls_compiler.h"
#include "script/builtin_dispatch.h"
#include "script/script_state.h"
#include "script_test_support.h"

namespace {

using namespace plt::script;

// The letters a script call of the code takes (SizeOf, "*", takes one value of any kind).
std::string callLetters(WORD code) {
  if (const BuiltinFunction* function = builtinFunction(code)) {
    return std::strcmp(function->arguments, "*") == 0 ? "A" : function->arguments;
  }
  return commandArgumentLetters(code);
}

std::vector<WORD> everyCode() {
  std::vector<WORD> codes;
  for (const BuiltinFunction& function : kBuiltinFunctions) codes.push_back(function.code);
  for (const BuiltinCommand& command : kBuiltinCommands) codes.push_back(command.code);
  return codes;
}

constexpr int32_t kSentinel = 0x5A5A;

class BuiltinTableTest : public plt::script::testing::ScriptTest {
 protected:
  // Pushes one value per value-stack letter above a sentinel, dispatches the code and answers
  // what was left above the sentinel.
  std::vector<StackValue> dispatchedLeaves(WORD code) {
    std::vector<uint8_t> block(kValueStackSize);
    ValueStack stack(block.data(), 0, 0);
    stack.pushLong(kSentinel);
    ScriptState& state = scriptState();
    state.lastPushKind = kPushKindDouble;  // what SizeOf pops by
    for (char letter : callLetters(code)) {
      if (letter == 'S') stack.pushText("");
      if (letter == 'N' || letter == 'D' || letter == 'A') stack.pushLong(0);
    }
    int32_t pc = 0;
    VariableBlock variables;
    BuiltinContext context{window_, -1, stack, pc, variables};
    if (code >= kFirstCommand) {
      plt::forms::actionState().busy = true;  // the executor drops the command: only the popping is seen
      CALLCOMMAND(context, code);
      plt::forms::actionState().busy = false;
    } else {
      CALLBUILTIN(context, code);
    }
    std::vector<StackValue> left;
    StackValue v;
    while (stack.count() > 0 && stack.pop(&v)) left.insert(left.begin(), v);
    EXPECT_FALSE(left.empty() || left[0].number != kSentinel) << "popped below its arguments";
    if (!left.empty()) left.erase(left.begin());
    return left;
  }
};

TEST_F(BuiltinTableTest, TheDispatcherPopsAndPushesByEveryRow) {
  for (WORD code : everyCode()) {
    SCOPED_TRACE(builtinName(code));
    std::vector<StackValue> left = dispatchedLeaves(code);
    if (code >= kFirstCommand) {
      EXPECT_TRUE(left.empty());
    } else {
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].type, builtinFunction(code)->result);
    }
  }
}

TEST(BuiltinTable, LangrefGivesEveryRowsNameAndSyntax) {
  for (WORD code : everyCode()) {
    SCOPED_TRACE(builtinName(code));
    EXPECT_STREQ(langref::nameOf(code), builtinName(code));
    EXPECT_EQ(langref::idOf(builtinName(code)), code);
    std::string letters = callLetters(code);
    langref::SyntaxRecord record;
    ASSERT_TRUE(langref::syntaxOf(code, &record));
    ASSERT_EQ(record.maximum, static_cast<int16_t>(letters.size()));
    for (size_t k = 0; k < letters.size(); ++k) {
      int16_t wanted = letters[k] == 'S' ? langref::kArgString
                       : letters[k] == 'R' ? langref::kArgRecord
                       : letters[k] == 'A' ? langref::kArgAny
                                           : langref::kArgNumber;
      EXPECT_EQ(record.types[k], wanted) << "argument " << k + 1;
    }
  }
}

// A call of the code as a statement (commands) or in an assignment (functions).
std::string callSource(WORD code, const std::vector<std::string>& arguments) {
  std::string list;
  for (const std::string& a : arguments) list += (list.empty() ? "" : ", ") + a;
  std::string call = code >= kFirstCommand ? std::string(builtinName(code)) + " " + list
                                           : "x = " + std::string(builtinName(code)) + "(" + list + ")";
  return "SUB A()\n  " + call + "\nEND SUB\n";
}

TEST(BuiltinTable, TheCompilerChecksEveryCallByItsRow) {
  for (WORD code : everyCode()) {
    SCOPED_TRACE(builtinName(code));
    std::string letters = callLetters(code);
    std::vector<std::string> tooMany(letters.size() + 1, "0");
    pltcomp::Compilation c = pltcomp::compileSource(callSource(code, tooMany));
    ASSERT_FALSE(c.ok);
    std::string count = std::to_string(letters.size()) + " arguments, not " + std::to_string(tooMany.size());
    EXPECT_NE(c.message.find(count), std::string::npos) << c.message;
    if (letters.empty() || letters[0] == 'A' || letters[0] == 'R') continue;
    // A first argument of the wrong kind, the others left out or given as the row wants them.
    std::vector<std::string> wrongFirst;
    for (char letter : letters) wrongFirst.push_back(letter == 'S' ? "\"\"" : "0");
    wrongFirst[0] = letters[0] == 'S' ? "0" : "\"\"";
    c = pltcomp::compileSource(callSource(code, wrongFirst));
    ASSERT_FALSE(c.ok);
    std::string kind = letters[0] == 'S' ? "is a text" : "is a number";
    EXPECT_NE(c.message.find("argument 1 of " + std::string(builtinName(code)) + " " + kind), std::string::npos)
        << c.message;
  }
}

}  // namespace
