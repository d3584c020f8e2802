// Built-in function and command dispatch (see builtin_dispatch.h).
//
// Functions whose workers belong to parts of the library not written yet take their arguments
// off the stack like every other and push the answer of a missing object: 0, 0.0 or the empty
// text.
#include "script/builtin_dispatch.h"

#include <cstdio>
#include <cstring>

#include "model/task_state.h"
#include "script/builtin_table.h"
#include "script/form_command_link.h"
#include "model/intl_format.h"
#include "script/message_box_link.h"
#include "script/script_libraries.h"
#include "script/script_state.h"
#include "script/shared_values.h"
#include "script/string_builtins.h"
#include "win16.h"

namespace plt::script {

namespace {

constexpr size_t kMaxArguments = 6;
constexpr size_t kCommandText = 120;
constexpr size_t kLongCommandText = 255;

struct Argument {
  uint8_t type = 0;
  int32_t number = 0;
  double real = 0.0;
  char text[kTextSlot] = {};
  int32_t recordOffset = -1;
  WORD recordSize = 0;
};

// The dispatcher's result: one value of the code's result kind.
struct Result {
  int32_t number = 0;
  double real = 0.0;
  char text[kTextSlot] = {};
};

void popArgument(ValueStack& stack, char letter, Argument* arg) {
  switch (letter) {
    case 'S': arg->type = stack.popText(arg->text); break;
    case 'N':
      arg->number = stack.popNumber();
      arg->real = arg->number;
      arg->type = kTypeLong;
      break;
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
      if (v.isText()) lstrcpyn(arg->text, v.text, kTextSlot);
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

void fstr(double x, int32_t width, int32_t decimals, char* out) {
  if (width < 0) width = 0;
  if (width > 25) width = 25;
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  char wide[512];
  if (decimals > 0) {
    std::snprintf(wide, sizeof wide, "%#*.*lf", static_cast<int>(width), static_cast<int>(decimals), x);
  } else {
    std::snprintf(wide, sizeof wide, "%*lf", static_cast<int>(width), x);
  }
  lstrcpyn(out, wide, kTextSlot);
}

void padding(const char* text, int32_t n, const char* pad, char* out) {
  lstrcpyn(out, text, kTextSlot);
  if (n > static_cast<int32_t>(kMaxText)) n = kMaxText;
  size_t length = std::strlen(out);
  if (pad[0] == '\0' || n <= static_cast<int32_t>(length)) return;
  std::memset(out + length, pad[0], static_cast<size_t>(n) - length);
  out[n] = '\0';
}

// The record variable of a SetRecord or GetRecord argument, as offset and size in the block.
int16_t recordOperation(WORD code, const BuiltinContext& context, const Argument& name, const Argument& record) {
  if (record.recordOffset < 0) return 0;
  WORD offset = static_cast<WORD>(record.recordOffset);
  return code == 1110 ? SETSHAREDRECORD(context.variables, offset, record.recordSize, name.text)
                      : GETSHAREDRECORD(context.variables, offset, record.recordSize, name.text);
}

// Runs the built-ins this part of the library does; false for codes whose worker is elsewhere.
bool runBuiltin(WORD code, BuiltinContext& context, Argument* a, Result* r) {
  switch (code) {
    case 1004: r->number = scriptAsc(a[0].text); return true;
    case 1005: scriptChr(a[0].number, r->text); return true;
    case 1006:
      if (a[0].type == kTypeLong) {
        scriptStrLong(a[0].number, r->text);
      } else {
        scriptStrReal(a[0].real, r->text);
      }
      return true;
    case 1007: r->real = scriptVal(a[0].text); return true;
    case 1008: r->number = static_cast<int32_t>(std::strlen(a[0].text)); return true;
    case 1009: scriptSpace(static_cast<int16_t>(a[0].number), r->text); return true;
    case 1010: {
      int character = a[1].type == kTypeText  ? stringCharacterOfText(a[1].text)
                      : a[1].type == kTypeLong ? stringCharacterOfLong(a[1].number)
                                               : stringCharacterOfReal(a[1].real);
      scriptString(static_cast<int16_t>(a[0].number), character, r->text);
      return true;
    }
    case 1011: scriptLeft(a[0].text, static_cast<int16_t>(a[1].number), r->text); return true;
    case 1012: scriptRight(a[0].text, static_cast<int16_t>(a[1].number), r->text); return true;
    case 1013:
      scriptMid(a[0].text, static_cast<int16_t>(a[1].number), static_cast<int16_t>(a[2].number), r->text);
      return true;
    case 1014: r->number = scriptInstr(1, a[0].text, a[1].text); return true;
    case 1015: r->number = scriptInstr(static_cast<int16_t>(a[0].number), a[1].text, a[2].text); return true;
    case 1016: scriptLtrim(a[0].text, r->text); return true;
    case 1017: scriptRtrim(a[0].text, r->text); return true;
    case 1018: plt::scriptDateText(r->text); return true;
    case 1019: plt::scriptTimeText(r->text); return true;
    case 1113:
      scriptReplace(a[0].text, static_cast<int16_t>(a[1].number), a[2].text, static_cast<int16_t>(a[3].number),
                    r->text);
      return true;
    case 1041: {
      OFSTRUCT ofs{};
      if (a[0].text[0] != '\0' && OpenFile(a[0].text, &ofs, OF_EXIST) != HFILE_ERROR) {
        lstrcpyn(r->text, ofs.szPathName, kTextSlot);
      }
      return true;
    }
    case 1046: r->number = SETSHAREDTEXT(a[0].text, a[1].text); return true;
    case 1047: GETSHAREDTEXT(a[0].text, r->text); return true;
    case 1048: r->number = SETSHAREDNUMBER(a[0].text, a[1].real); return true;
    case 1049: GETSHAREDNUMBER(a[0].text, &r->real); return true;
    case 1110:
    case 1111: r->number = recordOperation(code, context, a[0], a[1]); return true;
    case 1058:
      lstrcpyn(r->text, a[0].text, kTextSlot);
      AnsiUpper(r->text);
      return true;
    case 1059:
      lstrcpyn(r->text, a[0].text, kTextSlot);
      AnsiLower(r->text);
      return true;
    case 1060: {
      ScriptState& state = scriptState();
      if (state.messageBoxOpen) return true;
      state.messageBoxOpen = true;
      r->number = scriptMessageBox(0, a[0].text, a[1].text, static_cast<UINT>(a[2].number) | MB_TASKMODAL);
      scriptState().messageBoxOpen = false;
      return true;
    }
    case 1061:
      if (IsWindow(context.formWindow)) GetWindowText(context.formWindow, r->text, kTextSlot);
      return true;
    case 1084: padding(a[0].text, a[1].number, a[2].text, r->text); return true;
    case 1104: r->number = static_cast<int32_t>((static_cast<uint32_t>(a[0].number) >> 16) & 0xFFFF); return true;
    case 1105: r->number = static_cast<int32_t>(static_cast<uint32_t>(a[0].number) & 0xFFFF); return true;
    case 1106:
      r->number = static_cast<int32_t>(((static_cast<uint32_t>(a[1].number) & 0xFFFF) << 16) |
                                       (static_cast<uint32_t>(a[0].number) & 0xFFFF));
      return true;
    case 1127: r->number = sizeOfLastPush(context.stack); return true;
    case 1140:
      r->number = (a[0].number & 0xFF) + 256 * (a[1].number & 0xFF) + 65536 * (a[2].number & 0xFF);
      return true;
    case 1144: fstr(a[0].real, a[1].number, a[2].number, r->text); return true;
    case 1156: r->real = scriptRandom(); return true;
    case 1181: {
      ScriptState& state = scriptState();
      r->number = state.zoomEffect ? 1 : 0;
      state.zoomEffect = a[0].number != 0;
      return true;
    }
    case 1183: {
      HWND window = static_cast<HWND>(a[0].number);
      r->number = IsWindow(window) ? GetParent(window) : 0;
      return true;
    }
    case 1187: {
      ScriptState& state = scriptState();
      r->number = state.sqlTitles ? 1 : 0;
      state.sqlTitles = a[0].number != 0;
      return true;
    }
    case 1194: r->number = (GetKeyState(a[0].number) & 0x8000) ? 1 : 0; return true;
    case 1223: {
      HINSTANCE module = LoadLibrary(a[0].text);
      r->number = module < 32 ? 0 : module;
      return true;
    }
    case 1224:
      if (static_cast<uint32_t>(a[0].number) >= 32 && static_cast<uint32_t>(a[0].number) <= 0xFFFF) {
        FreeLibrary(static_cast<HINSTANCE>(a[0].number));
        r->number = 1;
      }
      return true;
    case 1239: lstrcpyn(r->text, task().host.commandLine, kTextSlot); return true;
    case 1323: r->number = LOADSCRIPTLIBRARY(a[0].text); return true;
    case 1324: r->number = FREESCRIPTLIBRARY(a[0].text); return true;
    default:
      if (code >= 1145 && code <= 1157) {
        r->real = numericBuiltin(code, a[0].real);
        return true;
      }
      return false;
  }
}

// How a command takes its arguments off the stack (top first).
enum class CommandArguments { kNone, kText2, kText1, kText2Text1, kNumber, kWaitCursor, kTextsAndDigit };

CommandArguments commandArguments(WORD code) {
  switch (code) {
    case 2001: case 2012: case 2015: case 2016: case 2038: case 2042: return CommandArguments::kText2;
    case 2013: case 2014: case 2025: case 2026: case 2027: case 2029: case 2044: case 2045: case 2046: case 2047:
    case 2048: case 2063: return CommandArguments::kText1;
    case 2002: case 2005: case 2006: case 2007: case 2008: case 2009: case 2010: case 2011: case 2028: case 2031:
    case 2032: case 2039: case 2040: case 2041: case 2043: case 2057: case 2061: case 2064:
      return CommandArguments::kText2Text1;
    case 2033: case 2062: case 2065: return CommandArguments::kNumber;
    case 2050: return CommandArguments::kWaitCursor;
    case 2052: case 2053: case 2060: return CommandArguments::kTextsAndDigit;
    default: return CommandArguments::kNone;
  }
}

}  // namespace

const char* commandArgumentLetters(WORD code) {
  if (code < kFirstCommand || code > kLastCommand) return nullptr;
  switch (commandArguments(code)) {
    case CommandArguments::kText2:
    case CommandArguments::kText1: return "S";
    case CommandArguments::kText2Text1: return "SS";
    case CommandArguments::kNumber:
    case CommandArguments::kWaitCursor: return "N";
    case CommandArguments::kTextsAndDigit: return "NSS";
    case CommandArguments::kNone: break;
  }
  return "";
}

namespace {

size_t commandTextLimit(WORD code) {
  switch (code) {
    case 2005: case 2031: case 2057: case 2052: case 2053: case 2060: return kLongCommandText;
    default: return kCommandText;
  }
}

}  // namespace

uint8_t builtinResultType(WORD code) {
  if (code == 1007 || code == 1049 || code == 1234 || (code >= 1145 && code <= 1157)) return kTypeDouble;
  const char* name = builtinName(code);
  size_t n = std::strlen(name);
  return (n > 0 && name[n - 1] == '$') ? kTypeText : kTypeLong;
}

const char* builtinName(WORD code) {
  if (code >= kFirstBuiltin && code <= kLastBuiltin) return kBuiltinRows[code - kFirstBuiltin].name;
  if (code >= kFirstCommand && code <= kLastCommand) return kCommandNames[code - kFirstCommand];
  return "";
}

WORD builtinCode(const char* name) {
  for (WORD code = kFirstBuiltin; code <= kLastBuiltin; ++code) {
    if (lstrcmpi(kBuiltinRows[code - kFirstBuiltin].name, name) == 0) return code;
  }
  for (WORD code = kFirstCommand; code <= kLastCommand; ++code) {
    if (lstrcmpi(kCommandNames[code - kFirstCommand], name) == 0) return code;
  }
  return 0;
}

}  // namespace plt::script

using namespace plt::script;

void CALLBUILTIN(BuiltinContext& context, WORD code) {
  const char* letters = (code >= kFirstBuiltin && code <= kLastBuiltin) ? kBuiltinRows[code - kFirstBuiltin].arguments : "";
  Argument arguments[kMaxArguments];
  size_t count = letters[0] == '*' ? 0 : std::strlen(letters);
  for (size_t i = count; i-- > 0;) popArgument(context.stack, letters[i], &arguments[i]);
  Result result;
  runBuiltin(code, context, arguments, &result);
  switch (builtinResultType(code)) {
    case kTypeText: context.stack.pushText(result.text); break;
    case kTypeDouble: context.stack.pushDouble(result.real); break;
    default: context.stack.pushLong(result.number); break;
  }
}

void CALLCOMMAND(BuiltinContext& context, WORD code) {
  char text1[kTextSlot] = {}, text2[kTextSlot] = {};
  ValueStack& stack = context.stack;
  switch (commandArguments(code)) {
    case CommandArguments::kText2: stack.popText(text2); break;
    case CommandArguments::kText1: stack.popText(text1); break;
    case CommandArguments::kText2Text1:
      stack.popText(text2);
      stack.popText(text1);
      break;
    case CommandArguments::kNumber:
      std::snprintf(text2, sizeof text2, "%ld", static_cast<long>(stack.popNumber()));
      break;
    case CommandArguments::kWaitCursor: {
      int32_t n = stack.popNumber();
      std::snprintf(text2, sizeof text2, "%1d", (n < 0 || n > 4) ? 4 : static_cast<int>(n));
      break;
    }
    case CommandArguments::kTextsAndDigit: {
      stack.popText(text2);
      char given[kTextSlot];
      stack.popText(given);
      int32_t n = stack.popNumber();
      text1[0] = static_cast<char>('0' + ((n < 0 || n > 9) ? 0 : n));
      lstrcpyn(text1 + 1, given, 10);
      break;
    }
    case CommandArguments::kNone: break;
  }
  size_t limit = commandTextLimit(code);
  text1[limit] = '\0';
  text2[limit] = '\0';
  if (code == kChain || code == kClose) context.pc = -1;
  EXECFORMCOMMAND(context.formWindow, context.objectIndex, code, 0, text1, text2);
}
