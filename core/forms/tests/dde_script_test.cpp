// The DDE channel built-ins through scripts on a headless running form, against a test server
// window in the process: a long item requested, a poke, an execute, terminating, an application
// that nobody serves, a server that never answers (the wait ends at the task's limit or on a
// quit) and two servers answering one initiate.
#include <string>

#include "dde_test_support.h"
#include "script/dde_client.h"

namespace plt::testing {
namespace {

constexpr RECT kButtonRect{20, 20, 120, 50};

class DdeScriptTest : public DdeFormTest {
 protected:
  std::string run(const std::string& body) {
    writeForm("DDE", "Dde", {{kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"}});
    writeScript("DDE", "SUB Go(event)\n" + body + "\nEND SUB\n");
    HWND form = open("DDE");
    if (form == 0) return "no form";
    clickObject(form, "Go");
    return titleOf(form);
  }
};

TEST_F(DdeScriptTest, RequestPokeExecuteAndTerminate) {
  EXPECT_EQ(run(R"(
  c& = DDEInit("SRV", "Sheet1")
  t$ = DDEGet$(c&, "R1C1")
  r$ = STR$(c& <> 0) + ";" + STR$(LEN(t$)) + ";" + RIGHT$(t$, 6)
  r$ = r$ + ";" + STR$(DDESend(c&, "R2C2", "poked")) + ";" + STR$(DDEExec(c&, "[run]")) + ";" + STR$(DDEExec(c&, "[fail]"))
  r$ = r$ + ";" + STR$(DDETerm(c&)) + ";" + STR$(DDETerm(c&)) + ";" + STR$(DDEInit("NOBODY", ""))
  SetTitle r$
)"),
            "1;255;abbbbb;1;1;0;1;0;0");
  EXPECT_EQ(serverLog().poked, "R2C2=poked");
  EXPECT_EQ(serverLog().executed, "[fail]");
  EXPECT_EQ(serverLog().terminates, 1);
  EXPECT_TRUE(script::ddeState().conversations.empty() || script::ddeState().conversations.size() == 1);  // only the owner may remain
}

TEST_F(DdeScriptTest, WaitsForASilentServerEndAtTheLimit) {
  serverLog().silent = true;
  script::ddeState().waitLimit = 100;
  EXPECT_EQ(run(R"(
  c& = DDEInit("SRV", "")
  r$ = STR$(c& <> 0) + ";" + STR$(DDEExec(c&, "[run]")) + ";[" + DDEGet$(c&, "R1C1") + "];" + STR$(DDETerm(c&))
  SetTitle r$
)"),
            "1;0;[];1");
}

TEST_F(DdeScriptTest, AQuitEndsAWaitAndIsPostedAgain) {
  serverLog().silent = true;
  serverLog().quitOnExecute = true;
  EXPECT_EQ(run(R"(
  c& = DDEInit("SRV", "")
  SetTitle STR$(c& <> 0) + ";" + STR$(DDEExec(c&, "[run]"))
)"),
            "1;0");
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DdeScriptTest, ASecondAnsweringServerIsRefusedOnce) {
  HWND second = makeServer();
  ASSERT_NE(second, 0);
  PltTestAnswerMessageBox("Error", IDOK);
  EXPECT_EQ(run(R"(
  c& = DDEInit("SRV", "Sheet1")
  SetTitle STR$(c& <> 0) + ";" + STR$(DDESend(c&, "A1", "x")) + ";" + STR$(DDETerm(c&))
)"),
            "1;1;1");
  int id = 0;
  EXPECT_FALSE(PltTestTakeAnswer("Error", &id));  // "More than one response" was shown once
  EXPECT_EQ(serverLog().terminates, 1);            // only the first server took part
  DestroyWindow(second);
}

}  // namespace
}  // namespace plt::testing
