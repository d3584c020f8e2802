// Cell attributes held at the cell, row, column and sheet levels: locks, fonts, colours,
// borders and cell types, and clearing.
#pragma once

#include "sheet.h"

namespace sheet {

// The governing lock is 1 (SSGETLOCK; independent of lock enforcement). Internal coordinates.
bool isLocked(Sheet& sheet, int col, int row);
// Lock enforcement on and the governing lock 1.
bool SHEETISCELLLOCKED(Sheet& sheet, int col, int row);
// The font pool index that governs the position.
int SHEETCELLFONT(Sheet& sheet, int col, int row);
// The colour pool indexes of the cell's background and text (the sheet's, replaced
// by the column's, the row's and the cell's where they are nonzero; -1 skips a level).
void SHEETCOLORSOF(Sheet& sheet, int col, int row, int* background, int* text);
// False when no level has edges.
bool BORDEROF(Sheet& sheet, int col, int row, WORD* edges, WORD* style, COLORREF* colour);
// SSCLEARRANGE of one target (internal, -1 kept): deletes the records with all they hold.
bool clearTarget(Sheet& sheet, int col, int row);
// Stores a copy of the type at one target, as SSSETCELLTYPERANGE does.
bool setCellTypeAt(Sheet& sheet, int col, int row, const CellTypeRecord& type);
// The option setter of SSSETBOOL (also used to restore `redraw` after range operations).
int setBoolOption(Sheet& sheet, int option, int value);
int getBoolOption(Sheet& sheet, int option);
// SHEETSETMAXROWS / the column twin: the limits and everything that must fit in them; false when
// the formulas' dependencies could not all be rebuilt.
bool setMaxRows(Sheet& sheet, int rows);
bool setMaxCols(Sheet& sheet, int cols);

}  // namespace sheet
