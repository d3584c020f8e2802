// The full sheet block (kind 1) of the save format.
#pragma once

#include "byte_io.h"
#include "sheet.h"

namespace sheet {

// Appends the version 2 block of the sheet (its total length patched in at offset 2).
void saveFullSheet(Sheet& sheet, ByteWriter& out);
// Reads a version 1 or 2 block over the sheet, replacing its storage and settings; false when a
// record cannot be made or the block ends before its counts and texts say (what was read stays).
bool loadFullSheet(Sheet& sheet, const uint8_t* bytes, size_t length);

}  // namespace sheet
