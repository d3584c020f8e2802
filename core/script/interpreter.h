// The bytecode interpreter: RUNSCRIPT runs one procedure of a compiled script library to its end.
//
// A library is outside input. Whatever its code says, the interpreter reads and writes only the
// value stack, the library's variable blocks and its own blocks: an instruction index outside
// block C, a variable offset outside its block, a value stack that overflows or runs dry, and
// nested runs deeper than kMaxRunDepth end the run, and RUNSCRIPT then answers 0.
//
// The conventions of compiled code (calls inside a library, returns, constants) are written down
// in CONVENTIONS.md beside this file.
#pragma once

#include "wintypes.h"

namespace plt::script {

// Nested runs (events raised by built-ins, calls into other libraries) deeper than this are
// refused, so that a library calling itself cannot exhaust the thread's stack.
constexpr int kMaxRunDepth = 64;

// Developer hook for the fuzz target and the benchmark: a run that executes more instructions
// than `limit` ends as a failed run (0: no limit, the default; scripts are not interrupted).
void setInstructionLimit(unsigned long long limit);
// Instructions executed by runs of this process so far (the benchmark reports the rate).
unsigned long long instructionsExecuted();

}  // namespace plt::script

// Runs a procedure. `objectOrEvent` is the index of the object whose event procedure is wanted,
// or 0x810C ("TimerEvent") / 0x810D ("KeyBEvent"); `procedureName` (when given) names the
// procedure instead. `ownLibrary` 1: the form's own library, or the shared library `libraryName`
// when given; 0: the form's validation-code block. With `stack` (a call from another library) the
// procedure runs on that value stack without entry values, and `top` and `count` are updated.
// Returns 1 when the procedure ran to its end, 0 when nothing ran or the run failed.
WORD RUNSCRIPT(HWND formWindow, int16_t objectOrEvent, WORD eventNumber, LPCSTR text1, LPCSTR text2,
               LPCSTR procedureName, WORD ownLibrary, LPCSTR libraryName, HGLOBAL stack, WORD* top, WORD* count);
