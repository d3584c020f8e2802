// Calls into procedures declared in native libraries (instruction 21): the arguments the
// compiled code pushed are taken off the value stack, the library is loaded, the procedure found
// and called, the library freed, and a result of the declared type pushed: a text for STRING, a
// number (a double) otherwise; nothing for a SUB. A library or procedure that cannot be found is
// reported in a message box and gives 0 or an empty text; so does a call whose variable
// addresses fall outside the script's variables, without a message.
#pragma once

#include "script/value_stack.h"
#include "wintypes.h"

namespace plt::script {
// Declaration entry `index` of block E; an index outside block E changes nothing.
void CALLDECLAREDPROCEDURE(HWND formWindow, ValueStack& stack, const VariableBlock& variables, HGLOBAL declarations,
                           WORD index, WORD baseAdjustment);
}  // namespace plt::script
