// The zoom animation (see zoom_effect.h).
#include "model/zoom_effect.h"

#include <vector>

namespace {

constexpr int kCentreBoxSize = 10;

// Rectangles keep 16-bit sides; the sums below narrow to them as the sides wrap.
RECT rectOf(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

void outline(HDC dc, const RECT& r) {
  MoveTo(dc, r.left, r.top);
  LineTo(dc, r.right, r.top);
  LineTo(dc, r.right, r.bottom);
  LineTo(dc, r.left, r.bottom);
  LineTo(dc, r.left, r.top);
}

// One leg: the current rectangle moves by a whole step per side each time; every outline drawn
// is drawn again (erased) when its trail slot is reused, and the slots left at the end are
// erased last.
void leg(HDC dc, const RECT& start, const RECT& target, int steps, int trail) {
  if (steps <= 0) return;
  if (trail <= 0) trail = 1;
  int dl = (target.left - start.left) / steps, dt = (target.top - start.top) / steps;
  int dr = (target.right - start.right) / steps, db = (target.bottom - start.bottom) / steps;
  std::vector<RECT> slots(static_cast<size_t>(trail));
  std::vector<bool> used(static_cast<size_t>(trail), false);
  RECT current = start;
  for (int i = 1; i <= steps; ++i) {
    outline(dc, current);
    size_t slot = static_cast<size_t>(i % trail);
    if (used[slot]) outline(dc, slots[slot]);
    slots[slot] = current;
    used[slot] = true;
    current = rectOf(current.left + dl, current.top + dt, current.right + dr, current.bottom + db);
  }
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    if (used[slot]) outline(dc, slots[slot]);
  }
}

}  // namespace

void ZOOMEFFECT(HDC dc, const RECT& from, const RECT& to, int firstSteps, int firstTrail, int secondSteps,
                int secondTrail) {
  RECT both;
  UnionRect(&both, &from, &to);
  int x = (both.left + both.right) / 2, y = (both.top + both.bottom) / 2;
  RECT centre = rectOf(x, y, x + kCentreBoxSize, y + kCentreBoxSize);
  int previous = SetROP2(dc, R2_NOTXORPEN);
  leg(dc, from, centre, firstSteps, firstTrail);
  leg(dc, centre, to, secondSteps, secondTrail);
  SetROP2(dc, previous);
}
