// The example's customer data: CUSTOMER.DBF (NAME C20, CITY C16, SINCE D8, BALANCE N9.2) and its
// index CUSTOMER.NDX on NAME, written by DBKIT.
#pragma once

#include <string>

#include "wintypes.h"

// Writes both files into the DOS folder `dosDir` (ending in a backslash), replacing them; false
// when DBKIT refuses a step.
bool writeCustomerData(const std::string& dosDir);

// Gives the customer form's input boxes the types and widths of the file's fields: the name and
// the city as long as their fields, the date of the first order as a date, the balance as a number
// with two decimals.
bool setUpCustomerBoxes(HGLOBAL record);
