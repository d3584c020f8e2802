// The SQL built-ins of scripts: connections, cursors, transactions, errors and single values
// (sql_connections.cpp), statements into objects, long values and reports (sql_statements.cpp,
// sql_report.cpp).
#include "data/sql_connections.h"
#include "data/sql_statements.h"
#include "pltsql.h"
#include "script/builtin_call.h"

namespace plt::script {

namespace {

// Answers true once a code of this family has been run, whether or not the SQL call succeeded;
// success or failure shows in the result alone. The case decides which result field is filled:
// number, real, text, or text together with length.
bool runSqlBuiltin(BuiltinCall& call) {
  using namespace plt::data;
  BuiltinResult& r = call.result;
  HWND form = call.context.formWindow;
  // Most cases take a connection or cursor number first, so it is read once here; cases whose
  // first argument is a text read call[0].text instead.
  int32_t value = call[0].number;
  switch (call.code) {
    case kBiSqlAutoConnect:
      r.number = SQLAUTOCONNECT(form, call[0].text, call[1].text, call[2].text, call[3].text);
      return true;
    case kBiSqlDisconnect: r.number = disconnectSql(value); return true;
    case kBiSqlBaseName: SQLBASENAME(value, r.text); return true;
    case kBiSqlGetCursor: r.number = SQLGETCURSOR(value); return true;
    // The last argument is true for commit, rollback and begin, and false for releasing a cursor
    // and asking the server type.
    case kBiSqlReleaseCursor: r.number = sqlSendSimple(value, SQLM_RELEASE_CURSOR, false); return true;
    case kBiSqlCommit: r.number = sqlSendSimple(value, SQLM_COMMIT, true); return true;
    case kBiSqlRollback: r.number = sqlSendSimple(value, SQLM_ROLLBACK, true); return true;
    case kBiSqlBegTran: r.number = sqlSendSimple(value, SQLM_BEGIN_TRANSACTION, true); return true;
    case kBiSqlServerType: r.number = sqlSendSimple(value, SQLM_SERVER_TYPE, false); return true;
    // The error code and error display cases take no connection from the script, so value is not
    // passed on.
    case kBiSqlError: r.number = sqlFirstConnectionMessage(SQLM_ERROR_CODE, 0); return true;
    case kBiSqlShowError: r.number = sqlFirstConnectionMessage(SQLM_SHOW_ERROR, 0); return true;
    case kBiSqlSetErrMode: r.number = SQLSETERRMODE(form, value); return true;
    case kBiSqlErrMsg: sqlErrorMessage(r.text); return true;
    case kBiSqlBreak: r.number = sqlBreak(value); return true;
    case kBiSqlAsyncAllowed: r.number = sqlAsyncAllowed(value, call[1].number); return true;
    case kBiSqlValString:
      // r.text has to stay an array: sizeof gives the call its capacity, which a pointer would
      // not.
      r.length = SQLVALSTRING(value, call[1].number, call[2].number, r.text, sizeof r.text);
      return true;
    case kBiSqlValLong: r.number = SQLVALLONG(value, call[1].number); return true;
    case kBiSqlValInt: r.number = SQLVALINT(value, call[1].number); return true;
    case kBiSqlValReal: r.real = SQLVALREAL(value, call[1].number); return true;
    case kBiSqlValByte: r.number = SQLVALBYTE(value, call[1].number); return true;
    // Query and exec take the same path and differ in the row limit alone: kQueryRowLimit here, 0
    // for exec.
    case kBiSqlQuery: r.number = SQLQUERY(form, value, call[1].text, call[2].text, kQueryRowLimit); return true;
    case kBiSqlExec: r.number = SQLQUERY(form, value, call[1].text, call[2].text, 0); return true;
    case kBiSqlNextRows: r.number = SQLNEXTROWS(form, value, call[1].text, call[2].number); return true;
    case kBiSqlFetchRow: r.number = SQLFETCHROW(form, value, call[1].text, call[2].number); return true;
    case kBiSqlExecParsedQuery: r.number = SQLEXECPARSEDQUERY(form, value, call[1].text); return true;
    case kBiSqlParse: r.number = SQLPARSE(form, value, call[1].text); return true;
    case kBiSqlSysCat:
      // The catalog and describe cases share SQLSYSCAT; the message tells them apart, and describe
      // passes 0 where the catalog case passes the script's fourth argument.
      r.number = SQLSYSCAT(form, value, call[1].text, call[2].text, SQLM_CATALOG, call[3].number);
      return true;
    case kBiSqlDescribe: r.number = SQLSYSCAT(form, value, call[1].text, call[2].text, SQLM_DESCRIBE, 0); return true;
    case kBiSqlBind:
      // Binding works on the script's variables, so it gets the variable table of the context and
      // not the form window.
      r.number = SQLBIND(call.context.variables, value, call[1].number, call[2].text, call[3].number, call[4].number);
      return true;
    case kBiSqlReadBlob:
      r.number = sqlReadBlob(value, call[1].text, call[2].text, call[3].text, call[4].text);
      return true;
    case kBiSqlWriteBlob:
      r.number = sqlWriteBlob(value, call[1].text, call[2].text, call[3].text, call[4].text);
      return true;
    case kBiSqlPrint: r.number = SQLPRINTREPORT(form, value, call[1].text, call[2].text, call[3].number); return true;
    // No connection is involved here, so the arguments sit one place earlier than in the report
    // case above.
    case kBiPrintTable: r.number = PRINTTABLEREPORT(form, call[0].text, call[1].text, call[2].number); return true;
    // False tells the caller that the code does not belong to this family.
    default: return false;
  }
}

}  // namespace

// The initializer is there for its side effect: it registers the worker during static
// initialization, before any script can run. In a static library the linker must be made to keep
// this object file, since nothing here refers to the constant.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kSql, runSqlBuiltin);

}  // namespace plt::script
