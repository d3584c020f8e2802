// Decoding block C for the threaded interpreter (see decoded_code.h).
#include "script/decoded_code.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "script/builtins.h"
#include "script/builtins_in_place.h"
#include "script/operators.h"
#include "script/plx_instructions.h"
#include "script/script_state.h"

namespace plt::script {

namespace {

// Decoded libraries kept per task before the cache starts over (runs hold on to what they use).
constexpr size_t kMaxCachedLibraries = 64;

Handler operatorHandler(WORD code) {
  switch (code) {
    case kOperAdd: return Handler::kAdd;
    case kOperSubtract: return Handler::kSubtract;
    case kOperMultiply: return Handler::kMultiply;
    case kOperDivide: return Handler::kDivide;
    case kOperJoin: return Handler::kJoin;
    case kOperEqual: return Handler::kEqual;
    case kOperGreaterEqual: return Handler::kGreaterEqual;
    case kOperGreater: return Handler::kGreater;
    case kOperLessEqual: return Handler::kLessEqual;
    case kOperLess: return Handler::kLess;
    case kOperNotEqual: return Handler::kNotEqual;
    case kOperModulo: return Handler::kModulo;
    default: return Handler::kGeneric;
  }
}

Handler handlerFor(uint8_t opcode, uint8_t flags, WORD operand) {
  // An indirect operand is read from its variable while running.
  if (isIndirect(flags)) return Handler::kGeneric;
  switch (opcode) {
    case kOpPushLong: return flags == kFlagImmediate ? Handler::kPushLongImmediate : Handler::kPushLong;
    case kOpPushDouble: return Handler::kPushDouble;
    case kOpPushString: return Handler::kPushString;
    case kOpPopLong: return Handler::kPopLong;
    case kOpPopDouble: return Handler::kPopDouble;
    case kOpPopString: return Handler::kPopString;
    case kOpJump: return Handler::kJump;
    case kOpJumpIfZero: return Handler::kJumpIfZero;
    case kOpOperator: return operatorHandler(operand);
    case kOpReturn: return Handler::kReturn;
    case kOpBuiltin:
      if (builtinRunsInPlace(operand)) return Handler::kBuiltinInPlace;
      return builtinIsPure(operand) ? Handler::kPureBuiltin : Handler::kBuiltin;
    case kOpEnd: return Handler::kEnd;
    case kOpPushImmediate: return Handler::kPushNumber;
    case kOpIncLong: return Handler::kIncLong;
    default: return opcode == kOpNop || opcode > kLastOpcode ? Handler::kNop : Handler::kGeneric;
  }
}

bool isLongPush(const uint8_t* raw) { return raw[0] == kOpPushLong && !isIndirect(raw[1]); }
bool isDirect(const uint8_t* raw, uint8_t opcode) { return raw[0] == opcode && !isIndirect(raw[1]); }
WORD operandOf(const uint8_t* raw) { return static_cast<WORD>(raw[2] | (raw[3] << 8)); }

// A sum, difference or product: what the groups of two longs and an operator compute.
bool isSum(WORD code) { return code == kOperAdd || code == kOperSubtract || code == kOperMultiply; }

// An operator instruction for a sum, difference, product or quotient.
bool isArithmetic(const uint8_t* raw) {
  return isDirect(raw, kOpOperator) && (isSum(operandOf(raw)) || operandOf(raw) == kOperDivide);
}

// An operator that joins two texts.
bool isJoin(const uint8_t* raw) {
  return isDirect(raw, kOpOperator) && (operandOf(raw) == kOperJoin || operandOf(raw) == kOperAdd);
}

// An operator instruction that compares.
bool isComparison(const uint8_t* raw) {
  return isDirect(raw, kOpOperator) && operandOf(raw) >= kOperEqual && operandOf(raw) <= kOperNotEqual;
}

bool isLongSourcePush(const uint8_t* raw) { return isLongPush(raw) || isDirect(raw, kOpPushImmediate); }

// How many instructions from `raw` on (at most `left`) pass the test.
template <typename Test>
DWORD rowLength(const uint8_t* raw, DWORD left, Test test) {
  DWORD n = 0;
  while (n < left && n < kMaxRowLength && test(raw + n * kInstructionSize)) ++n;
  return n;
}

// The group the instructions from `raw` on form (the plain handler when none); `left` counts
// the instructions from `raw` to the end of the code.
Handler groupHandler(const uint8_t* raw, DWORD left, Handler plain) {
  const uint8_t* next = raw + kInstructionSize;
  if (left >= 2 && isDirect(raw, kOpIncLong) && isDirect(next, kOpJump)) return Handler::kIncrementJump;
  if (left >= 2 && isDirect(raw, kOpOperator) && isSum(operandOf(raw))) {
    if (isDirect(next, kOpPopLong)) return Handler::kOperateStore;
    if (isDirect(next, kOpJump)) return Handler::kOperateJump;
  }
  if (left >= 2 && isLongPush(raw) && isDirect(next, kOpPopLong)) {
    return left >= 3 && isDirect(next + kInstructionSize, kOpJump) ? Handler::kMoveLongJump : Handler::kMoveLong;
  }
  if (left >= 2 && isDirect(raw, kOpBuiltin) && operandOf(raw) == kBiStr && isDirect(next, kOpBuiltin) &&
      operandOf(next) == kBiLTrim) {
    return left >= 3 && isJoin(next + kInstructionSize) ? Handler::kLongTextJoin : Handler::kLongText;
  }
  if (left >= 2 && isDirect(raw, kOpPushString) && isDirect(next, kOpBuiltin) && operandOf(next) == kBiLen) {
    return Handler::kTextLength;
  }
  if (left >= 4 && isDirect(raw, kOpPushString) && isDirect(next, kOpPushString)) {
    const uint8_t* op = next + kInstructionSize;
    const uint8_t* last = op + kInstructionSize;
    bool joins = isJoin(op);
    bool sameVariable = isDirect(last, kOpPopString) && operandOf(last) == operandOf(raw) &&
                        (last[1] & kFlagBlockB) == (raw[1] & kFlagBlockB);
    return joins && sameVariable ? Handler::kAppendText : plain;
  }
  if (left >= 2 && isDirect(raw, kOpPushString) && isJoin(next)) return Handler::kPushJoin;
  if (left >= 3 && raw[0] == kOpPushLong && raw[1] == kFlagImmediate && isComparison(next) &&
      isDirect(next + kInstructionSize, kOpJumpIfZero)) {
    return Handler::kLiteralCompareJump;
  }
  auto pushesVariable = [](const uint8_t* at) { return isLongPush(at) || isDirect(at, kOpPushDouble); };
  if (left >= 5 && pushesVariable(raw) && pushesVariable(next) && pushesVariable(next + kInstructionSize) &&
      isArithmetic(next + 2 * kInstructionSize) && isArithmetic(next + 3 * kInstructionSize)) {
    return Handler::kPushTripleOperate;
  }
  if (left >= 4 && pushesVariable(raw) && pushesVariable(next) && isArithmetic(next + kInstructionSize) &&
      isArithmetic(next + 2 * kInstructionSize)) {
    return Handler::kPushPairOperate;
  }
  if (left >= 2 && pushesVariable(raw) && isArithmetic(next)) {
    const uint8_t* after = next + kInstructionSize;
    if (left >= 3 && isArithmetic(after)) return Handler::kPushOperateTwice;
    bool stores = isDirect(after, kOpPopLong) || isDirect(after, kOpPopDouble);
    return left >= 3 && stores ? Handler::kPushOperateStore : Handler::kPushOperate;
  }
  if (left < 4 || !isLongPush(raw) || !isLongPush(next) || !isDirect(next + kInstructionSize, kOpOperator)) return plain;
  const uint8_t* last = next + 2 * kInstructionSize;
  WORD code = operandOf(next + kInstructionSize);
  if (code >= kOperEqual && code <= kOperNotEqual && isDirect(last, kOpJumpIfZero)) return Handler::kCompareJump;
  if (isSum(code) && isDirect(last, kOpPopLong)) {
    return Handler::kArithmeticStore;
  }
  return plain;
}

// The signs of left against right (bit 0 less, bit 1 equal, bit 2 greater) for which comparison
// `code` is true.
WORD comparisonSigns(WORD code) {
  WORD signs = 0;
  for (int sign = -1; sign <= 1; ++sign) {
    if (compareResult(code, sign)) signs = static_cast<WORD>(signs | (1u << (sign + 1)));
  }
  return signs;
}

// A row of two or more long pushes or pops from `raw` on: its handler and length. A row of
// pushes leaves its last two to an operator group that follows.
void rowHandler(const uint8_t* raw, DWORD left, Handler* handler, WORD* length) {
  DWORD pushes = rowLength(raw, left, isLongSourcePush);
  if (pushes >= 2) {
    const uint8_t* lastTwo = raw + (pushes - 2) * kInstructionSize;
    Handler after = groupHandler(lastTwo, left - (pushes - 2), Handler::kGeneric);
    if (after == Handler::kCompareJump || after == Handler::kArithmeticStore || after == Handler::kPushPairOperate) {
      pushes -= 2;
    }
  }
  DWORD pops = rowLength(raw, left, [](const uint8_t* r) { return isDirect(r, kOpPopLong); });
  if (pushes >= 2) {
    *length = static_cast<WORD>(pushes);
    const uint8_t* after = raw + pushes * kInstructionSize;
    bool more = left > pushes;
    if (left > pushes + 1 && isDirect(after, kOpOperator) && isSum(operandOf(after)) &&
        isDirect(after + kInstructionSize, kOpJump)) {
      *handler = Handler::kPushLongsOperateJump;
    } else if (more && isDirect(after, kOpJump)) {
      *handler = Handler::kPushLongsJump;
    } else if (more && isDirect(after, kOpReturn)) {
      *handler = Handler::kPushLongsReturn;
    } else {
      *handler = Handler::kPushLongs;
    }
  } else if (pops >= 2) {
    *handler = Handler::kPopLongs;
    *length = static_cast<WORD>(pops);
  }
}

// The variable of the instruction at `at`, `width` bytes, widens the end of what the row or group
// of `first` reads and writes in its block.
void noteVariable(const uint8_t* at, DWORD width, DecodedInstruction* first) {
  DWORD& end = first->rowEnd[(at[1] & kFlagBlockB) ? 1 : 0];
  end = std::max<DWORD>(end, operandOf(at) + width);
}

// What the long pushes and pops among the `n` instructions from `raw` on read and write, for the
// first instruction of their row or group.
void noteRow(const uint8_t* raw, DWORD n, DecodedInstruction* first) {
  for (DWORD k = 0; k < n; ++k) {
    const uint8_t* at = raw + k * kInstructionSize;
    if (at[0] != kOpPushLong && at[0] != kOpPushImmediate && at[0] != kOpPopLong) continue;
    if (at[0] == kOpPushLong) {
      first->rowPushes |= kRowPushesLong;
      if (at[1] == kFlagImmediate) first->rowPushes |= kRowPushesImmediate;
    }
    if (at[0] == kOpPushImmediate || (at[0] == kOpPushLong && at[1] == kFlagImmediate)) continue;
    noteVariable(at, 4, first);
  }
}

// The `pushes` pushl and pushd from `raw` on under two operators, and the popl or popd `store`
// that follows them (null for none): where their variables end, what the pushes leave for SizeOf
// (kRowPushesLong for the last one's kind) and whether the arithmetic is on doubles (kRowReal).
void noteOperands(const uint8_t* raw, DWORD pushes, const uint8_t* store, DecodedInstruction* first) {
  bool realPair = false;
  for (DWORD k = 0; k < pushes; ++k) {
    const uint8_t* at = raw + k * kInstructionSize;
    const bool real = at[0] == kOpPushDouble;
    if (real && k + 2 >= pushes) realPair = true;  // the last two meet the first operator
    if (!real && at[1] == kFlagImmediate) {
      first->rowPushes |= kRowPushesImmediate;
    } else {
      noteVariable(at, real ? 8 : 4, first);
    }
  }
  if (raw[(pushes - 1) * kInstructionSize] == kOpPushLong) first->rowPushes |= kRowPushesLong;
  if (store != nullptr) noteVariable(store, store[0] == kOpPopDouble ? 8 : 4, first);
  if (realPair && (store == nullptr || store[0] == kOpPopDouble)) first->rowPushes |= kRowReal;
}

// A variable: its block, offset and width.
struct Place {
  uint8_t block;
  WORD offset;
  DWORD width;
  bool same(const Place& o) const { return block == o.block && offset == o.offset && width == o.width; }
  bool overlaps(const Place& o) const {
    return block == o.block && offset < o.offset + o.width && o.offset < offset + width;
  }
};

Place placeOf(const DecodedInstruction& at) {
  const bool real = at.opcode == kOpPushDouble || at.opcode == kOpPopDouble;
  return Place{at.block, at.operand, real ? 8u : 4u};
}

// Where a value that the body or comparison of a loop run as one reads comes from: a literal, or
// the variable `place`. False for a variable that overlaps the counter or the stored variable
// without being it, which the turns could not keep in registers.
bool turnSource(bool literal, const Place& place, const Place& counter, const Place& stored, uint8_t* out) {
  *out = kFromFixed;
  if (literal) return true;
  if (place.same(counter)) *out = kFromCounter;
  if (place.same(stored)) *out = kFromStored;
  return *out != kFromFixed || (!place.overlaps(counter) && !place.overlaps(stored));
}

// The pushes a body run as one reads, in their order (their count answered), and its store; the
// groups the decoder made tell its shape.
unsigned kernelPushes(uint8_t kernel, const DecodedInstruction* body, const DecodedInstruction** pushes,
                      const DecodedInstruction** store) {
  if (kernel == kLongSumKernel) {
    pushes[0] = body, pushes[1] = body + 1, *store = body + 3;
    return 2;
  }
  pushes[0] = body, pushes[1] = body + 1, pushes[2] = body + 2, pushes[3] = body + 5, pushes[4] = body + 6;
  *store = body + 9;
  return 5;
}

// The kernel for the loop whose body starts at `body` and whose own increment is at `increment`.
// The variables of the groups of doubles (which check theirs while running) must lie inside their
// blocks.
uint8_t kernelFor(const std::vector<Handler>& groups, const DecodedInstruction* code, DWORD body, DWORD increment,
                  const DWORD* blockSizes) {
  if (groups[body] == Handler::kArithmeticStore && body + 4 == increment) return kLongSumKernel;
  auto realGroup = [&](DWORD at, Handler group, WORD stores) {
    const DecodedInstruction& first = code[at];
    return groups[at] == group && first.target == stores && (first.rowPushes & kRowReal) &&
           first.rowEnd[0] <= blockSizes[0] && first.rowEnd[1] <= blockSizes[1];
  };
  if (body + 10 == increment && realGroup(body, Handler::kPushTripleOperate, 0) &&
      realGroup(body + 5, Handler::kPushPairOperate, 1)) {
    return kRealSumKernel;
  }
  return kNoKernel;
}

// Marks the turn whose body, from `body` on, is run as one with its turn, the increment at
// `increment`: every variable it reads must be the counter, the stored variable or apart from
// both, the stored variable apart from the counter, and the comparison must not read it.
void noteKernel(const std::vector<Handler>& groups, const DecodedInstruction* code, DWORD body, DWORD increment,
                const DWORD* blockSizes, LoopTurn* turn) {
  const uint8_t kernel = kernelFor(groups, code, body, increment, blockSizes);
  if (kernel == kNoKernel) return;
  const DecodedInstruction* pushes[5];
  const DecodedInstruction* storeAt = nullptr;
  const unsigned n = kernelPushes(kernel, code + body, pushes, &storeAt);
  const Place counter{turn->block[0], turn->operand[0], 4}, stored = placeOf(*storeAt);
  if (stored.overlaps(counter)) return;
  WORD room = 0, highest = 0;
  for (unsigned j = 0; j < n; ++j) {
    if (!turnSource(pushes[j]->literal, placeOf(*pushes[j]), counter, stored, &turn->source[j])) return;
    // The first three pushes stand on the stack together; the last two above the first result.
    room = static_cast<WORD>(room + (pushes[j]->opcode == kOpPushDouble ? 11 : 7));
    if (j == 2) highest = room, room = 11;
  }
  for (unsigned j = 0; j < 2; ++j) {
    const Place compared{turn->block[j + 1], turn->operand[j + 1], 4};
    uint8_t& source = turn->source[n + j];
    if (!turnSource(turn->isLiteral[j], compared, counter, stored, &source) || source == kFromStored) return;
  }
  turn->bodyRoom = std::max(room, highest);
  turn->bodyImmediate = ((code[body].rowPushes | (kernel == kRealSumKernel ? code[body + 5].rowPushes : 0)) &
                         kRowPushesImmediate) != 0;
  turn->kernel = kernel;
}

// Whether the instructions from `at` on step a counter by one and jump back to a comparison group
// (pushl v, pushl #1, op add, popl v, jmp i), as a WHILE loop ends its turn: a turn of its
// own, as incl v and jmp i are. The sum stored was made a group only with v inside its block.
bool stepsByOne(const std::vector<Handler>& groups, const DecodedInstruction* code, DWORD at, DWORD count) {
  if (groups[at] != Handler::kArithmeticStore || at + 4 >= count || groups[at + 4] != Handler::kJump) return false;
  const DecodedInstruction* step = code + at;
  return !step[0].literal && step[1].literal && step[1].operand == 1 && step[2].operand == kOperAdd &&
         placeOf(step[3]).same(placeOf(step[0])) && groups[step[4].target] == Handler::kCompareJump;
}

std::shared_ptr<const DecodedCode> decode(const uint8_t* code, DWORD count, const DWORD* blockSizes,
                                          const void* const* handlers) {
  auto decoded = std::make_shared<DecodedCode>();
  decoded->source.assign(code, code + static_cast<size_t>(count) * kInstructionSize);
  decoded->blockSizes[0] = blockSizes[0];
  decoded->blockSizes[1] = blockSizes[1];
  decoded->instructions.resize(static_cast<size_t>(count) + 1);
  std::vector<Handler> groups(static_cast<size_t>(count) + 1, Handler::kNoInstruction);  // each one's handler
  for (DWORD i = 0; i < count; ++i) {
    const uint8_t* raw = code + static_cast<size_t>(i) * kInstructionSize;
    DecodedInstruction& out = decoded->instructions[i];
    out.opcode = raw[0];
    out.flags = raw[1];
    out.operand = static_cast<WORD>(raw[2] | (raw[3] << 8));
    out.target = out.operand < count ? out.operand : static_cast<WORD>(count);
    out.block = (out.flags & kFlagBlockB) ? 1 : 0;
    out.plain = handlerFor(out.opcode, out.flags, out.operand);
    Handler group = groupHandler(raw, count - i, out.plain);
    out.literal = out.opcode == kOpPushImmediate || (out.opcode == kOpPushLong && out.flags == kFlagImmediate);
    if (group == out.plain) {
      rowHandler(raw, count - i, &group, &out.target);
      if (group != out.plain) noteRow(raw, out.target, &out);
    } else if (group == Handler::kCompareJump || group == Handler::kArithmeticStore) {
      noteRow(raw, 4, &out);
    } else if (group == Handler::kMoveLong || group == Handler::kMoveLongJump) {
      noteRow(raw, 2, &out);
    }
    if (group == Handler::kCompareJump) out.target = comparisonSigns(operandOf(raw + 2 * kInstructionSize));
    if (group == Handler::kLiteralCompareJump) out.target = comparisonSigns(operandOf(raw + kInstructionSize));
    if (group == Handler::kPushPairOperate || group == Handler::kPushTripleOperate) {
      const DWORD length = group == Handler::kPushPairOperate ? 4 : 5;
      const uint8_t* after = raw + length * kInstructionSize;
      out.target = count - i > length && (isDirect(after, kOpPopLong) || isDirect(after, kOpPopDouble)) ? 1 : 0;
      noteOperands(raw, length - 2, out.target != 0 ? after : nullptr, &out);
    }
    // A row or group whose variables are not all inside their blocks runs its instructions one by
    // one, each checked (and the run failed) as it comes. Pushes under two operators check theirs
    // while running.
    const bool operands = group == Handler::kPushPairOperate || group == Handler::kPushTripleOperate;
    if (!operands && (out.rowEnd[0] > blockSizes[0] || out.rowEnd[1] > blockSizes[1])) {
      group = out.plain;
      out.target = out.operand < count ? out.operand : static_cast<WORD>(count);
    }
    out.handler = handlers[static_cast<size_t>(group)];
    groups[i] = group;
  }
  DecodedInstruction& end = decoded->instructions[count];
  end = DecodedInstruction{};
  end.plain = Handler::kNoInstruction;
  end.handler = handlers[static_cast<size_t>(end.plain)];
  for (DecodedInstruction& instruction : decoded->instructions) {
    if (instruction.opcode == kOpJump || instruction.opcode == kOpJumpIfZero) {
      instruction.destination = &decoded->instructions[instruction.target];
    }
  }
  std::vector<DWORD> turnsAt;  // the increments whose turn gets a record
  // An increment and jump back to a comparison group runs the comparison too; a row of pushes
  // jumping to a row of pops runs the pops too; a long moved and a jump to a row of pushes ending
  // in a return, and a sum stored or a variable operated on and stored just before such a row,
  // enter that row directly.
  for (DWORD i = 0; i + 1 < count; ++i) {
    DecodedInstruction& first = decoded->instructions[i];
    const DecodedInstruction& jump = decoded->instructions[i + 1];
    if (groups[i] == Handler::kIncrementJump && groups[jump.target] == Handler::kCompareJump) {
      first.handler = handlers[static_cast<size_t>(Handler::kIncrementCompare)];
      if (first.operand + 4u <= blockSizes[first.block]) turnsAt.push_back(i);
    }
    if (stepsByOne(groups, decoded->instructions.data(), i, count)) turnsAt.push_back(i);
    if (groups[i] == Handler::kMoveLongJump && groups[decoded->instructions[i + 2].target] == Handler::kPushLongsReturn) {
      first.handler = handlers[static_cast<size_t>(Handler::kMoveLongReturn)];
    }
    if (groups[i] == Handler::kArithmeticStore && i + 4 < count && groups[i + 4] == Handler::kPushLongsReturn) {
      first.handler = handlers[static_cast<size_t>(Handler::kArithmeticStoreReturn)];
    }
    if (groups[i] == Handler::kPushOperateStore && i + 3 < count && groups[i + 3] == Handler::kPushLongsReturn) {
      first.handler = handlers[static_cast<size_t>(Handler::kPushOperateStoreReturn)];
    }
    const bool operates = groups[i] == Handler::kPushLongsOperateJump;
    if (operates || groups[i] == Handler::kPushLongsJump) {
      const DecodedInstruction& rowJump = decoded->instructions[i + first.target + (operates ? 1 : 0)];
      if (groups[rowJump.target] == Handler::kPopLongs) {
        first.handler = handlers[static_cast<size_t>(operates ? Handler::kPushLongsOperateCall : Handler::kPushLongsCall)];
      }
    }
  }
  // A row of pops whose first variable the comparison group after it pushes first.
  for (DWORD i = 0; i < count; ++i) {
    DecodedInstruction& pops = decoded->instructions[i];
    if (groups[i] != Handler::kPopLongs || i + pops.target >= count || groups[i + pops.target] != Handler::kCompareJump) continue;
    const DecodedInstruction& compare = decoded->instructions[i + pops.target];
    const Place first = placeOf(pops);
    bool alone = !compare.literal && placeOf(compare).same(first);
    for (DWORD j = 1; alone && j < pops.target; ++j) alone = !placeOf(decoded->instructions[i + j]).overlaps(first);
    pops.comparesFirstPop = alone;
  }
  // The records are made once the vector holds them all, so that the pointers to them stay put.
  decoded->turns.resize(turnsAt.size());
  for (size_t k = 0; k < turnsAt.size(); ++k) {
    DecodedInstruction& increment = decoded->instructions[turnsAt[k]];
    LoopTurn& turn = decoded->turns[k];
    turn.stepsBySum = increment.opcode != kOpIncLong;
    const DWORD stepLength = turn.stepsBySum ? 4 : 1;
    turn.length = static_cast<uint8_t>(stepLength + 5);
    const DecodedInstruction* compare = decoded->instructions[turnsAt[k] + stepLength].destination;
    turn.body = compare + 4;
    turn.exit = compare[3].destination;
    turn.operand[0] = increment.operand;
    turn.block[0] = increment.block;
    for (int j = 0; j < 2; ++j) {
      turn.isLiteral[j] = compare[j].literal;
      turn.literal[j] = compare[j].operand;
      turn.operand[j + 1] = compare[j].operand;
      turn.block[j + 1] = compare[j].block;
    }
    turn.comparesCounter = !turn.isLiteral[0] && turn.operand[1] == turn.operand[0] && turn.block[1] == turn.block[0];
    turn.signs = compare->target;
    turn.rowPushes = static_cast<uint8_t>(compare->rowPushes | (turn.stepsBySum ? increment.rowPushes : 0));
    noteKernel(groups, decoded->instructions.data(), static_cast<DWORD>(turn.body - decoded->instructions.data()),
               turnsAt[k], blockSizes, &turn);
    increment.turn = &turn;
    increment.handler = handlers[static_cast<size_t>(Handler::kLoopTurn)];
  }
  return decoded;
}

}  // namespace

std::shared_ptr<const DecodedCode> decodedCode(HGLOBAL block, const uint8_t* code, DWORD count,
                                               const DWORD* blockSizes, const void* const* handlers) {
  auto& cache = scriptState().decodedCode;
  auto found = cache.find(block);
  if (found != cache.end() && decodedFrom(*found->second, code, count, blockSizes)) return found->second;
  std::shared_ptr<const DecodedCode> decoded = decode(code, count, blockSizes, handlers);
  if (found == cache.end() && cache.size() >= kMaxCachedLibraries) cache.clear();
  cache[block] = decoded;
  return decoded;
}

}  // namespace plt::script
