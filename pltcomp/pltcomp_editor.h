// The script editor: the window PLTCOMP opens for a source file named without a switch (the
// command line the compiler manager builds for the designer's Edit Script).
//
// The source stands in an edit area; File, Save writes it back (a file that did not exist is
// made; an untitled source asks for a name first) and File, Compile saves and compiles it into
// the library beside it (the source's name with ".PLX"). Below the edit area the messages list
// shows the compilation's outcome: the error as "FILE(line,col): error: ...", whose line is then
// selected in the edit area (a click on the message selects it again), or that the library was
// written. Closing a changed source asks whether to save it first; the program ends with its
// window.
#pragma once

#include <string>

#include "wintypes.h"

namespace pltcomp {

// Menu commands (WM_COMMAND to the window) and the ids of its children.
constexpr WORD kEditorSave = 501;
constexpr WORD kEditorCompile = 502;
constexpr WORD kEditorExit = 503;
constexpr int kEditorSource = 401;
constexpr int kEditorMessages = 402;

// Opens and shows the editor over the file (a missing file is a new, empty source; an empty
// name an untitled one). Answers 0, after telling the user why, when the file exists but cannot
// be read or is too long for the edit area.
HWND openEditorWindow(const std::string& file);

}  // namespace pltcomp
