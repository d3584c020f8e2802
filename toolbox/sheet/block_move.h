// Block copy, move and swap (SHEETBLOCKMOVE).
#pragma once

#include "sheet.h"

namespace sheet {

enum BlockMode { kBlockCopy = 0, kBlockSwap = 1, kBlockMove = 2 };

// External block and destination; false when refused or a record cannot be put in place.
bool blockMove(Sheet& sheet, int col1, int row1, int col2, int row2, int destCol, int destRow, int mode);

}  // namespace sheet
