// The file commands of a form window (New, Open, Save, Save As, Exit check, Export selection),
// the window titles and the save prompt, and the task's current form file and modified flag.
#pragma once

#include "plt.h"

#include <string>

#include "wintypes.h"

namespace plt {
// File command codes of _PROCEEDFILEIO.
enum FileCommand : WORD {
  kFileNew = 10,
  kFileOpen = 11,
  kFileSave = 12,
  kFileSaveAs = 13,
  kFileExitCheck = 15,
  kFileExportSelection = 113,
};
// Host strings of the commands.
constexpr UINT kStringFilePattern = 31;
constexpr UINT kStringUntitled = 32;
constexpr UINT kStringSaveQuestion = 36;
constexpr UINT kStatusFormChanged = 1801;  // posted to the designer's status window

// The task's current form file name (at most 127 characters) and the designed form's modified
// flag (set by the designer's commands).
std::string currentFormFile();
void setCurrentFormFile(const char* name);
bool formModified();
void setFormModified(bool modified);
// Opens the chosen file the way the Open command does once a name is chosen: in the designer the
// form is read into the window (result 0); in the player the name becomes the file to run, a pack
// (a name ending in "R") is opened and its main form named (result 1, 0 when it is no pack).
WORD openChosenFormFile(HWND formWindow, LPCSTR fileName);
}  // namespace plt

// Sets the window text "<application> - <file>", or the host's string 32 for an empty name; at
// most 119 characters.
void SETFORMTITLE(HWND window, LPCSTR fileName);
// The save prompt (host string 36 with the file name) with Yes, No and Cancel: 6, 7 or 2. Yes has
// the host's main window save (WM_COMMAND 12); when that gives 0 the answer is Cancel.
WORD ASKSAVECHANGES(HWND window, LPCSTR fileName);
// Saves the window's form to `fileName` (at least 128 bytes), counted when `count`; with `ask`
// the name is chosen in the save dialog first. PLSAVEPLT's result; a failure is shown as "Could
// not save the file.".
WORD SAVEFORMWITHDIALOG(HWND window, LPSTR fileName, WORD ask, WORD count);
// Frees the window's form; window word 0 becomes 0 and word 2 -1.
void RELEASEFORMOFWINDOW(HWND window);
// A new empty form record (PLINITPLTSTRUCT).
HGLOBAL NEWFORMRECORD();
// Gives the window the form named by _SETINFILE, or an empty one.
void LOADFORMINTOWINDOW(HWND window);
// Copies the current form file name into `buffer` (at least 128 bytes).
void GETCURRENTFORMFILE(LPSTR buffer);
// The designer's reopen: reads the form keeping its saved selection into the window (word 2).
// 1 when read.
WORD OPENFORMINDESIGNER(HWND formWindow, LPSTR fileName);
