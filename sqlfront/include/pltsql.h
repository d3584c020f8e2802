// PLTSQL, the SQL driver front: one hidden window of class "PlmSQL" per SQL connection, the binding
// of a server driver library chosen by the server type, the connect dialog, catalog column titles
// and the per-task error texts. This header is shared by the core library (which sends the
// connection messages) and by the server driver libraries (which PLTSQL calls and which call back
// the service functions below).
#pragma once

#include "win16.h"

// The connection window's data (38 bytes, zero when the window is created).
#define PLTSQL_WINDOW_BYTES 38
#define PLTSQL_WORD_SERVER_TYPE 0  // server type code, written by the driver
#define PLTSQL_LONG_IN_USE 2       // nonzero while the connection is taken, written by the driver
#define PLTSQL_WORD_MODULE 18      // module handle of the loaded driver, 0 for none
#define PLTSQL_LONG_ENTRY 20       // nonzero while the driver's entry is bound (a token of PLTSQL's)

// SqlWindowMessages: what the core sends to a connection window. The driver sees the same numbers.
#define SQLM_CONNECT_DIALOG (WM_USER + 0)
#define SQLM_CONNECT_TEXTS (WM_USER + 1)  // lParam: database, password, user, server, each NUL-ended
#define SQLM_QUERY (WM_USER + 2)
#define SQLM_NEXT_ROWS (WM_USER + 3)
#define SQLM_BASE_NAME (WM_USER + 4)      // lParam: a buffer of PLTSQL_BASE_NAME_BYTES
#define SQLM_EXEC_PARSED (WM_USER + 5)
#define SQLM_ERROR_CODE (WM_USER + 6)
#define SQLM_SHOW_ERROR (WM_USER + 7)
#define SQLM_SET_ERROR_MODE (WM_USER + 8)
#define SQLM_IN_USE (WM_USER + 9)
#define SQLM_SERVER_TYPE (WM_USER + 10)
#define SQLM_GET_CURSOR (WM_USER + 11)
#define SQLM_RELEASE_CURSOR (WM_USER + 12)
#define SQLM_PARSE (WM_USER + 13)
#define SQLM_COMMIT (WM_USER + 14)
#define SQLM_ROLLBACK (WM_USER + 15)
#define SQLM_HOST_VARIABLES (WM_USER + 16)
#define SQLM_BEGIN_TRANSACTION (WM_USER + 17)
#define SQLM_CATALOG_TEXT (WM_USER + 18)
#define SQLM_DISCONNECT (WM_USER + 19)    // PLTSQL's own call to the driver
#define SQLM_DATE_FROM_SERVER (WM_USER + 20)  // lParam: a date text of PLTSQL_DATE_TEXT_BYTES
#define SQLM_DATE_TO_SERVER (WM_USER + 21)
#define SQLM_VALUE_STRING (WM_USER + 22)
#define SQLM_VALUE_LONG (WM_USER + 23)
#define SQLM_VALUE_INT (WM_USER + 24)
#define SQLM_VALUE_BYTE (WM_USER + 25)
#define SQLM_VALUE_REAL (WM_USER + 26)
#define SQLM_VALUE_FIFTH (WM_USER + 27)
#define SQLM_DESCRIBE (WM_USER + 28)
#define SQLM_FETCH_ROW (WM_USER + 29)
#define SQLM_CATALOG (WM_USER + 30)
#define SQLM_BREAK (WM_USER + 31)
#define SQLM_ASYNC_MODE (WM_USER + 32)
#define SQLM_READ_BLOB (WM_USER + 33)
#define SQLM_WRITE_BLOB (WM_USER + 34)
#define SQLM_ERROR_TEXT (WM_USER + 35)    // wParam: most characters; lParam: buffer of wParam + 1
#define SQLM_BIND (WM_USER + 36)

// Buffers that the sender provides for the answers PLTSQL copies in.
#define PLTSQL_BASE_NAME_BYTES 256
#define PLTSQL_DATE_TEXT_BYTES 256  // a date text is rewritten in place, at most 255 characters

// SqlConnectBlock: a 408-byte global block of NUL-terminated texts handed to the driver's connect.
#define SQLCONNECT_BLOCK_BYTES 408
#define SQLCONNECT_TYPE 0
#define SQLCONNECT_TYPE_BYTES 50
#define SQLCONNECT_SERVER 50
#define SQLCONNECT_SERVER_BYTES 129
#define SQLCONNECT_USER 179
#define SQLCONNECT_USER_BYTES 50
#define SQLCONNECT_PASSWORD 229
#define SQLCONNECT_PASSWORD_BYTES 50
#define SQLCONNECT_DATABASE 279
#define SQLCONNECT_DATABASE_BYTES 129

// Error codes PLTSQL reports itself.
#define PLTSQL_ERR_MEMORY 10000L
#define PLTSQL_ERR_NOT_CONNECTED 10001L
#define PLTSQL_ERR_LOAD 10006L

// Server type codes (window word 0).
enum SqlServerType : WORD {
  NOTYPE = 0, ORACLE = 1, SQLSERVER = 2, QUADBASE = 3, GUPTA = 4, TERADATA = 5, DB2 = 6,
  INFORMIX = 7, SDB2 = 8, ODBC = 9, QELIB = 10, QEDBF = 11, QEXLS = 12, QEDB2 = 13, QEXQL = 14,
  QEORA = 15, QEEE = 16, QEPDX = 17, QESS = 18, QETXT = 19
};

// The driver entry "PltSQLAccess": connection window, message, wParam, low word of lParam, high
// word of lParam widened (for the date messages the whole lParam, a pointer to the text), and the
// two result words. PLTSQL zeroes both result words before each call.
typedef SHORT (*PLTSQLACCESSPROC)(HWND window, UINT message, WPARAM wParam, WORD lowParam,
                                  LPARAM highParam, WORD* lowResult, WORD* highResult);

PLT_API SHORT WEP(SHORT exitCode);
PLT_API LRESULT SQLWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API HWND CREATESQLWINDOW(HWND owner);
PLT_API BOOL CONNECTSQL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API void PROCESSSQLDATE(WORD, WORD, WORD, WORD, WORD, WORD, WORD);
PLT_API SHORT ISSQLTEXT(SHORT serverType, SHORT sqlType);
PLT_API SHORT ISSQLDATE(SHORT serverType, SHORT sqlType);
PLT_API void DATETOSQL(WORD, WORD, WORD, DWORD);

// Services for the drivers; they act on the calling task's error slot.
PLT_API SHORT PLTSQLGETTASKENTRY(HTASK task, WORD* created);
PLT_API LONG PLTSQLTASKERROR(HTASK task);
PLT_API void PLTSQLACCUMERRORMSG(LPCSTR text, LONG code);
PLT_API SHORT PLTSQLRELEASEERRMSG();
PLT_API void PLTSQLDISPLAYERRMSG();
PLT_API void PLTSQLSHRINKBUFFER(HGLOBAL* text);
PLT_API void PLTSQLSETSQLERROR(LONG code);
PLT_API SHORT PLTSQLSYSBUILDCOLUMNS(SHORT kind, HGLOBAL* titles);
PLT_API SHORT PROCESSMESSAGE(WORD unused);
