// The turns of a loop whose body is run as one with its turn (decoded_code.h, LoopTurn::kernel):
// the counter and the variable the body stores are kept in registers from turn to turn.
#pragma once

#include <cstdint>
#include <cstring>

#include "script/decoded_code.h"
#include "script/operators.h"

namespace plt::script {

// Instructions of one turn: the body's, then the turn's own (its step, jmp and the comparison
// group's four).
inline unsigned kernelTurnLength(const LoopTurn& turn) { return (turn.kernel == kLongSumKernel ? 4u : 10u) + turn.length; }

// Turns of a loop as one: the values read from where the decoder found them, the counter and the
// stored variable in registers, written back at the end.
template <typename Value>
class KernelTurns {
 public:
  KernelTurns(const LoopTurn& turn, uint8_t* const* vp) : turn_(turn), vp_(vp) {
    const DecodedInstruction* body = turn.body;
    const DecodedInstruction* store = body + (turn.kernel == kLongSumKernel ? 3 : 9);
    counterAt_ = vp[turn.block[0]] + turn.operand[0];
    storedAt_ = vp[store->block] + store->operand;
    std::memcpy(&counter_, counterAt_, 4);
    std::memcpy(&stored_, storedAt_, sizeof stored_);
  }
  ~KernelTurns() {
    std::memcpy(storedAt_, &stored_, sizeof stored_);
    std::memcpy(counterAt_, &counter_, 4);
  }
  KernelTurns(const KernelTurns&) = delete;
  KernelTurns& operator=(const KernelTurns&) = delete;

  // The fixed value source `k` stands for when it reads a variable or literal pushed by `push`.
  void fix(unsigned k, const DecodedInstruction& push) {
    if (push.literal) {
      fixed_[k] = static_cast<Value>(push.operand);
    } else if (push.opcode == kOpPushDouble) {
      double value;
      std::memcpy(&value, vp_[push.block] + push.operand, 8);
      fixed_[k] = static_cast<Value>(value);
    } else {
      int32_t value;
      std::memcpy(&value, vp_[push.block] + push.operand, 4);
      fixed_[k] = static_cast<Value>(value);
    }
  }
  // The comparison's operand `j` (source `k`) when it is fixed.
  int32_t comparedFixed(unsigned j) const {
    int32_t value = turn_.literal[j];
    if (!turn_.isLiteral[j]) std::memcpy(&value, vp_[turn_.block[j + 1]] + turn_.operand[j + 1], 4);
    return value;
  }
  [[gnu::always_inline]] Value value(unsigned k) const {
    const uint8_t from = turn_.source[k];
    return from == kFromCounter ? static_cast<Value>(static_cast<int32_t>(counter_)) : from == kFromStored ? stored_ : fixed_[k];
  }
  // The increment and comparison: whether the loop goes on. `compared` holds the comparison's
  // fixed operands; `first` is the comparison's first source.
  [[gnu::always_inline]] bool turn(unsigned first, const int32_t* compared) {
    ++counter_;
    const int32_t a = turn_.source[first] == kFromCounter ? static_cast<int32_t>(counter_) : compared[0];
    const int32_t b = turn_.source[first + 1] == kFromCounter ? static_cast<int32_t>(counter_) : compared[1];
    return (turn_.signs >> (signOf(a, b) + 1)) & 1;
  }

  Value stored_;

 private:
  const LoopTurn& turn_;
  uint8_t* const* vp_;
  uint8_t* counterAt_;
  uint8_t* storedAt_;
  uint32_t counter_;
  Value fixed_[5] = {};
};

// Runs whole turns of the loop (body, then increment and comparison) for as long as the loop goes
// on and `*remaining` leaves room for a whole turn, each turn's instructions counted. Answers
// whether the loop goes on after the last turn run. The variables were found inside their blocks
// when decoding; the caller checked that the body's pushes fit on the stack.
inline bool runKernelTurns(const LoopTurn& turn, uint8_t* const* vp, unsigned long long* remaining) {
  const unsigned length = kernelTurnLength(turn);
  const unsigned long long turns = *remaining / length;
  unsigned long long ran = 0;
  bool goesOn = true;
  const DecodedInstruction* body = turn.body;
  if (turn.kernel == kLongSumKernel) {
    KernelTurns<int32_t> run(turn, vp);
    run.fix(0, body[0]);
    run.fix(1, body[1]);
    const int32_t compared[2] = {run.comparedFixed(0), run.comparedFixed(1)};
    const WORD code = body[2].operand;
    while (ran < turns && goesOn) {
      run.stored_ = sumOf(code, run.value(0), run.value(1));
      goesOn = run.turn(2, compared);
      ++ran;
    }
  } else {
    KernelTurns<double> run(turn, vp);
    const unsigned pushedAt[5] = {0, 1, 2, 5, 6};
    for (unsigned k = 0; k < 5; ++k) run.fix(k, body[pushedAt[k]]);
    const int32_t compared[2] = {run.comparedFixed(0), run.comparedFixed(1)};
    const WORD inner = body[3].operand, outer = body[4].operand, pair = body[7].operand, last = body[8].operand;
    auto operate = [](WORD code, double l, double r) {
      double result = 0.0;
      simpleRealOperator(code, l, r, &result);
      return result;
    };
    while (ran < turns && goesOn) {
      const double left = operate(outer, run.value(0), operate(inner, run.value(1), run.value(2)));
      run.stored_ = operate(last, left, operate(pair, run.value(3), run.value(4)));
      goesOn = run.turn(5, compared);
      ++ran;
    }
  }
  *remaining -= ran * length;
  return goesOn;
}

}  // namespace plt::script
