// Scripts compiled by PLTCOMP on headless running forms: popups opened from scripts (ModalPopup
// waiting for its popup, WinPopup, WinZoom), SwitchContext across running forms, MessageBox
// letting the task's messages run first, memory blocks and the print built-ins.
#include <cstdlib>

#include "kernel/locked_block.h"
#include "running_test_support.h"
#include "script/script_state.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

constexpr RECT kButtonRect{20, 20, 120, 50};
constexpr RECT kNoteRect{20, 70, 220, 100};

class ScriptFormTest : public RunningFormTest {
 protected:
  // A form "CALLER" whose button "Go" runs the script procedure Go of `source`.
  HWND openCaller(const std::string& source) {
    writeForm("CALLER", "Caller", {{kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"}});
    writeScript("CALLER", source);
    return open("CALLER");
  }
  // A form `name` with an edit box "Note" whose load event runs the script procedure Main.
  void writePopup(const std::string& name, const std::string& mainSource) {
    writeForm(name, name.c_str(),
              {{kKindMenuItem, "Main", RECT{}, kFormLoad, "SCRIPT"},
               {kKindEditBox, "Note", kNoteRect}});
    writeScript(name, mainSource);
  }
};

TEST_F(ScriptFormTest, ModalPopupMakesTheCallingScriptWaitUntilThePopupCloses) {
  writePopup("POP", R"(
SUB Main(event)
  SetString "seen", "popup ran"
  Close
END SUB
)");
  HWND caller = openCaller(R"(
SUB Go(event)
  ModalPopup "R:\POP.PLT"
  SetTitle "after " + GetString$("seen")
END SUB
)");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Go");
  EXPECT_EQ(titleOf(caller), "after popup ran");
  EXPECT_TRUE(IsWindowEnabled(caller));
}

TEST_F(ScriptFormTest, ModalPopupOfAMissingFormDoesNotWait) {
  HWND caller = openCaller(R"(
SUB Go(event)
  ModalPopup "R:\NONE.PLT"
  SetTitle "went on"
END SUB
)");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Go");
  EXPECT_EQ(titleOf(caller), "went on");
}

TEST_F(ScriptFormTest, WinPopupOpensAFormAndSwitchContextActsOnItsObjects) {
  writePopup("OTHER", "SUB Main(event)\nEND SUB\n");
  HWND caller = openCaller(R"(
SUB Go(event)
  w& = WinPopup("R:\OTHER")
  before& = SwitchContext(w&)
  Display "Note", "switched"
  back& = SwitchContext(0)
  SetTitle STR$(before& <> 0) + ";" + STR$(back&)
END SUB
)");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Go");
  HWND other = GetActiveWindow();
  ASSERT_NE(other, caller);
  EXPECT_EQ(titleOf(other), "OTHER");
  EXPECT_EQ(titleOf(windowOf(other, "Note")), "switched");
  // The previous window came back from the first switch; a window that is no running form
  // restores the starting form and answers 0.
  EXPECT_EQ(titleOf(caller), "1;0");
}

TEST_F(ScriptFormTest, WinZoomOffOpensPopupsThatCloseWithoutZoom) {
  writePopup("OTHER", "SUB Main(event)\nEND SUB\n");
  HWND caller = openCaller(R"(
SUB Go(event)
  was& = WinZoom(0)
  w& = WinPopup("R:\OTHER.PLT")
  SetTitle STR$(was&) + ";" + STR$(WinZoom(1))
END SUB
)");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Go");
  EXPECT_EQ(titleOf(caller), "1;0");
  HWND other = GetActiveWindow();
  ASSERT_NE(other, caller);
  EXPECT_EQ(runField(other, run::kNoZoom), 1);
}

TEST_F(ScriptFormTest, MessageBoxLetsWaitingMessagesRunBeforeItShows) {
  writePopup("POP", "SUB Main(event)\n  SetString \"seen\", \"loaded\"\nEND SUB\n");
  HWND caller = openCaller(R"(
SUB Go(event)
  Popup "R:\POP.PLT"
  answer& = MessageBox("Question", "Ask", 4)
  SetTitle GetString$("seen") + ";" + STR$(answer&)
END SUB
)");
  ASSERT_NE(caller, 0);
  PltTestAnswerMessageBox("Ask", IDYES);
  clickObject(caller, "Go");
  EXPECT_EQ(titleOf(caller), "loaded;6");
}

TEST_F(ScriptFormTest, BufAllocHandsOutZeroedBlocksFreedWithTheLastForm) {
  HWND caller = openCaller(R"(
SUB Go(event)
  SetTitle STR$(BufAlloc(64)) + ";" + STR$(BufAlloc(0))
END SUB
)");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Go");
  long address = std::atol(titleOf(caller).c_str());
  ASSERT_NE(address, 0);
  EXPECT_EQ(LOWORD(address), 0);
  auto block = static_cast<HGLOBAL>(HIWORD(address));
  ASSERT_GE(GlobalSize(block), 64u);
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* bytes = blockLock.get();
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  blockLock.unlock();
  EXPECT_TRUE(titleOf(caller).ends_with(";0"));
  ASSERT_EQ(script::scriptState().memoryBlocks.size(), 1u);
  DestroyWindow(caller);
  PltPumpUntilIdle();
  EXPECT_TRUE(script::scriptState().memoryBlocks.empty());
}

TEST_F(ScriptFormTest, PrintBuiltInsRunAPrintJob) {
  setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
  HWND caller = openCaller(R"(
SUB Go(event)
  s& = PrintStart("scriptjob", 0, 0, 0)
  f& = PrintDefFont("", 12, 1)
  t& = PrintTextLine("Printed by a script")
  e& = PrintEnd()
  SetTitle STR$(s&) + ";" + STR$(t&) + ";" + STR$(PrintGetDC())
END SUB
)");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Go");
  unsetenv("PELTRA_PRINT_DIR");
  EXPECT_EQ(titleOf(caller), "1;1;0");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "scriptjob.pdf"));
}

}  // namespace
}  // namespace plt::testing
