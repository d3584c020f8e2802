// Built-in function and command dispatch (see builtin_dispatch.h).
//
// Functions whose workers belong to parts of the library not written yet take their arguments
// off the stack like every other and push the answer of a missing object: 0, 0.0 or the empty
// text.
#include "script/builtin_dispatch.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/running_form_hooks.h"
#include "script/builtin_call.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::script {

namespace {

// The count of arguments a function code's row pops (none for SizeOf's "*", which pops by itself).
constexpr auto kArgumentCounts = [] {
  std::array<uint8_t, std::size(kBuiltinFunctions)> counts{};
  for (size_t i = 0; i < counts.size(); ++i) {
    const char* letters = kBuiltinFunctions[i].arguments;
    size_t n = 0;
    while (letters[0] != '*' && letters[n] != '\0') ++n;
    counts[i] = static_cast<uint8_t>(n);
  }
  return counts;
}();
static_assert(*std::max_element(kArgumentCounts.begin(), kArgumentCounts.end()) <= kMaxBuiltinArguments);

// A text argument of `length` characters at `text`, popped from an entry of `type`: a pure
// function reads it in place, any other from its own copy.
void setTextArgument(uint8_t type, const char* text, size_t length, bool inPlace, BuiltinArgument* arg) {
  new (arg) BuiltinArgument(type, 0, text);
  // A text whose NUL lies past the 255 characters read is copied too, to end where it is cut.
  if (inPlace && text[length] == '\0') return;
  std::memcpy(arg->slot, text, length);
  arg->slot[length] = '\0';
  arg->text = arg->slot;
}

void popTextArgument(ValueStack& stack, bool inPlace, BuiltinArgument* arg) {
  const char* text;
  size_t length;
  const uint8_t type = stack.popTextView(&text, &length);
  setTextArgument(type, text, length, inPlace, arg);
}

void setLongArgument(int32_t value, BuiltinArgument* arg) { new (arg) BuiltinArgument(kTypeLong, value, ""); }

// The arguments of a row of numbers and texts when the stack holds them as 4-byte longs and texts,
// read where they lie and then taken off together; false, with nothing popped, for any other row
// or stack (the arguments read so far are read again as they are popped).
bool popPlainArguments(ValueStack& stack, const BuiltinFunction& function, size_t count, BuiltinArgument* arguments) {
  const WORD* at = count == 0 ? nullptr : stack.lastOffsets(static_cast<unsigned>(count));
  if (at == nullptr) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = stack.base() + at[i];
    const char letter = function.arguments[i];
    if (letter == 'N' && entry[2] == kTypeLong && stackEntryLength(entry) == 4) {
      int32_t value;
      std::memcpy(&value, entry + kEntryHeader, 4);
      setLongArgument(value, &arguments[i]);
    } else if (letter == 'S' && entry[2] == kTypeText) {
      // As popTextView reads it: an entry whose bytes hold no NUL is the empty text.
      const size_t length = stackEntryTextLength(entry);
      const char* text = length > 0 ? reinterpret_cast<const char*>(entry + kEntryHeader) : "";
      setTextArgument(kTypeText, text, length, function.pure(), &arguments[i]);
    } else {
      return false;
    }
  }
  stack.dropLast(static_cast<unsigned>(count));
  return true;
}

void popArgument(ValueStack& stack, char letter, bool pure, BuiltinArgument* arg) {
  switch (letter) {
    case 'S': popTextArgument(stack, pure, arg); break;
    case 'N': setLongArgument(stack.popNumber(), arg); break;
    case 'D':
      arg->real = stack.popReal();
      arg->number = truncateToLong(arg->real);
      arg->type = kTypeDouble;
      break;
    case 'R': {
      ScriptState& state = scriptState();
      if (state.recordTop >= 0) {
        arg->recordOffset = state.recordStack[state.recordTop].offset;
        arg->recordSize = state.recordStack[state.recordTop].size;
        --state.recordTop;
      }
      break;
    }
    default: {  // 'A': any value as pushed
      StackValue v;
      stack.pop(&v);
      arg->type = v.type;
      arg->number = v.isLong() ? v.number : truncateToLong(v.real);
      arg->real = v.asDouble();
      if (v.isText()) {
        lstrcpyn(arg->slot, v.text, kTextSlot);
        arg->text = arg->slot;
      }
      break;
    }
  }
}

// SizeOf: by the kind of the last push.
int32_t sizeOfLastPush(ValueStack& stack) {
  ScriptState& state = scriptState();
  StackValue v;
  switch (state.lastPushKind) {
    case kPushKindLong: {
      int32_t value = stack.popNumber();
      if (!state.immediateLong) return 4;
      state.immediateLong = false;
      return value;
    }
    case kPushKindDouble: stack.pop(&v); return 8;
    case kPushKindShort: stack.pop(&v); return 2;
    case kPushKindByte: stack.pop(&v); return 1;
    case kPushKindString:
    case kPushKindFixed: {
      int32_t size = stack.popNumber();
      stack.pop(&v);
      return size;
    }
    case kPushKindRecord: return state.recordTop >= 0 ? state.recordStack[state.recordTop].size : -1;
    default: return 0;
  }
}

// The worker of SizeOf, which pops by itself.
bool runStackBuiltin(BuiltinCall& call) {
  call.result.number = sizeOfLastPush(call.context.stack);
  return true;
}

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kStack, runStackBuiltin);

void runBuiltin(BuiltinCall& call) {
  BuiltinWorker worker = builtinWorker(call.code);
  if (worker != nullptr && worker(call)) return;
  // No worker yet: the result stays the placeholder, and the code is noted.
  scriptState().lastPlaceholderCode = call.code;
}

// Pops a command's arguments into its two texts as its row says.
void popCommandTexts(ValueStack& stack, CommandPops pops, char* text1, char* text2) {
  switch (pops) {
    case CommandPops::kText2: stack.popText(text2); break;
    case CommandPops::kText1: stack.popText(text1); break;
    case CommandPops::kText2Text1:
      stack.popText(text2);
      stack.popText(text1);
      break;
    case CommandPops::kNumber:
      std::snprintf(text2, kTextSlot, "%ld", static_cast<long>(stack.popNumber()));
      break;
    case CommandPops::kWaitCursor: {
      int32_t n = stack.popNumber();
      std::snprintf(text2, kTextSlot, "%1d", (n < 0 || n > 4) ? 4 : static_cast<int>(n));
      break;
    }
    case CommandPops::kTextsAndDigit: {
      stack.popText(text2);
      char given[kTextSlot];
      stack.popText(given);
      int32_t n = stack.popNumber();
      text1[0] = static_cast<char>('0' + ((n < 0 || n > 9) ? 0 : n));
      lstrcpyn(text1 + 1, given, 10);
      break;
    }
    case CommandPops::kNothing: break;
  }
}

}  // namespace

}  // namespace plt::script

using namespace plt::script;

void CALLBUILTIN(BuiltinContext& context, WORD code) {
  const BuiltinFunction* function = builtinFunction(code);
  if (function == nullptr) {
    context.stack.pushLong(0);
    return;
  }
  const size_t count = kArgumentCounts[code - kFirstBuiltin];
  // Only the arguments of the row are made, each as it is read (the slot left as it is): workers
  // read no others.
  alignas(BuiltinArgument) unsigned char storage[sizeof(BuiltinArgument) * kMaxBuiltinArguments];
  auto* arguments = reinterpret_cast<BuiltinArgument*>(storage);
  if (!popPlainArguments(context.stack, *function, count, arguments)) {
    for (size_t i = 0; i < count; ++i) new (&arguments[i]) BuiltinArgument;
    for (size_t i = count; i-- > 0;) {
      popArgument(context.stack, function->arguments[i], function->pure(), &arguments[i]);
    }
  }
  // A pure function's worker (the text and number functions) always writes its whole text with
  // its NUL, as does that of a row marked so; any other text result starts cleared, as its worker
  // may write only part of it.
  BuiltinResult result;
  if (function->result == kTypeText && function->purity == kImpure) {
    std::memset(result.text, 0, sizeof result.text);
  } else {
    result.text[0] = '\0';
  }
  BuiltinCall call{code, context, arguments, result};
  runBuiltin(call);
  switch (function->result) {
    case kTypeText:
      context.stack.pushText(result.text, result.length != kUnmeasured ? result.length : strnlen(result.text, kMaxText));
      break;
    case kTypeDouble: context.stack.pushDouble(result.real); break;
    default: context.stack.pushLong(result.number); break;
  }
}

void CALLCOMMAND(BuiltinContext& context, WORD code) {
  char text1[kTextSlot] = {}, text2[kTextSlot] = {};
  const BuiltinCommand* command = builtinCommand(code);
  if (command != nullptr) {
    popCommandTexts(context.stack, command->pops, text1, text2);
    text1[command->textLimit] = '\0';
    text2[command->textLimit] = '\0';
  }
  if (code == kCmdChain || code == kCmdClose) context.pc = -1;
  plt::executeFormCommand(context.formWindow, context.objectIndex, code, 0, text1, text2);
}
