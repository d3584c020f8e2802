// The compiler's debugger window: the window of class "PLTCOMP" that the player started with
// "/D" finds and talks to (the messages of the link are listed in core/script/debugger_link.h).
//
// It shows one compiled source: its lines (">" marks the line where the run is stopped, "*" a
// line with a break mark), the values of the module's variables and of the stopped procedure's
// at the stop, and a status line. Its buttons: Step lets the run go on to the next line, Go lets
// it run to the next break mark, Break (or a double click on a line) sets or clears the break
// mark of the line chosen in the list. Waits of the run that are
// not at a line (the end of a run without marks, popups, nested libraries) are let go at once.
//
// The break-flag block it answers to the run's announcement has, for the first instruction of
// each line, the line number and the stop flags: both bits on a marked line, the step bit on
// every line while stepping, so a run started after Go stops only at marks.
#pragma once

#include <string>

#include "pls_compiler.h"
#include "wintypes.h"

namespace pltcomp {

// Command ids of the window's buttons (WM_COMMAND to the window) and ids of its lists.
constexpr WORD kDebugStep = 301;
constexpr WORD kDebugGo = 302;
constexpr WORD kDebugBreak = 303;
constexpr int kDebugSourceList = 310;
constexpr int kDebugVariableList = 311;
constexpr int kDebugStatus = 312;
// What a running top-level form posts when it is asked to close: the debugger decides (it closes
// the form).
constexpr WORD kFormCloseQuery = 361;

// Opens the window over the compiled source; `libraryName` is the .PLX the player loads (the
// run's announcement is matched on its file name without folder and extension, without regard to
// case, so that the form's file, which names its own library after a popup, matches). The window
// is titled
// "Peltra Compiler - " and the source's name. Answers 0 when it cannot be made.
HWND openDebuggerWindow(const std::string& sourceName, const std::string& source, const Compilation& compiled,
                        const std::string& libraryName);

}  // namespace pltcomp
