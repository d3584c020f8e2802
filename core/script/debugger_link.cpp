// The debugger link and the deferred event queue (see debugger_link.h).
#include "script/debugger_link.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "script/interpreter.h"
#include "script/plx_instructions.h"
#include "script/script_libraries.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::script {
namespace {

namespace entry {
// Byte offsets in a queued entry. Each field starts where the one before it ends: 6 + 20 = 26, 26
// + 10 = 36, 36 + 32 = 68, and the last word ends at 70. A new width moves all later offsets and
// kEntrySize.
constexpr size_t kWindow = 0;
constexpr size_t kObject = 2;
constexpr size_t kEvent = 4;
constexpr size_t kText1 = 6;
constexpr size_t kText1Width = 20;
constexpr size_t kText2 = 26;
constexpr size_t kText2Width = 10;
constexpr size_t kProcedure = 36;
constexpr size_t kProcedureWidth = 32;
constexpr size_t kOwnLibrary = 68;
}  // namespace entry

using debug::kBreakEntrySize;
using debug::kStopOnBreak;
using debug::kStopOnStep;
constexpr const char* kQueueFullText = "Debugging Script Queue is Fulled!";

HWND debuggerWindow() { return task().host.compilerWindow; }

void sendToDebugger(WORD id, LPARAM lParam, HGLOBAL* answer) {
  // Sending waits until the debugger has handled the message, which is how its answer, a handle in
  // the low word, can be read at once.
  LRESULT result = SendMessage(debuggerWindow(), WM_COMMAND, id, lParam);
  if (answer != nullptr) *answer = static_cast<HGLOBAL>(LOWORD(result));
}

void postToDebugger(WORD id, LPARAM lParam) { PostMessage(debuggerWindow(), WM_COMMAND, id, lParam); }

// Dispatches the task's messages until `wanted` arrives for the form (or the form is gone, or
// the program is asked to quit: the quit is posted again for the outer loop).
void waitFor(UINT wanted, HWND form) {
  MSG message;
  // Form and debugger are checked again before each message, so the wait also ends when the
  // debugger closes.
  while (IsWindow(form) && debuggerPresent()) {
    if (!GetMessage(&message, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // The awaited message is consumed, not dispatched. The same message for another window is
    // dispatched like any other.
    if (message.message == wanted && message.hwnd == form) return;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

// 262 and the wait for 1176 (the player forwards the debugger's go-ahead to the stepping form).
void waitForResume(HWND formWindow) {
  postToDebugger(debug::kWaiting, 0);
  // The stepping form is recorded before the wait begins, as only a release addressed to this
  // window ends it.
  task().run.curTestWindow = formWindow;
  WAITDEBUGRESUME(formWindow);
}

// The waiting events run with the break block kept.
void runQueuedKeepingBreakBlock() {
  // A replayed run that announces its own library overwrites debugBlock; without this copy the
  // outer run would go on with the wrong break flags.
  HGLOBAL breakBlock = task().run.debugBlock;
  RUNQUEUEDEVENTS();
  task().run.debugBlock = breakBlock;
}

void announceAgain(HGLOBAL blockB) {
  // A library without block B was not announced by started() either.
  if (blockB == 0) return;
  HGLOBAL nameBlock = task().host.plxFileName;
  sendToDebugger(debug::kAnnounceAgain, MAKELONG(nameBlock, blockB), &task().run.debugBlock);
}

// A null text is stored as empty; RUNQUEUEDEVENTS turns an empty procedure name back into null.
void putText(uint8_t* p, size_t offset, size_t width, LPCSTR text) { putFixedText(p, offset, width, text != nullptr ? text : ""); }

}  // namespace

bool debuggerPresent() {
  HWND debugger = debuggerWindow();
  return task().run.debugMode != 0 && debugger != 0 && IsWindow(debugger);
}

DebugRun::DebugRun(HWND formWindow, int16_t objectOrEvent, WORD eventNumber, LPCSTR text1, LPCSTR text2,
                   LPCSTR procedureName, WORD ownLibrary, LPCSTR libraryName) {
  // Without a debugger all the flags stay false, so started(), ended() and the destructor do
  // nothing.
  if (!debuggerPresent()) return;
  ScriptState& state = scriptState();
  active_ = true;
  ownRun_ = libraryName == nullptr || libraryName[0] == '\0';
  replay_ = state.replayNext;
  // Taken back at once, so that a run started by the replayed script is not mistaken for a replay.
  state.replayNext = false;
  if (replay_) {
    counted_ = true;  // its queueing counted it
    return;
  }
  if (state.debugNesting > 0) {
    deferred_ = true;
    // counted_ stays false as well, so this object's destructor does not undo the count raised
    // below for the replay.
    active_ = false;
    if (task().run.editMode != 0) {
      result_ = 1;  // the designer drops events that arrive during a run
      return;
    }
    uint8_t queued[debug::kEntrySize] = {};
    putU16(queued, entry::kWindow, formWindow);
    putI16(queued, entry::kObject, objectOrEvent);
    putU16(queued, entry::kEvent, eventNumber);
    putText(queued, entry::kText1, entry::kText1Width, text1);
    putText(queued, entry::kText2, entry::kText2Width, text2);
    putText(queued, entry::kProcedure, entry::kProcedureWidth, procedureName);
    putU16(queued, entry::kOwnLibrary, ownLibrary);
    if (QUEUESCRIPTEVENT(queued) != 0) {
      // Counted now on behalf of the replay, whose destructor lowers it again: with one active run
      // the count goes from 1 to 2, and back to 1 after the replay. A refused event changes
      // nothing and answers 0.
      ++state.debugNesting;
      result_ = 1;
    }
    return;
  }
  ++state.debugNesting;
  counted_ = true;
}

DebugRun::~DebugRun() {
  if (counted_) --scriptState().debugNesting;
}

void DebugRun::started(HWND, HGLOBAL blockB) {
  if (!active_) return;
  if (blockB != 0) {
    HGLOBAL nameBlock = task().host.plxFileName;
    sendToDebugger(debug::kAnnounce, MAKELONG(nameBlock, blockB), &task().run.debugBlock);
  }
  // A trace type that is already set is kept; stepping is only the default.
  if (task().run.traceType == 0) task().run.traceType = debug::kTraceStep;
}

void DebugRun::ended(HWND formWindow, DWORD lastInstruction) {
  if (!active_ || !debuggerPresent()) return;
  ScriptState& state = scriptState();
  RunState& run = task().run;
  // Noted before the waits and replays below, since it decides both the wait and the kind reported
  // at the end.
  bool breakBlock = run.debugBlock != 0;
  if (!breakBlock) waitForResume(formWindow);
  // Replays lower the count as they end, so two waiting events bring it from 3 to 1 before the
  // test below. A replay leaves the queue to the loop that started it, which avoids recursion.
  if (state.queueCount > 0 && !replay_) runQueuedKeepingBreakBlock();
  if (ownRun_) {
    DWORD reported = 0;
    // Only a run that is alone at its level clears the run state and reports its last instruction;
    // others report 0.
    if (!replay_ && state.debugNesting == 1) {
      run.execScript = 0;
      run.traceType = 0;
      reported = lastInstruction;
    }
    WORD kind = breakBlock ? 0 : state.inModalLoop ? 2 : 1;
    postToDebugger(debug::kRunEnded, MAKELONG(kind, reported));
  }
}

bool debugStopsAt(DWORD index) {
  HGLOBAL breakBlock = task().run.debugBlock;
  if (!debuggerPresent() || breakBlock == 0) return false;
  platform::LockedBlock<const uint8_t> p(breakBlock);
  // The whole entry must lie inside the block: with 4-byte entries, index 10 needs at least 44
  // bytes.
  if (!p || (index + 1) * kBreakEntrySize > GlobalSize(breakBlock)) return false;
  // Any trace type other than kTraceBreak is treated as stepping.
  BYTE mask = task().run.traceType == debug::kTraceBreak ? kStopOnBreak : kStopOnStep;
  return (p[index * kBreakEntrySize] & mask) != 0;
}

void debugStop(HWND formWindow, DWORD index, uint8_t opcode) {
  WORD number = 0;
  // The number lies 2 bytes into the entry, so index 10 reads at byte 42. The index is not checked
  // here: it must be one that debugStopsAt has accepted. Without a block the number is 0.
  if (platform::LockedBlock<const uint8_t> p(task().run.debugBlock); p) number = getU16(p.get(), index * kBreakEntrySize + 2);
  bool stored = (opcode >= kOpPopLong && opcode <= kOpPopRecord) || opcode == kOpPopShort || opcode == kOpPopByte ||
                (opcode >= kOpIncLong && opcode <= kOpIncByte);
  // Sent, so the debugger has dealt with the store before the stop is posted.
  if (stored) sendToDebugger(debug::kStored, 0, nullptr);
  postToDebugger(debug::kStopped, MAKELONG(number, static_cast<WORD>(index)));
  task().run.curTestWindow = formWindow;
  WAITDEBUGSTEP(formWindow);
}

void debugBeforeChain(HWND formWindow) {
  if (!debuggerPresent()) return;
  waitForResume(formWindow);
  runQueuedKeepingBreakBlock();
  // Cleared only after the queue has run; the replays lower the count, and an earlier reset would
  // take it below 0.
  scriptState().debugNesting = 0;
}

DebugNesting debugBeforeNestedRun(HWND formWindow, bool modal) {
  DebugNesting saved;
  if (!debuggerPresent()) return saved;
  ScriptState& state = scriptState();
  saved.active = true;
  lstrcpyn(saved.libraryName, state.currentLibraryName, sizeof saved.libraryName);
  waitForResume(formWindow);
  runQueuedKeepingBreakBlock();
  // Saved after the queue has run, so the replays' counts are already gone. With the count at 0, a
  // run started inside the nested one is executed, not queued.
  saved.nesting = state.debugNesting;
  state.debugNesting = 0;
  if (modal) state.inModalLoop = true;
  return saved;
}

void debugAfterNestedRun(HWND, const DebugNesting& saved, bool modal, HGLOBAL blockB) {
  // Goes by what was saved, not by whether a debugger is there now, so the count is put back even
  // if the debugger closed meanwhile.
  if (!saved.active) return;
  ScriptState& state = scriptState();
  if (modal) {
    // A run that ended inside the popup loop may have cleared execScript, and the interrupted
    // script is still running.
    task().run.execScript = 1;
    state.inModalLoop = false;
  }
  state.debugNesting = saved.nesting;
  if (!debuggerPresent()) return;
  if (modal) postToDebugger(debug::kModalReturned, 0);
  lstrcpyn(state.currentLibraryName, saved.libraryName, sizeof state.currentLibraryName);
  tellDebuggerLibraryName(state.currentLibraryName);
  // Fetches this library's break flags again, since the nested run may have replaced debugBlock
  // with another library's.
  announceAgain(blockB);
}

void debugAfterPopup(HWND formWindow) {
  if (debuggerPresent()) waitForResume(formWindow);
}

WORD QUEUESCRIPTEVENT(const uint8_t* queued) {
  ScriptState& state = scriptState();
  if (state.eventQueue == 0) return 0;
  // When the ring is full the new event is refused and the waiting ones stay. Read and write
  // positions are equal both when full and when empty, so queueCount tells the two apart.
  if (state.queueCount >= debug::kQueueEntries) {
    MessageBox(0, kQueueFullText, nullptr, MB_OK | MB_ICONSTOP);
    return 0;
  }
  platform::LockedBlock<> ring(state.eventQueue);
  if (!ring) return 0;
  std::memcpy(ring.get() + state.queueWrite * debug::kEntrySize, queued, debug::kEntrySize);
  // Wraps round: after slot 199 comes slot 0.
  state.queueWrite = static_cast<WORD>((state.queueWrite + 1) % debug::kQueueEntries);
  ++state.queueCount;
  return 1;
}

WORD DEQUEUESCRIPTEVENT(uint8_t* out) {
  ScriptState& state = scriptState();
  if (state.eventQueue == 0 || state.queueCount == 0) return 0;
  platform::LockedBlock<> ring(state.eventQueue);
  if (!ring) return 0;
  uint8_t* at = ring.get() + state.queueRead * debug::kEntrySize;
  std::memcpy(out, at, debug::kEntrySize);
  // Clears the window only in the ring's slot; `out` already has its copy.
  putU16(at, entry::kWindow, 0);
  state.queueRead = static_cast<WORD>((state.queueRead + 1) % debug::kQueueEntries);
  --state.queueCount;
  return 1;
}

void RUNQUEUEDEVENTS() {
  uint8_t queued[debug::kEntrySize];
  // The count is read anew each time, so events queued during a replay run in this same loop. A
  // ring that cannot be locked ends it.
  while (scriptState().queueCount > 0 && DEQUEUESCRIPTEVENT(queued) != 0) {
    // The fields were cut to fit; their NULs are within them.
    char text1[entry::kText1Width], text2[entry::kText2Width], procedure[entry::kProcedureWidth];
    lstrcpyn(text1, reinterpret_cast<const char*>(queued + entry::kText1), sizeof text1);
    lstrcpyn(text2, reinterpret_cast<const char*>(queued + entry::kText2), sizeof text2);
    lstrcpyn(procedure, reinterpret_cast<const char*>(queued + entry::kProcedure), sizeof procedure);
    scriptState().replayNext = true;
    RUNSCRIPT(static_cast<HWND>(getU16(queued, entry::kWindow)), getI16(queued, entry::kObject),
              getU16(queued, entry::kEvent), text1, text2, procedure[0] != '\0' ? procedure : nullptr,
              getU16(queued, entry::kOwnLibrary), nullptr, 0, nullptr, nullptr);
    // DebugRun does not take the flag when the debugger has gone; left set, it would make a later
    // run pass for a replay.
    scriptState().replayNext = false;
  }
}

void WAITDEBUGSTEP(HWND steppingForm) { waitFor(kMsgDebugRelease1, steppingForm); }
void WAITDEBUGRESUME(HWND steppingForm) { waitFor(kMsgDebugRelease2, steppingForm); }

}  // namespace plt::script

using namespace plt::script;

PLT_API WORD _INITPOPUPQUEUE() {
  PLT_ENTRY(0);
  ScriptState& state = scriptState();
  // A second call keeps the ring and its waiting events. The ring takes 200 * 70 = 14000 bytes.
  if (state.eventQueue == 0) {
    state.queueWrite = state.queueRead = state.queueCount = 0;
    state.eventQueue = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, debug::kEntrySize * debug::kQueueEntries);
  }
  return state.eventQueue != 0 ? 1 : 0;
}

PLT_API void _FREEPOPUPQUEUE() {
  PLT_ENTRY_VOID();
  ScriptState& state = scriptState();
  if (state.eventQueue != 0) GlobalFree(state.eventQueue);
  state.eventQueue = 0;
  // Events still waiting are dropped without being run, and QUEUESCRIPTEVENT answers 0 until a new
  // ring is made.
  state.queueWrite = state.queueRead = state.queueCount = 0;
}
