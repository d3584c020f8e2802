// The data block that a DDE server hands over with WM_DDE_DATA: outside bytes, read with every
// length checked. Layout: status word (DDE_FACKREQ 0x8000 acknowledgement requested, DDE_FRELEASE
// 0x2000 the receiver frees the block), clipboard format word, then the data: a text (up to its
// NUL or the block's end) for text formats, a 16-bit bitmap or METAFILEPICT block handle for
// pictures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"

namespace plt::script {

struct DdeDataBlock {
  bool valid = false;  // the block holds at least its two header words
  WORD flags = 0;
  WORD format = 0;
  const char* text = nullptr;  // the bytes after the header, not NUL-terminated
  size_t textLength = 0;       // up to the first NUL or the end of the block
  WORD handle = 0;             // the first data word, 0 when the block has none
};

DdeDataBlock readDdeDataBlock(const uint8_t* bytes, size_t size);

// The clipboard format number of one of the task's registered DDE formats (registered on first use).
UINT ddeFormat(int which);

// Converts the data block of an answer asked for in `wanted` (a clipboard format or the "Csv"
// format) into object data: a new text block, or a copy of the server's bitmap or metafile
// picture, with its object data format (1, 2, 3) in *dataFormat. "Printer_Bitmap" counts as a
// bitmap, "Printer_Picture" as a metafile picture, "Rich Text Format" and "Csv" as text; text is
// taken for "Csv" too. With the release bit the block (and a picture's server handles) is freed.
// 0 when the answer's format is not accepted or its data is unusable.
HANDLE takeDdeObjectData(HGLOBAL block, WORD wanted, WORD* dataFormat);
// The text of a CF_TEXT, CF_SYLK or CF_DIF block, at most 255 characters, into `text`
// (kTextSlot bytes, "" otherwise, answering false); the block is freed when its release bit is set.
bool takeDdeDataText(HGLOBAL block, char* text);

}  // namespace plt::script
