// The host interface of the core library: the small exported setters and getters through which
// the player and the designer host hand over their instance, windows, flags and texts, and the
// start-up and release entries. Every entry selects the calling task's state first, so all these
// values are per task. Setters return the value they stored; none can fail.
#pragma once

#include "plt.h"

#include "model/task_state.h"
#include "wintypes.h"




namespace plt {
// Sets the task's field separator and passes it to the print library.
void setFieldSeparator(char separator);
// The designer's ruler unit text, held once for all tasks: "in" or "cm".
const char* rulerUnitText();
// True when the ruler unit text is "cm" (in any case).
bool rulerInCentimetres();
// Makes the ruler unit centimetres (or inches) in the task's settings and in the unit text.
void setRulerUnit(bool centimetres);
}  // namespace plt
