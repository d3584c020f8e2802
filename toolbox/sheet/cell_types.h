// Cell types as the engine uses them: the type governing a cell, and the conversions between the
// text a caller gives, the value a cell stores and the text it shows.
#pragma once

#include <string>

#include "sheet.h"

namespace sheet {

// CELLTYPEOF: the cell's own type, a header row's type, the column's, the row's, the sheet's
// default; -1 for col or row skips the levels that need it.
const CellTypeRecord& cellTypeOf(Sheet& sheet, int col, int row);
// CELLTYPEUPDATE: the stored record cellTypeOf reads for that position (never null).
CellTypeRecord& cellTypeSlot(Sheet& sheet, int col, int row);

enum TextForm { kDisplayText = 0, kValueText = 1, kDoubleArg = 2, kLongArg = 3 };
// TEXTTOCELLVALUE: false when the type refuses the text or memory runs out.
bool textToCellValue(Sheet& sheet, StoredValue& out, const CellTypeRecord& type, const void* argument, int form);
// FLOATTOTEXT into buffer (at least 64 bytes plus the integer digits of the value).
void floatToText(const Sheet& sheet, const CellTypeRecord& type, double value, char* buffer, bool plain);
// FLOATTEXTCLEAN: the sheet's separators out, its decimal point to '.', only digits '.' '-' kept.
void floatTextClean(const Sheet& sheet, char* text);
// TEXTTOVALUEBYTYPE: the value text of a display text; false when it does not convert.
bool textToValueByType(Sheet& sheet, const CellTypeRecord& type, const char* text, std::string* out);
// EDITCHARALLOWED: whether an edit type of the character set (0 any, 1 letters, 2 letters and
// digits, 3 digits) takes the character.
bool editCharAllowed(int charSet, char c);
// The edit type SSSETTYPEEDIT builds.
CellTypeRecord editType(uint32_t style, int maxLength, int charSet, int charCase);

}  // namespace sheet
