// The SQL entries for outside C libraries (the exported forms of the SQL built-ins and commands):
// the form window comes first; objects are named by a pointer to their name or, through
// plt::objectIdPointer, by their id.
#pragma once

#include "wintypes.h"

PLT_API int16_t _PLSQLAUTOCONNECT(HWND formWindow, LPCSTR server, LPCSTR user, LPCSTR password, LPCSTR database);
PLT_API int16_t _PLSQLBASENAME(HWND, int16_t connection, LPSTR buffer);
PLT_API int16_t _PLSQLQUERY(HWND formWindow, int16_t value, LPCSTR destination, LPCSTR statement);
PLT_API int16_t _PLSQLEXEC(HWND formWindow, int16_t value, LPCSTR destination, LPCSTR statement);
PLT_API int16_t _PLSQLNEXTROWS(HWND formWindow, int16_t value, LPCSTR destination, LONG count);
PLT_API int16_t _PLSQLDISCONNECT(HWND, int16_t connection);
PLT_API LONG _PLSQLERROR(HWND, int16_t);
PLT_API LONG _PLSQLSHOWERROR(HWND, int16_t);
PLT_API int16_t _PLSQLSETERRMODE(HWND formWindow, int16_t mode);
PLT_API int16_t _PLSQLPARSE(HWND formWindow, int16_t cursor, LPCSTR statement);
PLT_API int16_t _PLSQLEXECPARSEDQUERY(HWND formWindow, int16_t cursor, LPCSTR destination);
PLT_API LONG _PLSQLGETCURSOR(HWND, int16_t connection);
PLT_API int16_t _PLSQLRELEASECURSOR(HWND, int16_t cursor);
PLT_API int16_t _PLSQLCOMMIT(HWND, int16_t connection);
PLT_API int16_t _PLSQLROLLBACK(HWND, int16_t connection);
PLT_API int16_t _PLSQLBEGTRAN(HWND, int16_t connection);
PLT_API int16_t _PLSQLPRINT(HWND formWindow, int16_t value, LPCSTR statement, LPCSTR report, int16_t count);
PLT_API int16_t _PLPRINTTABLE(HWND formWindow, LPCSTR source, LPCSTR report, int16_t count);
PLT_API int16_t _PLSQLSYSCAT(HWND formWindow, int16_t value, LPCSTR table, LPCSTR destination, int16_t kind);
PLT_API int16_t _PLSQLSERVERTYPE(HWND, int16_t value);
PLT_API int16_t _PLSQLSETTITLES(int16_t mode);
PLT_API int16_t _PLSQLBREAK(HWND, int16_t value);
PLT_API int16_t _PLSQLASYNCALLOWED(HWND, int16_t value, int16_t mode);
PLT_API int16_t _PLSQLERRMSG(HWND, int16_t, LPSTR buffer);
PLT_API LONG _PLSQLREADBLOB(HWND, int16_t value, LPCSTR table, LPCSTR column, LPCSTR where, LPCSTR file);
PLT_API int16_t _PLSQLWRITEBLOB(HWND, int16_t value, LPCSTR table, LPCSTR column, LPCSTR where, LPCSTR file);
PLT_API void _PLSQLREQUEST(HWND formWindow, LPCSTR destination, LPCSTR statement);
PLT_API void _PLSQLCONNECT(HWND formWindow);
PLT_API void _PLSQLCONNECT2(HWND formWindow, int16_t connection);

// --- forms/stored_report_*: stored reports of the SQL repository
// PrintReport: runs the report of that name stored in the repository reached by the connection
// (1 to 9), its prompt values given as "a;b;..." (empty: asked in the prompt form), printed (print
// type 0) or previewed (any other). 1 when the report was handed to the report engine.
PLT_API WORD PLREPORT(HWND formWindow, WORD connection, LPCSTR reportName, LPCSTR prompts, WORD printType);
// The menu form's subclass procedure (the engine's page-ready and data messages), the preview
// window's procedure (class "NEWCLASS") and the prompt form's subclass procedure.
PLT_API LRESULT QRYMENUPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SCRNVIEWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT EXECPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
