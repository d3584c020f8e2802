// Moving an object forward or back in the table of objects, which is also the drawing order: a
// drawn object never passes a windowed object or data field, which stay after all drawn objects.
#pragma once

#include "wintypes.h"

int16_t BRINGOBJECTTOFRONT(HWND surface, int index);
int16_t SENDOBJECTTOBACK(HWND surface, int index);

namespace plt::designer {
// The record moved toward the end (front) or the start (back) of the table by the rule; answers
// its new index. Nothing is redrawn.
int moveInTable(HGLOBAL form, int index, bool toFront);
}  // namespace plt::designer
