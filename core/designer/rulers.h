// The rulers ("PlsRulers"): a horizontal scale above the design surface (child id 10), a vertical
// one to its left (11) and a corner piece (12), in inches or centimetres, following the surface's
// scrolling, with a marker that tracks the mouse; a click on the corner turns tracking off and on.
#pragma once

#include "wintypes.h"

void PAINTRULER(HWND ruler);
void HIDERULERMARKER(HWND ruler);
void MOVERULERMARKER(HWND ruler, int x, int y);

namespace plt::designer {
constexpr int kHorizontalRuler = 10, kVerticalRuler = 11, kCornerRuler = 12;
// The scale of a unit: ticks per unit, twips per unit and the tick lengths in twips.
struct RulerScale {
  int ticks;
  int unitTwips;
  const int* lengths;
};
RulerScale rulerScale(bool centimetres);
}  // namespace plt::designer
