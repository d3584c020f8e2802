// The form file reader: a `FormFile` (.PLT) of versions 0 to 7, on disk or inside the runtime
// pack, read into a new `FormRecord` with its objects' blocks and data.
//
//   part            where                       content
//   header          0, 184 bytes                FormHeader (form_record.h), coordinates in twips
//   object array    the header's array offset   capacity slots of 82 bytes (72 before version 6)
//   object blocks   the offsets of each object  property block, action block, data
//   header blocks   the offsets in the header   menu text, block A, mask list, name table,
//                                               compiled checks, icon
//
// Offsets count from the start of the form (inside a pack, the entry's offset). A zero size means
// no block. The name table holds one NUL-terminated name per object in table order, then zeros.
// Every offset and size is checked against the bytes the file has after the form's start; a file
// whose header, array or blocks do not lie within them is refused like a file of a newer version.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt {
// The host's string shown for a form file that cannot be read (newer version or corrupt).
constexpr UINT kStringVersionNotSupported = 548;
constexpr const char* kVersionNotSupportedText = ".PLT file Version not supported";

// The compiled validation code of a form read or built (the header's compiled-checks block),
// 0 for none. The block belongs to the form record.
HGLOBAL formCompiledChecks(HGLOBAL record);
}  // namespace plt

