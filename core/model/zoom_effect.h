// The zoom animation of popups opening and closing: a rectangle's outline moves from one
// rectangle to a small box at the centre of both and on to the other, with a trail of outlines
// drawn by XOR on the screen and taken away again.
#pragma once

#include "win16.h"

// Runs the animation on the display context `dc`: `firstSteps` steps with a trail of `firstTrail`
// outlines from `from` to the centre box, then `secondSteps` steps with `secondTrail` outlines
// from there to `to`. The screen is left as it was.
void ZOOMEFFECT(HDC dc, const RECT& from, const RECT& to, int firstSteps, int firstTrail, int secondSteps,
                int secondTrail);
