// Cell types as the engine uses them: the type governing a cell, and the conversions between the
// text a caller gives, the value a cell stores and the text it shows.
#pragma once

#include <string>

#include "sheet.h"

namespace sheet {

// The cell's own type, a header row's type, the column's, the row's, the sheet's
// default; -1 for col or row skips the levels that need it.
const CellTypeRecord& CELLTYPEOF(Sheet& sheet, int col, int row);
// CELLTYPEUPDATE: the stored record CELLTYPEOF reads for that position (never null).
CellTypeRecord& cellTypeSlot(Sheet& sheet, int col, int row);

enum TextForm { kDisplayText = 0, kValueText = 1, kDoubleArg = 2, kLongArg = 3 };
// False when the type refuses the text or memory runs out.
bool TEXTTOCELLVALUE(Sheet& sheet, StoredValue& out, const CellTypeRecord& type, const void* argument, int form);
// FLOATTOTEXT into buffer (at least 64 bytes plus the integer digits of the value).
void FLOATTOTEXT(const Sheet& sheet, const CellTypeRecord& type, double value, char* buffer, bool plain);
// The sheet's separators out, its decimal point to '.', only digits '.' '-' kept.
void FLOATTEXTCLEAN(const Sheet& sheet, char* text);
// The value text of a display text; false when it does not convert.
bool TEXTTOVALUEBYTYPE(Sheet& sheet, const CellTypeRecord& type, const char* text, std::string* out);
// Whether an edit type of the character set (0 any, 1 letters, 2 letters and
// digits, 3 digits) takes the character.
bool EDITCHARALLOWED(int charSet, char c);
// The edit type SSSETTYPEEDIT builds.
CellTypeRecord editType(uint32_t style, int maxLength, int charSet, int charCase);

}  // namespace sheet
