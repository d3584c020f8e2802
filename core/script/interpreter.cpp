// The bytecode interpreter (see interpreter.h).
#include "script/interpreter.h"

#include <cstring>

#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_commands.h"
#include "model/running_form_class.h"
#include "model/task_state.h"
#include "script/builtin_dispatch.h"
#include "script/check_runs.h"
#include "script/declared_call_link.h"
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
  const auto* table = static_cast<const uint8_t*>(GlobalLock(procedures));
  if (table == nullptr) return false;
  DWORD size = GlobalSize(procedures) - 1;
  bool found = false;
  for (DWORD at = 0; at + plx::kProcedureSize <= size; at += plx::kProcedureSize) {
    char name[plx::kProcedureNameWidth];
    lstrcpyn(name, reinterpret_cast<const char*>(table + at), sizeof name);
    if (lstrcmpi(name, wanted) == 0) {
      *start = getU16(table, at + plx::kProcedureStart);
      *params = getU16(table, at + plx::kProcedureParams);
      found = *start >= 1;
      break;
    }
  }
  GlobalUnlock(procedures);
  return found;
}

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
    const HGLOBAL handles[kLocked] = {stackHandle_, blocks_.a, blocks_.b, blocks_.c};
    void* pointers[kLocked] = {};
    bool complete = true;
    for (int i = 0; i < kLocked; ++i) {
      pointers[i] = handles[i] ? GlobalLock(handles[i]) : nullptr;
      lockedHandles_[i] = pointers[i] ? handles[i] : 0;
      if (handles[i] != 0 && pointers[i] == nullptr) complete = false;
    }
    if (!complete || pointers[0] == nullptr || pointers[3] == nullptr || GlobalSize(stackHandle_) < kValueStackSize) {
      unlock();
      return false;
    }
    stack_ = ValueStack(static_cast<uint8_t*>(pointers[0]), top, count);
    a_ = VariableBlock(static_cast<uint8_t*>(pointers[1]), pointers[1] ? GlobalSize(blocks_.a) - 1 : 0);
    b_ = VariableBlock(static_cast<uint8_t*>(pointers[2]), pointers[2] ? GlobalSize(blocks_.b) - 1 : 0);
    code_ = static_cast<const uint8_t*>(pointers[3]);
    codeCount_ = (GlobalSize(blocks_.c) - 1) / kInstructionSize;
    return true;
  }

  // Unlocks what lock() locked.
  void unlock() {
    for (HGLOBAL& h : lockedHandles_) {
      if (h != 0) GlobalUnlock(h);
      h = 0;
    }
  }

  // Unlocks around work that may run other scripts or free blocks, then locks again; a block that
  // went away meanwhile ends the run.
  template <typename Work>
  void unlocked(Work work) {
    WORD top = stack_.top(), count = stack_.count();
    bool stackFailed = stack_.failed();
    unlock();
    work(top, count);
    if (!lock(top, count)) {
      failed_ = true;
      pc_ = -1;
    } else if (stackFailed) {
      stack_.fail();
    }
  }

  ValueStack& stack() { return stack_; }
  bool failed() const { return failed_ || stack_.failed(); }

  // Runs from `start` until pc is -1.
  void execute(WORD start) {
    ScriptState& state = scriptState();
    pc_ = start;
    while (pc_ != -1) {
      if (pc_ < 0 || static_cast<DWORD>(pc_) >= codeCount_ ||
          (gInstructionLimit != 0 && gInstructionsExecuted >= gInstructionLimit)) {
        failed_ = true;
        break;
      }
      ++gInstructionsExecuted;
      const uint8_t* instruction = code_ + static_cast<size_t>(pc_) * kInstructionSize;
      uint8_t opcode = instruction[0];
      uint8_t flags = instruction[1];
      DWORD operand = static_cast<DWORD>(instruction[2] | (instruction[3] << 8));
      const VariableBlock& vars = (flags & kFlagBlockB) ? b_ : a_;
      if (isIndirect(flags)) {
        int32_t reference = 0;
        if (!vars.readLong(operand, &reference)) {
          failed_ = true;
          break;
        }
        operand = static_cast<WORD>(reference + blocks_.baseAdjustment);
      }
      ++pc_;
      step(state, opcode, flags, operand, vars);
      if (failed()) break;
    }
    if (failed()) pc_ = -1;
  }

  bool ended() const { return chained_; }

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
    unlocked([&](WORD& top, WORD& count) {
      relockedStack(top, count, [&](ValueStack& stack) {
        BuiltinContext context{formWindow_, objectIndex_, stack, pc_, records};
        CALLBUILTIN(context, code);
      });
    });
  }

  void command(WORD code) {
    const VariableBlock& records = b_.present() ? b_ : a_;
    unlocked([&](WORD& top, WORD& count) {
      relockedStack(top, count, [&](ValueStack& stack) {
        BuiltinContext context{formWindow_, objectIndex_, stack, pc_, records};
        CALLCOMMAND(context, code);
      });
      // The run waits, with the blocks unlocked, until the popup it opened closes (or could not
      // open: the command then posted the end of the loop itself).
      if (code == kCmdModalPopup && IsWindow(formWindow_)) {
        MODALMESSAGELOOP(formWindow_);
      }
    });
    if (code == kCmdChain) {
      chained_ = true;
      pc_ = -1;
    } else if (code == kCmdModalPopup && !IsWindow(formWindow_)) {
      pc_ = -1;
    }
  }

  // Gives work the value stack while the library's blocks are unlocked; the new top and count
  // come back through `top` and `count`.
  template <typename Work>
  void relockedStack(WORD& top, WORD& count, Work work) {
    auto* bytes = static_cast<uint8_t*>(GlobalLock(stackHandle_));
    if (bytes == nullptr) return;
    ValueStack stack(bytes, top, count);
    work(stack);
    top = stack.top();
    count = stack.count();
    if (stack.failed()) failed_ = true;
    GlobalUnlock(stackHandle_);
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
    const auto* e = static_cast<const uint8_t*>(GlobalLock(blocks_.e));
    if (e == nullptr) return false;
    bool present = (d + 1) * plx::kDeclarationSize <= GlobalSize(blocks_.e) - 1;
    if (present) lstrcpyn(out, reinterpret_cast<const char*>(e + d * plx::kDeclarationSize), plx::kDeclarationTextWidth);
    GlobalUnlock(blocks_.e);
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
      RUNSCRIPT(formWindow_, objectIndex_, 0, "", "", procedure, 1, resolved, stackHandle_, &top, &count);
    });
    if (!IsWindow(formWindow_)) pc_ = -1;
  }

  void callDeclared(DWORD d) {
    const VariableBlock& vars = b_.present() ? b_ : a_;
    unlocked([&](WORD& top, WORD& count) {
      relockedStack(top, count, [&](ValueStack& stack) {
        CALLDECLAREDPROCEDURE(formWindow_, stack, vars, blocks_.e, static_cast<WORD>(d), blocks_.baseAdjustment);
      });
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
  static constexpr int kLocked = 4;  // the stack, blocks A, B and C
  HGLOBAL lockedHandles_[kLocked] = {};
  bool failed_ = false;
  bool chained_ = false;
};

// Pushes the entry values of an event procedure on a fresh stack.
bool pushEntryValues(HGLOBAL stackHandle, WORD params, WORD eventNumber, LPCSTR text1, LPCSTR text2, WORD* top,
                     WORD* count) {
  auto* bytes = static_cast<uint8_t*>(GlobalLock(stackHandle));
  if (bytes == nullptr) return false;
  ValueStack stack(bytes, 0, 0);
  stack.pushLong(-1);
  if (params >= 1) stack.pushLong(eventNumber);
  if (params >= 2) stack.pushText(text1 ? text1 : "");
  if (params >= 3) stack.pushText(text2 ? text2 : "");
  *top = stack.top();
  *count = stack.count();
  GlobalUnlock(stackHandle);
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
  plt::task().host.execScript = 1;

  Run run(formWindow, objectOrEvent, blocks, stackHandle);
  bool failed = true;
  if (run.lock(runTop, runCount)) {
    run.execute(start);
    failed = run.failed();
    runTop = run.stack().top();
    runCount = run.stack().count();
    run.unlock();
  }
  if (ownStack) {
    GlobalFree(stackHandle);
  } else if (!run.ended()) {
    if (top) *top = runTop;
    if (count) *count = runCount;
  }
  return failed ? 0 : 1;
}
