// The executor's commands that reach files, programs and the objects' lists: Run, Load, Save,
// FileList, DirList, ObjectList and ZoomEffect (see actions_commands.cpp for the others). Each
// does nothing when an object or file it needs is missing or its dialog is cancelled.
#pragma once

#include "wintypes.h"

namespace plt::forms {
// Run: starts the program (found in the runtime pack or on disk) with the arguments; a warning
// names a program that could not be started.
void runProgramCommand(HWND formWindow, const char* program, const char* arguments);
// Load: the file's content becomes the object's data (".TXT" added without extension; a name
// with wildcards and no blank opens the "Load" dialog). Without an object name the form's edit
// and input boxes are cleared.
void loadCommand(HWND formWindow, const char* objectName, const char* file);
// Save: the object's content, or the texts of the form's edit and input boxes, written to the
// file (an extension by content added without one; wildcards open the "Save As" dialog).
void saveCommand(HWND formWindow, const char* objectName, const char* file);
// FileList and DirList: the object gets the names matching the pattern (files, or directories
// and drives); menu items and panels get nothing.
void fileListCommand(HWND formWindow, const char* objectName, const char* pattern, bool directories);
// ZoomEffect: the animation from the first object's rectangle to the second's, on the screen.
void zoomEffectCommand(HWND formWindow, const char* fromName, const char* toName);
}  // namespace plt::forms
