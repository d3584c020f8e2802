// The property blocks' builders and helpers: letter titles of table columns, the LOGFONT image,
// new and copied blocks, a data field's far-heap texts and value type, and the kinds' builders.
// The blocks' layouts are public (plt_object_blocks.h).
#pragma once

#include "plt.h"
#include "plt_object_blocks.h"

#include <cstdint>

#include "gdi/types.h"
#include "model/le_bytes.h"
#include "wintypes.h"

namespace plt {

// Writes the letter title of column n (1 "A" ... 26 "Z", 27 "AA", 255 "IU") into the descriptor.
void writeTableColumnTitle(uint8_t* column, int n);

// LOGFONT <-> its 50-byte image at `p`.
void readLogFont(const uint8_t* p, LOGFONT* font);
void writeLogFont(uint8_t* p, const LOGFONT& font);

// True for the block of a push or owner-drawn button (button type 0 or 4), and for no block.
bool isCommandButtonBlock(HGLOBAL props);

// A new moveable, shareable, zero-filled block of `size` bytes, 0 when memory is short.
HGLOBAL allocBlock(DWORD size);
// A new block holding a copy of `source`'s bytes, at least `minimum` bytes long; 0 on failure.
HGLOBAL copyBlock(HGLOBAL source, DWORD minimum = 0);

// Frees the far-heap texts a DataFieldRecord owns (value text of types 0 and 3, shown text,
// checking argument, second text, help text) and clears their addresses.
void freeDataFieldTexts(HGLOBAL record);
// Gives each far-heap text of the record its own copy (after the record's bytes were copied from
// another record); a copy that cannot be made leaves that text null.
void duplicateDataFieldTexts(HGLOBAL record);
// Stores the empty value of the record's value type and drops the shown text.
void setEmptyFieldValue(HGLOBAL record);
// Gives the record another value type: the value's text and the shown text are freed, the value
// and the five format words cleared, and the new type's empty value stored.
void changeFieldType(HGLOBAL record, WORD type);

}  // namespace plt

// Gives the destination object a copy of the source's block: a table's as the table does, an
// input box's 406 bytes, others one block of the source's size but at least 105 bytes. Nothing for
// a negative destination or a source without a block.
void COPYCONTROLSTRUCT(HGLOBAL record, WORD kind, int source, int destination);
// The TableProps of a new table (722 bytes, ten columns of 80 pixels titled A to J). 1, or 0
// when memory is short.
WORD TABLEPROPSCREATE(HGLOBAL record, int index);
// Non-zero when a table's row and column counts are both above 0; 0 for a null handle.
BOOL TABLEHASDATA(HGLOBAL tableProps);
// The spreadsheet object's 105-byte block (window style 0x40B10080). 1, or 0 when memory is short.
WORD SPREADSHEETPROPSCREATE(HGLOBAL record, int index);
// The font height of a LOGFONT converted from device units to twips.
void TWIPSFROMDEVICEFONTHEIGHT(LOGFONT* font, int dpiY);
// Releases a data field's DataFieldRecord contents when its object goes: on a running form whose
// shared editor edits this record the editor is hidden and detached first (what it holds is
// dropped, not stored into another field), then the record's texts are freed. Always 1.
WORD FREEFIELDVALUE(HWND formWindow, HGLOBAL record);
