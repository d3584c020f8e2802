// The link to the script compiler's debugger window and the deferred event queue.
//
// While debug mode is on and the debugger's window exists, the interpreter announces each run
// (WM_COMMAND 253 sent with the name block and block B; the answer is the break-flag block), stops
// after flagged instructions (254 sent after a store into a variable, 252 posted with the break
// entry's number and the instruction index) until the player posts 1175 to the stepping form, and
// before waits and at the end of each run posts 262 and waits for 1176; a run of the form's own
// library or validation code ends with 258 posted. Events that arrive while a run is active are
// kept in a ring of 200 `EventQueueEntry` records and run, in arrival order, when the active run
// reaches a safe point. Without a debugger window nothing waits and nothing is queued: scripts run
// as without debug mode.
//
// Break-flag block: 4 bytes per instruction of block C: u8 stop flags (2 stops with trace type
// 356, 1 with 357), u8 unused, u16 the number the debugger gets back.
//
// EventQueueEntry, 70 bytes: u16 form window, i16 object index or form event code, u16 event
// number, text 1 (20 bytes), text 2 (10 bytes), procedure name (32 bytes), u16 own-library flag;
// texts longer than their fields are cut.
#pragma once

#include "plt.h"

#include <cstdint>

#include "wintypes.h"

namespace plt::script {

namespace debug {
// The link's messages and break-flag block are plt::debug's (plt.h); the deferred event queue is
// the interpreter's own.
using namespace plt::debug;
constexpr size_t kEntrySize = 70;
constexpr WORD kQueueEntries = 200;
}  // namespace debug

// One run's part in the link, from RUNSCRIPT's start to its end.
class DebugRun {
 public:
  // The start of a run: a replay of a queued event, a run queued because another is active, or a
  // run counted in the nesting count.
  DebugRun(HWND formWindow, int16_t objectOrEvent, WORD eventNumber, LPCSTR text1, LPCSTR text2,
           LPCSTR procedureName, WORD ownLibrary, LPCSTR libraryName);
  // A run that did not reach its end leaves the nesting count as it found it.
  ~DebugRun();
  DebugRun(const DebugRun&) = delete;
  DebugRun& operator=(const DebugRun&) = delete;

  // True when the call was queued (or dropped by the designer host); RUNSCRIPT answers result().
  bool deferred() const { return deferred_; }
  WORD result() const { return result_; }
  // True when the run steps under the debugger (the interpreter then checks every instruction).
  bool tracing() const { return active_; }
  // After the entry values are pushed: the announcement of the library (253) when it has
  // variables (block B).
  void started(HWND formWindow, HGLOBAL blockB);
  // The end of the run: the wait for 1176 without break block, the queued events, 258.
  void ended(HWND formWindow, DWORD lastInstruction);

 private:
  bool active_ = false;
  bool replay_ = false;
  bool counted_ = false;
  bool deferred_ = false;
  bool ownRun_ = false;  // started without a library name
  WORD result_ = 0;
};

// True when the link is active: debug mode with a debugger window.
bool debuggerPresent();
// After an instruction: true when the break-flag block asks to stop at `index` (trace type mask).
bool debugStopsAt(DWORD index);
// The stop at `index` after an instruction of `opcode`: 254 when it stored into a variable, 252,
// the run's form becomes the stepping form, and the wait for 1175.
void debugStop(HWND formWindow, DWORD index, uint8_t opcode);
// Before Chain: 262, the wait for 1176, the queued events, the nesting count 0.
void debugBeforeChain(HWND formWindow);
// Around a ModalPopup loop or a call into another compiled library (`modal` for the popup).
struct DebugNesting {
  char libraryName[128] = {};
  int nesting = 0;
  bool active = false;
};
DebugNesting debugBeforeNestedRun(HWND formWindow, bool modal);
void debugAfterNestedRun(HWND formWindow, const DebugNesting& saved, bool modal, HGLOBAL blockB);
// After WinPopup, WinPopin, Popup and Popin: 262 and the wait for 1176.
void debugAfterPopup(HWND formWindow);

// The ring: store (0 without a ring or when 200 are waiting, after the "full" message), take the
// oldest (0 when none), run all waiting in arrival order.
WORD QUEUESCRIPTEVENT(const uint8_t* entry);
WORD DEQUEUESCRIPTEVENT(uint8_t* entry);
void RUNQUEUEDEVENTS();
// Local message loops that end when 1175 (WAITDEBUGSTEP) or 1176 (WAITDEBUGRESUME) arrives for
// the stepping form; also when the program is asked to quit or the form is gone.
void WAITDEBUGSTEP(HWND steppingForm);
void WAITDEBUGRESUME(HWND steppingForm);

}  // namespace plt::script

// The exports _INITPOPUPQUEUE and _FREEPOPUPQUEUE (plt.h) make and free the ring.
