// Dispatch of built-in functions (instruction 15, codes 1001 to 1324) and built-in commands
// (instruction 16, codes 2001 to 2068) by their rows in builtins.h: arguments are popped from the
// value stack last argument first, the worker runs, and a function pushes exactly one result of
// its row's result type; a command's texts go to the form command executor.
#pragma once

#include "script/builtins.h"
#include "script/value_stack.h"
#include "wintypes.h"

namespace plt::script {

// What a built-in sees of the run that calls it.
struct BuiltinContext {
  HWND formWindow;
  int16_t objectIndex;
  ValueStack& stack;
  int32_t& pc;                 // set to -1 to end the run
  const VariableBlock& variables;  // B when the library has it, else A (record arguments)
};

}  // namespace plt::script

void CALLBUILTIN(plt::script::BuiltinContext& context, WORD code);
void CALLCOMMAND(plt::script::BuiltinContext& context, WORD code);
