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
// SHEETISCOLVISIBLE / SHEETISROWVISIBLE: mode 0 partly, mode 1 fully shown; other modes false.
bool colVisible(Sheet& sheet, int col, int mode);
bool rowVisible(Sheet& sheet, int row, int mode);

}  // namespace sheet
