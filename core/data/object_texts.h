// What the SQL client reads of objects as texts: an object's whole data text, a cell of a table
// (from the table itself) or of a spreadsheet (TAB between cells), and of any other object a line
// of its text from a character on, as the text built-ins read it. Nothing is trimmed or split at
// the field separator: a value holds every character the object holds.
#pragma once

#include <string>

#include "wintypes.h"

namespace plt::data {

// The NUL-ended text of a global block (empty for 0); the block stays the caller's.
std::string blockText(HGLOBAL handle);

// The index of the object named (or, for an id pointer, numbered) in the form; -1 for none or an
// empty name.
int findNamedObject(HWND formWindow, const char* nameOrId);

// The object's data as text (an empty text when it has none).
std::string objectText(HGLOBAL record, int index);
// The text at (row, column), both from 1: of a table or spreadsheet its cell, of other objects
// line `row` of the text from character `column` on; row and column both below 1 give the whole
// text, either below 1 alone counts as 1.
std::string objectTextAt(HWND formWindow, int index, int row, int column);

}  // namespace plt::data
