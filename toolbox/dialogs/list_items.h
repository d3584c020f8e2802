// Reading list box items for the library's dialogs and list box calls.
#pragma once

#include <string>

#include "wintypes.h"

namespace pltdll {
// The item's whole text, asked for its length first; empty for no such item.
std::string listItem(HWND list, int index);
// The text from character `offset` on, cut or padded with blanks to exactly `width` characters.
std::string paddedField(const std::string& text, int offset, int width);
}  // namespace pltdll
