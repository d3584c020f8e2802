// The core's side of the SQL connections: the task's nine connection windows of PLTSQL
// (SqlConnectionTable, kept in the host values), the numbering of connections and cursors that
// scripts use, and the connection built-ins that each send one message to a connection window.
//
// Connection and cursor values: 1 to 9 name a connection (its cursor 0), 10 to 99 name
// connection value / 10 with cursor value mod 10; anything else names nothing.
#pragma once

#include "plt.h"

#include <cstdint>

#include "wintypes.h"

namespace plt::data {

constexpr int kSqlConnections = 9;

// A decoded connection or cursor value whose connection has a live window.
struct SqlTarget {
  int connection = 0;
  WORD cursor = 0;
  HWND window = 0;
};

// Decodes the value; false when it names nothing or its connection has no window. A window that
// went away with its owner is dropped from the table here, so no stale handle is ever used.
bool sqlTarget(int32_t value, SqlTarget* target);
// The window of connection n (1 to 9), 0 when it has none (stale entries are dropped).
HWND sqlWindow(int connection);
// The lowest connection that has a window, 0 when none.
int firstSqlConnection();
// Creates connection n's window when it has none; its owner is the run's main running form
// window, or the calling form window outside a run. 0 when it cannot be made.
HWND ensureSqlWindow(int connection, HWND formWindow);
// Destroys connection n's window and empties its entry: 1, or 0 when there was none.
int32_t disconnectSql(int32_t value);

// The workers of the connection built-ins, by their names in the script language.
int32_t SQLAUTOCONNECT(HWND formWindow, const char* server, const char* user, const char* password,
                       const char* database);
void SQLBASENAME(int32_t value, char* name);
int32_t SQLGETCURSOR(int32_t value);
int32_t sqlSendSimple(int32_t value, UINT message, bool connectionOnly);
int32_t sqlFirstConnectionMessage(UINT message, LPARAM lParam);
int32_t SQLSETERRMODE(HWND formWindow, int32_t mode);
void sqlErrorMessage(char* text);
int32_t sqlBreak(int32_t value);
int32_t sqlAsyncAllowed(int32_t value, int32_t mode);
// Single values of the fetched row. Column below 1 gives 0 (or "" / 0.0).
// The text of a column goes into `text` of `size` bytes, cut to 255 characters at the most;
// SQLVALSTRING answers the length written.
constexpr size_t kValueStringMost = 255;
size_t SQLVALSTRING(int32_t value, int32_t column, int32_t most, char* text, size_t size);
int32_t SQLVALLONG(int32_t value, int32_t column);
int32_t SQLVALINT(int32_t value, int32_t column);
double SQLVALREAL(int32_t value, int32_t column);
int32_t SQLVALBYTE(int32_t value, int32_t column);
// The connect commands: SQLConnect opens connection 1's dialog; SQLConnect2 the dialog of the
// connection the command's texts name (clamped to 1 to 9).
void sqlConnectCommand(HWND formWindow, const char* text1, const char* text2, bool numbered);

// Asks the connection's window whether its driver takes host variables (0 without a window).
int32_t sqlTakesHostVariables(HWND formWindow, HWND connection);
// The date messages: rewrite the text (of PLTSQL_DATE_TEXT_BYTES) in place through the driver.
void sqlDateToServer(int32_t value, WORD dateOrder, char* text);
void sqlDateFromServer(int32_t value, WORD dateOrder, char* text);

}  // namespace plt::data

