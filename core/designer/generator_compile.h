// The generators' script files: written whole, and compiled by the script compiler beside the
// program.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace plt::designer {

bool generatorFileExists(const std::string& name);
// Creates the file with the pieces one after the other; false when it could not be written whole.
bool writeGeneratorFile(const std::string& file, std::initializer_list<std::string_view> pieces);
// Runs the compiler (string 30 of the host, else PLTCOMP.EXE, found beside the program of
// `window`) on the source with the switches, hidden, and waits for it up to the deadline; false
// when it did not start, or was not started because the source name is empty or holds a blank or
// a tab (the command line cannot quote it).
bool runScriptCompiler(HWND window, const std::string& source, const char* switches, DWORD deadlineMs);

}  // namespace plt::designer
