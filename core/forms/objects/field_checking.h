// Field checking of running forms: the compiled checks of a form run when the user leaves a
// checked field with Enter or Tab, and when a script asks (FieldValidate, FieldEvaluate,
// EnableChecking, DisableChecking). A field's procedure is "C_" (controlled fields) or "E_"
// (evaluated fields) followed by its name with "." read as "_", or by its id as "%05d" when the
// name is longer than 15 characters. A checking procedure talks to the core through shared named
// values: "~~C_RET" is 1.0 before the check and 0 after a failed one; "~~C_TYP", "~~C_TST",
// "~~C_MIN" and "~~C_MAX" say what the "Out of Range!" message shows.
//
// Targets name one field by its name, all fields by an empty text, or one field by its id as a
// tagged pointer (plt::objectIdPointer); a null target names no field.
#pragma once

#include "plt.h"

#include <cstddef>

#include "wintypes.h"

namespace plt::forms {
constexpr int kCheckProcedureWidth = 34;
// The checking procedure's name of a field: kind 1 control ("C_"), 2 evaluation ("E_").
void VALIDATIONPROCNAME(char* out, const char* fieldName, int kind, WORD id);
}  // namespace plt::forms

// 1 when the user may leave the control, 0 when its field's check failed (after the beep and the
// message; the focus is back on the control). Controls of no checked field answer 1.
WORD FIELDCHECKONEXIT(HWND formWindow, HGLOBAL record, HWND control);
// Runs the control procedure of the field; 1 passed, 0 failed. `objectName` (at least 34 bytes)
// is rewritten into the procedure's name.
WORD CHECKFIELD(HWND formWindow, HWND control, char* objectName, WORD id);
// The limits message of a failed check from the shared values, into `buffer` of `size` bytes.
void FORMATLIMITS(char* buffer, size_t size);
// Switches checking of the target on or off (data fields only switch); with `validate`, the
// controlled input boxes among the targets are checked: 0 at the first that fails.
WORD SETCHECKING(HWND formWindow, LPCSTR target, WORD enable, WORD validate);
// Runs the evaluation procedures of the evaluated fields in object order, up to and including
// the target when it names one; 1 when the form has an evaluated field, else 0.
WORD EVALUATEFIELDS(HWND formWindow, LPCSTR target);

