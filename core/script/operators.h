// The operators of instruction 13 (codes 298 to 320, plx_instructions.h) on the value stack.
#pragma once

#include "script/value_stack.h"

namespace plt::script {

// Pops the operands (the lower entry is the left one), pushes the result. Codes outside 298 to
// 320 change nothing. Never fails by itself: a division by zero gives 0 or 0.0; a missing operand
// sets the stack's failure flag.
void APPLYOPERATOR(ValueStack& stack, WORD code);

// The result of operator `code` on two longs for the operators that need nothing but the two
// values (sum, difference, product, bitwise and comparisons; longs wrap at 32 bits); false for
// the others. Inline: the interpreter runs it for nearly every operator.
inline bool simpleLongOperator(WORD code, int32_t l, int32_t r, int32_t* result) {
  const uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
  switch (code) {
    case kOperAdd:
    case kOperJoin: *result = static_cast<int32_t>(ul + ur); return true;
    case kOperSubtract: *result = static_cast<int32_t>(ul - ur); return true;
    case kOperMultiply: *result = static_cast<int32_t>(ul * ur); return true;
    case kOperAnd: *result = l & r; return true;
    case kOperOr: *result = l | r; return true;
    case kOperXor: *result = l ^ r; return true;
    case kOperEqual: *result = l == r; return true;
    case kOperGreaterEqual: *result = l >= r; return true;
    case kOperGreater: *result = l > r; return true;
    case kOperLessEqual: *result = l <= r; return true;
    case kOperLess: *result = l < r; return true;
    case kOperNotEqual: *result = l != r; return true;
    default: return false;
  }
}

}  // namespace plt::script
