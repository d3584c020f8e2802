// What the SQL client reads of objects as texts: an object's whole data text and one of its
// cells. Cells of lists and other texts are read the way the table reads its own (whose cells come
// from the table itself): lines end with CR LF (or a lone CR), cells are separated by TAB or the
// task's field separator, and a cell drops its blanks and its colour escape (ESC and two
// characters).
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
// The text at (row, column), both from 1: of a table or list a cell of the line; row and column
// both below 1 give the whole text, either below 1 alone counts as 1.
std::string objectTextAt(HWND formWindow, int index, int row, int column);
// The cell of a text as above.
std::string cellOfText(const std::string& text, int row, int column, char separator);

}  // namespace plt::data
