// The operators of instruction 13 (codes 298 to 320, plx_instructions.h) on the value stack.
#pragma once

#include "script/value_stack.h"

namespace plt::script {

// Pops the operands (the lower entry is the left one), pushes the result. Codes outside 298 to
// 320 change nothing. Never fails by itself: a division by zero gives 0 or 0.0; a missing operand
// sets the stack's failure flag.
void APPLYOPERATOR(ValueStack& stack, WORD code);

}  // namespace plt::script
