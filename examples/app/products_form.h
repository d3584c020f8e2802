// The example's products form: a table whose rows come from the text file PRODUCTS.TXT (written
// beside the forms), with input boxes named like its columns that show and take back one row, and
// a menu bar whose items add and delete rows.
#pragma once

#include <string>

#include "wintypes.h"

// Gives the form its menu bar (Rows: Add row, Delete row, Close) and the table its columns (titles
// and widths), in-place editing and the focus. False when the record has no table "Products".
bool setUpProductsForm(HGLOBAL record);
// Writes the rows of PRODUCTS.TXT into the folder (a host path); false when it cannot.
bool writeProductsText(const std::string& folder);
