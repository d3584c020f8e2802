// The debugger link on a running form opened headless, with a window of the test standing in for
// the compiler's debugger: it answers the announcement with a break-flag block, reads a variable
// of block B at each stop, lets the run go on (1175) and answers the waits (1176) as the player
// would forward them. A click while the run is stopped is queued and runs after the stopped run.
// The ring itself: 200 events, the 201st refused, arrival order across the wrap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "running_test_support.h"
#include "script/debugger_link.h"
#include "script/script_state.h"

namespace plt::testing {
namespace {

// Go stores 5 into n, adds 1 and shows n; Other shows "other".
const char kLibrary[] = R"(
.vars
n: long 0
.proc Go 0
  pushl #5
  popl n
  incl n
  pushl n
  call STR$
  cmd SetTitle
  end
.proc Other 0
  pushs ="other"
  cmd SetTitle
  end
)";
constexpr WORD kPopIndex = 2;   // popl n
constexpr WORD kIncIndex = 3;   // incl n
constexpr WORD kEndIndex = 7;   // Go's end

struct Seen {
  WORD id;
  WORD low;
  WORD high;
  int32_t n;  // the variable at a stop
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.id << "(" << s.low << "," << s.high << ",n=" << s.n << ")";
}

// The stand-in debugger.
struct Debugger {
  HGLOBAL breakBlock = 0;
  HGLOBAL variables = 0;
  std::vector<Seen> seen;
  std::function<void(const Seen&)> onStop;
};
Debugger& debugger() {
  static Debugger d;
  return d;
}

LRESULT CALLBACK debuggerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND) return DefWindowProc(window, message, wParam, lParam);
  Debugger& d = debugger();
  Seen seen{static_cast<WORD>(wParam), LOWORD(lParam), HIWORD(lParam), 0};
  switch (wParam) {
    case script::debug::kAnnounce:
    case script::debug::kAnnounceAgain:
      d.variables = static_cast<HGLOBAL>(HIWORD(lParam));
      d.seen.push_back(Seen{seen.id, 0, 0, 0});
      return d.breakBlock;
    case script::debug::kStopped:
      if (platform::LockedBlock<const uint8_t> b(d.variables); b) seen.n = static_cast<int32_t>(getU32(b.get(), 0));
      d.seen.push_back(seen);
      if (d.onStop) d.onStop(seen);
      PostMessage(_GETHCURTESTWND(), kMsgDebugRelease1, 0, 0);  // step on
      return 0;
    case script::debug::kWaiting:
      d.seen.push_back(seen);
      PostMessage(_GETHCURTESTWND(), kMsgDebugRelease2, 0, 0);  // go
      return 0;
    default:
      d.seen.push_back(seen);
      return 0;
  }
}

class DebuggerLinkTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = debuggerProc;
    wc.lpszClassName = "PltTestDebugger";
    RegisterClass(&wc);
    debuggerWindow_ = CreateWindow("PltTestDebugger", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    debugger() = Debugger{};
    nameBlock_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 128);
    _SETDEBUGMODE(1);
    _SETHPLTCOMP(debuggerWindow_);
    _SETHPLXFILENAME(nameBlock_);
    ASSERT_EQ(_INITPOPUPQUEUE(), 1);
  }
  void TearDown() override {
    _SETDEBUGMODE(0);
    _SETHPLTCOMP(0);
    _SETHPLXFILENAME(0);
    _SETHDEBUG(0);
    _SETTRACETYPE(0);
    _FREEPOPUPQUEUE();
    RunningFormTest::TearDown();
    DestroyWindow(debuggerWindow_);
    GlobalFree(nameBlock_);
    if (debugger().breakBlock != 0) GlobalFree(debugger().breakBlock);
  }
  // A break-flag block for the library's instructions, stopping (trace type 356) at the given
  // indexes with their numbers.
  static HGLOBAL breakBlock(const std::vector<std::pair<WORD, WORD>>& stops) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 4 * 16);
    platform::LockedBlock<> p(block);
    for (auto [index, number] : stops) {
      p[index * 4] = 2;
      putU16(p.get(), index * 4 + 2, number);
    }
    return block;
  }
  HWND openForm() {
    writeForm("TRACED", "Traced",
              {{kKindButton, "Go", RECT{10, 10, 110, 40}, kEventClick, "SCRIPT"},
               {kKindButton, "Other", RECT{10, 60, 110, 90}, kEventClick, "SCRIPT"}});
    writeLibrary("TRACED", kLibrary);
    return open("TRACED");
  }
  HWND debuggerWindow_ = 0;
  HGLOBAL nameBlock_ = 0;
};

TEST_F(DebuggerLinkTest, StopsAtFlaggedLinesReadsTheVariableAndRunsAQueuedClickAfterwards) {
  debugger().breakBlock = breakBlock({{kPopIndex, 20}, {kIncIndex, 30}});
  HWND form = openForm();
  ASSERT_NE(form, 0);
  // At the first stop the user clicks Other: its event waits for the stopped run.
  debugger().onStop = [&](const Seen& s) {
    if (s.low != 20) return;
    EXPECT_EQ(titleOf(form), "Traced") << "the run is stopped";
    SetFocus(windowOf(form, "Other"));
    SendMessage(form, WM_COMMAND, idOf(form, "Other"), MAKELONG(windowOf(form, "Other"), BN_CLICKED));
  };
  clickObject(form, "Go");
  EXPECT_EQ(titleOf(form), "other") << "the queued click ran after Go had shown 6";
  using script::debug::kAnnounce, script::debug::kStored, script::debug::kStopped, script::debug::kRunEnded;
  EXPECT_EQ(debugger().seen, (std::vector<Seen>{{kAnnounce, 0, 0, 0},
                                                {kStored, 0, 0, 0},
                                                {kStopped, 20, kPopIndex, 5},
                                                {kStored, 0, 0, 0},
                                                {kStopped, 30, kIncIndex, 6},
                                                {kAnnounce, 0, 0, 0},  // the queued Other
                                                {kRunEnded, 0, 0, 0},
                                                {kRunEnded, 0, kEndIndex, 0}}));
  EXPECT_EQ(script::scriptState().debugNesting, 0);
  EXPECT_EQ(_GETEXECSCRIPT(), 0) << "the outermost run ended";
}

TEST_F(DebuggerLinkTest, ARunWithoutBreakBlockWaitsForTheGoAheadAndReportsItsEnd) {
  HWND form = openForm();
  ASSERT_NE(form, 0);
  clickObject(form, "Go");
  EXPECT_EQ(titleOf(form), "6");
  using script::debug::kAnnounce, script::debug::kWaiting, script::debug::kRunEnded;
  EXPECT_EQ(debugger().seen, (std::vector<Seen>{{kAnnounce, 0, 0, 0}, {kWaiting, 0, 0, 0}, {kRunEnded, 1, kEndIndex, 0}}));
}

TEST_F(DebuggerLinkTest, TheRingHoldsTwoHundredEventsInArrivalOrder) {
  uint8_t entry[script::debug::kEntrySize] = {};
  for (int i = 0; i < script::debug::kQueueEntries; ++i) {
    putI16(entry, 2, static_cast<int16_t>(i));
    ASSERT_EQ(script::QUEUESCRIPTEVENT(entry), 1) << i;
  }
  EXPECT_EQ(script::QUEUESCRIPTEVENT(entry), 0) << "the 201st is refused after the message";
  EXPECT_EQ(script::scriptState().queueCount, script::debug::kQueueEntries);
  uint8_t out[script::debug::kEntrySize] = {};
  ASSERT_EQ(script::DEQUEUESCRIPTEVENT(out), 1);
  EXPECT_EQ(getI16(out, 2), 0);
  putI16(entry, 2, 999);
  ASSERT_EQ(script::QUEUESCRIPTEVENT(entry), 1) << "stored at the start of the ring again";
  for (int i = 1; i < script::debug::kQueueEntries; ++i) {
    ASSERT_EQ(script::DEQUEUESCRIPTEVENT(out), 1);
    EXPECT_EQ(getI16(out, 2), i);
  }
  ASSERT_EQ(script::DEQUEUESCRIPTEVENT(out), 1);
  EXPECT_EQ(getI16(out, 2), 999);
  EXPECT_EQ(script::DEQUEUESCRIPTEVENT(out), 0);
  _FREEPOPUPQUEUE();
  EXPECT_EQ(script::QUEUESCRIPTEVENT(entry), 0) << "no ring";
}

}  // namespace
}  // namespace plt::testing
