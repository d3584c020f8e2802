// The form's list of data-field mask templates: a global block of 31-byte entries (30 characters
// and a NUL) ended by an empty entry, its handle in the form header. A new list holds the four
// defaults "XXXXXXXXXX", "(999)999-9999", "999-99-9999", "UU 99999" at indices 0 to 3.
#pragma once

#include <array>

#include "wintypes.h"

namespace plt {
// The templates a new list holds, at indices 0 to 3.
inline constexpr std::array<const char*, 4> kDefaultMaskTemplates = {"XXXXXXXXXX", "(999)999-9999", "999-99-9999",
                                                                     "UU 99999"};
}  // namespace plt

// Copies the template at `index` into `buffer` (31 bytes); 1, or 0 with an empty buffer when there
// is no list, the index is negative or beyond the list's end.
WORD MASKTEXTAT(HGLOBAL maskList, int index, LPSTR buffer);
// Index of the entry equal to `templateText` (compared with case), or of the newly appended one;
// makes the list when *maskList is 0. 0 when memory fails.
WORD ADDMASKTEMPLATE(HGLOBAL* maskList, LPCSTR templateText);
