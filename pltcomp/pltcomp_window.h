// The compiler's top-level windows, the script editor's and the debugger's: class "PLTCOMP",
// titled "Peltra Compiler - " and the file's name, each with its own window procedure.
#pragma once

#include <string>

#include "win16.h"

namespace pltcomp {

// A window of the class for the file (its name as given, "(untitled)" when empty) at the place
// and size asked, made smaller and moved as far as needed to lie wholly on the screen; not shown
// yet. 0 when it cannot be made.
HWND createCompilerWindow(const std::string& file, WNDPROC procedure, int x, int y, int width, int height);

}  // namespace pltcomp
