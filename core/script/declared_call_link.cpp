// Instruction 21 until calls into outside libraries exist (see declared_call_link.h); the caller
// of declared procedures takes this definition's place when it is written.
#include "script/declared_call_link.h"

#include "model/le_bytes.h"
#include "script/plx_format.h"
#include "win16.h"

namespace plt::script {

namespace {
constexpr WORD kResultLong = 1;
constexpr WORD kResultString = 2;
constexpr WORD kResultDouble = 3;
constexpr WORD kResultShort = 10;
}  // namespace

void CALLDECLAREDPROCEDURE(HWND, ValueStack& stack, const VariableBlock&, HGLOBAL declarations, WORD index, WORD) {
  const auto* e = declarations ? static_cast<const uint8_t*>(GlobalLock(declarations)) : nullptr;
  if (e == nullptr) return;
  DWORD at = static_cast<DWORD>(index) * plx::kDeclarationSize;
  bool present = at + plx::kDeclarationSize <= GlobalSize(declarations) - 1;
  WORD result = present ? getU16(e, at + plx::kDeclarationResult) : 0;
  size_t params = present ? e[at + plx::kDeclarationCount] : 0;
  GlobalUnlock(declarations);
  if (!present) return;
  if (params > plx::kMaxDeclarationParams) params = plx::kMaxDeclarationParams;
  for (size_t i = 0; i < params; ++i) {
    StackValue dropped;
    if (!stack.pop(&dropped)) return;
  }
  if (result == kResultLong || result == kResultShort) stack.pushLong(0);
  if (result == kResultDouble) stack.pushDouble(0.0);
  if (result == kResultString) stack.pushText("");
}

}  // namespace plt::script
