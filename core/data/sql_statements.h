// The statement built-ins: SQL texts and catalog requests sent to a connection, their answers of
// rows and titles stored into an object of the calling form; SQLBind and the long-value
// transfers; and the two report built-ins that print a query's rows or an object's contents.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plt::script {
class VariableBlock;
}

namespace plt::data {

// Row limits the statements send.
constexpr WORD kQueryRowLimit = 32000;
constexpr WORD kPrintRowLimit = 32767;

// SQLQuery (limit 32000), SQLExec (limit 0), SQLRequest and the panels: 1 when titles came back.
int32_t SQLQUERY(HWND formWindow, int32_t value, const char* destination, const char* argument, WORD limit);
int32_t SQLNEXTROWS(HWND formWindow, int32_t value, const char* destination, int32_t count);
int32_t SQLFETCHROW(HWND formWindow, int32_t value, const char* destination, int32_t row);
int32_t SQLEXECPARSEDQUERY(HWND formWindow, int32_t value, const char* destination);
int32_t SQLPARSE(HWND formWindow, int32_t value, const char* argument);
// SQLSysCat (kind 2 travels as 12) and SQLDescribe (message WM_USER+28, kind 0).
int32_t SQLSYSCAT(HWND formWindow, int32_t value, const char* table, const char* destination, UINT message,
                  int32_t kind);
// SQLBind: the address is the offset of a variable of the calling script's variable block (checked
// with the length against the block); the driver receives a copy of the variable's value.
int32_t SQLBIND(const script::VariableBlock& variables, int32_t value, int32_t type, const char* name,
                int32_t length, int32_t address);
int32_t sqlReadBlob(int32_t value, const char* table, const char* column, const char* where, const char* file);
int32_t sqlWriteBlob(int32_t value, const char* table, const char* column, const char* where, const char* file);

// SQLPrint and PrintTable through the report writer; a count below 1 becomes 32000.
int32_t SQLPRINTREPORT(HWND formWindow, int32_t value, const char* argument, const char* report, int32_t count);
int32_t PRINTTABLEREPORT(HWND formWindow, const char* source, const char* report, int32_t count);

}  // namespace plt::data
