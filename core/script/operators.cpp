// The value stack's operators (see operators.h). Longs wrap at 32 bits; a long paired with a
// double is widened; texts join and compare with the Windows collation (lstrcmp).
#include "script/operators.h"

#include <cmath>

#include "win16.h"

namespace plt::script {

namespace {

int32_t wrap(uint32_t value) { return static_cast<int32_t>(value); }

bool isComparison(WORD code) { return code >= kOperEqual && code <= kOperNotEqual; }

// The result of `code` on two longs.
int32_t longResult(WORD code, int32_t l, int32_t r) {
  int32_t result = 0;
  if (simpleLongOperator(code, l, r, &result)) return result;
  switch (code) {
    case kOperDivide:
    case kOperIntDivide:
      // INT32_MIN / -1 does not fit: it wraps to INT32_MIN, as the 32-bit negation does.
      return r == 0 ? 0 : (r == -1 ? wrap(0u - static_cast<uint32_t>(l)) : l / r);
    case kOperModulo: return longModulo(l, r);
    case kOperPower: return (l == 0 && r == 0) ? 0 : truncateToLong(std::pow(static_cast<double>(l), r));
    default: return 0;  // the codes of no operator
  }
}

// At least one operand a double (or a stray text, read as 0.0).
void realOperator(ValueStack& stack, WORD code, double l, double r) {
  double result = 0.0;
  if (simpleRealOperator(code, l, r, &result)) {
    stack.pushDouble(result);
    return;
  }
  switch (code) {
    case kOperIntDivide: result = r == 0.0 ? 0.0 : std::trunc(l / r); break;
    case kOperModulo: result = std::fmod(l, r); break;
    case kOperPower: result = (l == 0.0 && r == 0.0) ? 0.0 : std::pow(l, r); break;
    case kOperAnd: result = truncateToLong(l) & truncateToLong(r); break;
    case kOperOr: result = truncateToLong(l) | truncateToLong(r); break;
    case kOperXor: result = truncateToLong(l) ^ truncateToLong(r); break;
    default: stack.pushLong(compareResult(code, signOf(l, r))); return;
  }
  stack.pushDouble(result);
}

// Joins two texts; the right one is cut so that the result has at most 255 characters.
void joinTexts(ValueStack& stack, const StackValue& l, const StackValue& r) {
  char joined[kTextSlot];
  size_t ln = l.isText() ? strnlen(l.text, kMaxText) : 0;
  std::memcpy(joined, l.isText() ? l.text : "", ln);
  size_t rn = r.isText() ? strnlen(r.text, kMaxText) : 0;
  if (rn > kMaxText - ln) rn = kMaxText - ln;
  std::memcpy(joined + ln, r.isText() ? r.text : "", rn);
  stack.pushText(joined, ln + rn);
}

void compareTexts(ValueStack& stack, WORD code, const StackValue& l, const StackValue& r) {
  char left[kTextSlot], right[kTextSlot];
  lstrcpyn(left, l.text, kTextSlot);
  lstrcpyn(right, r.isText() ? r.text : "", kTextSlot);
  int c = lstrcmp(left, right);
  stack.pushLong(compareResult(code, c < 0 ? -1 : (c > 0 ? 1 : 0)));
}

}  // namespace

void APPLYOPERATOR(ValueStack& stack, WORD code) {
  if (code < kFirstOperator || code > kLastOperator || code == kOperNone316) return;
  if (code == kOperNot) {
    stack.pushLong(stack.popNumber() == 0 ? 1 : 0);
    return;
  }
  if (code == kOperNegate) {
    StackValue v;
    if (!stack.pop(&v)) return;
    if (v.isLong()) {
      stack.pushLong(wrap(0u - static_cast<uint32_t>(v.number)));
    } else {
      stack.pushDouble(-v.asDouble());
    }
    return;
  }
  // Two longs, the usual case, are replaced by the result where they lie.
  if (int32_t left, right; stack.peekTwoLongs(&left, &right)) {
    stack.replaceTwoLongs(longResult(code, left, right));
    return;
  }
  StackValue r, l;
  if (!stack.pop(&r) || !stack.pop(&l)) return;
  if (code == kOperNone304 || code == kOperNone314 || code == kOperNone320) {
    stack.pushLong(0);
    return;
  }
  if (l.isLong() && r.isLong()) {
    stack.pushLong(longResult(code, l.number, r.number));
  } else if ((code == kOperAdd || code == kOperJoin) && (l.isText() || r.isText())) {
    joinTexts(stack, l, r);
  } else if (isComparison(code) && l.isText()) {
    compareTexts(stack, code, l, r);
  } else {
    realOperator(stack, code, l.isText() ? 0.0 : l.asDouble(), r.isText() ? 0.0 : r.asDouble());
  }
}

}  // namespace plt::script
