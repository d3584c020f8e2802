// The bytecode interpreter (see interpreter.h).
#include "script/interpreter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>

#include "kernel/locked_block.h"
#include "kernel/locked_blocks.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_commands.h"
#include "model/running_form_class.h"
#include "model/task_state.h"
#include "script/builtin_dispatch.h"
#include "script/builtins_in_place.h"
#include "script/check_runs.h"
#include "script/debugger_link.h"
#include "script/decoded_code.h"
#include "script/declared_call_link.h"
#include "script/loop_kernel.h"
#include "script/operators.h"
#include "script/plx_instructions.h"
#include "script/script_libraries.h"
#include "script/script_state.h"
#include "script/value_stack.h"
#include "win16.h"

namespace plt::script {

namespace {

unsigned long long gInstructionLimit = 0;
unsigned long long gInstructionsExecuted = 0;

constexpr size_t kObjectNameChars = 49;

// Makes the procedure name an object or event is found by; false for codes that find nothing.
bool procedureNameFor(HWND formWindow, int16_t objectOrEvent, char* out) {
  if (static_cast<WORD>(objectOrEvent) == kTimerEventCode) {
    std::strcpy(out, "TimerEvent");
    return true;
  }
  if (static_cast<WORD>(objectOrEvent) == kKeyEventCode) {
    std::strcpy(out, "KeyBEvent");
    return true;
  }
  if (objectOrEvent < 0) return false;
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(objectOrEvent)) return false;
  lstrcpyn(out, FARTEXT(form.object(objectOrEvent).name()), kObjectNameChars + 1);
  for (char* p = out; *p != '\0'; ++p) {
    if (*p == ' ' || *p == '.') *p = '_';
  }
  return true;
}

// Looks the procedure up in block D: its first instruction index and parameter count.
bool findProcedure(HGLOBAL procedures, const char* wanted, WORD* start, WORD* params) {
  platform::LockedBlock<const uint8_t> table(procedures);
  if (!table) return false;
  DWORD size = GlobalSize(procedures) - 1;
  bool found = false;
  for (DWORD at = 0; at + plx::kProcedureSize <= size; at += plx::kProcedureSize) {
    char name[plx::kProcedureNameWidth];
    lstrcpyn(name, reinterpret_cast<const char*>(table.get() + at), sizeof name);
    if (lstrcmpi(name, wanted) == 0) {
      *start = getU16(table.get(), at + plx::kProcedureStart);
      *params = getU16(table.get(), at + plx::kProcedureParams);
      found = *start >= 1;
      break;
    }
  }
  return found;
}

// Entries of the usual sizes, read and written in place by the threaded loop.
constexpr unsigned kLongEntry = kEntryHeader + 4;
constexpr unsigned kDoubleEntry = kEntryHeader + 8;

inline void putEntryHeader(uint8_t* p, WORD length, uint8_t type) {
  p[0] = static_cast<uint8_t>(length & 0xFF);
  p[1] = static_cast<uint8_t>(length >> 8);
  p[2] = type;
}
// Whether the entry at `p` has that length and type, tested with one jump at most.
inline bool hasHeader(const uint8_t* p, uint16_t length, uint8_t type) {
  return (stackEntryLength(p) == length) & (p[2] == type);
}
inline bool isLongEntry(const uint8_t* p) { return hasHeader(p, 4, kTypeLong); }
inline bool isDoubleEntry(const uint8_t* p) { return hasHeader(p, 8, kTypeDouble); }
// Writes a long entry in one 8-byte store: the byte past the entry gets 0, so the caller leaves
// room for it (the fast pushes keep one byte free at the stack's end; an entry written in a
// lower entry's place has the upper entry's bytes above it).
inline void putLongEntry(uint8_t* p, int32_t value) {
  const uint64_t entry = 4u | (uint64_t{kTypeLong} << 16) | (uint64_t{static_cast<uint32_t>(value)} << 24);
  std::memcpy(p, &entry, 8);
}
inline void putDoubleEntry(uint8_t* p, double value) {
  const uint32_t header = 8u | (uint32_t{kTypeDouble} << 16);
  std::memcpy(p, &header, 4);  // its fourth byte is the value's first, written next
  std::memcpy(p + kEntryHeader, &value, 8);
}
// A long (widened) or a double entry as a double; false for any other entry.
[[gnu::always_inline]] inline bool readNumberEntry(const uint8_t* p, double* out) {
  if (isLongEntry(p)) {
    int32_t value;
    std::memcpy(&value, p + kEntryHeader, 4);
    *out = value;
    return true;
  }
  if (!isDoubleEntry(p)) return false;
  std::memcpy(out, p + kEntryHeader, 8);
  return true;
}
// Writes the result of an arithmetic operator or a comparison on two numbers at `entry`, as the
// operator would push it; answers the size of the entry written.
[[gnu::always_inline]] inline unsigned putNumericResult(WORD code, double l, double r, uint8_t* entry) {
  double result;
  if (simpleRealOperator(code, l, r, &result)) {
    putDoubleEntry(entry, result);
    return kDoubleEntry;
  }
  putLongEntry(entry, compareResult(code, signOf(l, r)));
  return kLongEntry;
}
// A long or a double, as the arithmetic groups read and compute them.
struct Number {
  double real;
  int32_t whole;
  bool isLong;
};
[[gnu::always_inline]] inline bool readNumber(const uint8_t* p, Number* out) {
  out->isLong = isLongEntry(p);
  if (out->isLong) {
    std::memcpy(&out->whole, p + kEntryHeader, 4);
    return true;
  }
  if (!isDoubleEntry(p)) return false;
  std::memcpy(&out->real, p + kEntryHeader, 8);
  return true;
}
// Sum, difference, product or quotient (`code`) of two numbers as the operator gives it: a long
// for two longs, else a double; false for the quotient of two longs (left to the general step).
[[gnu::always_inline]] inline bool operateNumbers(WORD code, const Number& l, const Number& r, Number* out) {
  out->isLong = l.isLong && r.isLong;
  if (out->isLong) {
    if (code == kOperDivide) return false;
    out->whole = sumOf(code, l.whole, r.whole);
    return true;
  }
  return simpleRealOperator(code, l.isLong ? l.whole : l.real, r.isLong ? r.whole : r.real, &out->real);
}
// Writes the number as an entry; answers its size.
[[gnu::always_inline]] inline unsigned putNumber(uint8_t* p, const Number& n) {
  if (n.isLong) {
    putLongEntry(p, n.whole);
    return kLongEntry;
  }
  putDoubleEntry(p, n.real);
  return kDoubleEntry;
}

// Stores the number as the popl or popd `store` does (a long widened for popd); the caller has
// checked that its variable lies inside its block (storedEnd) and that a popl gets a long.
inline DWORD storedEnd(const DecodedInstruction& store) { return store.operand + (store.opcode == kOpPopDouble ? 8u : 4u); }
[[gnu::always_inline]] inline void storeNumber(const DecodedInstruction& store, uint8_t* const* vp, const Number& n) {
  if (store.opcode == kOpPopDouble) {
    const double value = n.isLong ? n.whole : n.real;
    std::memcpy(vp[store.block] + store.operand, &value, 8);
  } else {
    std::memcpy(vp[store.block] + store.operand, &n.whole, 4);
  }
}

// Puts `n` characters after the text of the text entry `l`, in place, as the operator joins texts
// (at most 255 characters in all); answers the size of the joined entry. The characters may lie
// just above the entry.
inline unsigned appendToTextEntry(uint8_t* l, const void* chars, size_t n) {
  const size_t ln = stackEntryTextLength(l);
  if (n > kMaxText - ln) n = kMaxText - ln;
  std::memmove(l + kEntryHeader + ln, chars, n);
  l[kEntryHeader + ln + n] = '\0';
  putEntryHeader(l, static_cast<WORD>(ln + n + 1), kTypeText);
  return static_cast<unsigned>(kEntryHeader + ln + n + 1);
}

// Joins the text entry `r` (just above) onto the text entry `l`.
inline unsigned joinInPlace(uint8_t* l, const uint8_t* r) {
  return appendToTextEntry(l, r + kEntryHeader, stackEntryTextLength(r));
}

// The length of the text variable at `v` (inside the block) as pushs reads it: up to its NUL, at
// most 255 characters, at most to the block's end.
inline size_t variableTextLength(const uint8_t* bytes, DWORD size, DWORD v) {
  return strnlen(reinterpret_cast<const char*>(bytes + v), size - v < kMaxText ? size - v : kMaxText);
}

// The long a pushl reads: its immediate, or its variable when that lies inside its block.
[[gnu::always_inline]] inline bool readPushedLong(const DecodedInstruction& push, uint8_t* const* vp, const DWORD* vs, int32_t* out) {
  if (push.flags == kFlagImmediate) {
    *out = push.operand;
    return true;
  }
  if (push.operand + 4u > vs[push.block]) return false;
  std::memcpy(out, vp[push.block] + push.operand, 4);
  return true;
}
// The number a pushl or pushd of a variable (or pushl #n) pushes; false when the variable lies
// outside its block.
[[gnu::always_inline]] inline bool readPushedNumber(const DecodedInstruction& push, uint8_t* const* vp,
                                                    const DWORD* vs, Number* out) {
  out->isLong = push.opcode != kOpPushDouble;
  if (out->isLong) return readPushedLong(push, vp, vs, &out->whole);
  if (push.operand + 8u > vs[push.block]) return false;
  std::memcpy(&out->real, vp[push.block] + push.operand, 8);
  return true;
}
// The room a push of that number takes on the stack.
inline unsigned pushedSize(const DecodedInstruction& push) {
  return push.opcode == kOpPushDouble ? kDoubleEntry : kLongEntry;
}

// The long a pushl or pushi of a row reads, once the row's variables are known to lie inside
// their blocks.
[[gnu::always_inline]] inline int32_t rowValue(const DecodedInstruction& push, uint8_t* const* vp) {
  if (push.literal) return push.operand;
  int32_t value;
  std::memcpy(&value, vp[push.block] + push.operand, 4);
  return value;
}

// The number a pushl or pushd of a group with kRowReal pushes, as a double, once the group's
// variables are known to lie inside their blocks.
[[gnu::always_inline]] inline double realValue(const DecodedInstruction& push, uint8_t* const* vp) {
  if (push.opcode != kOpPushDouble) return rowValue(push, vp);
  double value;
  std::memcpy(&value, vp[push.block] + push.operand, 8);
  return value;
}
// Sum, difference, product or quotient (`code`) of two doubles as the operator gives it.
[[gnu::always_inline]] inline double realResult(WORD code, double l, double r) {
  double result = 0.0;
  simpleRealOperator(code, l, r, &result);
  return result;
}
// Instructions a run may still execute before the limit (all of them without a limit).
unsigned long long instructionsLeft() {
  if (gInstructionLimit == 0) return ULLONG_MAX;
  return gInstructionsExecuted >= gInstructionLimit ? 0 : gInstructionLimit - gInstructionsExecuted;
}
// A run counts its instructions in slices of at most this many; between two slices it asks whether
// the program's time is up (PELTRA_EXIT_AFTER), so that a script that loops forever cannot keep
// the program from ending.
constexpr unsigned long long kInstructionSlice = 1ULL << 20;
unsigned long long nextSlice() { return std::min(instructionsLeft(), kInstructionSlice); }

class Run {
 public:
  Run(HWND formWindow, int16_t objectIndex, const PlxBlocks& blocks, HGLOBAL stackHandle)
      : formWindow_(formWindow), objectIndex_(objectIndex), startWindow_(formWindow), startIndex_(objectIndex),
        blocks_(blocks), stackHandle_(stackHandle) {}

  ~Run() { unlock(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Locks the blocks; false (with nothing left locked) when one of them is gone.
  bool lock(WORD top, WORD count) {
    uint8_t* stack = lockBlocks(0);
    if (stack == nullptr) {
      unlock();
      return false;
    }
    stack_ = ValueStack(stack, top, count);
    return true;
  }

  // Unlocks what lock() locked.
  void unlock() {
    platform::unlockGlobalBlocks(held_);
  }

  // Unlocks around work that may run other scripts or free blocks, then locks again; a block that
  // went away meanwhile ends the run.
  template <typename Work>
  void unlocked(Work work) {
    WORD top = stack_.top(), count = stack_.count();
    bool stackFailed = stack_.failed();
    unlock();
    work(top, count);
    relocked_ = true;
    if (!lock(top, count)) {
      failed_ = true;
      pc_ = -1;
    } else if (stackFailed) {
      stack_.fail();
    }
  }

  // Unlocks blocks A, B and C around a built-in, a command or a declared procedure, which works
  // on the run's own value stack: the stack block stays locked, and when it is still where it was
  // afterwards the stack goes on as the work left it, the offsets of its entries kept. Otherwise
  // (the block freed or moved meanwhile) it is locked again from its top and count; a block that
  // went away ends the run.
  template <typename Work>
  void unlockedOnStack(Work work) {
    platform::unlockGlobalBlocks(held_, 1);
    uint8_t* const base = stack_.base();
    work(stack_);
    relocked_ = true;
    uint8_t* const stack = lockBlocks(1);
    if (stack == base) return;
    if (stack == nullptr) {
      unlock();
      failed_ = true;
      pc_ = -1;
      return;
    }
    const bool stackFailed = stack_.failed();
    stack_ = ValueStack(stack, stack_.top(), stack_.count());
    if (stackFailed) stack_.fail();
  }

  ValueStack& stack() { return stack_; }
  bool failed() const { return failed_ || stack_.failed(); }

  // Runs from `start` until pc is -1.
  //
  // The loop is direct-threaded over the library's decoded code (decoded_code.h): each handler
  // ends by jumping straight to the next instruction's handler. The instruction pointer, the
  // stack's top and entry count, the variable blocks and the instructions left before the limit
  // are kept in locals; every handler counts its instruction before it runs, as the limit says.
  // A handler does the common case in place (longs, doubles and texts of the usual sizes, every
  // bound checked) and leaves anything else to `generic`, the general step, before it has changed
  // anything, so the general step always starts from the instruction's own state.
  //
  // The loop starts on a 64-byte boundary, so that its handlers' placement against the
  // processor's fetch and prediction windows (which moves its speed by a third) does not shift
  // with the code linked before it.
  [[gnu::aligned(64)]] void execute(WORD start) {
    static const void* const kHandlers[] = {
        &&generic,    &&noInstruction, &&nop,         &&pushLongImmediate, &&pushNumber, &&pushLong,
        &&popLong,    &&pushDouble,    &&popDouble,   &&pushString,        &&popString,  &&incLong,
        &&jump,       &&jumpIfZero,    &&returnTo,    &&end,               &&add,        &&subtract,
        &&multiply,   &&divide,        &&join,        &&equal,             &&greaterEqual, &&greater,
        &&lessEqual,  &&less,          &&notEqual,    &&pureBuiltin,       &&compareJump, &&arithmeticStore,
        &&incrementJump, &&appendText, &&textLength, &&pushLongs, &&popLongs, &&pushLongsJump,
        &&pushLongsReturn, &&pushLongsOperateJump, &&operateStore, &&operateJump, &&pushOperate, &&pushOperateTwice, &&pushPairOperate, &&pushOperateStore, &&moveLong, &&moveLongJump,
        &&incrementCompare, &&pushLongsCall, &&pushLongsOperateCall, &&pushTripleOperate, &&moveLongReturn,
        &&loopTurn, &&arithmeticStoreReturn, &&pushOperateStoreReturn,
        &&modulo, &&builtinCall, &&builtinInPlace, &&longText, &&pushJoin, &&longTextJoin,
        &&literalCompareJump,
    };
    static_assert(std::size(kHandlers) == static_cast<size_t>(Handler::kCount));

    ScriptState& state = scriptState();
    const DecodedInstruction* code = nullptr;
    const DecodedInstruction* ip = nullptr;
    uint8_t* sb = nullptr;   // the stack block
    WORD* offs = nullptr;    // its entries' offsets
    unsigned top = 0, depth = 0;
    // The room the fast pushes take, keeping the stack's last byte free (putLongEntry), and the
    // entries the fast pops leave. A stack whose entries are not all known takes no fast push and
    // no fast pop: every instruction goes to the general step until it is whole again
    // (PLT_RESUME), so these are constants.
    constexpr unsigned room = kValueStackSize - 1, floor = 0;
    uint8_t* vp[2] = {};
    DWORD vs[2] = {};
    unsigned long long remaining = 0;
    // What the pushes leave for SizeOf is stored as they run: stores only, so that nothing of it
    // takes a register.
    WORD& pushKind = state.lastPushKind;
    bool& immediate = state.immediateLong;

// The code decoded so far goes on serving while block C and the variable blocks are as it was
// decoded for (as after a built-in that left them alone), without looking it up again.
#define PLT_LOAD_CODE()                                                   \
  {                                                                       \
    const DWORD sizes[2] = {a_.size(), b_.size()};                        \
    if (decoded_ == nullptr || !decodedFrom(*decoded_, code_, codeCount_, sizes)) { \
      decoded_ = decodedCode(blocks_.c, code_, codeCount_, sizes, kHandlers); \
    }                                                                     \
  }                                                                       \
  code = decoded_->instructions.data()
#define PLT_LOAD_BLOCKS()                                                 \
  vp[0] = a_.bytes(), vs[0] = a_.size(), vp[1] = b_.bytes(), vs[1] = b_.size()
#define PLT_LOAD_BUDGET()                                                 \
  remaining = counted_ = tracing_ ? 0 : nextSlice();                      \
  checking_ = checkingActive()
#define PLT_LOAD_STACK()                                                  \
  {                                                                       \
    wholeStack_ = stack_.complete();                                      \
    sb = stack_.base(), offs = stack_.offsets();                          \
    top = stack_.top(), depth = stack_.count();                           \
  }
#define PLT_SAVE_STATE()                                                  \
  stack_.restore(static_cast<WORD>(top), static_cast<WORD>(depth), wholeStack_); \
  gInstructionsExecuted += counted_ - remaining;                          \
  counted_ = remaining
#define PLT_DISPATCH()                                                    \
  do {                                                                    \
    if (remaining == 0) [[unlikely]] goto limitReached;                                \
    --remaining;                                                          \
    goto* ip->handler;                                                    \
  } while (false)
// Counts the instruction at ip and enters the handler `label`, known to be its handler, directly.
#define PLT_ENTER(label)                                                  \
  do {                                                                    \
    if (remaining == 0) [[unlikely]] goto limitReached;                                \
    --remaining;                                                          \
    goto label;                                                           \
  } while (false)
// Enters the handler at ip, or `label`, when the handler that comes there has counted ip's
// instruction with its own: it left room in the budget for it, so nothing is left to check.
#define PLT_COUNTED_DISPATCH() goto* ip->handler
#define PLT_COUNTED_ENTER(label) goto label
// Goes to `to` when `jumps`, else to `next`, by a branch rather than a selected address: the
// processor then runs on along the way it predicts, instead of waiting for the values the choice
// depends on before it can read the next instruction. PLT_COUNTED_BRANCH when the instruction gone
// on to was counted already.
#define PLT_BRANCH_BY(dispatch, jumps, to, next)                          \
  do {                                                                    \
    if (jumps) {                                                          \
      ip = (to);                                                          \
      dispatch();                                                         \
    }                                                                     \
    ip = (next);                                                          \
    dispatch();                                                           \
  } while (false)
#define PLT_BRANCH(jumps, to, next) PLT_BRANCH_BY(PLT_DISPATCH, jumps, to, next)
#define PLT_COUNTED_BRANCH(jumps, to, next) PLT_BRANCH_BY(PLT_COUNTED_DISPATCH, jumps, to, next)
// Goes on at ip once the stack was loaded: to its handler, or to the general step while the
// stack is not whole.
#define PLT_RESUME()                                                      \
  do {                                                                    \
    if (!wholeStack_) [[unlikely]] PLT_ENTER(generic);                    \
    PLT_DISPATCH();                                                       \
  } while (false)
#define PLT_NEXT()                                                        \
  do {                                                                    \
    ++ip;                                                                 \
    PLT_DISPATCH();                                                       \
  } while (false)
#define PLT_PUSHED(size)                                                  \
  offs[depth++] = static_cast<WORD>(top);                                 \
  top += (size)
#define PLT_POPPED(entry)                                                 \
  top = (entry);                                                          \
  --depth

    PLT_LOAD_CODE();
    PLT_LOAD_BLOCKS();
    PLT_LOAD_BUDGET();
    PLT_LOAD_STACK();
    ip = code + (start < codeCount_ ? start : codeCount_);
    lastRun_ = -1;
    PLT_RESUME();

  generic: {
    PLT_SAVE_STATE();
    uint8_t flags = ip->flags;
    DWORD operand = ip->operand;
    const VariableBlock& vars = (flags & kFlagBlockB) ? b_ : a_;
    if (isIndirect(flags)) {
      int32_t reference = 0;
      if (!vars.readLong(operand, &reference)) {
        failed_ = true;
        goto finish;
      }
      operand = static_cast<WORD>(reference + blocks_.baseAdjustment);
    }
    pc_ = static_cast<int32_t>(ip - code) + 1;
    relocked_ = false;
    step(state, ip->opcode, flags, operand, vars);
  }
  // Goes on after the general step, or a handler that does its work as it does, at pc.
  afterStep: {
    if (failed()) goto finish;
    if (relocked_) {
      PLT_LOAD_CODE();
      PLT_LOAD_BLOCKS();
      PLT_LOAD_BUDGET();
    }
    PLT_LOAD_STACK();
    if (pc_ == -1) goto finish;
    ip = code + (static_cast<DWORD>(pc_) < codeCount_ ? static_cast<DWORD>(pc_) : codeCount_);
    PLT_RESUME();
  }
  noInstruction:
    ++remaining;  // nothing ran here
    failed_ = true;
    goto finishFast;
  limitReached:
    // Under the debugger every instruction comes here first: the one just run may stop the run.
    if (tracing_) {
      PLT_SAVE_STATE();
      if (instructionsLeft() == 0) {
        failed_ = true;
        goto finish;
      }
      if (lastRun_ >= 0 && static_cast<DWORD>(lastRun_) < codeCount_) {
        DWORD index = static_cast<DWORD>(lastRun_);
        lastInstruction_ = index;
        if (debugStopsAt(index)) {
          DWORD next = static_cast<DWORD>(ip - code);
          uint8_t opcode = code[index].opcode;
          unlocked([&](WORD&, WORD&) { debugStop(formWindow_, index, opcode); });
          if (failed_ || !IsWindow(formWindow_)) goto finish;
          PLT_LOAD_CODE();
          PLT_LOAD_BLOCKS();
          PLT_LOAD_STACK();
          ip = code + (next < codeCount_ ? next : codeCount_);
        }
      }
      lastRun_ = ip - code;
      remaining = counted_ = 1;
      PLT_RESUME();
    }
    // The end of a slice: the run goes on unless the limit is reached or the program's time is up.
    PLT_SAVE_STATE();
    if (instructionsLeft() > 0 && !PltExitDeadlinePassed()) {
      remaining = counted_ = nextSlice();
      PLT_RESUME();
    }
    failed_ = true;
    goto finish;
  nop:
    PLT_NEXT();
  end:
    pc_ = -1;
    goto finishFast;
  pushLongImmediate:
    if (top + kLongEntry > room) [[unlikely]] goto generic;
    putLongEntry(sb + top, ip->operand);
    PLT_PUSHED(kLongEntry);
    immediate = true;
    pushKind = kPushKindLong;
    PLT_NEXT();
  pushNumber:
    if (top + kLongEntry > room) [[unlikely]] goto generic;
    putLongEntry(sb + top, ip->operand);
    PLT_PUSHED(kLongEntry);
    PLT_NEXT();
  pushLong: {
    DWORD v = ip->operand;
    if (v + 4 > vs[ip->block] || top + kLongEntry > room) [[unlikely]] goto generic;
    int32_t value;
    std::memcpy(&value, vp[ip->block] + v, 4);
    putLongEntry(sb + top, value);
    PLT_PUSHED(kLongEntry);
    pushKind = kOpPushLong;
    PLT_NEXT();
  }
  popLong: {
    if (depth <= floor) [[unlikely]] goto generic;
    unsigned e = offs[depth - 1];
    DWORD v = ip->operand;
    if (!isLongEntry(sb + e) || v + 4 > vs[ip->block]) [[unlikely]] goto popLongConverted;
    std::memcpy(vp[ip->block] + v, sb + e + kEntryHeader, 4);
    PLT_POPPED(e);
    PLT_NEXT();
  }
  pushDouble: {
    DWORD v = ip->operand;
    if (v + 8 > vs[ip->block] || top + kDoubleEntry > room) [[unlikely]] goto generic;
    double value;
    std::memcpy(&value, vp[ip->block] + v, 8);
    putDoubleEntry(sb + top, value);
    PLT_PUSHED(kDoubleEntry);
    pushKind = kOpPushDouble;
    PLT_NEXT();
  }
  popDouble: {
    if (depth <= floor) [[unlikely]] goto generic;
    unsigned e = offs[depth - 1];
    DWORD v = ip->operand;
    double value;
    if (!readNumberEntry(sb + e, &value) || v + 8 > vs[ip->block]) [[unlikely]] goto generic;
    std::memcpy(vp[ip->block] + v, &value, 8);
    PLT_POPPED(e);
    PLT_NEXT();
  }
  pushString: {
    DWORD v = ip->operand, size = vs[ip->block];
    const uint8_t* bytes = vp[ip->block];
    if (bytes == nullptr || v > size) [[unlikely]] goto generic;
    size_t n = variableTextLength(bytes, size, v);
    if (top + kEntryHeader + n + 1 > room) [[unlikely]] goto generic;
    uint8_t* p = sb + top;
    putEntryHeader(p, static_cast<WORD>(n + 1), kTypeText);
    std::memcpy(p + kEntryHeader, bytes + v, n);
    p[kEntryHeader + n] = '\0';
    PLT_PUSHED(kEntryHeader + n + 1);
    pushKind = kOpPushString;
    PLT_NEXT();
  }
  popString: {
    if (depth <= floor) [[unlikely]] goto generic;
    unsigned e = offs[depth - 1];
    const uint8_t* p = sb + e;
    if (p[2] != kTypeText) [[unlikely]] goto generic;
    size_t n = stackEntryTextLength(p);
    DWORD v = ip->operand;
    if (v + n + 1 > vs[ip->block]) [[unlikely]] goto generic;
    std::memcpy(vp[ip->block] + v, p + kEntryHeader, n);
    vp[ip->block][v + n] = '\0';
    PLT_POPPED(e);
    PLT_NEXT();
  }
  incLong: {
    DWORD v = ip->operand;
    if (v + 4 > vs[ip->block]) [[unlikely]] goto generic;
    uint32_t value;
    std::memcpy(&value, vp[ip->block] + v, 4);
    ++value;
    std::memcpy(vp[ip->block] + v, &value, 4);
    PLT_NEXT();
  }
  jump:
    // While checking, a jump may end the check (the general step asks).
    if (checking_) [[unlikely]] goto generic;
    ip = ip->destination;
    PLT_DISPATCH();
  jumpIfZero: {
    if (depth <= floor) [[unlikely]] goto generic;
    unsigned e = offs[depth - 1];
    if (!isLongEntry(sb + e)) [[unlikely]] goto generic;
    int32_t value;
    std::memcpy(&value, sb + e + kEntryHeader, 4);
    PLT_POPPED(e);
    PLT_BRANCH(value == 0, ip->destination, ip + 1);
  }
  returnTo: {
    if (checking_ || depth <= floor) [[unlikely]] goto generic;
    unsigned e = offs[depth - 1];
    if (!isLongEntry(sb + e)) [[unlikely]] goto generic;
    int32_t target;
    std::memcpy(&target, sb + e + kEntryHeader, 4);
    PLT_POPPED(e);
    if (target == -1) {
      pc_ = -1;
      goto finishFast;
    }
    if (static_cast<uint32_t>(target) >= codeCount_) {
      failed_ = true;
      goto finishFast;
    }
    ip = code + target;
    PLT_DISPATCH();
  }

  // Two longs, two numbers (longs and doubles of the usual sizes) or, for a sum, two texts; the
  // result takes the lower entry's place.
#define PLT_BINARY(label, operatorCode, joinsTexts)                                      \
  label: {                                                                                \
    if (depth < floor + 2) [[unlikely]] goto generic;                                                  \
    unsigned le = offs[depth - 2];                                                        \
    uint8_t* l = sb + le;                                                                 \
    const uint8_t* r = sb + offs[depth - 1];                                              \
    /* A join looks for its texts first. */                                              \
    if (operatorCode == kOperJoin && l[2] == kTypeText && r[2] == kTypeText) {            \
      top = le + joinInPlace(l, r);                                                       \
    } else if (isLongEntry(l) && isLongEntry(r)) {                                        \
      int32_t a, b, result;                                                               \
      std::memcpy(&a, l + kEntryHeader, 4);                                               \
      std::memcpy(&b, r + kEntryHeader, 4);                                               \
      if (!simpleLongOperator(operatorCode, a, b, &result)) [[unlikely]] goto generic;                 \
      std::memcpy(l + kEntryHeader, &result, 4);                                          \
      top = le + kLongEntry;                                                              \
    } else if (double a, b; readNumberEntry(l, &a) && readNumberEntry(r, &b)) {           \
      top = le + putNumericResult(operatorCode, a, b, l);                                 \
    } else if (joinsTexts && l[2] == kTypeText && r[2] == kTypeText) {                    \
      top = le + joinInPlace(l, r);                                                       \
    } else {                                                                              \
      [[unlikely]] goto generic;                                                          \
    }                                                                                     \
    --depth;                                                                              \
    PLT_NEXT();                                                                           \
  }
    PLT_BINARY(add, kOperAdd, true)
    PLT_BINARY(subtract, kOperSubtract, false)
    PLT_BINARY(multiply, kOperMultiply, false)
    PLT_BINARY(divide, kOperDivide, false)
    PLT_BINARY(join, kOperJoin, true)
    PLT_BINARY(equal, kOperEqual, false)
    PLT_BINARY(greaterEqual, kOperGreaterEqual, false)
    PLT_BINARY(greater, kOperGreater, false)
    PLT_BINARY(lessEqual, kOperLessEqual, false)
    PLT_BINARY(less, kOperLess, false)
    PLT_BINARY(notEqual, kOperNotEqual, false)
#undef PLT_BINARY

  pureBuiltin: {
    // The built-in cannot run a script or free a block: it works on the locked stack as it is.
    PLT_SAVE_STATE();
    pc_ = static_cast<int32_t>(ip - code) + 1;
    BuiltinContext context{formWindow_, objectIndex_, stack_, pc_, b_.present() ? b_ : a_};
    CALLBUILTIN(context, ip->operand);
    if (stack_.failed()) {
      failed_ = true;
      goto finish;
    }
    PLT_LOAD_STACK();
    ++ip;
    PLT_RESUME();
  }

  // Groups of instructions run as one (decoded_code.h); anything unusual runs the first
  // instruction alone.
#define PLT_PLAIN() [[unlikely]] goto* kHandlers[static_cast<size_t>(ip->plain)]
  // Every variable a row or group reads or writes lies inside its block: the decoder makes
  // groups only of those (decoded_code.h), so they need no check here; pushes under two operators
  // check all of theirs at once (PLT_ROW_INSIDE).
#define PLT_ROW_INSIDE() (ip->rowEnd[0] <= vs[0] && ip->rowEnd[1] <= vs[1])
  compareJump: {
    // The instruction gone on to is counted here too.
    if (remaining <= 3 || top + 2 * kLongEntry > room) PLT_PLAIN();
    const int32_t a = rowValue(ip[0], vp), b = rowValue(ip[1], vp);
    const int32_t result = (ip->target >> (signOf(a, b) + 1)) & 1;
    remaining -= 4;
    pushKind = kPushKindLong;
    if (ip->rowPushes & kRowPushesImmediate) immediate = true;
    PLT_COUNTED_BRANCH(result == 0, ip[3].destination, ip + 4);
  }
// `more` instructions after the group are counted with it.
#define PLT_ARITHMETIC_STORE(more)                                                          \
  if (remaining < 3 + (more) || top + 2 * kLongEntry > room) PLT_PLAIN();                   \
  {                                                                                         \
    const int32_t result = sumOf(ip[2].operand, rowValue(ip[0], vp), rowValue(ip[1], vp)); \
    std::memcpy(vp[ip[3].block] + ip[3].operand, &result, 4);                               \
  }                                                                                         \
  remaining -= 3 + (more);                                                                  \
  pushKind = kPushKindLong;                                                                 \
  if (ip->rowPushes & kRowPushesImmediate) immediate = true;                                \
  ip += 4
  arithmeticStore:
    PLT_ARITHMETIC_STORE(1);
    PLT_COUNTED_DISPATCH();
  arithmeticStoreReturn:
    // The row of pushes ending in a return that follows, entered directly (a function's result
    // set and returned).
    PLT_ARITHMETIC_STORE(1);
    PLT_COUNTED_ENTER(pushLongsReturn);
#undef PLT_ARITHMETIC_STORE
  incrementJump: {
    DWORD v = ip->operand;
    if (remaining < 1 || checking_ || v + 4 > vs[ip->block]) PLT_PLAIN();
    uint32_t value;
    std::memcpy(&value, vp[ip->block] + v, 4);
    ++value;
    std::memcpy(vp[ip->block] + v, &value, 4);
    remaining -= 1;
    ip = ip[1].destination;
    PLT_DISPATCH();
  }
  appendText: {
    // v = v + w as the four instructions do it, but with only w's characters copied: the pushes
    // must fit on the stack and the joined text in v.
    DWORD v = ip[0].operand, w = ip[1].operand;
    const DWORD vSize = vs[ip[0].block], wSize = vs[ip[1].block];
    uint8_t* vBytes = vp[ip[0].block];
    const uint8_t* wBytes = vp[ip[1].block];
    if (remaining < 3 || vBytes == nullptr || wBytes == nullptr || v > vSize || w > wSize) PLT_PLAIN();
    size_t vn = variableTextLength(vBytes, vSize, v), wn = variableTextLength(wBytes, wSize, w);
    if (top + 2 * (kEntryHeader + 1) + vn + wn > room) PLT_PLAIN();
    if (wn > kMaxText - vn) wn = kMaxText - vn;
    if (v + vn + wn + 1 > vSize) PLT_PLAIN();
    std::memmove(vBytes + v + vn, wBytes + w, wn);
    vBytes[v + vn + wn] = '\0';
    pushKind = kOpPushString;
    remaining -= 3;
    ip += 4;
    PLT_DISPATCH();
  }
  // pushl and pushi in a row.
#define PLT_PUSH_ROW(n)                                               \
  for (unsigned i = 0; i < (n); ++i) {                                \
    putLongEntry(sb + top + i * kLongEntry, rowValue(ip[i], vp));     \
    offs[depth + i] = static_cast<WORD>(top + i * kLongEntry);        \
  }                                                                   \
  top += (n) * kLongEntry;                                            \
  depth += (n)
#define PLT_NOTE_ROW()                                                \
  if (ip->rowPushes & kRowPushesLong) pushKind = kPushKindLong;       \
  if (ip->rowPushes & kRowPushesImmediate) immediate = true
  pushLongs: {
    const unsigned n = ip->target;
    if (remaining < n - 1 || top + n * kLongEntry > room) PLT_PLAIN();
    // Three, as a call passes a built-in's arguments, with the length a constant.
    if (n == 3) {
      PLT_PUSH_ROW(3u);
    } else {
      PLT_PUSH_ROW(n);
    }
    PLT_NOTE_ROW();
    remaining -= n - 1;
    ip += n;
    PLT_DISPATCH();
  }
  pushLongsJump: {
    const unsigned n = ip->target;
    if (checking_ || remaining < n || top + n * kLongEntry > room) PLT_PLAIN();
    PLT_PUSH_ROW(n);
    PLT_NOTE_ROW();
    remaining -= n;
    ip = ip[n].destination;
    PLT_DISPATCH();
  }
  // A return to a row of pops (the caller taking the result and its saved variables back): the
  // returned values go straight to the first pops' variables, entries of the stack (longs) to
  // the others, and only the values no pop takes are pushed. The pops are counted here.
// `CAP` is room for the values: V itself where it is a constant, so that they stay in registers.
#define PLT_RETURN_TO_POPS(V, M, CAP)                                                               \
  {                                                                                                 \
    const unsigned values = (V), pops = (M), taken = pops < values ? pops : values;               \
    const unsigned fromStack = pops - taken;                                                        \
    bool longs = depth >= floor + fromStack;                                                        \
    if (longs) {                                                                                    \
      for (unsigned j = 0; j < fromStack; ++j) longs &= isLongEntry(sb + offs[depth - 1 - j]);      \
    }                                                                                               \
    if (longs) {                                                                                    \
      int32_t value[CAP];                                                                           \
      for (unsigned i = 0; i < values; ++i) value[i] = rowValue(ip[i], vp);                         \
      PLT_NOTE_ROW();                                                                               \
      for (unsigned j = 0; j < taken; ++j) std::memcpy(vp[to[j].block] + to[j].operand, &value[values - 1 - j], 4); \
      for (unsigned j = 0; j < fromStack; ++j) {                                                    \
        std::memcpy(vp[to[taken + j].block] + to[taken + j].operand, sb + offs[depth - 1 - j] + kEntryHeader, 4); \
      }                                                                                             \
      if (fromStack > 0) {                                                                          \
        depth -= fromStack;                                                                         \
        top = offs[depth];                                                                          \
      }                                                                                             \
      for (unsigned i = 0; i < values - taken; ++i) {                                               \
        putLongEntry(sb + top, value[i]);                                                           \
        PLT_PUSHED(kLongEntry);                                                                     \
      }                                                                                             \
      remaining -= n + pops + 1;                                                                    \
      ip = to + pops;                                                                               \
      PLT_COUNTED_DISPATCH();                                                                       \
    }                                                                                               \
  }
// The index the row of `n` pushes ending in a return goes to: `to`, checked.
#define PLT_RETURN_TARGET()                                                                         \
  if (checking_ || remaining < n || top + n * kLongEntry > room) PLT_PLAIN();                       \
  const int32_t target = rowValue(ip[n - 1], vp);                                                   \
  if (static_cast<uint32_t>(target) >= codeCount_) PLT_PLAIN();                                     \
  const DecodedInstruction* to = code + target
// What no pops take is pushed, and the code returned to runs as it comes.
#define PLT_RETURN_PUSHED()                                                                         \
  PLT_PUSH_ROW(n - 1);                                                                              \
  PLT_NOTE_ROW();                                                                                   \
  remaining -= n;                                                                                   \
  ip = to;                                                                                          \
  PLT_DISPATCH()
  pushLongsReturn: {
    // The last push is the index the return goes to: the others stay on the stack.
    if (ip->target == 2) [[likely]] goto returnValue;
    const unsigned n = ip->target;
    PLT_RETURN_TARGET();
    if (to->handler == kHandlers[static_cast<size_t>(Handler::kPopLongs)] && remaining > n + to->target) {
      PLT_RETURN_TO_POPS(n - 1, to->target, kMaxRowLength)
    }
    PLT_RETURN_PUSHED();
  }
  returnValue: {
    // One value returned, as a function returns its result: the lengths are constants.
    constexpr unsigned n = 2;
    PLT_RETURN_TARGET();
    const void* const taker = to->handler;
    if (taker == kHandlers[static_cast<size_t>(Handler::kPopLongs)] && remaining > n + to->target) {
      // The usual return, to the result's variable and one or two saved ones.
      const unsigned m = to->target;
      if (m == 2) PLT_RETURN_TO_POPS(1u, 2u, 1u)
      else if (m == 3) PLT_RETURN_TO_POPS(1u, 3u, 1u)
      else PLT_RETURN_TO_POPS(1u, m, 1u)
    }
    // A return to an operator stored (as in x = x + f(y)): the value meets the entry below it
    // without being pushed, and the operator's two instructions are counted here.
    if (taker == kHandlers[static_cast<size_t>(Handler::kOperateStore)] && remaining > n + 2 && depth > floor &&
        isLongEntry(sb + offs[depth - 1]) && to[1].operand + 4u <= vs[to[1].block]) {
      const unsigned le = offs[depth - 1];
      int32_t left;
      std::memcpy(&left, sb + le + kEntryHeader, 4);
      const int32_t result = sumOf(to->operand, left, rowValue(ip[0], vp));
      std::memcpy(vp[to[1].block] + to[1].operand, &result, 4);
      PLT_NOTE_ROW();
      PLT_POPPED(le);
      remaining -= n + 3;
      ip = to + 2;
      PLT_COUNTED_DISPATCH();
    }
    PLT_RETURN_PUSHED();
  }
#undef PLT_RETURN_TO_POPS
#undef PLT_RETURN_TARGET
#undef PLT_RETURN_PUSHED
  pushLongsOperateJump: {
    // The row's last two pushes meet the operator: their result is pushed in their place.
    const unsigned n = ip->target;
    if (checking_ || remaining < n + 1 || top + n * kLongEntry > room) PLT_PLAIN();
    const int32_t result = sumOf(ip[n].operand, rowValue(ip[n - 2], vp), rowValue(ip[n - 1], vp));
    PLT_PUSH_ROW(n - 2);
    putLongEntry(sb + top, result);
    PLT_PUSHED(kLongEntry);
    PLT_NOTE_ROW();
    remaining -= n + 1;
    ip = ip[n + 1].destination;
    PLT_DISPATCH();
  }
  // A row of pushes jumping to a row of pops, as a call inside the library passes its arguments:
  // every pushed value is read first, the pops take theirs straight into their variables and only
  // the values they leave are pushed.
// The rows of a call (`N` pushes, `M` pops), with the lengths constants where the switches that
// run it know them, so that its loops unroll.
// `CAP` is room for the values: N itself where it is a constant, so that they stay in registers.
#define PLT_CALL_ROWS(operates, N, M, CAP)                                                          \
  {                                                                                                 \
    const unsigned rn = (N), rm = (M), rvalues = (operates) ? rn - 1 : rn;                          \
    int32_t value[CAP];                                                                             \
    for (unsigned i = 0; i < rn; ++i) value[i] = rowValue(ip[i], vp);                               \
    if (operates) value[rn - 2] = sumOf(ip[rn].operand, value[rn - 2], value[rn - 1]);              \
    const unsigned kept = rvalues - rm;                                                             \
    for (unsigned i = 0; i < kept; ++i) {                                                           \
      putLongEntry(sb + top + i * kLongEntry, value[i]);                                            \
      offs[depth + i] = static_cast<WORD>(top + i * kLongEntry);                                    \
    }                                                                                               \
    top += kept * kLongEntry;                                                                       \
    depth += kept;                                                                                  \
    for (unsigned j = 0; j < rm; ++j) std::memcpy(vp[pops[j].block] + pops[j].operand, &value[rvalues - 1 - j], 4); \
    firstPopped = value[rvalues - 1];                                                               \
  }
// The same with the number of pops a constant for the usual calls (the return index and one to
// three parameters).
// Only the lengths that can meet are made (the call takes no more pops than it has values).
// A procedure of one parameter (two pops) is the one tested first.
#define PLT_CALL_POPS(operates, N)                                                                  \
  if (m == 2) [[likely]] {                                                                          \
    PLT_CALL_FITTING(operates, N, 2u);                                                              \
  } else switch (m) {                                                                               \
    case 3: PLT_CALL_FITTING(operates, N, 3u); break;                                               \
    case 4: PLT_CALL_FITTING(operates, N, 4u); break;                                               \
    default: PLT_CALL_ROWS(operates, N, m, N); break;                                               \
  }
#define PLT_CALL_FITTING(operates, N, M)                                                            \
  if constexpr ((M) <= (N) - ((operates) ? 1u : 0u)) PLT_CALL_ROWS(operates, N, M, N)
#define PLT_PUSH_CALL(operates, unfused)                                                            \
  {                                                                                                 \
    const unsigned n = ip->target, values = (operates) ? n - 1 : n;                                 \
    const DecodedInstruction* pops = ip[(operates) ? n + 1 : n].destination;                      \
    const unsigned m = pops->target, more = n + ((operates) ? 1 : 0) + m;                           \
    /* The instruction the call goes on to is counted with it. */                                  \
    if (checking_ || m > values || remaining <= more || top + n * kLongEntry > room) {               \
      [[unlikely]] goto unfused;                                                                    \
    }                                                                                               \
    int32_t firstPopped = 0;                                                                        \
    switch (n) {                                                                                    \
      case 3: PLT_CALL_POPS(operates, 3u); break;                                                   \
      case 4: PLT_CALL_POPS(operates, 4u); break;                                                   \
      case 5: PLT_CALL_POPS(operates, 5u); break;                                                   \
      case 6: PLT_CALL_POPS(operates, 6u); break;                                                   \
      default: PLT_CALL_ROWS(operates, n, m, kMaxRowLength); break;                                 \
    }                                                                                               \
    const uint8_t rowPushes = ip->rowPushes;                                                        \
    remaining -= more;                                                                              \
    ip = pops + m;                                                                                  \
    /* A procedure that starts by comparing its last parameter (IF n < 2): the comparison group */ \
    /* is run here, on the value the first pop took, as compareJump runs it, and the instruction */ \
    /* gone on to is counted with it. Its pushes fit where the row's did (it pushed at least as */ \
    /* many as it leaves, and two more), and what they leave for SizeOf is what the row left. */   \
    if (pops->comparesFirstPop && remaining > 4) {                                                  \
      const int32_t result = (ip->target >> (signOf(firstPopped, rowValue(ip[1], vp)) + 1)) & 1;   \
      remaining -= 5;                                                                               \
      pushKind = kPushKindLong;                                                                     \
      if ((rowPushes | ip->rowPushes) & kRowPushesImmediate) immediate = true;                      \
      PLT_COUNTED_BRANCH(result == 0, ip[3].destination, ip + 4);                                   \
    }                                                                                               \
    if (rowPushes & kRowPushesLong) pushKind = kPushKindLong;                                       \
    if (rowPushes & kRowPushesImmediate) immediate = true;                                          \
    --remaining;                                                                                    \
    PLT_COUNTED_DISPATCH();                                                                         \
  }
  pushLongsCall:
    PLT_PUSH_CALL(false, pushLongsJump)
  pushLongsOperateCall:
    PLT_PUSH_CALL(true, pushLongsOperateJump)
#undef PLT_PUSH_CALL
#undef PLT_CALL_POPS
#undef PLT_CALL_FITTING
#undef PLT_CALL_ROWS
#undef PLT_PUSH_ROW
#undef PLT_NOTE_ROW
  operateStore: {
    if (remaining < 2 || depth < floor + 2) PLT_PLAIN();
    unsigned le = offs[depth - 2];
    const uint8_t* l = sb + le;
    const uint8_t* r = sb + offs[depth - 1];
    DWORD v = ip[1].operand;
    if (!isLongEntry(l) || !isLongEntry(r) || v + 4 > vs[ip[1].block]) PLT_PLAIN();
    int32_t a, b, result = 0;
    std::memcpy(&a, l + kEntryHeader, 4);
    std::memcpy(&b, r + kEntryHeader, 4);
    result = sumOf(ip->operand, a, b);
    std::memcpy(vp[ip[1].block] + v, &result, 4);
    top = le;
    depth -= 2;
    remaining -= 2;
    ip += 2;
    PLT_COUNTED_DISPATCH();
  }
  operateJump: {
    if (checking_ || remaining < 1 || depth < floor + 2) PLT_PLAIN();
    unsigned le = offs[depth - 2];
    uint8_t* l = sb + le;
    const uint8_t* r = sb + offs[depth - 1];
    if (!isLongEntry(l) || !isLongEntry(r)) PLT_PLAIN();
    int32_t a, b, result = 0;
    std::memcpy(&a, l + kEntryHeader, 4);
    std::memcpy(&b, r + kEntryHeader, 4);
    result = sumOf(ip->operand, a, b);
    std::memcpy(l + kEntryHeader, &result, 4);
    top = le + kLongEntry;
    --depth;
    remaining -= 1;
    ip = ip[1].destination;
    PLT_DISPATCH();
  }
  popLongs: {
    // popl in a row: every entry popped a long and every variable inside its block.
    const unsigned n = ip->target;
    if (remaining < n - 1 || depth < floor + n) PLT_PLAIN();
    depth -= n;
    const WORD* entry = offs + depth;  // entry[n - 1] is the top one, which ip[0] pops
    bool longs = true;
    for (unsigned i = 0; i < n; ++i) longs &= isLongEntry(sb + entry[i]);
    if (!longs) {
      depth += n;
      PLT_PLAIN();
    }
#define PLT_POP_ROW(N)                                                                          \
  for (unsigned i = 0; i < (N); ++i) {                                                          \
    std::memcpy(vp[ip[i].block] + ip[i].operand, sb + entry[(N) - 1 - i] + kEntryHeader, 4);      \
  }
    // The usual rows (a call's result and saved variables taken back) with their length a constant.
    switch (n) {
      case 2: PLT_POP_ROW(2u); break;
      case 3: PLT_POP_ROW(3u); break;
      case 4: PLT_POP_ROW(4u); break;
      default: PLT_POP_ROW(n); break;
    }
#undef PLT_POP_ROW
    top = entry[0];
    remaining -= n - 1;
    ip += n;
    PLT_DISPATCH();
  }
  textLength: {
    DWORD v = ip->operand, size = vs[ip->block];
    const uint8_t* bytes = vp[ip->block];
    if (remaining < 1 || bytes == nullptr || v > size) PLT_PLAIN();
    size_t n = variableTextLength(bytes, size, v);
    if (top + kEntryHeader + n + 1 > room || top + kLongEntry > room) PLT_PLAIN();
    putLongEntry(sb + top, static_cast<int32_t>(n));
    PLT_PUSHED(kLongEntry);
    pushKind = kOpPushString;
    remaining -= 1;
    ip += 2;
    PLT_DISPATCH();
  }
  pushOperate: {
    // The pushed variable is the right operand of the entry on top, which takes the result.
    const bool real = ip->opcode == kOpPushDouble;
    if (remaining < 1 || depth <= floor || top + (real ? kDoubleEntry : kLongEntry) > room) PLT_PLAIN();
    unsigned le = offs[depth - 1];
    uint8_t* l = sb + le;
    const WORD code = ip[1].operand;
    if (real) {
      double a, b;
      if (ip->operand + 8u > vs[ip->block] || !readNumberEntry(l, &a)) PLT_PLAIN();
      std::memcpy(&b, vp[ip->block] + ip->operand, 8);
      top = le + putNumericResult(code, a, b, l);
      pushKind = kOpPushDouble;
    } else {
      int32_t b;
      if (!readPushedLong(*ip, vp, vs, &b)) PLT_PLAIN();
      if (isLongEntry(l)) {
        int32_t a, result;
        std::memcpy(&a, l + kEntryHeader, 4);
        if (!simpleLongOperator(code, a, b, &result)) PLT_PLAIN();
        std::memcpy(l + kEntryHeader, &result, 4);
        top = le + kLongEntry;
      } else if (isDoubleEntry(l)) {
        double a;
        std::memcpy(&a, l + kEntryHeader, 8);
        top = le + putNumericResult(code, a, b, l);
      } else {
        PLT_PLAIN();
      }
      pushKind = kPushKindLong;
      if (ip->flags == kFlagImmediate) immediate = true;
    }
    remaining -= 1;
    ip += 2;
    PLT_DISPATCH();
  }
  pushOperateTwice: {
    // v the right operand of the top entry, whose result is the right operand of the entry below:
    // that entry takes the result. The push must fit as it would.
    Number pushed{}, right{}, left{}, partial{}, result{};
    if (remaining < 2 || depth < floor + 2 || top + pushedSize(*ip) > room || !readPushedNumber(*ip, vp, vs, &pushed)) {
      PLT_PLAIN();
    }
    unsigned le = offs[depth - 2];
    if (!readNumber(sb + offs[depth - 1], &right) || !readNumber(sb + le, &left) ||
        !operateNumbers(ip[1].operand, right, pushed, &partial) ||
        !operateNumbers(ip[2].operand, left, partial, &result)) {
      PLT_PLAIN();
    }
    top = le + putNumber(sb + le, result);
    --depth;
    pushKind = pushed.isLong ? kPushKindLong : WORD{kOpPushDouble};
    if (ip->flags == kFlagImmediate && pushed.isLong) immediate = true;
    remaining -= 2;
    ip += 3;
    PLT_DISPATCH();
  }
  // What the pushes of a group with kRowReal leave for SizeOf.
#define PLT_NOTE_OPERANDS()                                                               \
  pushKind = (ip->rowPushes & kRowPushesLong) ? kPushKindLong : WORD{kOpPushDouble};       \
  if (ip->rowPushes & kRowPushesImmediate) immediate = true
  pushPairOperate: {
    // w and v pushed, w op v the right operand of the top entry, which takes the result; or the
    // result goes straight to the variable of the popl|popd that follows (a long only to popl).
    // Both pushes must fit as they would.
    const bool stores = ip->target != 0;
    const unsigned more = stores ? 4 : 3;
    const DecodedInstruction& store = ip[4];  // the end entry at worst when not storing
    if (ip->rowPushes & kRowReal) {
      // Doubles whatever the top entry holds: one check for every variable.
      double left;
      if (remaining < more || depth <= floor || top + pushedSize(ip[0]) + pushedSize(ip[1]) > room ||
          !PLT_ROW_INSIDE() || !readNumberEntry(sb + offs[depth - 1], &left)) {
        PLT_PLAIN();
      }
      const unsigned le = offs[depth - 1];
      const double result = realResult(ip[3].operand, left, realResult(ip[2].operand, realValue(ip[0], vp), realValue(ip[1], vp)));
      if (stores) {
        std::memcpy(vp[store.block] + store.operand, &result, 8);
        top = le;
        --depth;
      } else {
        putDoubleEntry(sb + le, result);
        top = le + kDoubleEntry;
      }
      PLT_NOTE_OPERANDS();
      remaining -= more;
      ip += more + 1;
      PLT_DISPATCH();
    }
    Number first{}, second{}, left{}, partial{}, result{};
    if (remaining < more || depth <= floor || top + pushedSize(ip[0]) + pushedSize(ip[1]) > room ||
        (stores && storedEnd(store) > vs[store.block]) || !readPushedNumber(ip[0], vp, vs, &first) ||
        !readPushedNumber(ip[1], vp, vs, &second)) {
      PLT_PLAIN();
    }
    unsigned le = offs[depth - 1];
    if (!readNumber(sb + le, &left) || !operateNumbers(ip[2].operand, first, second, &partial) ||
        !operateNumbers(ip[3].operand, left, partial, &result) || (stores && store.opcode == kOpPopLong && !result.isLong)) {
      PLT_PLAIN();
    }
    if (!stores) {
      top = le + putNumber(sb + le, result);
    } else {
      storeNumber(store, vp, result);
      top = le;
      --depth;
    }
    pushKind = second.isLong ? kPushKindLong : WORD{kOpPushDouble};
    if ((ip[0].flags == kFlagImmediate && first.isLong) || (ip[1].flags == kFlagImmediate && second.isLong)) {
      immediate = true;
    }
    remaining -= more;
    ip += more + 1;
    PLT_DISPATCH();
  }
  pushTripleOperate: {
    // u, w and v pushed, u op (w op v) pushed in their place; or the result goes straight to the
    // variable of the popl|popd that follows (a long only to popl). The pushes must fit as they would.
    const bool stores = ip->target != 0;
    const unsigned more = stores ? 5 : 4;
    const DecodedInstruction& store = ip[5];  // the end entry at worst when not storing
    if (ip->rowPushes & kRowReal) {
      // Doubles whatever u is: one check for every variable.
      if (remaining < more || top + pushedSize(ip[0]) + pushedSize(ip[1]) + pushedSize(ip[2]) > room ||
          !PLT_ROW_INSIDE()) {
        PLT_PLAIN();
      }
      const double partial = realResult(ip[3].operand, realValue(ip[1], vp), realValue(ip[2], vp));
      const double result = realResult(ip[4].operand, realValue(ip[0], vp), partial);
      if (stores) {
        std::memcpy(vp[store.block] + store.operand, &result, 8);
      } else {
        putDoubleEntry(sb + top, result);
        PLT_PUSHED(kDoubleEntry);
      }
      PLT_NOTE_OPERANDS();
      remaining -= more;
      ip += more + 1;
      PLT_DISPATCH();
    }
    Number first{}, second{}, third{}, partial{}, result{};
    if (remaining < more || top + pushedSize(ip[0]) + pushedSize(ip[1]) + pushedSize(ip[2]) > room ||
        (stores && storedEnd(store) > vs[store.block]) || !readPushedNumber(ip[0], vp, vs, &first) ||
        !readPushedNumber(ip[1], vp, vs, &second) || !readPushedNumber(ip[2], vp, vs, &third) ||
        !operateNumbers(ip[3].operand, second, third, &partial) || !operateNumbers(ip[4].operand, first, partial, &result) ||
        (stores && store.opcode == kOpPopLong && !result.isLong)) {
      PLT_PLAIN();
    }
    if (stores) {
      storeNumber(store, vp, result);
    } else {
      const unsigned size = putNumber(sb + top, result);
      PLT_PUSHED(size);
    }
    pushKind = third.isLong ? kPushKindLong : WORD{kOpPushDouble};
    if ((ip[0].flags == kFlagImmediate && first.isLong) || (ip[1].flags == kFlagImmediate && second.isLong) ||
        (ip[2].flags == kFlagImmediate && third.isLong)) {
      immediate = true;
    }
    remaining -= more;
    ip += more + 1;
    PLT_DISPATCH();
  }
  // v the right operand of the top entry; the result goes straight to w (a long only to popl).
#define PLT_PUSH_OPERATE_STORE(more)                                                                \
  {                                                                                                 \
    const DecodedInstruction& store = ip[2];                                                        \
    Number pushed{}, left{}, result{};                                                              \
    if (remaining < 2 + (more) || depth <= floor || top + pushedSize(*ip) > room || storedEnd(store) > vs[store.block] || \
        !readPushedNumber(*ip, vp, vs, &pushed)) {                                                  \
      PLT_PLAIN();                                                                                  \
    }                                                                                               \
    unsigned le = offs[depth - 1];                                                                  \
    if (!readNumber(sb + le, &left) || !operateNumbers(ip[1].operand, left, pushed, &result) ||    \
        (store.opcode == kOpPopLong && !result.isLong)) {                                           \
      PLT_PLAIN();                                                                                  \
    }                                                                                               \
    storeNumber(store, vp, result);                                                                 \
    top = le;                                                                                       \
    --depth;                                                                                        \
    pushKind = pushed.isLong ? kPushKindLong : WORD{kOpPushDouble};                                 \
    if (ip->flags == kFlagImmediate && pushed.isLong) immediate = true;                             \
    remaining -= 2 + (more);                                                                        \
    ip += 3;                                                                                        \
  }
  pushOperateStore:
    PLT_PUSH_OPERATE_STORE(1);
    PLT_COUNTED_DISPATCH();
  pushOperateStoreReturn:
    // The same, then the row of pushes ending in a return that follows, entered directly.
    PLT_PUSH_OPERATE_STORE(1);
    PLT_COUNTED_ENTER(pushLongsReturn);
#undef PLT_PUSH_OPERATE_STORE
  // pushl then popl: the long goes straight to its variable; the push must fit as it would.
#define PLT_MOVE_LONG(more)                                                        \
  if (remaining < 1 + (more) || top + kLongEntry > room) PLT_PLAIN();             \
  {                                                                                \
    const int32_t value = rowValue(ip[0], vp);                                     \
    std::memcpy(vp[ip[1].block] + ip[1].operand, &value, 4);                       \
  }                                                                                \
  pushKind = kPushKindLong;                                                        \
  if (ip->literal) immediate = true;                                               \
  remaining -= 1 + (more);                                                         \
  ip += 2
  moveLong:
    PLT_MOVE_LONG(1);
    PLT_COUNTED_DISPATCH();
  moveLongJump:
    // The jump that follows is entered directly.
    PLT_MOVE_LONG(1);
    PLT_COUNTED_ENTER(jump);
  moveLongReturn:
    // The jump that follows and the row of pushes ending in a return it jumps to, entered directly
    // (all counted here, when not checking).
    if (checking_) [[unlikely]] goto moveLongJump;
    PLT_MOVE_LONG(2);
    ip = ip->destination;
    PLT_COUNTED_ENTER(pushLongsReturn);
#undef PLT_MOVE_LONG
#undef PLT_NOTE_OPERANDS
  incrementCompare: {
    // The increment and jump, then the comparison group they jump to, entered directly.
    DWORD v = ip->operand;
    if (remaining < 1 || checking_ || v + 4 > vs[ip->block]) [[unlikely]] goto incrementJump;
    uint32_t value;
    std::memcpy(&value, vp[ip->block] + v, 4);
    ++value;
    std::memcpy(vp[ip->block] + v, &value, 4);
    remaining -= 1;
    ip = ip[1].destination;
    if (remaining == 0) [[unlikely]] goto limitReached;
    --remaining;
    goto compareJump;
  }
  loopTurn: {
    // The same from the turn's record: the counter and the comparison's variables were found
    // inside their blocks when decoding; the comparison's pushes must fit as they would.
    const LoopTurn& turn = *ip->turn;
    if (remaining < turn.length - 1u || checking_ || top + 2 * kLongEntry > room) [[unlikely]] {
      if (turn.stepsBySum) goto arithmeticStore;
      goto incrementCompare;
    }
    uint8_t* counter = vp[turn.block[0]] + turn.operand[0];
    uint32_t count;
    std::memcpy(&count, counter, 4);
    ++count;
    std::memcpy(counter, &count, 4);
    // A comparison of the counter takes the value just written rather than reading it back.
    int32_t a = turn.comparesCounter ? static_cast<int32_t>(count) : turn.literal[0], b = turn.literal[1];
    if (!turn.isLiteral[0] && !turn.comparesCounter) std::memcpy(&a, vp[turn.block[1]] + turn.operand[1], 4);
    if (!turn.isLiteral[1]) std::memcpy(&b, vp[turn.block[2]] + turn.operand[2], 4);
    bool goesOn = (turn.signs >> (signOf(a, b) + 1)) & 1;
    remaining -= turn.length - 1u;
    pushKind = kPushKindLong;
    if (turn.rowPushes & kRowPushesImmediate) immediate = true;
    // A body run as one with the turn: the next turns run in registers, at least one of them.
    if (goesOn && turn.kernel != kNoKernel && remaining >= kernelTurnLength(turn) && top + turn.bodyRoom <= room) {
      goesOn = runKernelTurns(turn, vp, &remaining);
      if (turn.bodyImmediate) immediate = true;
    }
    PLT_BRANCH(goesOn, turn.body, turn.exit);
  }
  popLongConverted: {
    // popl of a double: its value cut to a long as the general step cuts it.
    unsigned e = offs[depth - 1];
    DWORD v = ip->operand;
    if (!isDoubleEntry(sb + e) || v + 4 > vs[ip->block]) [[unlikely]] goto generic;
    double real;
    std::memcpy(&real, sb + e + kEntryHeader, 8);
    const int32_t value = truncateToLong(real);
    std::memcpy(vp[ip->block] + v, &value, 4);
    PLT_POPPED(e);
    PLT_NEXT();
  }
  modulo: {
    // Two longs; anything else goes to the general step.
    if (depth < floor + 2) [[unlikely]] goto generic;
    unsigned le = offs[depth - 2];
    uint8_t* l = sb + le;
    const uint8_t* r = sb + offs[depth - 1];
    if (!isLongEntry(l) || !isLongEntry(r)) [[unlikely]] goto generic;
    int32_t a, b;
    std::memcpy(&a, l + kEntryHeader, 4);
    std::memcpy(&b, r + kEntryHeader, 4);
    const int32_t result = longModulo(a, b);
    std::memcpy(l + kEntryHeader, &result, 4);
    top = le + kLongEntry;
    --depth;
    PLT_NEXT();
  }
  builtinInPlace: {
    // A text built-in done on its arguments' entries; anything unusual is left to the dispatcher.
    unsigned end;
    const unsigned taken = runBuiltinInPlace(ip->operand, sb, offs, depth, room, &end);
    if (taken == 0) [[unlikely]] goto pureBuiltin;
    depth -= taken - 1;
    top = end;
    PLT_NEXT();
  }
  longText: {
    // STR$ of a long starts with no blank, so the LTRIM$ that follows leaves it as it is; the
    // LTRIM$ is counted here.
    unsigned end;
    if (remaining < 1 || runBuiltinInPlace(kBiStr, sb, offs, depth, room, &end) == 0) PLT_PLAIN();
    top = end;
    remaining -= 1;
    ip += 2;
    PLT_DISPATCH();
  }
  longTextJoin: {
    // The same joined onto the text entry below: the long's characters go straight onto it. The
    // text of the long must fit where STR$ would write it; the two instructions after it are
    // counted here.
    if (remaining < 2 || depth < floor + 2) goto longText;
    const unsigned le = offs[depth - 2], re = offs[depth - 1];
    uint8_t* l = sb + le;
    int32_t value;
    if (l[2] != kTypeText || !in_place::entryLong(sb + re, &value) || re + kEntryHeader + 12 > room) goto longText;
    char digits[12];
    top = le + appendToTextEntry(l, digits, scriptStrLong(value, digits));
    --depth;
    remaining -= 2;
    ip += 3;
    PLT_DISPATCH();
  }
  pushJoin: {
    // The characters of v go straight onto the text entry on top, as the push and the join leave
    // it; the push must fit as it would.
    DWORD v = ip->operand, size = vs[ip->block];
    const uint8_t* bytes = vp[ip->block];
    if (remaining < 1 || depth <= floor || bytes == nullptr || v > size) PLT_PLAIN();
    const unsigned le = offs[depth - 1];
    uint8_t* l = sb + le;
    const size_t n = variableTextLength(bytes, size, v);
    if (l[2] != kTypeText || top + kEntryHeader + n + 1 > room) PLT_PLAIN();
    top = le + appendToTextEntry(l, bytes + v, n);
    pushKind = kOpPushString;
    remaining -= 1;
    ip += 2;
    PLT_DISPATCH();
  }
  literalCompareJump: {
    // The long on top against the pushed literal, the entry taken off; the push must fit as it
    // would. The instruction gone on to is counted here too.
    if (remaining <= 2 || depth <= floor || top + kLongEntry > room) PLT_PLAIN();
    const unsigned e = offs[depth - 1];
    if (!isLongEntry(sb + e)) PLT_PLAIN();
    int32_t a;
    std::memcpy(&a, sb + e + kEntryHeader, 4);
    const int32_t result = (ip->target >> (signOf(a, static_cast<int32_t>(ip->operand)) + 1)) & 1;
    PLT_POPPED(e);
    remaining -= 3;
    pushKind = kPushKindLong;
    immediate = true;
    PLT_COUNTED_BRANCH(result == 0, ip[2].destination, ip + 3);
  }
  builtinCall:
    // A built-in that may run scripts or free or move blocks, run with the blocks unlocked as the
    // general step runs it.
    PLT_SAVE_STATE();
    pc_ = static_cast<int32_t>(ip - code) + 1;
    relocked_ = false;
    builtin(ip->operand);
    goto afterStep;
#undef PLT_PLAIN
#undef PLT_ROW_INSIDE

  finishFast:
    PLT_SAVE_STATE();
  finish:
    if (tracing_ && ip != nullptr && code != nullptr) lastInstruction_ = static_cast<DWORD>(ip - code);
    if (failed()) pc_ = -1;
#undef PLT_LOAD_CODE
#undef PLT_LOAD_BLOCKS
#undef PLT_LOAD_BUDGET
#undef PLT_LOAD_STACK
#undef PLT_SAVE_STATE
#undef PLT_DISPATCH
#undef PLT_NEXT
#undef PLT_RESUME
#undef PLT_BRANCH
#undef PLT_BRANCH_BY
#undef PLT_COUNTED_BRANCH
#undef PLT_COUNTED_DISPATCH
#undef PLT_COUNTED_ENTER
#undef PLT_ENTER
#undef PLT_PUSHED
#undef PLT_POPPED
  }

  bool ended() const { return chained_; }
  // Under the debugger each instruction is checked against the break-flag block.
  void trace(bool on) { tracing_ = on; }
  DWORD lastInstruction() const { return lastInstruction_; }

 private:
  void variableFault() { failed_ = true; }

  void pushVariable(ScriptState& state, uint8_t opcode, DWORD v, const VariableBlock& vars) {
    switch (opcode) {
      case kOpPushLong: {
        int32_t value;
        if (!vars.readLong(v, &value)) return variableFault();
        stack_.pushLong(value);
        break;
      }
      case kOpPushShort: {
        int16_t value;
        if (!vars.readShort(v, &value)) return variableFault();
        stack_.pushLong(value);
        break;
      }
      case kOpPushByte: {
        uint8_t value;
        if (!vars.readByte(v, &value)) return variableFault();
        stack_.pushLong(value);
        break;
      }
      case kOpPushDouble: {
        double value;
        if (!vars.readDouble(v, &value)) return variableFault();
        stack_.pushDouble(value);
        break;
      }
      case kOpPushString: {
        char text[kTextSlot];
        size_t n = 0;
        if (!vars.readString(v, text, &n)) return variableFault();
        stack_.pushText(text, n);
        break;
      }
      case kOpPushFixed: {
        int32_t length = stack_.popNumber();
        if (length < 0) length = 0;
        if (length > static_cast<int32_t>(kMaxText)) length = kMaxText;
        if (!vars.holds(v, static_cast<DWORD>(length))) return variableFault();
        stack_.pushText(reinterpret_cast<const char*>(vars.bytes() + v), strnlen(reinterpret_cast<const char*>(vars.bytes() + v), length));
        break;
      }
      case kOpPushRecord: {
        int32_t size = stack_.popNumber();
        if (state.recordTop + 1 < kRecordStackDepth) {
          state.recordStack[++state.recordTop] = RecordReference{static_cast<WORD>(v), static_cast<WORD>(size)};
        }
        break;
      }
      default:  // kOpPushAddress
        stack_.pushLong(static_cast<int32_t>(MAKELONG(v, (&vars == &b_) ? blocks_.b : blocks_.a)));
        break;
    }
    state.lastPushKind = opcode;
  }

  void popVariable(ScriptState& state, uint8_t opcode, DWORD v, const VariableBlock& vars) {
    StackValue value;
    switch (opcode) {
      case kOpPopLong: {
        int32_t number;
        if (stack_.popLong(&number)) {
          if (!vars.writeLong(v, number)) variableFault();
        } else if (!stack_.pop(&value) || !vars.writeLong(v, value.asLong())) {
          variableFault();
        }
        break;
      }
      case kOpPopShort:
        if (!stack_.pop(&value) || !vars.writeShort(v, static_cast<int16_t>(value.asLong()))) variableFault();
        break;
      case kOpPopByte:
        if (!stack_.pop(&value)) return variableFault();
        if (!value.isText() && !vars.writeByte(v, static_cast<uint8_t>(value.asLong()))) variableFault();
        break;
      case kOpPopDouble:
        if (!stack_.pop(&value)) return variableFault();
        if (!value.isText() && !vars.writeDouble(v, value.asDouble())) variableFault();
        break;
      case kOpPopString: {
        char text[kTextSlot];
        stack_.popText(text);
        if (!vars.writeString(v, text)) variableFault();
        break;
      }
      case kOpPopFixed: {
        int32_t size = stack_.popNumber();
        char text[kTextSlot];
        stack_.popText(text);
        if (!vars.writeFixed(v, text, static_cast<WORD>(size))) variableFault();
        break;
      }
      default: {  // kOpPopRecord
        int32_t length = stack_.popNumber();
        if (state.recordTop < 0) break;
        WORD source = state.recordStack[state.recordTop--].offset;
        if (!vars.copyWithin(v, source, static_cast<DWORD>(length) & 0xFFFF)) variableFault();
        break;
      }
    }
  }

  void increment(uint8_t opcode, DWORD v, const VariableBlock& vars) {
    bool ok = false;
    if (opcode == kOpIncLong) {
      int32_t x;
      ok = vars.readLong(v, &x) && vars.writeLong(v, static_cast<int32_t>(static_cast<uint32_t>(x) + 1u));
    } else if (opcode == kOpIncDouble) {
      double x;
      ok = vars.readDouble(v, &x) && vars.writeDouble(v, x + 1.0);
    } else if (opcode == kOpIncShort) {
      int16_t x;
      ok = vars.readShort(v, &x) && vars.writeShort(v, static_cast<int16_t>(static_cast<uint16_t>(x) + 1u));
    } else {
      uint8_t x;
      ok = vars.readByte(v, &x) && vars.writeByte(v, static_cast<uint8_t>(x + 1));
    }
    if (!ok) variableFault();
  }

  void builtin(WORD code) {
    if (code == kBiSwitchContext) return switchContext();
    const VariableBlock& records = b_.present() ? b_ : a_;
    unlockedOnStack([&](ValueStack& stack) {
      BuiltinContext context{formWindow_, objectIndex_, stack, pc_, records};
      CALLBUILTIN(context, code);
      if (code == kBiWinPopup || code == kBiWinPopin) debugAfterPopup(formWindow_);
    });
  }

  void command(WORD code) {
    const VariableBlock& records = b_.present() ? b_ : a_;
    unlockedOnStack([&](ValueStack& stack) {
      if (code == kCmdChain) debugBeforeChain(formWindow_);
      DebugNesting nesting;
      if (code == kCmdModalPopup) nesting = debugBeforeNestedRun(formWindow_, true);
      {
        BuiltinContext context{formWindow_, objectIndex_, stack, pc_, records};
        CALLCOMMAND(context, code);
      }
      // The run waits, with the blocks unlocked, until the popup it opened closes (or could not
      // open: the command then posted the end of the loop itself).
      if (code == kCmdModalPopup && IsWindow(formWindow_)) {
        MODALMESSAGELOOP(formWindow_);
      }
      if (code == kCmdModalPopup) debugAfterNestedRun(formWindow_, nesting, true, blocks_.b);
      if (code == kCmdPopup || code == kCmdPopin) debugAfterPopup(formWindow_);
    });
    if (code == kCmdChain) {
      chained_ = true;
      pc_ = -1;
    } else if (code == kCmdModalPopup && !IsWindow(formWindow_)) {
      pc_ = -1;
    }
  }

  // Unlocks the first `unlockedFirst` of the stack block and blocks A, B and C and locks all four,
  // all at once, and takes the variable blocks and the code from them. Answers the stack; null
  // when it is gone or too small, or one of the other blocks is gone (what could be locked then
  // stays held until unlock()).
  uint8_t* lockBlocks(size_t unlockedFirst) {
    const HGLOBAL handles[kLocked] = {stackHandle_, blocks_.a, blocks_.b, blocks_.c};
    platform::lockGlobalBlocks(held_, handles, unlockedFirst);
    void* const* addresses = held_.addresses;
    const DWORD* sizes = held_.sizes;
    if (addresses[0] == nullptr || sizes[0] < kValueStackSize) return nullptr;
    for (int i = 1; i < kLocked; ++i)
      if (handles[i] != 0 && addresses[i] == nullptr) return nullptr;
    if (addresses[3] == nullptr) return nullptr;
    // A block that could not be locked has size 0.
    a_ = VariableBlock(static_cast<uint8_t*>(addresses[1]), addresses[1] ? sizes[1] - 1 : 0);
    b_ = VariableBlock(static_cast<uint8_t*>(addresses[2]), addresses[2] ? sizes[2] - 1 : 0);
    code_ = static_cast<const uint8_t*>(addresses[3]);
    codeCount_ = (sizes[3] - 1) / kInstructionSize;
    return static_cast<uint8_t*>(addresses[0]);
  }

  void switchContext() {
    HWND window = static_cast<HWND>(stack_.popNumber());
    HWND previous = formWindow_;
    if (isRunningFormWindow(window)) {
      formWindow_ = window;
      objectIndex_ = window == startWindow_ ? startIndex_ : 0;
      stack_.pushLong(previous);
    } else {
      formWindow_ = startWindow_;
      objectIndex_ = startIndex_;
      stack_.pushLong(0);
    }
  }

  // Reads the text of declaration entry `d`; false when block E has no such entry.
  bool declarationText(DWORD d, char* out) {
    if (blocks_.e == 0) return false;
    platform::LockedBlock<const char> e(blocks_.e);
    if (!e) return false;
    bool present = (d + 1) * plx::kDeclarationSize <= GlobalSize(blocks_.e) - 1;
    if (present) lstrcpyn(out, e.get() + d * plx::kDeclarationSize, plx::kDeclarationTextWidth);
    return present;
  }

  void callLibrary(DWORD d) {
    char text[plx::kDeclarationTextWidth];
    if (!declarationText(d, text)) return;
    char* at = std::strchr(text, '@');
    if (at == nullptr) return;
    *at = '\0';
    char procedure[plx::kProcedureNameWidth];
    lstrcpyn(procedure, text, sizeof procedure);
    char resolved[kLibraryNameWidth];
    if (!locateLibraryFile(at + 1, resolved)) return;
    unlocked([&](WORD& top, WORD& count) {
      DebugNesting nesting = debugBeforeNestedRun(formWindow_, false);
      RUNSCRIPT(formWindow_, objectIndex_, 0, "", "", procedure, 1, resolved, stackHandle_, &top, &count);
      debugAfterNestedRun(formWindow_, nesting, false, blocks_.b);
    });
    if (!IsWindow(formWindow_)) pc_ = -1;
  }

  void callDeclared(DWORD d) {
    const VariableBlock& vars = b_.present() ? b_ : a_;
    unlockedOnStack([&](ValueStack& stack) {
      CALLDECLAREDPROCEDURE(formWindow_, stack, vars, blocks_.e, static_cast<WORD>(d), blocks_.baseAdjustment);
    });
  }

  void step(ScriptState& state, uint8_t opcode, uint8_t flags, DWORD operand, const VariableBlock& vars) {
    switch (opcode) {
      case kOpPushLong:
        if (flags == kFlagImmediate) {
          stack_.pushLong(static_cast<int32_t>(operand));
          state.immediateLong = true;
          state.lastPushKind = kPushKindLong;
          return;
        }
        return pushVariable(state, opcode, operand, vars);
      case kOpPushDouble:
      case kOpPushString:
      case kOpPushFixed:
      case kOpPushRecord:
      case kOpPushShort:
      case kOpPushByte:
      case kOpPushAddress: return pushVariable(state, opcode, operand, vars);
      case kOpPopLong:
      case kOpPopDouble:
      case kOpPopString:
      case kOpPopFixed:
      case kOpPopRecord:
      case kOpPopShort:
      case kOpPopByte: return popVariable(state, opcode, operand, vars);
      case kOpJump:
        // A checking procedure that calls itself ends the check there.
        if (checkingActive() && checkJumpStops(operand, blocks_.d)) {
          pc_ = -1;
          return;
        }
        pc_ = static_cast<int32_t>(operand);
        return;
      case kOpJumpIfZero:
        if (stack_.popNumber() == 0) pc_ = static_cast<int32_t>(operand);
        return;
      case kOpOperator: {
        // Two longs under an operator that needs nothing else are done here, in place.
        int32_t left, right, result;
        if (stack_.peekTwoLongs(&left, &right) && simpleLongOperator(static_cast<WORD>(operand), left, right, &result)) {
          stack_.replaceTwoLongs(result);
          return;
        }
        APPLYOPERATOR(stack_, static_cast<WORD>(operand));
        return;
      }
      case kOpReturn:
        if (checkingActive()) checkReturned();
        pc_ = stack_.popNumber();
        return;
      case kOpBuiltin: return builtin(static_cast<WORD>(operand));
      case kOpCommand: return command(static_cast<WORD>(operand));
      case kOpEnd: pc_ = -1; return;
      case kOpDiscard: {
        StackValue dropped;
        stack_.pop(&dropped);
        return;
      }
      case kOpCallDeclared: return callDeclared(operand);
      case kOpPushImmediate: stack_.pushLong(static_cast<int32_t>(operand)); return;
      case kOpCallLibrary: return callLibrary(operand);
      case kOpIncLong:
      case kOpIncDouble:
      case kOpIncShort:
      case kOpIncByte: return increment(opcode, operand, vars);
      default: return;  // 0 and opcodes above 30 do nothing
    }
  }

  HWND formWindow_;
  int16_t objectIndex_;
  HWND startWindow_;
  int16_t startIndex_;
  PlxBlocks blocks_;
  HGLOBAL stackHandle_;
  ValueStack stack_{nullptr, 0, 0};
  VariableBlock a_, b_;
  const uint8_t* code_ = nullptr;
  DWORD codeCount_ = 0;
  int32_t pc_ = -1;
  static constexpr int kLocked = platform::GlobalBlockSet::kBlocks;  // the stack, blocks A, B and C
  platform::GlobalBlockSet held_;  // those of them this run holds a lock of
  bool failed_ = false;
  bool chained_ = false;
  bool relocked_ = false;  // set when work ran with the blocks unlocked
  bool tracing_ = false;
  // The running slice: the instructions it was given, and whether a check is running in it.
  unsigned long long counted_ = 0;
  bool checking_ = false;
  // Whether every entry of the stack is known, so that the loop's fast handlers may run.
  bool wholeStack_ = false;
  ptrdiff_t lastRun_ = -1;  // the index of the instruction run last while tracing
  DWORD lastInstruction_ = 0;
  std::shared_ptr<const DecodedCode> decoded_;
};

// Pushes the entry values of an event procedure on a fresh stack.
bool pushEntryValues(HGLOBAL stackHandle, WORD params, WORD eventNumber, LPCSTR text1, LPCSTR text2, WORD* top,
                     WORD* count) {
  platform::LockedBlock<uint8_t> bytes(stackHandle);
  if (!bytes) return false;
  ValueStack stack(bytes.get(), 0, 0);
  stack.pushLong(-1);
  if (params >= 1) stack.pushLong(eventNumber);
  if (params >= 2) stack.pushText(text1 ? text1 : "");
  if (params >= 3) stack.pushText(text2 ? text2 : "");
  *top = stack.top();
  *count = stack.count();
  return !stack.failed();
}

// Keeps the task's nesting depth for the lifetime of a run.
class DepthGuard {
 public:
  explicit DepthGuard(ScriptState& state) : state_(state) { ++state_.runDepth; }
  ~DepthGuard() { --state_.runDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  ScriptState& state_;
};

}  // namespace

void setInstructionLimit(unsigned long long limit) {
  gInstructionLimit = limit;
  gInstructionsExecuted = 0;
}
unsigned long long instructionsExecuted() { return gInstructionsExecuted; }

}  // namespace plt::script

using namespace plt::script;

WORD RUNSCRIPT(HWND formWindow, int16_t objectOrEvent, WORD eventNumber, LPCSTR text1, LPCSTR text2,
               LPCSTR procedureName, WORD ownLibrary, LPCSTR libraryName, HGLOBAL stack, WORD* top, WORD* count) {
  DebugRun debug(formWindow, objectOrEvent, eventNumber, text1, text2, procedureName, ownLibrary, libraryName);
  if (debug.deferred()) return debug.result();
  ScriptState& state = scriptState();
  if (state.runDepth >= kMaxRunDepth) return 0;
  DepthGuard depth(state);

  bool shared = libraryName != nullptr && libraryName[0] != '\0';
  LibraryChoice choice = shared ? LibraryChoice::kShared : (ownLibrary ? LibraryChoice::kOwn : LibraryChoice::kChecks);
  PlxBlocks blocks;
  if (!chooseLibrary(formWindow, choice, libraryName, &blocks) || blocks.c == 0 || blocks.d == 0) return 0;

  char wanted[plt::kMaxObjectName + 1] = {};
  if (procedureName != nullptr && procedureName[0] != '\0') {
    lstrcpyn(wanted, procedureName, sizeof wanted);
    for (char* p = wanted; *p != '\0'; ++p) {
      if (*p == ' ') *p = '_';
    }
  } else if (!procedureNameFor(formWindow, objectOrEvent, wanted)) {
    return 0;
  }
  WORD start = 0, params = 0;
  if (!findProcedure(blocks.d, wanted, &start, &params)) return 0;

  bool ownStack = stack == 0;
  WORD runTop = ownStack ? 0 : (top ? *top : 0);
  WORD runCount = ownStack ? 0 : (count ? *count : 0);
  HGLOBAL stackHandle = stack;
  if (ownStack) {
    stackHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, kValueStackSize);
    if (stackHandle == 0) return 0;
    if (!pushEntryValues(stackHandle, params, eventNumber, text1, text2, &runTop, &runCount)) {
      GlobalFree(stackHandle);
      return 0;
    }
  }
  debug.started(formWindow, blocks.b);
  plt::task().run.execScript = 1;

  Run run(formWindow, objectOrEvent, blocks, stackHandle);
  run.trace(debug.tracing());
  bool failed = true;
  if (run.lock(runTop, runCount)) {
    run.execute(start);
    failed = run.failed();
    runTop = run.stack().top();
    runCount = run.stack().count();
    run.unlock();
  }
  debug.ended(formWindow, run.lastInstruction());
  if (ownStack) {
    GlobalFree(stackHandle);
  } else if (!run.ended()) {
    if (top) *top = runTop;
    if (count) *count = runCount;
  }
  return failed ? 0 : 1;
}
