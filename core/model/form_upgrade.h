// Bringing what older form files hold up to version 7: the header, the 72-byte object records of
// versions 0 to 5 (`LegacyObjectRecord`) and the property blocks of input boxes, tables, the
// font-carrying controls and data fields.
//
// LegacyObjectRecord (72 bytes):
//   0 name (16 bytes, NUL-terminated)   16 u16 id      18 u16 kind     20 u16 data format
//   24 byte hot-key character (0 none)  26 u16 event mask              28 4 x i16 rectangle
//   39 byte flags                       48 6 x u32 property offset, size, data offset, size,
//                                          action offset, size
#pragma once

#include <string>

#include "wintypes.h"

namespace plt {
constexpr size_t kLegacyObjectRecordSize = 72;
constexpr WORD kFirstCurrentSlotVersion = 6;  // versions from 6 on keep 82-byte slots and a name table

// Brings a header of `version` (0 to 6) up to version 7 in place (`header`: 184 bytes). The old
// window word at byte 43 of files before 6 becomes the window style; it is cleared unless
// `keepSelection`.
void upgradeFormHeader(uint8_t* header, WORD version, bool keepSelection);

// Converts a legacy record into an 82-byte slot (zero-filled by the caller first) and gives its
// name.
std::string convertLegacySlot(const uint8_t* legacy, uint8_t* slot);

// Brings the property block of an object of `kind` read from a file of `version` up to version 7
// and to at least the kind's own size (zero-filled). Data fields of version 7 are left to
// takeDataFieldTexts. Returns the block (maybe moved), or 0 after freeing it when memory fails.
HGLOBAL upgradePropertyBlock(HGLOBAL block, WORD kind, WORD version);

// A version 7 data field block as read: its 242-byte record followed by its texts. The texts
// (value text for types 0 and 3, checking argument, second text, help text) become far-heap
// copies, empty ones null; the shown text and the reserved double word are cleared; the block is
// cut back to 242 bytes. Returns the block, or 0 after freeing it when memory fails.
HGLOBAL takeDataFieldTexts(HGLOBAL block);
}  // namespace plt
