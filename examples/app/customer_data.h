// The example's customer data: CUSTOMER.DBF (NAME C20, CITY C16, SINCE D8, BALANCE N9.2) and its
// index CUSTOMER.NDX on NAME, written by DBKIT.
#pragma once

#include <string>

// Writes both files into the DOS folder `dosDir` (ending in a backslash), replacing them; false
// when DBKIT refuses a step.
bool writeCustomerData(const std::string& dosDir);
