// Fuzz target: any bytes as a compiled script library. The loader reads them in both declaration
// layouts and the disassembler lists them, then every procedure of block D (the first eight) runs from the form's validation-code
// block, as an event and on a caller's stack, under an instruction limit (a procedure may close its
// form). Nothing may crash, leak or touch memory outside the blocks.
#include <cstdint>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plx_assembler.h"
#include "script/interpreter.h"
#include "script/plx_format.h"
#include "script/script_libraries.h"
#include "script/value_stack.h"
#include "win16.h"

namespace {

using namespace plt;
using namespace plt::script;

// The record of the form window that was destroyed last (a procedure may close its form).
HGLOBAL closedRecord = 0;

LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) closedRecord = formOfWindow(window);
  return DefWindowProc(window, message, wParam, lParam);
}

// The form window the inputs run on, with its record. A procedure may close it (Close): the next
// input then gets a new one, so the campaign goes on past libraries that close their form.
HWND formWindow() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = formProc;
    wc.cbWndExtra = 6;
    wc.lpszClassName = "PlsTst";
    return RegisterClass(&wc) != 0;
  }();
  static HWND window = 0;
  if (registered && !IsWindow(window)) {
    window = CreateWindow("PlsTst", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
    if (window != 0) SetWindowWord(window, kFormWindowWordRecord, PLINITPLTSTRUCT());
  }
  return window;
}

// The form's record while its window lives, else the one it had when it was destroyed.
HGLOBAL recordOf(HWND window) { return IsWindow(window) ? formOfWindow(window) : closedRecord; }

void setChecks(HGLOBAL record, HGLOBAL checks) {
  FormView form(record);
  if (form.valid()) form.setChecksHandle(checks);
}

void runProcedures(HWND window, const PlxBlocks& blocks) {
  platform::LockedBlock<const uint8_t> locked(blocks.d);
  const uint8_t* table = locked.get();
  if (table == nullptr) return;
  DWORD size = GlobalSize(blocks.d) - 1;
  for (DWORD at = 0, n = 0; at + plx::kProcedureSize <= size && n < 8; at += plx::kProcedureSize, ++n) {
    char name[plx::kProcedureNameWidth];
    lstrcpyn(name, reinterpret_cast<const char*>(table + at), sizeof name);
    RUNSCRIPT(window, 0, 1, "text one", "text two", name, 0, nullptr, 0, nullptr, nullptr);
    HGLOBAL stack = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kValueStackSize);
    WORD top = 0, count = 0;
    {
      platform::LockedBlock<uint8_t> stackLock(stack);
      ValueStack s(stackLock.get(), 0, 0);
      s.pushLong(-1);
      s.pushText("argument");
      top = s.top();
      count = s.count();
    }
    RUNSCRIPT(window, 0, 0, "", "", name, 0, nullptr, stack, &top, &count);
    GlobalFree(stack);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TaskScope scope;
  PlxBlocks converted;
  if (loadPlxFromMemory(data, static_cast<DWORD>(size), &converted, true)) freePlxBlocks(&converted);
  plxasm::disassemble(data, size);

  HWND window = formWindow();
  if (window == 0) return 0;
  HGLOBAL checks = GlobalAlloc(GMEM_MOVEABLE, size > 0 ? size : 1);
  if (checks != 0) {
    if (size > 0) std::memcpy(platform::LockedBlock<>(checks).get(), data, size);
    setChecks(recordOf(window), checks);
    PlxBlocks blocks;
    if (loadPlxFromMemory(data, static_cast<DWORD>(size), &blocks, false)) {
      setInstructionLimit(5000);
      runProcedures(window, blocks);
      freePlxBlocks(&blocks);
    }
    setChecks(recordOf(window), 0);
    GlobalFree(checks);
  }
  freeFormLibraries(window);
  if (!IsWindow(window)) {
    PLRELEASEPLTSTRUCT(closedRecord);
    closedRecord = 0;
  }
  RELEASESCRIPTRESOURCES();
  return 0;
}
