// The host side of custom control libraries, as far as the form model needs it: loading and
// releasing the libraries at start-up and shut-down, and the class table that new custom control
// objects take their class from. The libraries' loading from PLVIEW.INI, their classes and
// windows belong with the custom control objects; until those exist the table is empty.
#pragma once

#include "wintypes.h"

namespace plt {
struct CustomClassInfo {
  char name[20] = {};
  DWORD defaultStyle = 0x40800000;
};
// The class at `index` of the task's class table; false for an index that names no class.
bool customClassAt(int16_t index, CustomClassInfo* info);
}  // namespace plt

// Loads the custom control libraries; 1 when done.
WORD LOADCUSTOMCONTROLS();
// Frees the custom control libraries; 1.
WORD RELEASECUSTOMCONTROLS();
// Index of the class in the class table (compared without case), -1 when unknown.
int16_t FINDCUSTOMCLASS(LPCSTR className);
// Index of the class that the designer places next, -1 when none.
int16_t FINDCURRENTCUSTOMCLASS();
