// The task's table of shared script libraries, the per-form caches of a form's own library and
// validation code, and the choice of the blocks for a run.
//
// LibraryTableEntry, 148 bytes: file name (128), the handles of blocks A to E (u16 each), a spare
// 3000-byte block handle, the base adjustment, three zero words. The table is one global block per
// task, made for 5 entries and grown by 5; entries are never removed: a freed entry keeps its place
// with its blocks released and the name "INVALID_FILENAME".
#pragma once

#include "script/plx_format.h"
#include "wintypes.h"

namespace plt::script {

namespace library_entry {
constexpr size_t kSize = 148;
constexpr size_t kName = 0;
constexpr size_t kNameWidth = 128;
constexpr size_t kBlockA = 128;  // then B, C, D, E at 130 to 136
constexpr size_t kSpare = 138;
constexpr size_t kBaseAdjustment = 140;
constexpr WORD kGrowth = 5;
constexpr DWORD kSpareSize = 3000;
}  // namespace library_entry

constexpr const char* kInvalidLibraryName = "INVALID_FILENAME";

// Where a run's procedure lives.
enum class LibraryChoice { kOwn, kChecks, kShared };

// The blocks for a run, loaded and cached when needed; the current library name follows. False
// when the library cannot be had (the run then does nothing).
bool chooseLibrary(HWND formWindow, LibraryChoice choice, LPCSTR sharedName, PlxBlocks* blocks);
// In debug mode, copies the library name into the debugger's name block (when there is one).
void tellDebuggerLibraryName(const char* name);

// Resolves a file name as the runtime pack and the disk know it: the pack entry's name, or the full
// path of an existing file, into `out` (128 bytes). False when there is no such file.
bool locateLibraryFile(LPCSTR name, char* out);

// Frees the cached blocks of the form window (the running form window calls it when it closes).
void freeFormLibraries(HWND formWindow);

}  // namespace plt::script

// Index of the first entry named exactly `name`, -1 when none or no table.
int16_t FINDSCRIPTLIBRARY(LPCSTR name);
// Loads `name` into a new entry; its index, or -1 (empty name, no memory, no library).
int16_t ADDSCRIPTLIBRARY(LPCSTR name);
// The blocks of entry `index`; FALSE past the last entry or without a table.
BOOL GETSCRIPTLIBRARY(int16_t index, plt::script::PlxBlocks* blocks);
// Frees the first entry whose file name (after its last backslash) equals `name` without regard
// to case. 0 without a name or table, else 1 whether or not an entry matched.
WORD FREESCRIPTLIBRARY(LPCSTR name);
// Resolves `name` and adds it as a new entry: 1 when added, else 0.
WORD LOADSCRIPTLIBRARY(LPCSTR name);
// Frees every entry and the table.
void FREEALLSCRIPTLIBRARIES();
// Called when the task's last running form window closes: frees the shared libraries, the shared
// named values and every cached form library of the task.
void RELEASESCRIPTRESOURCES();
