// Binding a server driver library to a connection window: the server type is taken from the
// server text ("[TYPE] name") or from WIN.INI, names the driver's file, and the driver's
// "PltSQLAccess" receives the connect block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/locked_block.h"
#include "sqlfront_internal.h"

namespace {

// Driver entries by token: window data keeps a 32-bit token where a 16-bit system kept the address.
std::vector<PLTSQLACCESSPROC> entries;

// A driver that pumps messages may see its window destroyed while its code still runs: its library
// is then freed only once every driver call has returned.
int activeCalls = 0;
// Filled by releaseLibrary while a driver call is active and emptied by invokeDriver when the
// outermost call returns.
std::vector<HINSTANCE> pendingFrees;

void releaseLibrary(HINSTANCE driver) {
  if (activeCalls > 0) {
    pendingFrees.push_back(driver);
  } else {
    FreeLibrary(driver);
  }
}

// A token is the entry's index plus one, so the first entry gets 1 and 0 stays free for "no
// driver". Entries are not removed, because a window may still hold their tokens; binding the same
// address again gives its old token.
LONG tokenOf(PLTSQLACCESSPROC entry) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == entry) return static_cast<LONG>(i + 1);
  entries.push_back(entry);
  return static_cast<LONG>(entries.size());
}

// Only blanks are cut, not tabs. An all-blank text gives "", which needs its own test since substr
// would throw at npos.
std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Trailing blanks stay. An all-blank text becomes empty, which for the server means a local
// connection in bindDriver.
void dropLeadingBlanks(std::string& text) {
  size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

bool sameText(const std::string& a, const char* b) { return lstrcmpi(a.c_str(), b) == 0; }

// Loads the driver: on Windows 3.0 first from PLTSQL's own directory.
HINSTANCE loadDriver(const std::string& file) {
  DWORD version = GetVersion();
  if (LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) == 0) {
    char path[260];
    int length = GetModuleFileName(sqlfront::libraryInstance(), path, sizeof path);
    std::string own(path, length > 0 ? static_cast<size_t>(length) : 0);
    // When the path has no backslash, npos + 1 wraps to 0 and the whole text goes, which leaves
    // the bare file name to load.
    own.erase(own.find_last_of('\\') + 1);
    HINSTANCE driver = LoadLibrary((own + file).c_str());
    // Handles below 32 are error codes. Only 2 (file not found) and 3 (path not found) go on to
    // the ordinary search; another error is returned as it is.
    if (driver >= 32 || (driver != 2 && driver != 3)) return driver;
  }
  return LoadLibrary(file.c_str());
}

// At most bytes - 1 characters are copied, and the block is allocated zero-filled, so a longer
// text is cut and still ends in NUL.
void putText(BYTE* block, size_t offset, size_t bytes, const std::string& text) {
  memcpy(block + offset, text.data(), std::min(text.size(), bytes - 1));
}

// The connect block's texts, handed to the driver's connect and wiped before the block is freed.
HGLOBAL makeConnectBlock(const std::string& type, const sqlfront::ConnectionTexts& texts) {
  HGLOBAL handle = GlobalAlloc(GHND | GMEM_SHARE, SQLCONNECT_BLOCK_BYTES);
  platform::LockedBlock<BYTE> handleLock(handle);
  BYTE* block = handleLock.get();
  if (block == nullptr) {
    if (handle != 0) GlobalFree(handle);
    return 0;
  }
  putText(block, SQLCONNECT_TYPE, SQLCONNECT_TYPE_BYTES, type);
  putText(block, SQLCONNECT_SERVER, SQLCONNECT_SERVER_BYTES, texts.server);
  putText(block, SQLCONNECT_USER, SQLCONNECT_USER_BYTES, texts.user);
  putText(block, SQLCONNECT_PASSWORD, SQLCONNECT_PASSWORD_BYTES, texts.password);
  putText(block, SQLCONNECT_DATABASE, SQLCONNECT_DATABASE_BYTES, texts.database);
  return handle;
}

// The whole block is cleared because it carries the user and password.
void freeConnectBlock(HGLOBAL handle) {
  if (platform::LockedBlock<BYTE> handleLock(handle); BYTE* block = handleLock.get()) {
    memset(block, 0, GlobalSize(handle));
  }
  GlobalFree(handle);
}

LRESULT connectDriver(HWND window, const std::string& type, const sqlfront::ConnectionTexts& texts) {
  std::string file = sqlfront::driverFileName(type);
  HINSTANCE driver = loadDriver(file);
  if (driver < 32) {
    std::string pattern = sqlfront::loadText(sqlfront::kTextCouldNotLoad);
    // The file name replaces the two characters of a "%s" in the pattern, so both sizes plus the
    // NUL are enough.
    std::vector<char> text(pattern.size() + file.size() + 1);
    wsprintf(text.data(), pattern.c_str(), file.c_str());
    PLTSQLACCUMERRORMSG(text.data(), PLTSQL_ERR_LOAD);
    return 0;
  }
  auto entry = reinterpret_cast<PLTSQLACCESSPROC>(reinterpret_cast<void*>(GetProcAddress(driver, "PltSQLAccess")));
  SHORT connected = 0;
  if (entry != nullptr) {
    if (HGLOBAL block = makeConnectBlock(type, texts)) {
      WORD low = 0, high = 0;
      connected = sqlfront::invokeDriver(entry, window, SQLM_CONNECT_DIALOG, 0, block, 0, &low, &high);
      freeConnectBlock(block);
    }
  }
  // A missing entry point, a failed block and a refused connect all end here with 0. The library
  // goes through releaseLibrary because this connect may itself run inside another driver call.
  if (connected == 0) {
    releaseLibrary(driver);
    return 0;
  }
  // The window's words are set only after a successful connect; a module word of 0 is what
  // bindDriver and unbindDriver take as "not bound".
  SetWindowWord(window, PLTSQL_WORD_MODULE, driver);
  SetWindowLong(window, PLTSQL_LONG_ENTRY, tokenOf(entry));
  return connected;
}

}  // namespace

namespace sqlfront {

// Calls to a driver must go through here so that activeCalls is right. Calls may nest, and only
// the return of the outermost one frees the waiting libraries.
SHORT invokeDriver(PLTSQLACCESSPROC entry, HWND window, UINT message, WPARAM wParam, WORD low,
                   LPARAM high, WORD* lowResult, WORD* highResult) {
  ++activeCalls;
  SHORT value = entry(window, message, wParam, low, high, lowResult, highResult);
  if (--activeCalls == 0 && !pendingFrees.empty()) {
    std::vector<HINSTANCE> freed;
    // The list is emptied before the loop, since FreeLibrary can run a library's exit code and the
    // loop must not depend on a list that could change meanwhile.
    freed.swap(pendingFrees);
    for (HINSTANCE driver : freed) FreeLibrary(driver);
  }
  return value;
}

// "[SS] main" gives type "SS" and name "main". Without a leading bracket, or without a closing
// one, the type is empty and the name is the whole text untrimmed.
void splitServerText(const std::string& text, std::string& type, std::string& name) {
  type.clear();
  name = text;
  if (text.empty() || text[0] != '[') return;
  size_t close = text.find(']');
  if (close == std::string::npos) return;
  type = trimmed(text.substr(1, close - 1));
  name = trimmed(text.substr(close + 1));
}

// The "QE" test is case-sensitive and relies on the type being in capitals, as bindDriver makes
// it. "QUAD" gives PLTQUAD.DLL, while "DB2" shares PLTSS.DLL.
std::string driverFileName(const std::string& type) {
  if (type.compare(0, 2, "QE") == 0) return "PLTQELIB.DLL";
  if (sameText(type, "SSP") || sameText(type, "SDB2") || sameText(type, "DB2")) return "PLTSS.DLL";
  return "PLT" + type + ".DLL";
}

PLTSQLACCESSPROC driverEntry(HWND window) {
  LONG token = GetWindowLong(window, PLTSQL_LONG_ENTRY);
  if (token <= 0 || static_cast<size_t>(token) > entries.size()) return nullptr;
  return entries[static_cast<size_t>(token) - 1];
}

// The disconnect is sent first, while the window still holds the entry's token and the library is
// loaded; the words are cleared last. FALSE means that nothing was bound.
BOOL unbindDriver(HWND window) {
  HINSTANCE driver = GetWindowWord(window, PLTSQL_WORD_MODULE);
  if (driver == 0) return FALSE;
  if (PLTSQLACCESSPROC entry = driverEntry(window)) {
    WORD low = 0, high = 0;
    invokeDriver(entry, window, SQLM_DISCONNECT, 0, 0, 0, &low, &high);
  }
  releaseLibrary(driver);
  SetWindowWord(window, PLTSQL_WORD_MODULE, 0);
  SetWindowLong(window, PLTSQL_LONG_ENTRY, 0);
  return TRUE;
}

LRESULT bindDriver(HWND window, ConnectionTexts& texts) {
  if (GetWindowWord(window, PLTSQL_WORD_MODULE) != 0) {
    unbindDriver(window);
    PLTSQLDISPLAYERRMSG();
    PLTSQLRELEASEERRMSG();
  }
  // This must come before the split, which recognises a type only when the bracket is the very
  // first character.
  for (std::string* text : {&texts.server, &texts.database, &texts.user, &texts.password})
    dropLeadingBlanks(*text);
  std::string type;
  std::string name;
  splitServerText(texts.server, type, name);
  texts.server = name;
  if (type.empty()) {
    // With no server name the type comes from SQLlocal, otherwise from SQLremote. The server text
    // "main" with no setting in WIN.INI thus gives "SS" and loads PLTSS.DLL.
    bool remote = !texts.server.empty();
    char setting[kTypeReadChars + 1];
    GetProfileString("Peltra", remote ? "SQLremote" : "SQLlocal", remote ? "SS" : "QUAD", setting,
                     sizeof setting);
    type = setting;
  }
  if (type.size() > kTypeChars) type.resize(kTypeChars);
  AnsiUpper(type.data());
  LRESULT result = connectDriver(window, type, texts);
  // The texts are the caller's own, so after this call the user and password can't be used for a
  // second try.
  wipe(texts.user);
  wipe(texts.password);
  return result;
}

}  // namespace sqlfront
