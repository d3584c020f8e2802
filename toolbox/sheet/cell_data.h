// Storing data into cells, rows, columns and the sheet, and reading the value that governs a
// cell, for the data exports and for the editor, clip text, block operations and sorting.
#pragma once

#include <string>

#include "sheet.h"

namespace sheet {

// The value that governs a position: the cell's, the row's, the column's, the sheet's; -1 for
// col or row skips the levels that need it.
const StoredValue& governingValue(Sheet& sheet, int col, int row);
// The display text of the governing value; for numbers in the sheet's scratch block
// (valid until the next conversion). Never null.
const char* CELLTEXT(Sheet& sheet, int col, int row);
// The value text (the type's value form of the display text); false when none.
bool CELLVALUETEXT(Sheet& sheet, int col, int row, std::string* out);

// The worker of SSSETDATARANGE and its twins (form: TextForm of cell_types.h), also used by the
// clearing of data with lockTest set (locked cells are skipped). Internal range, -1 kept.
bool storeRange(Sheet& sheet, int col1, int row1, int col2, int row2, const void* data, int form, bool lockTest);
// Stores length bytes as the cell's text and sends notification 1288; false
// when the cell record cannot be had.
bool SHEETSETCELLTEXT(Sheet& sheet, int col, int row, const char* text, size_t length);
// Stores a ready value (taken over); no notification.
bool SHEETSETCELLVALUEP(Sheet& sheet, int col, int row, StoredValue value);
// Grows dataCols/dataRows to include the position.
void growDataExtent(Sheet& sheet, int col, int row);
// Sends a message with the sheet's control id through its notification chain.
LRESULT SHEETNOTIFYCELL(Sheet& sheet, UINT message, int col, int row);

}  // namespace sheet
