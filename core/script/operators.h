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
[[gnu::always_inline]] inline bool simpleLongOperator(WORD code, int32_t l, int32_t r, int32_t* result) {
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

// The sum, difference or product of two longs (wrapping at 32 bits) as the groups that compute
// one of the three choose it, without a jump through a table.
[[gnu::always_inline]] inline int32_t sumOf(WORD code, int32_t a, int32_t b) {
  const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  uint32_t result = ua + ub;
  if (code == kOperSubtract) result = ua - ub;
  if (code == kOperMultiply) result = ua * ub;
  return static_cast<int32_t>(result);
}

// The remainder of two longs as MOD gives it, with the sign of the left operand: 0 for a zero
// divisor and for -1 (whose remainder of the smallest long does not fit the processor's division).
[[gnu::always_inline]] inline int32_t longModulo(int32_t l, int32_t r) { return (r == 0 || r == -1) ? 0 : l % r; }

// 1 or 0: comparison `code` (kOperEqual to kOperNotEqual) on the sign of left against right.
inline int32_t compareResult(WORD code, int sign) {
  switch (code) {
    case kOperEqual: return sign == 0;
    case kOperGreaterEqual: return sign >= 0;
    case kOperGreater: return sign > 0;
    case kOperLessEqual: return sign <= 0;
    case kOperLess: return sign < 0;
    default: return sign != 0;
  }
}

// -1, 0 or 1; values that are neither less nor greater (NaN) compare equal.
template <typename T>
int signOf(T left, T right) {
  return left < right ? -1 : (left > right ? 1 : 0);
}

// The result of the sum, difference, product or quotient (a zero divisor gives 0.0) of two
// doubles; false for the other operators.
[[gnu::always_inline]] inline bool simpleRealOperator(WORD code, double l, double r, double* result) {
  switch (code) {
    case kOperAdd:
    case kOperJoin: *result = l + r; return true;
    case kOperSubtract: *result = l - r; return true;
    case kOperMultiply: *result = l * r; return true;
    case kOperDivide: *result = r == 0.0 ? 0.0 : l / r; return true;
    default: return false;
  }
}

}  // namespace plt::script
