// Connecting a window: the server type from the server text or WIN.INI, the driver's file name,
// the connect block, reconnecting, the connect dialog, and what destroying the window undoes.
#include <algorithm>

#include "sql_harness.h"

namespace {

// One row of the driver table: what to connect with, and the file name that must then stand in the
// load error.
struct DriverChoice {
  const char* server;
  const char* remoteSetting;  // [Peltra] SQLremote, null for none
  const char* file;
};

using ConnectionTest = SqlTest;

// No row's driver can be loaded, so each connect fails on purpose and the chosen file is read from
// the error text. A type in brackets wins in any case: "[ssp]x" gives PLTSS.DLL. Without a
// complete bracket pair SQLremote decides: "[ORA prod" with "inf" gives PLTINF.DLL, and plain
// "prod" with no setting gives PLTSS.DLL.
TEST_F(ConnectionTest, ServerTextOrSettingChoosesTheDriverFile) {
  const DriverChoice cases[] = {
      {"[ORA] prod", nullptr, "PLTORA.DLL"},     {"[ssp]x", nullptr, "PLTSS.DLL"},
      {"[ db2 ] x", nullptr, "PLTSS.DLL"},       {"[QE] x", nullptr, "PLTQELIB.DLL"},
      {"[qedbf]", nullptr, "PLTQELIB.DLL"},      {"prod", nullptr, "PLTSS.DLL"},
      {"   prod", "xq", "PLTXQ.DLL"},
      {"[ORA prod", "inf", "PLTINF.DLL"},
  };
  // One window serves every row, so the exact comparison of the error text also shows that a new
  // connect drops the text of the failed one before.
  HWND window = newConnection();
  for (const DriverChoice& c : cases) {
    SCOPED_TRACE(c.server);
    // The key is noted for TearDown as well, because the ASSERT below can leave the test before
    // the loop's own clearing is reached.
    if (c.remoteSetting != nullptr) setting("SQLremote", c.remoteSetting);
    shownBoxes.clear();
    EXPECT_EQ(connectTexts(window, c.server), 0);
    std::string expected = std::string("Could not load ") + c.file + "\r\n";
    EXPECT_EQ(errorText(window), expected);
    EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), PLTSQL_ERR_LOAD);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].caption, "Error");  // the default caption: an error code was reported
    EXPECT_EQ(shownBoxes[0].text, expected);
    if (c.remoteSetting != nullptr) WriteProfileString("Peltra", "SQLremote", nullptr);
  }
}

TEST_F(ConnectionTest, ConnectBlockCarriesTheTrimmedTexts) {
  HWND window = newConnection();
  // The type is taken out of the brackets and put in capitals, the server is what follows it, and
  // only the ends are trimmed: "se cret" keeps its inner blank.
  ASSERT_EQ(connectTexts(window, "  [test]  prod  ", " sa", "se cret", "  inv"), 1);
  TestDriverRecord* record = driver();
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->type, "TEST");
  EXPECT_STREQ(record->server, "prod");
  EXPECT_STREQ(record->user, "sa");
  EXPECT_STREQ(record->password, "se cret");
  EXPECT_STREQ(record->database, "inv");
  EXPECT_EQ(record->lowParam != 0, true);
  EXPECT_EQ(SendMessage(window, SQLM_SERVER_TYPE, 0, 0), ODBC);
  EXPECT_EQ(SendMessage(window, SQLM_IN_USE, 0, 0), 1);
  EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(ConnectionTest, LocalSettingNamesTheTypeWithoutServer) {
  setting("SQLlocal", "test");
  HWND window = newConnection();
  // An empty server text leaves the type to SQLlocal. The setting's "test" reaches the driver as
  // "TEST", and the server stays empty.
  EXPECT_EQ(connectTexts(window, ""), 1);
  ASSERT_NE(driver(), nullptr);
  EXPECT_STREQ(driver()->type, "TEST");
  EXPECT_STREQ(driver()->server, "");
}

TEST_F(ConnectionTest, RefusedLoginFreesTheDriverAndShowsItsError) {
  HWND window = newConnection();
  EXPECT_EQ(connectTexts(window, "[TEST] prod", "sa", "wrong"), 0);
  // Both sides of the binding must be gone: the library is unloaded and the window's module word
  // no longer names it.
  EXPECT_EQ(GetModuleHandle("PLTTEST"), 0);
  EXPECT_EQ(GetWindowWord(window, PLTSQL_WORD_MODULE), 0);
  // The driver's code must outlive the driver, which is already unloaded here.
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), 18456);
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].text, "Login failed\r\n");
  // A request still finds no server.
  EXPECT_EQ(SendMessage(window, SQLM_GET_CURSOR, 0, 0), 0);
  // A slot keeps the first code it is given, so this code can appear only if the request released
  // the login's 18456 first.
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), PLTSQL_ERR_NOT_CONNECTED);
}

TEST_F(ConnectionTest, ReconnectingDisconnectsTheOldDriver) {
  HINSTANCE held = LoadLibrary("PLTTEST.DLL");  // keeps the driver's record across unloads
  // LoadLibrary reports failure with values below 32, not just with zero.
  ASSERT_GE(held, 32);
  HWND window = newConnection();
  ASSERT_EQ(connectTexts(window, "[TEST] one"), 1);
  // Counts are compared with this starting value, so what the record held earlier does not matter.
  int disconnects = driver()->disconnects;
  ASSERT_EQ(connectTexts(window, "[TEST] two"), 1);
  EXPECT_EQ(driver()->disconnects, disconnects + 1);
  EXPECT_STREQ(driver()->server, "two");
  // A reconnect that forgot to free the old use would leave 3 here.
  EXPECT_EQ(GetModuleUsage(held), 2);  // one use for us, one for the window
  DestroyWindow(window);
  EXPECT_EQ(driver()->disconnects, disconnects + 2);
  EXPECT_EQ(driver()->message, static_cast<UINT>(SQLM_DISCONNECT));
  EXPECT_EQ(GetModuleUsage(held), 1);
  FreeLibrary(held);
}

TEST_F(ConnectionTest, DestroyingTheLastWindowFreesTheTaskSlot) {
  HWND first = newConnection();
  HWND second = newConnection();
  // The text is a global block, so TearDown's block count also fails if the slot goes without
  // freeing it.
  connectTexts(first, "[NONE] x");  // leaves an error text
  DestroyWindow(second);
  WORD created = 0;
  // This lookup takes a slot when the task has none, so "created" tells whether the old one was
  // still there. For the same reason the lookup after the last window is destroyed leaves the task
  // with a fresh slot.
  PLTSQLGETTASKENTRY(GetCurrentTask(), &created);
  EXPECT_EQ(created, 0);  // one window left: the slot stays
  DestroyWindow(first);
  PLTSQLGETTASKENTRY(GetCurrentTask(), &created);
  EXPECT_EQ(created, 1);
}

TEST_F(ConnectionTest, DialogConnectsWithTheTypedTexts) {
  HWND window = newConnection();
  // The answer must be set before the message is sent: the dialog runs inside SendMessage, and the
  // owner window answers it from there.
  dialogAnswer = {"[TEST] prod", "sa", "secret", "inv", IDOK};
  EXPECT_EQ(SendMessage(window, SQLM_CONNECT_DIALOG, owner, 0), 1);
  EXPECT_TRUE(passwordFieldHidesText);
  ASSERT_NE(driver(), nullptr);
  EXPECT_STREQ(driver()->server, "prod");
  EXPECT_STREQ(driver()->password, "secret");
  EXPECT_STREQ(driver()->database, "inv");
}

// The dialog shows its labels, four fields and both buttons, and takes the keyboard: the first
// field has the focus, Tab moves on, Enter connects, Escape cancels.
TEST_F(ConnectionTest, DialogShowsItsFieldsAndTakesTheKeyboard) {
  HWND window = newConnection();
  // The harness lists the visible controls before it presses the button, so a cancelled dialog is
  // enough to check them.
  dialogAnswer.button = IDCANCEL;
  EXPECT_EQ(SendMessage(window, SQLM_CONNECT_DIALOG, owner, 0), 0);
  std::vector<int> items = visibleDialogItems;
  std::sort(items.begin(), items.end());
  // The list is sorted because the controls come in window order. The four labels share the id
  // 0xFFFF.
  EXPECT_EQ(items, (std::vector<int>{IDOK, IDCANCEL, 201, 202, 203, 204, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));

  // Button 0 makes the harness leave the dialog alone, so that only the queued keys work it. They
  // are queued first because SendMessage does not return until the dialog has closed.
  dialogAnswer.button = 0;
  PltTestType("[TEST] prod\tsa\tsecret\tinv");
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  EXPECT_EQ(SendMessage(window, SQLM_CONNECT_DIALOG, owner, 0), 1);
  ASSERT_NE(driver(), nullptr);
  EXPECT_STREQ(driver()->server, "prod");
  EXPECT_STREQ(driver()->user, "sa");
  EXPECT_STREQ(driver()->database, "inv");

  // Escape ends the dialog at once: the key typed after it is left for whoever reads next.
  HWND other = newConnection();
  // The text alone would be enough to connect, so the empty module word below is the work of
  // Escape.
  PltTestType("[TEST] test");
  PltTestKey(VK_ESCAPE, TRUE);
  PltTestKey(VK_ESCAPE, FALSE);
  PltTestKey('Q', TRUE);
  EXPECT_EQ(SendMessage(other, SQLM_CONNECT_DIALOG, owner, 0), 0);
  EXPECT_EQ(GetWindowWord(other, PLTSQL_WORD_MODULE), 0);
  MSG left;
  EXPECT_TRUE(PeekMessage(&left, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(left.wParam, static_cast<WPARAM>('Q'));
  // The key is let go and the queue emptied, so that no input is left for the next test.
  PltTestKey('Q', FALSE);
  PltPumpUntilIdle();
}

TEST_F(ConnectionTest, CancelledDialogBindsNothing) {
  HWND window = newConnection();
  // The texts are the ones that connect with IDOK, so only the button makes the difference.
  dialogAnswer = {"[TEST] prod", "sa", "secret", "inv", IDCANCEL};
  EXPECT_EQ(SendMessage(window, SQLM_CONNECT_DIALOG, owner, 0), 0);
  EXPECT_EQ(GetModuleHandle("PLTTEST"), 0);
  EXPECT_EQ(GetWindowWord(window, PLTSQL_WORD_MODULE), 0);
}

TEST_F(ConnectionTest, WindowIsAHiddenChildWithClearData) {
  HWND window = newConnection();
  EXPECT_EQ(GetParent(window), owner);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetDlgCtrlID(window), 9999);
  char name[16] = {};
  GetClassName(window, name, sizeof name);
  EXPECT_STREQ(name, "PlmSQL");
  // Window words are two bytes wide, hence the step of 2 over the whole extra data.
  for (int offset = 0; offset < PLTSQL_WINDOW_BYTES; offset += 2) EXPECT_EQ(GetWindowWord(window, offset), 0);
}

}  // namespace
