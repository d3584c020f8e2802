// A formula held by a cell, a row or a column, and the sheet's table of them.
#pragma once

#include <string>

#include "sheet.h"

namespace sheet {

// Removes the formula from the sheet's table and frees it; null does nothing.
void releaseFormula(Sheet& sheet, Formula* formula);

}  // namespace sheet
