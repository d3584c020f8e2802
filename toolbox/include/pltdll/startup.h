// PLTDLL start-up: the library entry and exit, the registration of its window classes, the
// library-wide key codes of the typed edits and the version.
//
// The library starts itself: when it is loaded it asks the window manager to run its entry point
// the first time windows are used, so every class below exists before any caller can create a
// window (and loading the library alone starts no display). Its classes are global classes of
// the library's instance: kxGauge and KxProGauge (GAUGEWNDPROC) and kxPlay (PLAYWNDPROC); the entry
// point also builds the screen's fill pattern colours. Each further control or part of the library
// joins by its row in the entry point's table (startup.cpp), with its clean-up in the exit point.
#pragma once

#include "wintypes.h"

// Key types of SETTOOLBOXGLOBAL / GETTOOLBOXGLOBAL.
constexpr SHORT kKeyToday = 1;     // default VK_F3
constexpr SHORT kKeyCalendar = 2;  // default VK_F4
constexpr SHORT kKeyClear = 3;     // default VK_F2

// The entry point: stores the instance and registers the classes on its first run; 1.
PLT_API SHORT LIBMAIN(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
// The exit point: unregisters kxGauge and KXListBox; 1.
PLT_API SHORT WEP(SHORT exitCode);
// Registers the classes when the entry point has not; 1.
PLT_API SHORT INITTOOLBOX(HINSTANCE instance);
// 0x0200.
PLT_API WORD GETTOOLBOXVERSION();
// 1 when the type is 1, 2 or 3 (its key code becomes the low word of value), else 0.
PLT_API SHORT SETTOOLBOXGLOBAL(SHORT type, LONG value);
// 1 with the key code sign-extended into *value for types 1 to 3; else 0 and nothing stored.
PLT_API SHORT GETTOOLBOXGLOBAL(SHORT type, LPLONG value);
// Ends the program at once with code 0.
PLT_API void EXITNOW();
