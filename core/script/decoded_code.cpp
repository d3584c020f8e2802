// Decoding block C for the threaded interpreter (see decoded_code.h).
#include "script/decoded_code.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "script/builtins.h"
#include "script/plx_instructions.h"
#include "script/script_state.h"

namespace plt::script {

namespace {

// Decoded libraries kept per task before the cache starts over (runs hold on to what they use).
constexpr size_t kMaxCachedLibraries = 64;

constexpr WORD kBlockLeavingBuiltins[] = {
    kBiAsc,   kBiChr,      kBiStr,   kBiVal,     kBiLen,     kBiSpace,  kBiString, kBiLeft,   kBiRight, kBiMid,
    kBiInstrL, kBiInstr,   kBiLTrim, kBiRTrim,   kBiDate,    kBiTime,   kBiReplaceStr, kBiUCase, kBiLCase,
    kBiPadding, kBiFStr,   kBiHiWord, kBiLoWord, kBiMakeLong, kBiRgb,   kBiRnd,    kBiAbs,    kBiSgn,   kBiSqr,
    kBiCos,   kBiSin,      kBiTan,   kBiAtn,     kBiExp,     kBiLog,    kBiFix,    kBiInt,    kBiRandomize,
    kBiSizeOf,
};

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
    case kOpBuiltin: return builtinLeavesBlocks(operand) ? Handler::kPureBuiltin : Handler::kGeneric;
    case kOpEnd: return Handler::kEnd;
    case kOpPushImmediate: return Handler::kPushNumber;
    case kOpIncLong: return Handler::kIncLong;
    default: return opcode == kOpNop || opcode > kLastOpcode ? Handler::kNop : Handler::kGeneric;
  }
}

std::shared_ptr<const DecodedCode> decode(const uint8_t* code, DWORD count, const void* const* handlers) {
  auto decoded = std::make_shared<DecodedCode>();
  decoded->source.assign(code, code + static_cast<size_t>(count) * kInstructionSize);
  decoded->instructions.resize(static_cast<size_t>(count) + 1);
  for (DWORD i = 0; i < count; ++i) {
    const uint8_t* raw = code + static_cast<size_t>(i) * kInstructionSize;
    DecodedInstruction& out = decoded->instructions[i];
    out.opcode = raw[0];
    out.flags = raw[1];
    out.operand = static_cast<WORD>(raw[2] | (raw[3] << 8));
    out.target = out.operand < count ? out.operand : static_cast<WORD>(count);
    out.block = (out.flags & kFlagBlockB) ? 1 : 0;
    out.handler = handlers[static_cast<size_t>(handlerFor(out.opcode, out.flags, out.operand))];
  }
  DecodedInstruction& end = decoded->instructions[count];
  end = DecodedInstruction{};
  end.handler = handlers[static_cast<size_t>(Handler::kNoInstruction)];
  return decoded;
}

}  // namespace

bool builtinLeavesBlocks(WORD code) {
  return std::find(std::begin(kBlockLeavingBuiltins), std::end(kBlockLeavingBuiltins), code) !=
         std::end(kBlockLeavingBuiltins);
}

std::shared_ptr<const DecodedCode> decodedCode(HGLOBAL block, const uint8_t* code, DWORD count,
                                               const void* const* handlers) {
  auto& cache = scriptState().decodedCode;
  auto found = cache.find(block);
  if (found != cache.end()) {
    const std::vector<uint8_t>& source = found->second->source;
    if (source.size() == static_cast<size_t>(count) * kInstructionSize &&
        (source.empty() || std::memcmp(source.data(), code, source.size()) == 0)) {
      return found->second;
    }
  }
  std::shared_ptr<const DecodedCode> decoded = decode(code, count, handlers);
  if (found == cache.end() && cache.size() >= kMaxCachedLibraries) cache.clear();
  cache[block] = decoded;
  return decoded;
}

}  // namespace plt::script
