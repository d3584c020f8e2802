// The conversions of the cell types whose records carry formats and lists (date, time, combo
// box, picture mask), for the engine's text conversions.
#pragma once

#include <string>

#include "sheet.h"

namespace sheet {

// TEXTTOCELLVALUE for those types (*handled false for the others): false when refused.
bool typedTextToValue(Sheet& sheet, const CellTypeRecord& type, const char* text, int form, StoredValue& out,
                      bool* handled);
// TEXTTOVALUEBYTYPE for those types: false when the text does not convert.
bool typedValueText(const CellTypeRecord& type, const char* text, std::string* out, bool* handled);
// The value text of a combo box cell: the item index, the second text of the stored pair (empty
// when the value holds no second text).
bool comboIndexText(const StoredValue& value, std::string* out);
// Frees the blocks the type builders made for the sheet.
void freeTypeBlocks(Sheet& sheet);

}  // namespace sheet
