// The script engine's share of a task's state (the `script` slot of TaskState): the shared
// library table, the per-form library caches, the record-reference stack and last-push markers,
// the shared named values and the small flags of the built-ins. Everything here lives until the
// task's last running form closes (RELEASESCRIPTRESOURCES) or the task's state is freed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/task_state.h"
#include "script/plx_format.h"
#include "wintypes.h"

namespace plt::script {

// The blocks a running form keeps of its own library and of its validation code, per form window.
// The own library is found by the running form's file name (model/running_form_hooks.h).
struct FormLibraryCache {
  PlxBlocks own;
  PlxBlocks checks;
};

struct DecodedCode;  // script/decoded_code.h

struct RecordReference {
  WORD offset;
  WORD size;
};

constexpr int kRecordStackDepth = 16;
constexpr size_t kLibraryNameWidth = 128;

struct ScriptState {
  // Shared libraries (148-byte LibraryTableEntry each, one global block).
  HGLOBAL libraryTable = 0;
  int16_t lastLibrary = -1;
  WORD libraryCapacity = 0;
  // The name of the library in use, as the debugger reads it.
  char currentLibraryName[kLibraryNameWidth] = {};

  std::map<HWND, FormLibraryCache> formCaches;
  // Code blocks decoded for the interpreter, by handle (script/decoded_code.h).
  std::map<HGLOBAL, std::shared_ptr<const DecodedCode>> decodedCode;

  RecordReference recordStack[kRecordStackDepth] = {};
  int recordTop = -1;
  WORD lastPushKind = 0;
  bool immediateLong = false;

  // Shared named values (284-byte SharedValueEntry each, one global block).
  HGLOBAL sharedValues = 0;
  int16_t lastSharedValue = -1;
  WORD sharedValueCapacity = 0;

  // Memory blocks that scripts allocated (BufAlloc), freed with the task's last running form.
  std::vector<HGLOBAL> memoryBlocks;

  // Flags of the dispatcher's own built-ins. The zoom effect animates popups as they open and
  // close (WinZoom changes it; opening forms read it).
  bool zoomEffect = true;
  // SQL answers set the column titles of table destinations while this is on.
  bool sqlTitles = true;
  bool messageBoxOpen = false;
  // The last built-in answered with the placeholder because no worker serves its code.
  WORD lastPlaceholderCode = 0;
  // Depth of nested runs.
  int runDepth = 0;

  // The debugger link (script/debugger_link.h): the deferred event ring (200 entries of 70 bytes,
  // with its write and read indexes and count), the nesting count (active runs plus queued
  // events), the one-shot replay flag and the mark of a run inside a ModalPopup loop.
  HGLOBAL eventQueue = 0;
  WORD queueWrite = 0;
  WORD queueRead = 0;
  WORD queueCount = 0;
  int debugNesting = 0;
  bool replayNext = false;
  bool inModalLoop = false;

  ScriptState() = default;
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;
  // Frees every block still held (libraries, caches, shared values).
  ~ScriptState();
};

// The calling task's script state (inside an entry of the library).
inline ScriptState& scriptState() { return task().script.get<ScriptState>(); }

}  // namespace plt::script
