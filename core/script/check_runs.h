// Runs of field-checking procedures from a form's compiled checks, and the guard that keeps a
// checking procedure from calling itself.
//
// Each run keeps its own list of the procedure names it has entered: a check that starts another
// check (FieldValidate inside a checking procedure) gets a fresh list, and the outer run finds its
// own list as it left it when the inner one ends. While any check runs, the interpreter asks the
// guard before every jump and tells it of every return.
#pragma once

#include "wintypes.h"

namespace plt::script {
// True while a checking procedure runs (the task's checking flag).
bool checkingActive();
// Before a jump to `target` in the library whose procedure table is `procedures`: true when the
// target is the entry of a procedure already entered in this check (the run must end); an entry
// not yet entered is added to the list.
bool checkJumpStops(DWORD target, HGLOBAL procedures);
// At a return: the last entered name leaves the list.
void checkReturned();
}  // namespace plt::script

// Runs the procedure of the form's compiled checks for the object at `index`, with event -1 and
// two empty texts, outside debug mode. The interpreter's answer: 1 ran, 0 no checks, no such
// procedure, or a failed run.
WORD RUNCHECKPROC(HWND formWindow, int16_t index, LPCSTR procedure);
