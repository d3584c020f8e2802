// Dispatch of built-in functions (instruction 15, codes 1001 to 1324) and built-in commands
// (instruction 16, codes 2001 to 2068): arguments are popped from the value stack last argument
// first, the worker runs, and a function pushes exactly one result ('C' for names ending in "$";
// 'D' for VAL, GetVal, SQLValReal and the numeric functions 1145 to 1157; else 'N').
#pragma once

#include "script/value_stack.h"
#include "wintypes.h"

namespace plt::script {

constexpr WORD kFirstBuiltin = 1001;
constexpr WORD kLastBuiltin = 1324;
constexpr WORD kFirstCommand = 2001;
constexpr WORD kLastCommand = 2068;
constexpr WORD kSwitchContext = 1186;
constexpr WORD kChain = 2001;
constexpr WORD kClose = 2004;
constexpr WORD kModalPopup = 2042;

// What a built-in sees of the run that calls it.
struct BuiltinContext {
  HWND formWindow;
  int16_t objectIndex;
  ValueStack& stack;
  int32_t& pc;                 // set to -1 to end the run
  const VariableBlock& variables;  // B when the library has it, else A (record arguments)
};

// The kind of result a function code pushes: 'N', 'D' or 'C'.
uint8_t builtinResultType(WORD code);
// The script name of a function or command code, "" for other codes.
const char* builtinName(WORD code);
// The code of a function or command name (compared without regard to case), 0 when none.
WORD builtinCode(const char* name);

}  // namespace plt::script

void CALLBUILTIN(plt::script::BuiltinContext& context, WORD code);
void CALLCOMMAND(plt::script::BuiltinContext& context, WORD code);
