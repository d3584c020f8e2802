// One row of a table or spreadsheet moved to the other objects of its form and back: each object
// whose name equals a column title (row 0; a 70-character name also matches a longer title by its
// first 70 characters, without regard to case) gives or takes that column's cell, by its kind.
#pragma once

#include "plt.h"

#include <cstdint>

#include "wintypes.h"

namespace plt::forms {
// The cells of `row` into the objects; the number of objects that had a column, 0 when the table
// is missing or no table or spreadsheet.
int32_t TABLETOSCREEN(HWND formWindow, LPCSTR table, int32_t row);
// The objects' values into the cells of `row`; the number of cells written.
int32_t SCREENTOTABLE(HWND formWindow, LPCSTR table, int32_t row);
}  // namespace plt::forms

