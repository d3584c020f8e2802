// Types, lengths, checking and help texts of a form's input boxes, as the designer's input box
// dialog sets them.
#pragma once

#include <initializer_list>

#include "wintypes.h"

struct InputBoxPlan {
  const char* name;
  DWORD flags;       // input type and options (kInputDate, kInputDecimal, kInputChecked, ...)
  WORD length;       // at most this many characters
  WORD decimals;     // decimal numbers only
  const char* templateText;
  WORD checkMode;    // 0 none, 1 controlled (a C_<name> procedure of the form's checks)
  const char* checkArgument;
  const char* help;  // shown by F1
};

// Gives each named input box of the form record its plan; false when the record lacks one.
bool setInputBoxes(HGLOBAL record, std::initializer_list<InputBoxPlan> plans);
