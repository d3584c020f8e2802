// Column widths and row heights between their units and pixels, and what is on screen.
#pragma once

#include "sheet.h"

namespace sheet {

int colUnitsToPx(const Sheet& sheet, double width);
double pxToColUnits(const Sheet& sheet, int pixels);
// SHEETCOLWIDTHPX, SHEETROWHEIGHTPX: including the grid line.
int colWidthPx(Sheet& sheet, int col);
int rowUnitsToPx(Sheet& sheet, int row, double height);
double pxToRowUnits(Sheet& sheet, int row, int pixels);
int rowHeightPx(Sheet& sheet, int row);
// SHEETCOLPOS / SHEETROWPOS: the grid line left of a column (above a row) with the given first
// scrolling column (row) shown; a scrolling column left of it gets its position.
int colPos(Sheet& sheet, int left, int col);
int rowPos(Sheet& sheet, int top, int row);
// SHEETLASTFULLCOL / SHEETLASTFULLROW: the last column (row) from left (top) on that is shown
// completely in the view's client size; -1 when none. SHEETLASTPARTROW: the last row whose top
// grid line lies in the view.
int lastFullCol(Sheet& sheet, int left);
int lastFullRow(Sheet& sheet, int top);
int lastPartRow(Sheet& sheet, int top);
int firstScrollCol(const Sheet& sheet);
int firstScrollRow(const Sheet& sheet);
// SHEETISCOLVISIBLE / SHEETISROWVISIBLE: mode 0 partly, mode 1 fully shown; other modes false.
bool colVisible(Sheet& sheet, int col, int mode);
bool rowVisible(Sheet& sheet, int row, int mode);

}  // namespace sheet
