// The validation script generator: the checking settings of Input Boxes (kind 550) and Data
// Fields (kind 558) become script source, one procedure per field: "C_" + name for a controlled
// field (its value must lie between a minimum and a maximum), "E_" + name for an evaluated field
// (its value is computed from an expression over other fields, which are evaluated first). The
// code talks to the running form's field checking through the shared values "~~C_TYP", "~~C_TST",
// "~~C_MIN", "~~C_MAX" and "~~C_RET" and reads fields with GetCurText$.
//
// Two uses: a test compile while the user edits a field's checking in its property dialog (a bad
// limit or expression is refused at once, the focus on the wrong text: controls 129 minimum or
// expression, 130 maximum, 119 the checking mode), and GENERATEFORMCODE, which the form file
// writer runs before a designer save: all fields' procedures compiled by the script compiler into
// the form's compiled-checks block. The source and the compiled library are work files in the
// temporary folder ("~CTRL.PLS", "~CTRL.PLX"), never in the current folder.
#pragma once

#include "plt.h"

#include <cstdint>
#include <string>

#include "wintypes.h"

namespace plt::designer {

// The work copies the field dialogs (and GENERATEFORMCODE) fill before a generation: the field's
// object name and its property block, the 406-byte InputBoxProps or the 242-byte DataFieldRecord.
struct ValidationWork {
  char fieldName[72] = {};
  uint8_t inputBox[406] = {};
  uint8_t dataField[242] = {};
};
ValidationWork& validationWork();

// The work file's full name in the temporary folder ("~CTRL.PLS" or "~CTRL.PLX").
std::string validationWorkFile(const char* name);

}  // namespace plt::designer

// 1 when the Input Box of the work copy was generated (with `test`, test-compiled; the checking
// mode is then taken from the dialog's control 119). Failures are shown; checking is then off.
WORD GENERATEFIELDCODE(HWND dialog, WORD test);
// The same for the Data Field of the work copy.
WORD GENERATEDATAFIELDCODE(HWND dialog, WORD test);
// Rebuilds the form's compiled-checks block from its checked fields and their reference marks; a
// form without checked fields keeps the block it has.
void GENERATEFORMCODE(HGLOBAL record);
// Frees the field-name list.
void FREEFIELDNAMELIST();
// Splits "minimum;maximum" at its first ";" (each at most 63 characters, buffers of 64); without
// ";" both are empty.
void SPLITSEMICOLONPAIR(LPCSTR text, LPSTR first, LPSTR second);
// The host string `id` (formatted with `text` when given) in a task-modal box with the
// exclamation icon captioned with the application's name; OK, or OK and Cancel (the answer).
int MESSAGEBYID(WORD id, LPCSTR text);
int MESSAGEBYIDOKCANCEL(WORD id, LPCSTR text);
