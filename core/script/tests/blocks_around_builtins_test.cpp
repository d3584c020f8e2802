// The run's blocks around a built-in that may run other code: unlocked while it works and locked
// again afterwards, each lock given back once; a block freed or made too small meanwhile ends the
// run.
#include "kernel/locked_block.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;

// What the window procedure does to the run's blocks when the script's SendMsg reaches it.
enum class Change { kNone, kStackShrunk, kVariablesFreed, kCodeFreed };
Change change = Change::kNone;
HGLOBAL runStack = 0;
PlxBlocks runBlocks;
constexpr UINT kChangeMessage = WM_USER + 7;

LRESULT CALLBACK changingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kChangeMessage) return DefWindowProc(window, message, wParam, lParam);
  switch (change) {
    case Change::kNone: break;
    case Change::kStackShrunk: EXPECT_EQ(GlobalReAlloc(runStack, 16, GMEM_MOVEABLE), runStack); break;
    case Change::kVariablesFreed: EXPECT_EQ(GlobalFree(runBlocks.b), 0); break;
    case Change::kCodeFreed: EXPECT_EQ(GlobalFree(runBlocks.c), 0); break;
  }
  return 1;
}

UINT locks(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }

class BlocksAroundBuiltinsTest : public ScriptTest {
 protected:
  // Runs T(window) on a stack of the test's own; the run's result and the values left on the
  // stack, read from the top and count the run answers.
  WORD runOnOwnStack(const std::string& path, HWND window, std::vector<int32_t>* left) {
    runStack = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kValueStackSize);
    WORD top = 0, count = 0;
    {
      platform::LockedBlock<uint8_t> bytes(runStack);
      ValueStack stack(bytes.get(), 0, 0);
      stack.pushLong(-1);
      stack.pushLong(static_cast<int32_t>(window));
      top = stack.top();
      count = stack.count();
    }
    WORD ran = RUNSCRIPT(window_, 0, 0, "", "", "T", 1, path.c_str(), runStack, &top, &count);
    EXPECT_EQ(locks(runStack), 0u);
    if (ran != 0) {
      platform::LockedBlock<uint8_t> bytes(runStack);
      ValueStack stack(bytes.get(), top, count);
      while (stack.count() > 0) left->insert(left->begin(), stack.popNumber());
    }
    GlobalFree(runStack);
    return ran;
  }
};

TEST_F(BlocksAroundBuiltinsTest, ABlockGoneOrTooSmallEndsTheRunWithEveryLockGivenBack) {
  WNDCLASS wc{};
  wc.lpfnWndProc = changingProcedure;
  wc.lpszClassName = "PlsChange";
  RegisterClass(&wc);
  HWND changer = CreateWindow("PlsChange", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(changer, HWND{});
  struct Case {
    const char* what;
    Change change;
    WORD result;  // of the run
  };
  const Case cases[] = {
      {"nothing changed", Change::kNone, 1},
      {"stack too small", Change::kStackShrunk, 0},
      {"variables freed", Change::kVariablesFreed, 0},
      {"code freed", Change::kCodeFreed, 0},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A library of its own for each case: a freed block leaves its library broken.
    std::string path = library("CHANGE" + std::to_string(++round) + ".PLX",
                               ".vars\n  v: long\n.proc T 0\n  popl v\n  pushl v\n  pushl #1031\n  pushl #0\n"
                               "  pushl #0\n  call SendMsg\n  drop\n  pushl #5\n  end\n");
    std::vector<int32_t> left;
    ASSERT_EQ(runOnOwnStack(path, 0, &left), 1);  // loads the library; the message goes nowhere
    ASSERT_TRUE(GETSCRIPTLIBRARY(FINDSCRIPTLIBRARY(path.c_str()), &runBlocks));
    change = c.change;
    left.clear();
    EXPECT_EQ(runOnOwnStack(path, changer, &left), c.result);
    if (c.result != 0) EXPECT_EQ(left, (std::vector<int32_t>{-1, 5}));
    for (HGLOBAL block : {runBlocks.a, runBlocks.b, runBlocks.c})
      if (block != 0 && GlobalSize(block) != 0) EXPECT_EQ(locks(block), 0u);
    change = Change::kNone;
  }
  DestroyWindow(changer);
  UnregisterClass("PlsChange", 0);
}

}  // namespace
