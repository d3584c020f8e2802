/*
 * Gives the SQL tests an owner window, connections to work with and automatic answers to the modal
 * boxes that a request opens. A box runs inside the test's SendMessage and reports its idle state
 * to the owner, whose window procedure fills in the connect dialog or records a message box and
 * presses OK. Tests steer this through dialogAnswer beforehand and read the other globals
 * afterwards; SetUp resets them all. TearDown undoes windows and settings and then compares the
 * task's global blocks with the count at the start, so a test must free or take each block it
 * gets.
 */
#include "sql_harness.h"

#include "kernel/locked_block.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

std::vector<ShownBox> shownBoxes;
// Button 0 means that the dialog is left open for keys the test has queued.
DialogAnswer dialogAnswer;
bool passwordFieldHidesText = false;
std::vector<int> visibleDialogItems;

namespace {

// WIN.INI of the tests lives in a folder of their own, removed again when the test program ends.
std::filesystem::path windowsDirectory;
// Runs before main and must stay below windowsDirectory, which has to be constructed first. The
// process id keeps test programs that run side by side apart. The exit handler passes an error
// code so that a failed removal does not throw.
const bool windowsDirectorySet = [] {
  windowsDirectory = std::filesystem::temp_directory_path() / ("pltsql-tests-" + std::to_string(getpid()));
  std::filesystem::create_directories(windowsDirectory);
  setenv("PELTRA_WINDIR", windowsDirectory.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(windowsDirectory, ignored);
  });
  return true;
}();

std::string windowText(HWND window) {
  char buffer[512] = {};
  GetWindowText(window, buffer, sizeof buffer);
  return buffer;
}

void answerConnectDialog(HWND dialog) {
  // The list is made anew each time, also when the test answers the dialog by keyboard.
  visibleDialogItems.clear();
  for (HWND item = GetWindow(dialog, GW_CHILD); item != 0; item = GetWindow(item, GW_HWNDNEXT))
    if (IsWindowVisible(item)) visibleDialogItems.push_back(GetDlgCtrlID(item));
  if (dialogAnswer.button == 0) return;
  SetDlgItemText(dialog, 201, dialogAnswer.server.c_str());
  SetDlgItemText(dialog, 202, dialogAnswer.user.c_str());
  SetDlgItemText(dialog, 203, dialogAnswer.password.c_str());
  SetDlgItemText(dialog, 204, dialogAnswer.database.c_str());
  // Read before the button is sent, since that ends the dialog and its controls.
  passwordFieldHidesText = (GetWindowLong(GetDlgItem(dialog, 203), GWL_STYLE) & ES_PASSWORD) != 0;
  SendMessage(dialog, WM_COMMAND, dialogAnswer.button, 0);
}

LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A modal box sends this to its owner when its queue is empty, with its own handle in lParam.
  // Without an answer here the test would wait for ever.
  if (message == WM_ENTERIDLE) {
    HWND box = static_cast<HWND>(lParam);
    std::string caption = windowText(box);
    if (caption == "SQL Connection") {
      answerConnectDialog(box);
    } else {
      char text[1024] = {};
      GetDlgItemText(box, 0xFFFE, text, sizeof text);
      shownBoxes.push_back({caption, text});
      SendMessage(box, WM_COMMAND, IDOK, 0);
    }
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void SqlTest::SetUp() {
  // The class outlives the single test, so it is registered once; after a failure the next test
  // tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = "SqlTestOwner";
    registered = RegisterClass(&wc) != 0;
  }
  shownBoxes.clear();
  dialogAnswer = DialogAnswer{};
  passwordFieldHidesText = false;
  visibleDialogItems.clear();
  // Counted before the owner exists, and compared only after it is destroyed.
  blocksAtStart = GlobalLiveBlocks(GetCurrentTask(), nullptr, 0);
  owner = CreateWindow("SqlTestOwner", "Form", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
  ASSERT_NE(owner, 0);
}

void SqlTest::TearDown() {
  // A test may have destroyed some of its windows itself.
  for (HWND window : connections)
    if (IsWindow(window)) DestroyWindow(window);
  DestroyWindow(owner);
  // A null value deletes the key.
  for (const char* key : settings) WriteProfileString("Peltra", key, nullptr);
  PltPumpUntilIdle();
  EXPECT_EQ(GlobalLiveBlocks(GetCurrentTask(), nullptr, 0), blocksAtStart) << "global blocks leaked";
}

HWND SqlTest::newConnection() {
  HWND window = CREATESQLWINDOW(owner);
  EXPECT_NE(window, 0);
  connections.push_back(window);
  return window;
}

LRESULT SqlTest::connectTexts(HWND window, const std::string& server, const std::string& user,
                              const std::string& password, const std::string& database) {
  // The window expects the texts in reverse order, each ended by a zero: database, password, user,
  // server. The string lives until SendMessage is back.
  std::string texts = database + '\0' + password + '\0' + user + '\0' + server + '\0';
  return SendMessage(window, SQLM_CONNECT_TEXTS, owner, reinterpret_cast<LPARAM>(texts.data()));
}

std::string SqlTest::errorText(HWND window) {
  char buffer[256];
  SendMessage(window, SQLM_ERROR_TEXT, 255, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// Null while the driver is not loaded. The record belongs to the loaded driver, so ask again after
// anything that may unload it.
TestDriverRecord* SqlTest::driver() {
  HMODULE module = GetModuleHandle("PLTTEST");
  if (module == 0) return nullptr;
  auto record = reinterpret_cast<PLTTESTRECORDPROC>(reinterpret_cast<void*>(GetProcAddress(module, "PLTTESTRECORD")));
  return record == nullptr ? nullptr : record();
}

HGLOBAL SqlTest::requestBlock(const std::string& sql) {
  // The extra byte ends the text, as GHND fills the block with zeros.
  HGLOBAL text = GlobalAlloc(GHND | GMEM_SHARE, sql.size() + 1);
  memcpy(platform::LockedBlock<>(text).get(), sql.data(), sql.size());
  HGLOBAL block = GlobalAlloc(GHND | GMEM_SHARE, 6);
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* bytes = blockLock.get();
  // The text's handle goes into bytes 2 and 3, low byte first; the other four stay zero.
  bytes[2] = LOBYTE(text);
  bytes[3] = HIBYTE(text);
  return block;
}

void SqlTest::freeRequestBlock(HGLOBAL block) {
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* bytes = blockLock.get();
  // The inner handle must be read before the block that holds it is freed.
  HGLOBAL text = static_cast<HGLOBAL>(bytes[2] | (bytes[3] << 8));
  blockLock.unlock();
  GlobalFree(text);
  GlobalFree(block);
}

// Takes over the block and frees it, so a handle may be passed only once. The length is bounded by
// the block's size in case no terminator is found.
std::string SqlTest::takeText(WORD handle) {
  if (handle == 0) return "";
  platform::LockedBlock<const char> handleLock(handle);
  const char* text = handleLock.get();
  std::string result(text, strnlen(text, GlobalSize(handle)));
  handleLock.unlock();
  GlobalFree(handle);
  return result;
}

void SqlTest::setting(const char* key, const char* value) {
  WriteProfileString("Peltra", key, value);
  settings.push_back(key);
}
