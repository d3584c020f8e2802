// The test server driver (server type TEST, "PLTTEST.DLL"): what it records of its calls.
#pragma once

#include "pltsql.h"

struct TestDriverRecord {
  UINT message;           // the last call
  WPARAM wParam;
  WORD lowParam;
  LPARAM highParam;
  WORD lowAtEntry;        // the result words as the driver found them
  WORD highAtEntry;
  HCURSOR cursorAtEntry;  // the cursor shown while the driver works
  int connects;
  int disconnects;
  WORD asyncMode;
  char type[SQLCONNECT_TYPE_BYTES];  // the last connect block's texts
  char server[SQLCONNECT_SERVER_BYTES];
  char user[SQLCONNECT_USER_BYTES];
  char password[SQLCONNECT_PASSWORD_BYTES];
  char database[SQLCONNECT_DATABASE_BYTES];
};

// Exported by the test driver: its record, for the tests to read.
typedef TestDriverRecord* (*PLTTESTRECORDPROC)();
