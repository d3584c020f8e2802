// Calls into procedures declared in native libraries (instruction 21; see declared_call_link.h).
// The library is loaded through the layer for the call and freed after it; the procedure is
// found by its name ("_" in front for the C convention) and called through libffi with the
// declared parameter and result types: a LONG as a 32-bit integer, an INTEGER as a 16-bit one, a
// DOUBLE as a double, a STRING by value as the address of a copy, a record and any parameter by
// reference as the address of the script's variable, which the procedure may change.
#include "script/declared_call_link.h"

#include <ffi.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "script/plx_format.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::script {

namespace {

enum DeclaredType : WORD { kNone = 0, kLong = 1, kString = 2, kDouble = 3, kRecord = 9, kShort = 10 };

struct Declaration {
  std::string library;
  std::string procedure;
  WORD result = kNone;
  bool cConvention = false;
  struct Item {
    WORD type;
    bool byReference;
  };
  std::vector<Item> items;
};

// Entry `index` of block E; false when there is none.
bool readDeclaration(HGLOBAL declarations, WORD index, Declaration* out) {
  platform::LockedBlock<const uint8_t> locked(declarations);
  const uint8_t* e = locked.get();
  if (e == nullptr) return false;
  DWORD at = static_cast<DWORD>(index) * plx::kDeclarationSize;
  bool present = at + plx::kDeclarationSize <= GlobalSize(declarations);
  if (present) {
    std::string text(reinterpret_cast<const char*>(e + at), strnlen(reinterpret_cast<const char*>(e + at), plx::kDeclarationTextWidth));
    size_t blank = text.find_last_of(' ');
    out->procedure = blank == std::string::npos ? text : text.substr(blank + 1);
    out->library = blank == std::string::npos ? std::string() : text.substr(0, blank);
    while (!out->library.empty() && out->library.back() == ' ') out->library.pop_back();
    out->result = getU16(e, at + plx::kDeclarationResult);
    out->cConvention = e[at + plx::kDeclarationCCall] == 1;
    size_t count = std::min<size_t>(e[at + plx::kDeclarationCount], plx::kMaxDeclarationParams);
    for (size_t k = 0; k < count; ++k) {
      const uint8_t* item = e + at + plx::kDeclarationItems + plx::kDeclarationItemSize * k;
      out->items.push_back({getU16(item, 0), item[2] != 0});
    }
  }
  return present;
}

// One argument as the procedure gets it. A number passed by reference goes through an aligned
// copy of the variable (script variables lie packed), written back after the call.
struct Argument {
  ffi_type* type = &ffi_type_pointer;
  int32_t number = 0;
  int16_t shortNumber = 0;
  double real = 0.0;
  void* address = nullptr;
  uint8_t* variable = nullptr;
  DWORD variableSize = 0;
  alignas(8) uint8_t aligned[8] = {};
  void* value() {
    if (type == &ffi_type_sint32) return &number;
    if (type == &ffi_type_sint16) return &shortNumber;
    if (type == &ffi_type_double) return &real;
    return &address;
  }
};

DWORD sizeOfVariable(WORD type) {
  switch (type) {
    case kDouble: return 8;
    case kShort: return 2;
    case kString: return 1;
    default: return 4;
  }
}

// Takes the arguments off the stack, the last first; false when an address falls outside the
// script's variables (the call is then not made).
bool takeArguments(const Declaration& d, ValueStack& stack, const VariableBlock& variables, WORD baseAdjustment,
                   std::deque<std::string>& copies, std::vector<Argument>& arguments) {
  arguments.resize(d.items.size());
  bool inside = true;
  for (size_t k = d.items.size(); k-- > 0;) {
    const Declaration::Item& item = d.items[k];
    Argument& a = arguments[k];
    if (item.type == kRecord) {
      ScriptState& state = scriptState();
      if (state.recordTop < 0) {
        inside = false;
        continue;
      }
      RecordReference record = state.recordStack[state.recordTop--];
      inside = inside && variables.holds(record.offset, record.size);
      a.address = inside ? variables.bytes() + record.offset : nullptr;
      continue;
    }
    if (item.byReference) {
      // The variable's far address: its offset in the low word, its block's handle in the high.
      DWORD offset = static_cast<DWORD>(LOWORD(stack.popNumber())) + baseAdjustment;
      StackValue dropped;
      stack.pop(&dropped);
      inside = inside && variables.holds(offset, sizeOfVariable(item.type));
      a.address = inside ? variables.bytes() + offset : nullptr;
      if (inside && item.type != kString) {
        a.variable = variables.bytes() + offset;
        a.variableSize = sizeOfVariable(item.type);
        std::memcpy(a.aligned, a.variable, a.variableSize);
        a.address = a.aligned;
      }
      continue;
    }
    switch (item.type) {
      case kLong: a.type = &ffi_type_sint32; a.number = stack.popNumber(); break;
      case kShort: a.type = &ffi_type_sint16; a.shortNumber = static_cast<int16_t>(stack.popNumber()); break;
      case kDouble: a.type = &ffi_type_double; a.real = stack.popReal(); break;
      case kString: {
        char text[kTextSlot] = {};
        stack.popText(text);
        copies.emplace_back(text);
        a.address = copies.back().data();
        break;
      }
      default: a.type = nullptr; break;  // takes nothing and passes nothing
    }
  }
  return inside;
}

void showError(const char* format, const std::string& name) {
  char text[300];
  std::snprintf(text, sizeof text, format, name.c_str());
  MessageBox(0, text, "Error", MB_ICONSTOP | MB_TASKMODAL);
}

ffi_type* resultType(WORD result) {
  switch (result) {
    case kNone: return &ffi_type_void;
    case kShort: return &ffi_type_uint16;
    case kLong: return &ffi_type_uint32;
    case kString: return &ffi_type_pointer;
    case kDouble: return &ffi_type_double;
    default: return nullptr;
  }
}

// Calls the procedure; the result as the script gets it (a number or a text).
bool callProcedure(FARPROC procedure, WORD result, std::vector<Argument>& arguments, double* number, std::string* text) {
  std::vector<ffi_type*> types;
  std::vector<void*> values;
  for (Argument& a : arguments) {
    if (a.type == nullptr) continue;
    types.push_back(a.type);
    values.push_back(a.value());
  }
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), resultType(result), types.data()) != FFI_OK) {
    return false;
  }
  union {
    ffi_arg integer;
    double real;
    void* pointer;
  } answer{};
  ffi_call(&cif, reinterpret_cast<void (*)()>(procedure), &answer, values.data());
  for (Argument& a : arguments) {
    if (a.variable != nullptr) std::memcpy(a.variable, a.aligned, a.variableSize);
  }
  switch (result) {
    case kShort: *number = static_cast<uint16_t>(answer.integer); break;
    case kLong: *number = static_cast<uint32_t>(answer.integer); break;
    case kDouble: *number = answer.real; break;
    case kString:
      if (answer.pointer != nullptr) text->assign(static_cast<const char*>(answer.pointer), strnlen(static_cast<const char*>(answer.pointer), kMaxText));
      break;
    default: break;
  }
  return true;
}

void pushResult(ValueStack& stack, WORD result, double number, const std::string& text) {
  if (result == kNone) return;
  if (result == kString) {
    stack.pushText(text.c_str());
  } else {
    stack.pushDouble(number);
  }
}

}  // namespace

void CALLDECLAREDPROCEDURE(HWND, ValueStack& stack, const VariableBlock& variables, HGLOBAL declarations, WORD index,
                           WORD baseAdjustment) {
  Declaration d;
  if (!readDeclaration(declarations, index, &d)) return;
  std::deque<std::string> copies;
  std::vector<Argument> arguments;
  bool inside = takeArguments(d, stack, variables, baseAdjustment, copies, arguments);
  double number = 0.0;
  std::string text;
  if (resultType(d.result) == nullptr) {
    pushResult(stack, kDouble, 0.0, text);
    return;
  }
  // A library the task has already (the core library itself, one linked into the program, one a
  // script loaded) answers as it is; any other is loaded for the call.
  HINSTANCE present = GetModuleHandle(d.library.c_str());
  HINSTANCE module = present != 0 ? present : LoadLibrary(d.library.c_str());
  if (module < 32) {
    showError("cannot find DLL : %s", d.library);
    pushResult(stack, d.result, 0.0, text);
    return;
  }
  std::string name = d.cConvention ? "_" + d.procedure : d.procedure;
  FARPROC procedure = GetProcAddress(module, name.c_str());
  if (procedure == nullptr) {
    showError("cannot find DLL Procedure : %s", d.procedure);
  } else if (inside) {
    callProcedure(procedure, d.result, arguments, &number, &text);
  }
  if (present == 0) FreeLibrary(module);
  pushResult(stack, d.result, number, text);
}

}  // namespace plt::script
