// A formula held by a cell, a row or a column, and the sheet's table of them.
#pragma once

#include <string>

#include "sheet.h"

namespace sheet {

// Appends a formula to the sheet's table; the table owns it.
Formula* addFormula(Sheet& sheet, std::unique_ptr<Formula> formula);
// Removes the formula from the sheet's table and frees it (the last entry takes its place);
// null does nothing.
void releaseFormula(Sheet& sheet, Formula* formula);
// SSBUILDDEPENDENCIES: every formula's references become dependents of what they read; false when
// a record for a list could not be made (the other formulas' lists are still built).
[[nodiscard]] bool buildDependencies(Sheet& sheet);
// Recalculates what depends on one changed cell (internal); false on an error.
bool SHEETRECALCCELL(Sheet& sheet, int col, int row);
// SHEETRECALCALL.
bool SHEETRECALCALL(Sheet& sheet);
// The recalculation after a store into a number cell, row, column or the sheet (-1 kept).
void recalcAfterStore(Sheet& sheet, int col, int row);
// Sets (or for an empty text removes) the formula of a position without
// rebuilding dependencies; false for an invalid text or without memory.
bool FORMULASETCELL(Sheet& sheet, int col, int row, const char* text);
// The formula text that applies to a position, or null.
const char* FORMULAGET(Sheet& sheet, int col, int row);

}  // namespace sheet
