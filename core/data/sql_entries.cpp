// The SQL entries for outside C libraries: each selects the caller's task and does what the
// script's built-in or command of the same name does, on the calling form's objects.
#include "plt_sql.h"

#include <cstdio>
#include <cstring>

#include "data/sql_connections.h"
#include "data/sql_statements.h"
#include "model/pass_on_entry.h"
#include "model/running_form_hooks.h"
#include "model/task_state.h"
#include "pltsql.h"
#include "script/builtins.h"
#include "script/script_state.h"

using namespace plt::data;
using plt::passOn;

namespace {

// Texts handed to commands stay within what a script can pass.
void command(HWND formWindow, WORD code, const char* text1, const char* text2) {
  // Both texts are copied into 256-byte buffers, so anything beyond 255 characters is dropped,
  // including the tail of a long statement given to _PLSQLREQUEST.
  char first[256] = {}, second[256] = {};
  lstrcpyn(first, text1, sizeof first);
  lstrcpyn(second, text2, sizeof second);
  plt::executeFormCommand(formWindow, 0, code, 0, first, second);
}

}  // namespace

// The entries that only pass their arguments on, one row each (model/pass_on_entry.h).
// clang-format off
PLT_API int16_t _PLSQLAUTOCONNECT(HWND formWindow, LPCSTR server, LPCSTR user, LPCSTR password, LPCSTR database) { return passOn<int16_t>(SQLAUTOCONNECT, formWindow, server, user, password, database); }
// Shares its worker with _PLSQLEXEC below; the two differ only in the last argument,
// kQueryRowLimit here and 0 there.
PLT_API int16_t _PLSQLQUERY(HWND formWindow, int16_t value, LPCSTR destination, LPCSTR statement) { return passOn<int16_t>(SQLQUERY, formWindow, value, destination, statement, kQueryRowLimit); }
PLT_API int16_t _PLSQLEXEC(HWND formWindow, int16_t value, LPCSTR destination, LPCSTR statement) { return passOn<int16_t>(SQLQUERY, formWindow, value, destination, statement, 0); }
PLT_API int16_t _PLSQLNEXTROWS(HWND formWindow, int16_t value, LPCSTR destination, LONG count) { return passOn<int16_t>(SQLNEXTROWS, formWindow, value, destination, count); }
// Takes 1 to 9 only; a cursor value such as 12 gives 0 and closes nothing.
PLT_API int16_t _PLSQLDISCONNECT(HWND, int16_t connection) { return passOn<int16_t>(disconnectSql, connection); }
// The number passed in plays no part here or in _PLSQLSHOWERROR: the lowest connection that has a
// window answers, and without one the result is 0.
PLT_API LONG _PLSQLERROR(HWND, int16_t) { return passOn<LONG>(sqlFirstConnectionMessage, SQLM_ERROR_CODE, 0); }
PLT_API LONG _PLSQLSHOWERROR(HWND, int16_t) { return passOn<LONG>(sqlFirstConnectionMessage, SQLM_SHOW_ERROR, 0); }
// Takes no connection either: the mode goes to the lowest one with a window, and connection 1's
// window is created when there is none.
PLT_API int16_t _PLSQLSETERRMODE(HWND formWindow, int16_t mode) { return passOn<int16_t>(SQLSETERRMODE, formWindow, mode); }
PLT_API int16_t _PLSQLPARSE(HWND formWindow, int16_t cursor, LPCSTR statement) { return passOn<int16_t>(SQLPARSE, formWindow, cursor, statement); }
// Takes a destination but no statement; the statement is handed over through _PLSQLPARSE.
PLT_API int16_t _PLSQLEXECPARSEDQUERY(HWND formWindow, int16_t cursor, LPCSTR destination) { return passOn<int16_t>(SQLEXECPARSEDQUERY, formWindow, cursor, destination); }
// Answers connection * 10 + cursor, a value that the entries taking a cursor accept as it is.
PLT_API LONG _PLSQLGETCURSOR(HWND, int16_t connection) { return passOn<LONG>(SQLGETCURSOR, connection); }
// The false lets cursor values through, and this is the one message for which sqlSendSimple puts
// the cursor into wParam.
PLT_API int16_t _PLSQLRELEASECURSOR(HWND, int16_t cursor) { return passOn<int16_t>(sqlSendSimple, cursor, SQLM_RELEASE_CURSOR, false); }
// The true limits commit, rollback and begin to values 1 to 9, since they concern a whole
// connection; 21 gives 0 and sends nothing.
PLT_API int16_t _PLSQLCOMMIT(HWND, int16_t connection) { return passOn<int16_t>(sqlSendSimple, connection, SQLM_COMMIT, true); }
PLT_API int16_t _PLSQLROLLBACK(HWND, int16_t connection) { return passOn<int16_t>(sqlSendSimple, connection, SQLM_ROLLBACK, true); }
PLT_API int16_t _PLSQLBEGTRAN(HWND, int16_t connection) { return passOn<int16_t>(sqlSendSimple, connection, SQLM_BEGIN_TRANSACTION, true); }
// A count below 1 or above 32000 becomes 32000. An empty report name prints under the titles that
// come with the query's rows.
PLT_API int16_t _PLSQLPRINT(HWND formWindow, int16_t value, LPCSTR statement, LPCSTR report, int16_t count) { return passOn<int16_t>(SQLPRINTREPORT, formWindow, value, statement, report, count); }
// The source is looked up as a form object first and read as a file only when no object matches.
// No connection is needed.
PLT_API int16_t _PLPRINTTABLE(HWND formWindow, LPCSTR source, LPCSTR report, int16_t count) { return passOn<int16_t>(PRINTTABLEREPORT, formWindow, source, report, count); }
PLT_API int16_t _PLSQLSYSCAT(HWND formWindow, int16_t value, LPCSTR table, LPCSTR destination, int16_t kind) { return passOn<int16_t>(SQLSYSCAT, formWindow, value, table, destination, SQLM_CATALOG, kind); }
PLT_API int16_t _PLSQLSERVERTYPE(HWND, int16_t value) { return passOn<int16_t>(sqlSendSimple, value, SQLM_SERVER_TYPE, false); }
// 1 means that the break was queued, not that it has taken effect.
PLT_API int16_t _PLSQLBREAK(HWND, int16_t value) { return passOn<int16_t>(sqlBreak, value); }
PLT_API int16_t _PLSQLASYNCALLOWED(HWND, int16_t value, int16_t mode) { return passOn<int16_t>(sqlAsyncAllowed, value, mode); }
PLT_API LONG _PLSQLREADBLOB(HWND, int16_t value, LPCSTR table, LPCSTR column, LPCSTR where, LPCSTR file) { return passOn<LONG>(sqlReadBlob, value, table, column, where, file); }
PLT_API int16_t _PLSQLWRITEBLOB(HWND, int16_t value, LPCSTR table, LPCSTR column, LPCSTR where, LPCSTR file) { return passOn<int16_t>(sqlWriteBlob, value, table, column, where, file); }
// clang-format on

PLT_API int16_t _PLSQLBASENAME(HWND, int16_t connection, LPSTR buffer) {
  PLT_ENTRY(0);
  // Empties the buffer first and may write up to 256 bytes, so the first character alone tells
  // whether a name arrived.
  SQLBASENAME(connection, buffer);
  return buffer[0] != '\0' ? 1 : 0;
}
PLT_API int16_t _PLSQLSETTITLES(int16_t mode) {
  PLT_ENTRY(0);
  // A reference into the script state, so the assignment below changes the setting itself. The old
  // mode is read before that and returned as 0 or 1, whatever non-zero number set it, so a caller
  // can restore it.
  bool& titles = plt::script::scriptState().sqlTitles;
  int16_t previous = titles ? 1 : 0;
  titles = mode != 0;
  return previous;
}
PLT_API int16_t _PLSQLERRMSG(HWND, int16_t, LPSTR buffer) {
  PLT_ENTRY(0);
  buffer[0] = '\0';
  // Separates the two empty results: 0 means no connection has a window, while 1 with an empty
  // buffer means the window gave no text. The buffer needs 256 bytes.
  if (firstSqlConnection() == 0) return 0;
  sqlErrorMessage(buffer);
  return 1;
}
PLT_API void _PLSQLREQUEST(HWND formWindow, LPCSTR destination, LPCSTR statement) {
  PLT_ENTRY_VOID();
  // The destination travels as the first text and the statement as the second. The entry returns
  // nothing, so the caller gets no result from it.
  command(formWindow, plt::script::kCmdSqlRequest, destination, statement);
}
PLT_API void _PLSQLCONNECT(HWND formWindow) {
  PLT_ENTRY_VOID();
  command(formWindow, plt::script::kCmdSqlConnect, "", "");
}
PLT_API void _PLSQLCONNECT2(HWND formWindow, int16_t connection) {
  PLT_ENTRY_VOID();
  // The longest number, "-32768", takes 7 bytes with its final zero.
  char number[8];
  snprintf(number, sizeof number, "%d", connection);
  // The number goes in the second text, which sqlConnectCommand reads first. For 0 it turns to the
  // empty first text and ends at connection 1; 12 ends at 9.
  command(formWindow, plt::script::kCmdSqlConnect2, "", number);
}
