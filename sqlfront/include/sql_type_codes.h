// The SQL type codes a driver's catalog answers and the front end, the panels and the drivers
// read: those of the ODBC type system, with -99 for a boolean column.
#pragma once

namespace sql_type {

constexpr int kChar = 1;
constexpr int kNumeric = 2;
constexpr int kDecimal = 3;
constexpr int kInteger = 4;
constexpr int kSmallInt = 5;
constexpr int kReal = 7;
constexpr int kDouble = 8;
constexpr int kDate = 9;
constexpr int kTime = 10;
constexpr int kTimestamp = 11;
constexpr int kVarChar = 12;
constexpr int kLongVarChar = -1;
constexpr int kBinary = -2;
constexpr int kVarBinary = -3;
constexpr int kLongVarBinary = -4;
constexpr int kBigInt = -5;
constexpr int kBit = -7;
constexpr int kBoolean = -99;

}  // namespace sql_type
