// The extra data of cell type images in saved sheets: the texts, item lists and pictures a type
// record refers to, written after its 41 bytes and read back into a type made by its builder.
#pragma once

#include <vector>

#include "byte_io.h"
#include "gdi.h"
#include "sheet.h"

namespace sheet {

// One save's or load's shared colour table: the first picture of a block carries it; a load
// makes its palette once and deletes it when the load ends.
struct PictureTable {
  PictureTable() = default;
  ~PictureTable() {
    if (palette != 0) DeleteObject(palette);
  }
  PictureTable(const PictureTable&) = delete;
  PictureTable& operator=(const PictureTable&) = delete;
  bool written = false;
  std::vector<uint8_t> colours;
  HPALETTE palette = 0;
};

void writeTypeExtras(ByteWriter& out, const CellTypeRecord& type, PictureTable& pictures);
// Reads the extras of a saved type image and makes the type anew for the sheet; *made is false
// for a type the load does not rebuild. False when the block ends inside the extras.
bool readTypeImage(Sheet& sheet, ByteReader& in, const CellTypeRecord& saved, PictureTable& pictures,
                   CellTypeRecord* out, bool* made);

}  // namespace sheet
