// The library's own helpers beside the exports of pltdll/startup.h.
#pragma once

#include "pltdll/startup.h"

namespace pltdll {
// The library's instance (0 before the entry point ran).
HINSTANCE libraryInstance();
// The key code of a type (1 to 3), 0 for another type.
WORD globalKeyCode(SHORT type);
// Registers a class of the library's controls (arrow cursor, window colour background); true when
// it was registered.
bool registerControlClass(HINSTANCE instance, LPCSTR name, LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM),
                          UINT style, int windowBytes);
// Registers `name`, a global class of the library over the system class `base` with `procedure`,
// which passes on what it does not handle to the base's procedure, kept in *saved. The atom, 0
// when either class is missing.
ATOM registerSubclassOf(HINSTANCE instance, LPCSTR base, LPCSTR name, LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM),
                        LRESULT (**saved)(HWND, UINT, WPARAM, LPARAM));
// Runs a modal dialog of the template over owner; the dialog's result.
int runModalDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, BOOL (*proc)(HWND, UINT, WPARAM, LPARAM));
}  // namespace pltdll
