/*
 * Turns the connection and cursor numbers of scripts into live PLTSQL windows and passes requests
 * to them as window messages. sqlTarget decodes a number and sqlWindow looks its window up in the
 * current task's table, emptying an entry whose window has died; a failed lookup ends in 0, false
 * or an empty or unchanged text. Windows enter the table through ensureSqlWindow and leave it
 * through disconnectSql or that clean-up. Fetched values come back in the message result itself or
 * in a global block, which the receiving function frees.
 */
#include "data/sql_connections.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/task_state.h"
#include "pltsql.h"
#include "win16.h"

namespace plt::data {

namespace {

// Connections count from 1 and the array from 0. Nothing checks the range here, so callers must
// pass 1 to 9; the reference lets them overwrite the entry.
HWND& entry(int connection) { return task().host.sqlWindows[connection - 1]; }

// Connection texts are cut to these lengths before they travel.
constexpr size_t kServerChars = 80, kUserChars = 30, kPasswordChars = 30, kDatabaseChars = 80;

// Each text ends in a zero byte, even an empty or cut one, so the receiver can find where the next
// begins: "sales" adds 6 bytes.
void appendCut(std::string& texts, const char* text, size_t most) {
  texts.append(text, strnlen(text, most));
  texts.push_back('\0');
}

// Reads a global block of `size` bytes that a driver answered, then frees it.
bool takeBlockBytes(WORD handle, void* into, size_t size) {
  if (handle == 0) return false;
  bool read = false;
  // The lock lives only inside this if, so it is released before GlobalFree below. A block smaller
  // than `size` is not read at all, and `into` keeps what it held.
  if (platform::LockedBlock<const uint8_t> bytes(handle); bytes && GlobalSize(handle) >= size) {
    memcpy(into, bytes.get(), size);
    read = true;
  }
  GlobalFree(handle);
  return read;
}

// Column goes in the low word of lParam and the high word stays 0. The answer's meaning depends on
// the message: a block handle for long and real, the value itself for int and byte.
LRESULT sendValueMessage(int32_t value, UINT message, int32_t column) {
  SqlTarget target;
  if (column < 1 || !sqlTarget(value, &target)) return 0;
  return SendMessage(target.window, message, target.cursor, MAKELONG(column, 0));
}

}  // namespace

HWND sqlWindow(int connection) {
  if (connection < 1 || connection > kSqlConnections) return 0;
  // A reference, so that zeroing it below empties the table entry and not a copy.
  HWND& window = entry(connection);
  if (window != 0 && !IsWindow(window)) window = 0;
  return window;
}

bool sqlTarget(int32_t value, SqlTarget* target) {
  int connection = 0;
  WORD cursor = 0;
  // 4 and 40 both give connection 4 with cursor 0; 45 gives connection 4 with cursor 5. On false,
  // `target` is left untouched.
  if (value >= 1 && value <= 9) {
    connection = value;
  } else if (value >= 10 && value <= 99) {
    connection = value / 10;
    cursor = static_cast<WORD>(value % 10);
  } else {
    return false;
  }
  HWND window = sqlWindow(connection);
  if (window == 0) return false;
  *target = SqlTarget{connection, cursor, window};
  return true;
}

int firstSqlConnection() {
  for (int n = 1; n <= kSqlConnections; ++n) {
    if (sqlWindow(n) != 0) return n;
  }
  return 0;
}

HWND ensureSqlWindow(int connection, HWND formWindow) {
  if (HWND window = sqlWindow(connection)) return window;
  // The owner matters for lifetime: Windows destroys an owned window together with its owner, and
  // sqlWindow later finds the entry stale.
  HWND owner = task().run.testWindow;
  if (owner == 0 || !IsWindow(owner)) owner = formWindow;
  HWND window = CREATESQLWINDOW(owner);
  // A failed creation stores 0, which leaves the entry empty for a later try.
  entry(connection) = window;
  return window;
}

int32_t disconnectSql(int32_t value) {
  if (value < 1 || value > kSqlConnections) return 0;
  HWND window = sqlWindow(value);
  if (window == 0) return 0;
  // Emptied before the window goes, because DestroyWindow runs window procedures before it
  // returns; a lookup made meanwhile already finds no connection.
  entry(value) = 0;
  DestroyWindow(window);
  return 1;
}

int32_t SQLAUTOCONNECT(HWND formWindow, const char* server, const char* user, const char* password,
                       const char* database) {
  // Takes the lowest connection that either has no window, which then gets one, or has a window
  // answering 0 to SQLM_IN_USE. With all nine in use the result is 0.
  int taken = 0;
  for (int n = 1; n <= kSqlConnections && taken == 0; ++n) {
    HWND window = sqlWindow(n);
    if (window == 0) {
      if (ensureSqlWindow(n, formWindow) == 0) return 0;
      taken = n;
    } else if (SendMessage(window, SQLM_IN_USE, static_cast<WPARAM>(formWindow), 0) == 0) {
      taken = n;
    }
  }
  if (taken == 0) return 0;
  // The order is fixed by the message: database, password, user, server, the reverse of the
  // parameter list.
  std::string texts;
  appendCut(texts, database, kDatabaseChars);
  appendCut(texts, password, kPasswordChars);
  appendCut(texts, user, kUserChars);
  appendCut(texts, server, kServerChars);
  LRESULT connected = SendMessage(sqlWindow(taken), SQLM_CONNECT_TEXTS, static_cast<WPARAM>(formWindow),
                                  reinterpret_cast<LPARAM>(texts.data()));
  // The texts held the password: nothing of it stays in memory.
  volatile char* bytes = texts.data();
  for (size_t i = 0; i < texts.size(); ++i) bytes[i] = 0;
  // A refused connect leaves the window in its table entry, so a later call asks it again whether
  // it is in use.
  if (connected == 0) return 0;
  if (formWindow != 0 && IsWindow(formWindow)) SetFocus(formWindow);
  return taken;
}

void SQLBASENAME(int32_t value, char* name) {
  name[0] = '\0';
  SqlTarget target;
  if (!sqlTarget(value, &target)) return;
  char buffer[PLTSQL_BASE_NAME_BYTES] = {};
  SendMessage(target.window, SQLM_BASE_NAME, 0, reinterpret_cast<LPARAM>(buffer));
  // Cut to 255 characters and a zero byte, so `name` must have room for 256 bytes.
  lstrcpyn(name, buffer, 256);
}

int32_t SQLGETCURSOR(int32_t value) {
  SqlTarget target;
  if (value < 1 || value > kSqlConnections || !sqlTarget(value, &target)) return 0;
  auto cursor = static_cast<int32_t>(SendMessage(target.window, SQLM_GET_CURSOR, 0, 0));
  // Builds the value that sqlTarget decodes: cursor 2 of connection 3 becomes 32.
  return target.connection * 10 + cursor;
}

int32_t sqlSendSimple(int32_t value, UINT message, bool connectionOnly) {
  SqlTarget target;
  // With connectionOnly a cursor value such as 21 is refused before anything is sent, though
  // sqlTarget would accept it.
  if (connectionOnly && (value < 1 || value > kSqlConnections)) return 0;
  if (!sqlTarget(value, &target)) return 0;
  WPARAM wParam = message == SQLM_RELEASE_CURSOR ? target.cursor : 0;
  return static_cast<int32_t>(SendMessage(target.window, message, wParam, 0));
}

int32_t sqlFirstConnectionMessage(UINT message, LPARAM lParam) {
  int n = firstSqlConnection();
  if (n == 0) return 0;
  return static_cast<int32_t>(SendMessage(sqlWindow(n), message, 0, lParam));
}

int32_t SQLSETERRMODE(HWND formWindow, int32_t mode) {
  int n = firstSqlConnection();
  if (n == 0) {
    // With no window anywhere, connection 1 gets one just to receive the mode.
    if (ensureSqlWindow(1, formWindow) == 0) return 0;
    n = 1;
  }
  return static_cast<int32_t>(SendMessage(sqlWindow(n), SQLM_SET_ERROR_MODE, 0, MAKELONG(mode, 0)));
}

void sqlErrorMessage(char* text) {
  text[0] = '\0';
  int n = firstSqlConnection();
  if (n == 0) return;
  // One zeroed byte more than the 256 announced in wParam, so a completely filled text still ends.
  char buffer[257] = {};
  SendMessage(sqlWindow(n), SQLM_ERROR_TEXT, 256, reinterpret_cast<LPARAM>(buffer));
  lstrcpyn(text, buffer, 256);
}

int32_t sqlBreak(int32_t value) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  // Posted, not sent: the call returns without waiting for the window to handle it. 1 means the
  // message was queued, not that anything was stopped.
  return PostMessage(target.window, SQLM_BREAK, target.cursor, 0) ? 1 : 0;
}

int32_t sqlAsyncAllowed(int32_t value, int32_t mode) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  SendMessage(target.window, SQLM_ASYNC_MODE, static_cast<WPARAM>(mode), 0);
  // The window's answer is ignored; 1 says that the value named a live window.
  return 1;
}

size_t SQLVALSTRING(int32_t value, int32_t column, int32_t most, char* text, size_t size) {
  if (size == 0) return 0;
  text[0] = '\0';
  SqlTarget target;
  if (column < 1 || most < 0 || !sqlTarget(value, &target)) return 0;
  auto handle = static_cast<WORD>(SendMessage(target.window, SQLM_VALUE_STRING, target.cursor,
                                              MAKELONG(column, most)));
  if (handle == 0) return 0;
  size_t length = 0;
  // The answer is freed as it is, still locked: freeing a locked block ends its lock with it.
  if (const auto* answer = static_cast<const char*>(GlobalLock(handle))) {
    // Bounded by the block, the caller's buffer less its final zero, and 255: with a 300-byte
    // block and a `size` of 100, at most 99 characters are copied.
    length = strnlen(answer, std::min<size_t>({GlobalSize(handle), size - 1, kValueStringMost}));
    memcpy(text, answer, length);
    text[length] = '\0';
  }
  GlobalFree(handle);
  return length;
}

int32_t SQLVALLONG(int32_t value, int32_t column) {
  BYTE bytes[4] = {};
  if (!takeBlockBytes(static_cast<WORD>(sendValueMessage(value, SQLM_VALUE_LONG, column)), bytes, sizeof bytes)) return 0;
  // Lowest byte first: 01 02 00 00 gives 1 + 512 = 513. The top byte is widened to unsigned before
  // the shift, so a set high bit does not overflow a signed int.
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

int32_t SQLVALINT(int32_t value, int32_t column) {
  // The low word is taken as signed: 0xFFFF gives -1.
  return static_cast<int16_t>(sendValueMessage(value, SQLM_VALUE_INT, column));
}

double SQLVALREAL(int32_t value, int32_t column) {
  BYTE bytes[8] = {};
  if (!takeBlockBytes(static_cast<WORD>(sendValueMessage(value, SQLM_VALUE_REAL, column)), bytes, sizeof bytes)) return 0.0;
  uint64_t bits = 0;
  // Goes from the last byte to the first, so bytes[0] ends up lowest; the 64 bits are then copied
  // unchanged into the double.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  double real;
  memcpy(&real, &bits, sizeof real);
  return real;
}

int32_t SQLVALBYTE(int32_t value, int32_t column) {
  return static_cast<int32_t>(sendValueMessage(value, SQLM_VALUE_BYTE, column) & 0xFF);
}

void sqlConnectCommand(HWND formWindow, const char* text1, const char* text2, bool numbered) {
  int connection = 1;
  if (numbered) {
    // The second text is tried first, and the first one when that reads as 0. "12" is clamped to
    // 9, "-2" to 1, and two texts without a number give 1.
    connection = atoi(text2);
    if (connection == 0) connection = atoi(text1);
    if (connection < 1) connection = 1;
    if (connection > kSqlConnections) connection = kSqlConnections;
  }
  HWND window = ensureSqlWindow(connection, formWindow);
  if (window != 0) SendMessage(window, SQLM_CONNECT_DIALOG, static_cast<WPARAM>(formWindow), 0);
}

int32_t sqlTakesHostVariables(HWND formWindow, HWND connection) {
  // Takes a window handle, not a connection value, so sqlTarget's check for a live window has to
  // be made here.
  if (connection == 0 || !IsWindow(connection)) return 0;
  return static_cast<int32_t>(SendMessage(connection, SQLM_HOST_VARIABLES, static_cast<WPARAM>(formWindow), 0));
}

void sqlDateToServer(int32_t value, WORD dateOrder, char* text) {
  SqlTarget target;
  // Without a live window the text stays as it was, and the caller is not told.
  if (sqlTarget(value, &target)) SendMessage(target.window, SQLM_DATE_TO_SERVER, dateOrder, reinterpret_cast<LPARAM>(text));
}

void sqlDateFromServer(int32_t value, WORD dateOrder, char* text) {
  SqlTarget target;
  if (sqlTarget(value, &target)) SendMessage(target.window, SQLM_DATE_FROM_SERVER, dateOrder, reinterpret_cast<LPARAM>(text));
}

}  // namespace plt::data

PLT_API int16_t _GETSERVERTYPE(int16_t value) {
  PLT_ENTRY(0);
  plt::data::SqlTarget target;
  // Cursor values work too, but the cursor is not sent: 3 and 35 ask the same window.
  if (!plt::data::sqlTarget(value, &target)) return 0;
  return static_cast<int16_t>(SendMessage(target.window, SQLM_SERVER_TYPE, 0, 0));
}
