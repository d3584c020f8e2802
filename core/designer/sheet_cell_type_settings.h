// The data dialog's cell type settings read from a sheet's cell and applied to a block of cells.
#pragma once

#include "designer/sheet_dialog_state.h"

namespace plt::designer {

// The settings of the cell type of cell (col, row), its lock and its formula.
void readCellTypeSettings(HWND sheet, int col, int row, CellTypeSettings* out);
// Resets the settings that depend on the type to the type's defaults (switching the type).
void resetTypeDefaults(CellTypeSettings* settings);
// The cell type into the dialog's target block, with the sheet's redraw off meanwhile. readType is
// the type the settings were read as; a changed type clears the target first (whole columns keep
// their colours); hadFormula clears a number block whose formula is given up.
void applyCellTypeSettings(const SheetDialogState& state);

// The float format's decimals (1 for formats 0 and 1, 2 for 2 and 3, else the settings' decimals;
// currency 1, 2, the settings' decimals) and whether it ends in "*".
int floatFormatDecimals(const CellTypeSettings& settings);
bool floatFormatIsOpen(const CellTypeSettings& settings);
// The number of characters of a mask without the "\" that make the next character literal.
int maskLength(const std::string& mask);
// Decimal digits of the larger absolute value of two.
int digitsOfLarger(LONG a, LONG b);

}  // namespace plt::designer
