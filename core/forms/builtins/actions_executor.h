// Object actions and the form command executor: an object's ActionBlock turned into a command
// code and run, the built-in form commands, and the pending event text that feeds actions.
#pragma once

#include "wintypes.h"

namespace plt::forms {
// Action codes of the keywords beyond the 68 command names.
constexpr WORD kActionScript = 2069;
constexpr WORD kActionHost = 2070;
constexpr WORD kActionNamedProcedure = 2071;
constexpr WORD kActionShared = 2072;
constexpr WORD kActionSharedProcedure = 2073;

// Per-task state of the executor.
struct ActionState {
  char pendingEventText[132] = {};
  bool hasPendingText = false;
  char sharedLibraryName[128] = {};
  bool busy = false;
  HCURSOR savedCursor = 0;
};
ActionState& actionState();

// The code of an action keyword (compared without regard to case, trailing blanks ignored).
WORD ACTIONKEYWORDCODE(LPCSTR keyword);
// The shared library named by an action's second argument, or false (see the action codes).
bool SHAREDLIBRARYNAME(LPCSTR secondArgument, WORD code, char* out, size_t size);
// Opens the form file (".PLT" added without extension; it becomes the current input file) as a
// popup of the form window in `mode` (1 zooming, 2 placed), from the object's rectangle; the new
// window, 0 when it could not be opened.
HWND openPopupForm(HWND formWindow, int16_t objectIndex, const char* file, WORD mode);
}  // namespace plt::forms

// Runs command `code` for the object of the form window with the two texts (each at most 255
// characters), unless a command is running already. No result.
void EXECFORMCOMMAND(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2);
// Runs the action of the object for the event; 1 when a pending event text was left untaken.
WORD RUNOBJECTACTION(HWND formWindow, int16_t objectIndex, WORD eventCode);
// The text becomes the action's first argument and the pending event text, then the action runs.
WORD SETOBJECTACTIONTEXT(HWND formWindow, int16_t objectIndex, WORD eventCode, LPCSTR text);
// The text becomes the pending event text (0 for an empty or missing text).
WORD SETEVENTTEXT(LPCSTR text);
// The host's DispatchProc for the form; 0 without hook or file name.
WORD CALLDISPATCHPROC(HWND formWindow, int16_t objectOrEvent, WORD eventNumber, LPCSTR text1, LPCSTR text2);
// The object's rectangle in the window's device units (empty for menu items, panels, index < 0).
RECT GETOBJECTDEVICERECT(HWND formWindow, int16_t objectIndex);
void SETFORMCMDBUSY();
void CLEARFORMCMDBUSY();
