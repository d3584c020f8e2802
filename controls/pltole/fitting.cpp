// The control's geometry (see fitting.h).
#include "fitting.h"

#include <algorithm>
#include <cstdint>

#include "win16.h"

namespace pltole {

// Both sides start at 1. An object of 200 by 100 in a client area of 50 by 20 adds 2 to the width
// and 1 to the height each round; in the twentieth the width reaches 41, the height would be 21
// and is taken back, giving 41 by 20.
Size bestFit(int objectWidth, int objectHeight, int clientWidth, int clientHeight) {
  if (objectWidth <= 0 || objectHeight <= 0) return Size{clientWidth, clientHeight};
  double w = 1, h = 1;
  if (objectHeight >= objectWidth) {
    const double q = static_cast<double>(objectHeight) / objectWidth;
    for (;;) {
      h += q;
      if (h > clientHeight) {
        h -= q;
        break;
      }
      w += 1;
      if (w > clientWidth) {
        w -= 1;
        break;
      }
    }
  } else {
    const double q = static_cast<double>(objectWidth) / objectHeight;
    for (;;) {
      w += q;
      if (w > clientWidth) {
        w -= q;
        break;
      }
      h += 1;
      if (h > clientHeight) {
        h -= 1;
        break;
      }
    }
  }
  return Size{static_cast<int>(w), static_cast<int>(h)};
}

bool scrollStep(int code, int thumb, int view, int objectEnd, int position, int minimum, int maximum, int offset,
                ScrollResult* result) {
  const int range = objectEnd - view;
  const int line = std::max(view / 8, 1);
  int d = 0;
  switch (code) {
    case SB_LINEUP: d = -line; break;
    case SB_LINEDOWN: d = line; break;
    case SB_PAGEUP: d = -view; break;
    case SB_PAGEDOWN: d = view; break;
    case SB_THUMBPOSITION: d = thumb - position; break;
    default: break;
  }
  // Codes not listed above leave d at 0. A range below 1 means the object fits the view, and is
  // kept out of the division below.
  if (d == 0 || range < 1) return false;
  // The bar moves in its own units, reckoned in 16 bits as the control always did.
  const int16_t moved = static_cast<int16_t>(static_cast<int16_t>(d * maximum) / static_cast<int16_t>(range));
  result->position = std::clamp(moved + position, minimum, maximum);
  // With view 100, object 300 and maximum 100, a line down moves the offset by 12 pixels and the
  // bar by 12 * 100 / 200 = 6.
  result->offset = std::clamp(offset + d, 0, range);
  return true;
}

}  // namespace pltole
