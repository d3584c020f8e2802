// The DDE channel built-ins through scripts on a headless running form, against a test server
// window in the process: a long item requested, a poke, an execute, terminating, an application
// that nobody serves, a server that never answers (the wait ends at the task's limit or on a
// quit) and two servers answering one initiate.
#include <cstring>
#include <string>

#include "dde.h"
#include "running_test_support.h"
#include "script/dde_client.h"

namespace plt::testing {
namespace {

constexpr RECT kButtonRect{20, 20, 120, 50};

// What the test server saw and answers.
struct ServerLog {
  std::string poked, executed;
  int terminates = 0;
  bool silent = false;     // answers the initiate, then nothing
  bool quitOnExecute = false;  // the program is asked to quit instead of an answer
};

ServerLog& serverLog() {
  static ServerLog log;
  return log;
}

std::string atomText(ATOM atom) {
  char name[64] = {};
  GlobalGetAtomName(atom, name, sizeof name);
  return name;
}

void postData(HWND server, HWND client, ATOM item, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4 + text.size() + 1);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  bytes[0] = 0;
  bytes[1] = DDE_FRELEASE >> 8;
  bytes[2] = CF_TEXT;
  bytes[3] = 0;
  std::memcpy(bytes + 4, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  PostMessage(client, WM_DDE_DATA, server, MAKELONG(block, item));
}

LRESULT serverProc(HWND server, UINT message, WPARAM wParam, LPARAM lParam) {
  ServerLog& log = serverLog();
  HWND client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE:
      if (atomText(LOWORD(lParam)) == "SRV") {
        SendMessage(client, WM_DDE_ACK, server, MAKELONG(GlobalAddAtom("SRV"), GlobalAddAtom(atomText(HIWORD(lParam)).c_str())));
      }
      return 0;
    case WM_DDE_REQUEST:
      if (!log.silent) postData(server, client, HIWORD(lParam), std::string(250, 'a') + std::string(150, 'b'));
      return 0;
    case WM_DDE_POKE: {
      HGLOBAL block = LOWORD(lParam);
      log.poked = atomText(HIWORD(lParam)) + "=" + (static_cast<const char*>(GlobalLock(block)) + 4);
      GlobalUnlock(block);
      GlobalFree(block);
      PostMessage(client, WM_DDE_ACK, server, MAKELONG(0x8000, HIWORD(lParam)));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      if (log.quitOnExecute) PostQuitMessage(3);
      if (log.silent) return 0;
      HGLOBAL block = HIWORD(lParam);
      log.executed = static_cast<const char*>(GlobalLock(block));
      GlobalUnlock(block);
      PostMessage(client, WM_DDE_ACK, server, MAKELONG(log.executed == "[fail]" ? 0 : 0x8000, block));
      return 0;
    }
    case WM_DDE_TERMINATE:
      ++log.terminates;
      if (!log.silent) PostMessage(client, WM_DDE_TERMINATE, server, 0);
      return 0;
    default: return DefWindowProc(server, message, wParam, lParam);
  }
}

class DdeScriptTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    serverLog() = ServerLog();
    WNDCLASS wc{};
    wc.lpfnWndProc = serverProc;
    wc.hInstance = task().host.instance;
    wc.lpszClassName = "TestDdeServer";
    RegisterClass(&wc);
    server_ = CreateWindow("TestDdeServer", "server", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, task().host.instance, nullptr);
    ASSERT_NE(server_, 0);
  }
  void TearDown() override {
    DestroyWindow(server_);
    RunningFormTest::TearDown();
  }

  std::string run(const std::string& body) {
    writeForm("DDE", "Dde", {{kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"}});
    writeScript("DDE", "SUB Go(event)\n" + body + "\nEND SUB\n");
    HWND form = open("DDE");
    if (form == 0) return "no form";
    clickObject(form, "Go");
    return titleOf(form);
  }

  HWND server_ = 0;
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
  HWND second = CreateWindow("TestDdeServer", "second", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, task().host.instance, nullptr);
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
