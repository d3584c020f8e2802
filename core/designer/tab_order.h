// The tab-order mode: every object that takes the focus at run time gets a number box on the
// design surface showing its place in the order; the user types new places, and when the mode
// ends the objects move in the table into the numbered order.
#pragma once

#include <vector>

#include "wintypes.h"

WORD BEGINTABSEQUENCE(HWND surface);
WORD ENDTABSEQUENCE(HWND surface);
LRESULT TABSEQUENCENOTIFY(HWND surface, WORD id, HWND box, WORD code);
void RENUMBERTABSEQUENCE(HWND surface, HWND box, WORD id);
// Moves the record toward the end of the table (a drawn object stops before a windowed one or a
// data field); a windowed object's window goes to the top.
void MOVEOBJECTTOEND(HWND surface, int index);

namespace plt::designer {
constexpr WORD kNumberBoxBit = 0x4000;
// Moves the id at 1-based position s to position e (clamped to 1..count); answers the position it
// now holds.
int moveInOrder(std::vector<WORD>& order, int s, int e);
}  // namespace plt::designer
