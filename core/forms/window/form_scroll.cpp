// Scrolling of running form windows (see form_scroll.h).
#include "forms/window/form_scroll.h"

#include <algorithm>

#include "model/form_record.h"
#include "win16.h"

using namespace plt;
using namespace plt::forms;

namespace {

// Scrolls a form in whole units, with one routine for both directions that a ScrollAxis steers.
// sizeFormScrollBars derives the ranges from the client size and stores them in the form header;
// scrollBy later limits each step by them, stores the new position, then moves the picture and the
// bar.
struct ScrollAxis {
  int bar;
  FormAxis axis;
  DWORD styleBit;
};
constexpr ScrollAxis kHorizontal{SB_HORZ, FormAxis::across, WS_HSCROLL};
constexpr ScrollAxis kVertical{SB_VERT, FormAxis::down, WS_VSCROLL};

void scrollBy(HWND formWindow, const ScrollAxis& axis, WORD code, int16_t thumb) {
  int step = 0, position, range, unit;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid()) return;
    position = form.scrollPos(axis.axis);
    range = form.scrollRange(axis.axis);
    unit = form.unit(axis.axis);
    switch (code) {
      case SB_LINEUP: step = -1; break;
      case SB_LINEDOWN: step = 1; break;
      case SB_PAGEUP: step = -3; break;
      case SB_PAGEDOWN: step = 3; break;
      // The thumb gives an absolute position; the difference makes it a step like the others.
      case SB_THUMBPOSITION: step = thumb - position; break;
      case SB_TOP: step = axis.bar == SB_VERT ? -position : 0; break;
      case SB_BOTTOM: step = axis.bar == SB_VERT ? range - position : 0; break;
      default: break;
    }
    // The step is what remains after clamping: at position 12 of 14, a page down of 3 becomes 2,
    // and at 14 it becomes 0 and nothing moves. The inner max keeps the upper bound from falling
    // below the lower.
    step = std::clamp(position + step, 0, std::max(range, 0)) - position;
    if (step == 0) return;
    position += step;
    // Stored before the window scrolls, so that the paint UpdateWindow forces already finds the
    // new position.
    form.setScrollPos(axis.axis, static_cast<WORD>(position));
  }
  // The picture moves against the position: 2 units down at 96 pixels a unit is -192.
  int pixels = -step * unit;
  if (axis.bar == SB_VERT) {
    ScrollWindow(formWindow, 0, pixels, nullptr, nullptr);
  } else {
    ScrollWindow(formWindow, pixels, 0, nullptr, nullptr);
  }
  SetScrollPos(formWindow, axis.bar, position, TRUE);
  UpdateWindow(formWindow);
}

}  // namespace

namespace plt::forms {

void scrollFormHorizontally(HWND formWindow, WORD code, int16_t thumb) { scrollBy(formWindow, kHorizontal, code, thumb); }

void scrollFormVertically(HWND formWindow, WORD code, int16_t thumb) { scrollBy(formWindow, kVertical, code, thumb); }

void sizeFormScrollBars(HWND formWindow, int16_t clientWidth, int16_t clientHeight) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return;
  DWORD style = form.style();
  for (const ScrollAxis* axis : {&kVertical, &kHorizontal}) {
    if ((style & axis->styleBit) == 0) continue;
    int client = axis == &kVertical ? clientHeight : clientWidth;
    // At least 1, as it divides the client size below.
    int unit = std::max<int>(form.unit(axis->axis), 1);
    // A client height of 800 at 96 pixels a unit shows 8 full units, so the range is 22 - 8 = 14.
    // A partly visible unit counts as hidden and can still be scrolled to.
    int range = std::max(kFormSurfaceUnits - client / unit, 0);
    form.setViewExtent(axis->axis, static_cast<WORD>(client));
    form.setScrollRange(axis->axis, static_cast<WORD>(range));
    form.setScrollPos(axis->axis, static_cast<WORD>(std::min<int>(form.scrollPos(axis->axis), range)));
  }
  for (const ScrollAxis* axis : {&kVertical, &kHorizontal}) {
    SetScrollRange(formWindow, axis->bar, 0, form.scrollRange(axis->axis), FALSE);
    SetScrollPos(formWindow, axis->bar, form.scrollPos(axis->axis), FALSE);
  }
}

}  // namespace plt::forms
