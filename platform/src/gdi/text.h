// Text runs shared by TextOut, ExtTextOut, TabbedTextOut and DrawText.
#pragma once

#include "font.h"

namespace gdi {

// Advances of a run in device pixels (character extra and justification included).
std::vector<int> runAdvances(DcObject& dc, const RealFont& rf, const uint8_t* text, int count,
                             const int16_t* dx);
// Draws a run whose left end and cell top are at device (x, top); clip (device) may be null. A font
// with an escapement turns the run about the device point pivot (x and y; null: the left end of the
// baseline).
void drawRun(DcObject& dc, const RealFont& rf, int x, int top, const uint8_t* text, int count,
             const std::vector<int>& advances, const IRect* clip, bool fillCell, const int* pivot = nullptr);
// Logical length of a device length on the x axis.
int xToLogical(const DcState& s, int deviceLength);
int yToLogical(const DcState& s, int deviceLength);

}  // namespace gdi
