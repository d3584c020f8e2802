// What the interpreter needs of calls into declared outside procedures (instruction 21) before
// that caller is written: the arguments the compiled code pushed are taken off the value stack
// and a result of the declared type is pushed (0, 0.0 or the empty text), as for a procedure that
// could not be found.
#pragma once

#include "script/value_stack.h"
#include "wintypes.h"

namespace plt::script {
// Declaration entry `index` of block E: pops its parameter count of entries and pushes one result
// by its result type (none for type 0). An index outside block E changes nothing.
void CALLDECLAREDPROCEDURE(HWND formWindow, ValueStack& stack, const VariableBlock& variables, HGLOBAL declarations,
                           WORD index, WORD baseAdjustment);
}  // namespace plt::script
