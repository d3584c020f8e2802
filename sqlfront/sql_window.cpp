// The connection window "PlmSQL": connects through the dialog or from texts, forwards the core's
// requests to the bound driver and turns the driver's answers into message results.
#include <algorithm>
#include <cstring>

#include "kernel/locked_block.h"
#include "sqlfront_internal.h"

namespace {

HWND servedWindow = 0;  // the window being connected or asked; one request runs at a time
HWND connectingWindow = 0;

// Copies at most `most` characters of a driver's text handle over `destination` and frees it.
void takeDriverText(WORD handle, char* destination, size_t most) {
  if (handle == 0) return;
  if (platform::LockedBlock<const char> handleLock(handle); const char* text = handleLock.get()) {
    size_t length = std::min(strnlen(text, GlobalSize(handle)), most);
    memcpy(destination, text, length);
    destination[length] = '\0';
  }
  GlobalFree(handle);
}

// The system's wait cursor, a shared handle of the program's life, looked up once: it is shown
// for every request.
HCURSOR waitCursor() {
  static const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  return wait;
}

// Shows the wait cursor while it lives (when `shown`), and the cursor it replaced after.
class Hourglass {
 public:
  explicit Hourglass(bool shown = true) : shown_(shown), saved_(shown ? SetCursor(waitCursor()) : 0) {}
  ~Hourglass() {
    if (shown_) SetCursor(saved_);
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  bool shown_;
  HCURSOR saved_;
};

enum class Answer { RowsAndTitles, Value, LowWord, Text };

// The forwarding steps: fresh error text, hourglass, the driver's call (or the "not connected"
// error), the errors shown, and the result in the form the message group asks for.
LRESULT forward(HWND window, UINT message, WPARAM wParam, WORD low, LPARAM high, Answer answer,
                LPARAM lParam) {
  WORD lowResult = 0, highResult = 0;
  PLTSQLRELEASEERRMSG();
  SHORT value = 0;
  {
    Hourglass hourglass(answer != Answer::Text);
    if (PLTSQLACCESSPROC entry = sqlfront::driverEntry(window)) {
      value = sqlfront::invokeDriver(entry, window, message, wParam, low, high, &lowResult, &highResult);
    } else {
      PLTSQLSETSQLERROR(PLTSQL_ERR_NOT_CONNECTED);
    }
  }
  if (answer == Answer::Text)
    takeDriverText(lowResult, reinterpret_cast<char*>(lParam), PLTSQL_BASE_NAME_BYTES - 1);
  PLTSQLDISPLAYERRMSG();
  switch (answer) {
    case Answer::RowsAndTitles: return static_cast<LRESULT>(MAKELONG(lowResult, highResult));
    case Answer::LowWord: return static_cast<LRESULT>(lowResult);
    case Answer::Value:
    case Answer::Text: return static_cast<LRESULT>(value);
  }
  return 0;
}

// The date messages rewrite the text at lParam and neither clear nor show errors.
LRESULT forwardDate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLTSQLACCESSPROC entry = sqlfront::driverEntry(window);
  if (entry == nullptr || lParam == 0) return 0;
  WORD lowResult = 0, highResult = 0;
  SHORT value = sqlfront::invokeDriver(entry, window, message, wParam, 0, lParam, &lowResult, &highResult);
  takeDriverText(lowResult, reinterpret_cast<char*>(lParam), PLTSQL_DATE_TEXT_BYTES - 1);
  return value;
}

// Bounded copy of one NUL-terminated text of the four that WM_USER+1 carries; answers the next.
const char* readText(const char* text, size_t most, std::string& into) {
  size_t length = strlen(text);
  into.assign(text, std::min(length, most));
  return text + length + 1;
}

LRESULT connect(HWND window, LPARAM texts) {
  connectingWindow = window;
  PLTSQLRELEASEERRMSG();
  LRESULT result = 0;
  {
    Hourglass hourglass;
    if (texts == 0) {
      result = DialogBox(sqlfront::libraryInstance(), "CONNECT", GetParent(window), CONNECTSQL);
      if (result < 0) result = 0;
    } else {
      sqlfront::ConnectionTexts given;
      const char* next = reinterpret_cast<const char*>(texts);
      next = readText(next, sqlfront::kDatabaseChars, given.database);
      next = readText(next, sqlfront::kPasswordChars, given.password);
      next = readText(next, sqlfront::kUserChars, given.user);
      readText(next, sqlfront::kServerChars, given.server);
      result = sqlfront::bindDriver(window, given);
    }
  }
  PLTSQLDISPLAYERRMSG();
  return result;
}

void destroy(HWND window) {
  sqlfront::countWindow(-1);
  PLTSQLRELEASEERRMSG();
  sqlfront::unbindDriver(window);
  if (sqlfront::openWindowCount() == 0) sqlfront::freeTaskSlot();
  if (connectingWindow == window) connectingWindow = 0;
}

LRESULT localMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SQLM_ERROR_CODE: return sqlfront::firstErrorCode();
    case SQLM_SHOW_ERROR: {
      WORD old = sqlfront::setDisplayFlag(1);
      PLTSQLDISPLAYERRMSG();
      sqlfront::setDisplayFlag(old);
      return sqlfront::firstErrorCode();
    }
    case SQLM_SET_ERROR_MODE: return sqlfront::setDisplayFlag(LOWORD(lParam));
    case SQLM_IN_USE: return GetWindowLong(window, PLTSQL_LONG_IN_USE);
    case SQLM_SERVER_TYPE: return GetWindowWord(window, PLTSQL_WORD_SERVER_TYPE);
    case SQLM_ERROR_TEXT:
      if (lParam == 0) return 0;
      return sqlfront::copyErrorText(reinterpret_cast<char*>(lParam), wParam);
  }
  return 0;
}

LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WORD low = LOWORD(lParam);
  LPARAM high = HIWORD(lParam);
  switch (message) {
    case SQLM_CONNECT_DIALOG: return connect(window, 0);
    case SQLM_CONNECT_TEXTS: return lParam == 0 ? 0 : connect(window, lParam);
    case SQLM_CATALOG_TEXT:
    case SQLM_CATALOG:
      if (high == 2) high = 12;
      [[fallthrough]];
    case SQLM_QUERY:
    case SQLM_NEXT_ROWS:
    case SQLM_EXEC_PARSED:
    case SQLM_DESCRIBE:
    case SQLM_FETCH_ROW:
    case SQLM_READ_BLOB:
      return forward(window, message, wParam, low, high, Answer::RowsAndTitles, lParam);
    case SQLM_GET_CURSOR:
    case SQLM_RELEASE_CURSOR:
    case SQLM_PARSE:
    case SQLM_COMMIT:
    case SQLM_ROLLBACK:
    case SQLM_HOST_VARIABLES:
    case SQLM_BEGIN_TRANSACTION:
    case SQLM_VALUE_INT:
    case SQLM_VALUE_BYTE:
    case SQLM_WRITE_BLOB:
    case SQLM_BIND:
      return forward(window, message, wParam, low, high, Answer::Value, lParam);
    case SQLM_VALUE_STRING:
    case SQLM_VALUE_LONG:
    case SQLM_VALUE_REAL:
    case SQLM_VALUE_FIFTH:
      return forward(window, message, wParam, low, high, Answer::LowWord, lParam);
    case SQLM_BASE_NAME:
      if (lParam == 0) return 0;
      reinterpret_cast<char*>(lParam)[0] = '\0';
      return forward(window, message, wParam, low, high, Answer::Text, lParam);
    case SQLM_DATE_FROM_SERVER:
    case SQLM_DATE_TO_SERVER: return forwardDate(window, message, wParam, lParam);
    case SQLM_ASYNC_MODE:
      if (PLTSQLACCESSPROC entry = sqlfront::driverEntry(window)) {
        WORD lowResult = 0, highResult = 0;
        sqlfront::invokeDriver(entry, window, message, wParam, low, high, &lowResult, &highResult);
      }
      return 0;
    case SQLM_ERROR_CODE:
    case SQLM_SHOW_ERROR:
    case SQLM_SET_ERROR_MODE:
    case SQLM_IN_USE:
    case SQLM_SERVER_TYPE:
    case SQLM_ERROR_TEXT: return localMessage(window, message, wParam, lParam);
    case WM_DESTROY:
      destroy(window);
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

namespace sqlfront {

HWND boxOwner() { return servedWindow != 0 && IsWindow(servedWindow) ? GetParent(servedWindow) : 0; }

HWND connectionBeingMade() { return connectingWindow; }

}  // namespace sqlfront

PLT_API LRESULT SQLWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND outer = servedWindow;
  servedWindow = window;
  LRESULT result = handle(window, message, wParam, lParam);
  servedWindow = outer != 0 && IsWindow(outer) ? outer : 0;
  return result;
}

PLT_API HWND CREATESQLWINDOW(HWND owner) {
  HWND window = CreateWindow("PlmSQL", "", WS_CHILD, 0, 0, 20, 20, owner, static_cast<HMENU>(9999),
                             sqlfront::libraryInstance(), nullptr);
  if (window == 0) return 0;
  for (int offset = 0; offset < PLTSQL_WINDOW_BYTES; offset += 2) SetWindowWord(window, offset, 0);
  if (sqlfront::openWindowCount() == 0) PLTSQLRELEASEERRMSG();
  sqlfront::countWindow(1);
  return window;
}
