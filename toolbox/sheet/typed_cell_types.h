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
// Gives an in-cell editor what its type sets up before a cell is edited: a date or time format and
// range, a picture mask, a combo box's items (the first selected).
void loadTypedEditor(const CellTypeRecord& type, HWND editor);
// The index of the combo box item equal to the text (case-insensitive), -1 for none.
int comboItemIndex(const CellTypeRecord& type, const char* text);
// The id of the editor serving the type (made hidden as a child of the sheet when none matches;
// the record gets its id); 0 when it cannot be made or the sheet has no window.
int SHEETTYPEEDITOR(Sheet& sheet, CellTypeRecord& type, bool alwaysNew, const char* windowText);
// Frees the blocks the type builders made for the sheet.
void freeTypeBlocks(Sheet& sheet);

}  // namespace sheet
