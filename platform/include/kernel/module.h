// Modules and programs of the Windows-like layer.
//
// A library named "NAME.DLL" (any extension, or none; a DOS directory in front is ignored) is the
// shared library libname.so (lower case), looked for in this order:
//   1. the program's library directory: <directory of the running executable>/../lib,
//   2. the directory of the running executable itself,
//   3. each directory of PELTRA_LIBPATH (colon-separated), in order.
// The module names "KERNEL", "USER", "GDI", "KEYBOARD", "COMMDLG" and "SHELL" (with or without
// ".EXE", ".DLL" or ".DRV") answer the layer itself (libplatform), so that procedures declared from
// them are found by GetProcAddress.
//
// HINSTANCE and HMODULE are the same 16-bit value here. Module names are the file's base name in
// upper case without extension ("PLTDLL"), compared without regard to case.
//
// A program named "NAME.EXE" (WinExec) is the executable name (lower case) looked for in the
// directory of the running executable, then in its ../bin, then in each directory of
// PELTRA_BINPATH (colon-separated). No shell is involved.
#pragma once
#include "../wintypes.h"

// Loads the library and counts one more use of it. Returns its instance handle (>= 32), or an
// error code below 32 as Windows: 2 (file not found), 11 (not a loadable library: dlopen refused
// it), 8 (out of memory: the table of modules is full), 20 (a bad name: empty or too long).
PLT_API HINSTANCE LoadLibrary(LPCSTR libFileName);

// Counts one use less; at 0 the library is unloaded and its handle becomes invalid. The layer
// itself and the running program are never unloaded. Unknown handles are ignored.
PLT_API void FreeLibrary(HINSTANCE instance);

// Finds an exported procedure of a loaded module by name: first as written, then in upper case
// (the system's libraries export upper-case names, the layer its Windows names). A name given as
// an ordinal (MAKEINTRESOURCE(n), high word 0) is looked up in the module's ordinal table, when it
// exports one (PLTORDINALS below), and answers the procedure exported under the name listed for
// that ordinal. NULL when not found.
PLT_API FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);

// ELF has no export ordinals. A library that callers reach by ordinal exports an array named
// "PLTORDINALS" of these entries, ended by an entry whose name is NULL:
//   PLT_API const PLTORDINAL PLTORDINALS[] = {{1, "WEP"}, {2, "LISTCLASSES"}, {0, nullptr}};
typedef struct {
  WORD ordinal;
  LPCSTR name;
} PLTORDINAL;

// Finds a loaded module by name ("PLTDLL", "PLTDLL.DLL", or a DOS path ending in that name),
// including libraries linked into the program and not loaded by LoadLibrary. NULL (here: 0)
// answers the running program's own module. Returns 0 when no such module is loaded; the use
// count does not change.
PLT_API HMODULE GetModuleHandle(LPCSTR moduleName);

// The use count of a module; for a program started by WinExec 1 while it runs and 0 once it has
// ended (how Windows 3.x callers waited for a program). 0 for an unknown handle.
PLT_API int GetModuleUsage(HINSTANCE instance);

// Writes the module's DOS file name ("C:\PELTRA\BIN\VIEW.EXE": the DOS form of the host directory
// holding it, then its module name with ".EXE" for programs and ".DLL" for libraries) into `buffer`
// (`size` bytes, always NUL-terminated, truncated when too small). Returns the length written
// without the NUL; 0 for an unknown handle.
PLT_API int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

// The running program's own instance: the hInstance its WinMain gets. Cannot fail.
PLT_API HINSTANCE PltProgramInstance();

// Starts the program named by the first word of `cmdLine` ("PRESSA.EXE IN.DAT OUT.CPR /C") with
// the following words as its arguments (split on blanks, as DOS does; no quoting, no shell).
// `cmdShow` (an SW_ value of ShowWindow) is passed on in the environment variable PELTRA_CMDSHOW.
// As on Windows 3.x the call returns once the started program has had its first turn: when it
// first yields (its first GetMessage, PeekMessage or Yield) or ends, so a program without a
// message loop (PRESSA) has finished when WinExec returns. Limits: a program of this system that
// does not yield within 30 s, and a program without the layer (a script) after 2 s or at once
// when it is no ELF executable. Returns the program's instance handle (>= 32, valid until
// PltWaitForProgram has answered its end), or 2 (file not found), 11 (not an executable),
// 8 (out of memory or processes), 20 (empty command line).
PLT_API HINSTANCE WinExec(LPCSTR cmdLine, UINT cmdShow);

// Tells the program that started this one with WinExec that this one has had its first turn, so
// its WinExec returns. USER's GetMessage, PeekMessage and WaitMessage and KERNEL's Yield call it;
// later calls do nothing. Cannot fail.
PLT_API void PltProgramReady();

// Waits up to `timeoutMs` (0xFFFFFFFF: no limit) of real time for a program started by WinExec to
// end. Returns its exit status (0..255; 128 + n when signal n ended it) and releases its handle;
// -1 when the program still runs at the timeout; -2 for a handle that is no running or ended program.
#define PLT_INFINITE 0xFFFFFFFFu
PLT_API int PltWaitForProgram(HINSTANCE instance, DWORD timeoutMs);
