// The example's products form: a table whose rows come from the text file PRODUCTS.TXT (written
// beside the forms), with input boxes named like its columns that show and take back one row.
#pragma once

#include <string>

#include "wintypes.h"

// Gives the form's table its columns (titles and widths), free movement, in-place editing and the
// focus. False when the record has no table "Products".
bool setUpProductsForm(HGLOBAL record);
// Writes the rows of PRODUCTS.TXT into the folder (a host path); false when it cannot.
bool writeProductsText(const std::string& folder);
