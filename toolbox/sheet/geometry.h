// Column widths and row heights between their units and pixels, and what is on screen.
#pragma once

#include "sheet.h"

namespace sheet {

int COLUNITSTOPX(const Sheet& sheet, double width);
double PXTOCOLUNITS(const Sheet& sheet, int pixels);
// Including the grid line.
int SHEETCOLWIDTHPX(Sheet& sheet, int col);
int ROWUNITSTOPX(Sheet& sheet, int row, double height);
double PXTOROWUNITS(Sheet& sheet, int row, int pixels);
int SHEETROWHEIGHTPX(Sheet& sheet, int row);
// The grid line left of a column (above a row) with the given first scrolling column (row)
// shown; a scrolling column left of it gets its position.
int SHEETCOLPOS(Sheet& sheet, int left, int col);
int SHEETROWPOS(Sheet& sheet, int top, int row);
// The last column (row) from left (top) on that is shown completely in the view's client size,
// -1 when none; SHEETLASTPARTROW: the last row whose top grid line lies in the view.
int SHEETLASTFULLCOL(Sheet& sheet, int left);
int SHEETLASTFULLROW(Sheet& sheet, int top);
int SHEETLASTPARTROW(Sheet& sheet, int top);
int firstScrollCol(const Sheet& sheet);
int firstScrollRow(const Sheet& sheet);
// Mode 0 partly, mode 1 fully shown; other modes false.
bool SHEETISCOLVISIBLE(Sheet& sheet, int col, int mode);
bool SHEETISROWVISIBLE(Sheet& sheet, int row, int mode);

}  // namespace sheet
