// Shared library table, per-form caches and the choice of a run's library (script_libraries.h).
#include "script/script_libraries.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/runtime_pack.h"
#include "model/running_form_hooks.h"
#include "model/task_state.h"
#include "script/dbase_files.h"
#include "script/dde_client.h"
#include "script/memory_blocks.h"
#include "script/script_state.h"
#include "script/shared_values.h"
#include "win16.h"

namespace plt::script {

namespace {

// Keeps loaded libraries in two places of the task's script state: a table of shared libraries
// found by name or index, and a cache per form window for its own library and its checks.
// chooseLibrary is where a run gets its blocks; it loads on a miss and hands out copies of the
// handles, while the table or cache goes on owning them. Handed-out handles therefore stay usable
// just until the entry or cache is freed. Table entries keep their index until the whole table
// goes, so freeing one library blanks its entry instead of moving the others.
constexpr UINT kTableFlags = GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT;

// Copies the handles without taking them over; the entry still owns the blocks.
void readEntry(const uint8_t* entry, PlxBlocks* blocks) {
  blocks->a = getU16(entry, library_entry::kBlockA);
  blocks->b = getU16(entry, library_entry::kBlockA + 2);
  blocks->c = getU16(entry, library_entry::kBlockA + 4);
  blocks->d = getU16(entry, library_entry::kBlockA + 6);
  blocks->e = getU16(entry, library_entry::kBlockA + 8);
  blocks->baseAdjustment = getU16(entry, library_entry::kBaseAdjustment);
}

// Frees an entry's six blocks and zeroes their handles.
void releaseEntry(uint8_t* entry) {
  PlxBlocks blocks;
  readEntry(entry, &blocks);
  freePlxBlocks(&blocks);
  // The spare block is not part of PlxBlocks, so freePlxBlocks does not reach it.
  HGLOBAL spare = getU16(entry, library_entry::kSpare);
  if (spare != 0) GlobalFree(spare);
  // Clears seven words, offsets 128 to 140: five blocks, the spare and the base adjustment. A
  // released entry stays in the table and is visited again by freeLibraryTable, which then finds
  // nothing to free.
  for (size_t offset = library_entry::kBlockA; offset <= library_entry::kBaseAdjustment; offset += 2) {
    putU16(entry, offset, 0);
  }
}

// Replaces the extension of a form file name (its last four characters) by ".PLX".
void libraryNameOfForm(const char* formFile, char* out) {
  lstrcpyn(out, formFile, kLibraryNameWidth);
  size_t n = std::strlen(out);
  // A name too short to carry an extension becomes empty, which LOADPLXFILE refuses.
  if (n < 4) {
    out[0] = '\0';
    return;
  }
  // The length does not change, so the buffer suffices: "MAIN.FRM" has 8 characters, and ".PLX"
  // with its terminator is written from position 4.
  std::memcpy(out + n - 4, ".PLX", 5);
}

// Frees every entry's blocks and the table itself.
void freeLibraryTable(ScriptState& state) {
  if (state.libraryTable != 0) {
    // The lock ends with this statement, before GlobalFree, which fails on a locked block.
    if (platform::LockedBlock<> table(state.libraryTable); table) {
      for (int i = 0; i <= state.lastLibrary; ++i) releaseEntry(table.get() + i * library_entry::kSize);
    }
    GlobalFree(state.libraryTable);
  }
  state.libraryTable = 0;
  state.lastLibrary = -1;
  state.libraryCapacity = 0;
}

void freeFormCaches(ScriptState& state) {
  for (auto& [window, cache] : state.formCaches) {
    freePlxBlocks(&cache.own);
    freePlxBlocks(&cache.checks);
  }
  state.formCaches.clear();
}

}  // namespace

// `name` must not point into `out`, which is cleared before the name is read. The buffer then
// serves as both the lookup's input and its result, and is emptied again on failure.
bool locateLibraryFile(LPCSTR name, char* out) {
  out[0] = '\0';
  if (name == nullptr || name[0] == '\0') return false;
  lstrcpyn(out, name, kLibraryNameWidth);
  if (LOCATEPACKEDFILE(out)) return true;
  out[0] = '\0';
  return false;
}

void freeFormLibraries(HWND formWindow) {
  auto& caches = scriptState().formCaches;
  auto found = caches.find(formWindow);
  if (found == caches.end()) return;
  freePlxBlocks(&found->second.own);
  freePlxBlocks(&found->second.checks);
  caches.erase(found);
}

// In debug mode the debugger's name block (when it exists) receives the library's name.
void tellDebuggerLibraryName(const char* name) {
  const HostValues& host = task().host;
  if (!task().run.debugMode || host.plxFileName == 0) return;
  platform::LockedBlock<char> block(host.plxFileName);
  if (!block) return;
  DWORD size = GlobalSize(host.plxFileName);
  // Cuts to the smaller of the block and 128 bytes: a 64-byte block receives at most 63 characters
  // and the terminator.
  lstrcpyn(block.get(), name, static_cast<int>(size < kLibraryNameWidth ? size : kLibraryNameWidth));
}

bool chooseLibrary(HWND formWindow, LibraryChoice choice, LPCSTR sharedName, PlxBlocks* blocks) {
  ScriptState& state = scriptState();
  if (choice == LibraryChoice::kShared) {
    // The lookup distinguishes case, so the same file asked for in another spelling is loaded
    // again into a second entry.
    int16_t index = FINDSCRIPTLIBRARY(sharedName);
    if (index < 0) index = ADDSCRIPTLIBRARY(sharedName);
    if (index < 0 || !GETSCRIPTLIBRARY(index, blocks)) return false;
    lstrcpyn(state.currentLibraryName, sharedName, kLibraryNameWidth);
    tellDebuggerLibraryName(state.currentLibraryName);
    // A loaded library has a C block even when that section is empty; 0 means the entry was
    // released.
    return blocks->c != 0;
  }
  // Creates an empty cache on the window's first run; freeFormLibraries removes it.
  FormLibraryCache& cache = state.formCaches[formWindow];
  if (choice == LibraryChoice::kChecks) {
    // A failed load leaves the cached struct zeroed, so the next run tries again.
    if (cache.checks.c == 0 && !LOADPLXFROMFORM(formWindow, &cache.checks)) return false;
    *blocks = cache.checks;
    blocks->baseAdjustment = 0;
    return true;
  }
  // The own library is found by the running form's file name, its extension replaced by ".PLX".
  char formFile[kLibraryNameWidth];
  runningFormFileName(formWindow, formFile, sizeof formFile);
  // The current name keeps the form's file name, while the debugger receives the ".PLX" name, and
  // that after a successful load.
  lstrcpyn(state.currentLibraryName, formFile, kLibraryNameWidth);
  char libraryName[kLibraryNameWidth];
  libraryNameOfForm(formFile, libraryName);
  if (cache.own.c == 0 && !LOADPLXFILE(libraryName, &cache.own)) return false;
  tellDebuggerLibraryName(libraryName);
  *blocks = cache.own;
  return true;
}

// Works on this object and not on scriptState(). The tables and caches zero their handles when
// freed, so running after RELEASESCRIPTRESOURCES frees none of them twice.
ScriptState::~ScriptState() {
  FREEMEMORYBLOCKS(*this);
  freeLibraryTable(*this);
  freeFormCaches(*this);
  FREESHAREDVALUES(*this);
  if (eventQueue != 0) GlobalFree(eventQueue);
}

}  // namespace plt::script

using namespace plt;
using namespace plt::script;

int16_t FINDSCRIPTLIBRARY(LPCSTR name) {
  ScriptState& state = scriptState();
  if (name == nullptr || state.libraryTable == 0) return -1;
  platform::LockedBlock<const uint8_t> table(state.libraryTable);
  for (int i = 0; table && i <= state.lastLibrary; ++i) {
    const char* entryName = reinterpret_cast<const char*>(table.get() + i * library_entry::kSize);
    if (strncmp(entryName, name, library_entry::kNameWidth) == 0) return static_cast<int16_t>(i);
  }
  return -1;
}

// Does not look for an existing entry: adding a name twice makes two entries, and
// FINDSCRIPTLIBRARY answers the first.
int16_t ADDSCRIPTLIBRARY(LPCSTR name) {
  ScriptState& state = scriptState();
  if (name == nullptr || name[0] == '\0') return -1;
  if (state.libraryTable == 0) {
    state.libraryTable = GlobalAlloc(kTableFlags, library_entry::kGrowth * library_entry::kSize);
    if (state.libraryTable == 0) return -1;
    state.libraryCapacity = library_entry::kGrowth;
    state.lastLibrary = -1;
  }
  // With lastLibrary 4 and capacity 5 the table grows to 10 entries before the load. If growing
  // fails, the old table is still intact.
  if (state.lastLibrary + 1 >= state.libraryCapacity) {
    WORD capacity = static_cast<WORD>(state.libraryCapacity + library_entry::kGrowth);
    HGLOBAL grown = GlobalReAlloc(state.libraryTable, static_cast<DWORD>(capacity) * library_entry::kSize, kTableFlags);
    if (grown == 0) return -1;
    state.libraryTable = grown;
    state.libraryCapacity = capacity;
  }
  PlxBlocks blocks;
  if (!LOADPLXFILE(name, &blocks)) return -1;
  HGLOBAL spare = GlobalAlloc(kTableFlags, library_entry::kSpareSize);
  if (spare == 0) {
    freePlxBlocks(&blocks);
    return -1;
  }
  platform::LockedBlock<> table(state.libraryTable);
  if (!table) {
    freePlxBlocks(&blocks);
    GlobalFree(spare);
    return -1;
  }
  // The index moves on after the last step that can fail, so a failed add never leaves a
  // half-filled entry.
  int16_t index = ++state.lastLibrary;
  uint8_t* entry = table.get() + index * library_entry::kSize;
  putFixedText(entry, library_entry::kName, library_entry::kNameWidth, name);
  // From here the entry owns the blocks. The spare is the sixth handle and lands at 128 + 2 * 5 =
  // 138, which is kSpare.
  const HGLOBAL handles[] = {blocks.a, blocks.b, blocks.c, blocks.d, blocks.e, spare};
  for (size_t k = 0; k < 6; ++k) putU16(entry, library_entry::kBlockA + 2 * k, handles[k]);
  putU16(entry, library_entry::kBaseAdjustment, blocks.baseAdjustment);
  return index;
}

// A released entry still answers TRUE, with zero handles, so callers must check the blocks.
BOOL GETSCRIPTLIBRARY(int16_t index, PlxBlocks* blocks) {
  ScriptState& state = scriptState();
  *blocks = PlxBlocks{};
  if (state.libraryTable == 0 || index < 0 || index > state.lastLibrary) return FALSE;
  platform::LockedBlock<const uint8_t> table(state.libraryTable);
  if (!table) return FALSE;
  readEntry(table.get() + index * library_entry::kSize, blocks);
  return TRUE;
}

WORD FREESCRIPTLIBRARY(LPCSTR name) {
  ScriptState& state = scriptState();
  if (name == nullptr || name[0] == '\0' || state.libraryTable == 0) return 0;
  platform::LockedBlock<> table(state.libraryTable);
  for (int i = 0; table && i <= state.lastLibrary; ++i) {
    uint8_t* entry = table.get() + i * library_entry::kSize;
    const char* entryName = reinterpret_cast<const char*>(entry);
    const char* slash = std::strrchr(entryName, '\\');
    // The stored path is stripped but the argument is not: "math.plx" matches "C:\APP\MATH.PLX",
    // while a name given with a backslash matches nothing.
    if (lstrcmpi(slash ? slash + 1 : entryName, name) == 0) {
      releaseEntry(entry);
      putFixedText(entry, library_entry::kName, library_entry::kNameWidth, kInvalidLibraryName);
      break;
    }
  }
  return 1;
}

// The entry is stored under the resolved name, which is what a later exact lookup must use.
WORD LOADSCRIPTLIBRARY(LPCSTR name) {
  char copy[kLibraryNameWidth], resolved[kLibraryNameWidth];
  lstrcpyn(copy, name ? name : "", sizeof copy);
  if (!locateLibraryFile(copy, resolved)) return 0;
  return ADDSCRIPTLIBRARY(resolved) >= 0 ? 1 : 0;
}

void FREEALLSCRIPTLIBRARIES() { freeLibraryTable(scriptState()); }

// Leaves the state ready for reuse: the next shared library makes a new table. The debugger's
// event queue is not freed here but in the destructor.
void RELEASESCRIPTRESOURCES() {
  ScriptState& state = scriptState();
  FREEMEMORYBLOCKS(state);
  freeLibraryTable(state);
  freeFormCaches(state);
  FREESHAREDVALUES(state);
  CLOSEALLDBF();
  CLOSEALLNDX();
  terminateAllDde();
}
