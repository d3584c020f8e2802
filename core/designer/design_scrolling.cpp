// Scrolling of the design surface and the form geometry reported by test windows (see
// design_scrolling.h).
#include "designer/design_scrolling.h"

#include <algorithm>

#include "designer/designer_state.h"
#include "model/form_record.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace plt::designer {

// Moves the design surface under its scroll bars in steps of one unit and stores the geometry that
// windows report into the form record. DESIGNSCROLLRANGES sets extents, ranges and positions for a
// new view size, and scroll() relies on the positions it leaves within range. Scrolling writes the
// new position first, then tells the ruler and shifts both windows. The maximum counts whole
// visible units: at 96 pixels per unit a 960 pixel view shows 10 of 22, which gives 13.
int scrollMaximum(int viewPixels, int unit) {
  if (unit <= 0) return 0;
  return std::max(0, kDesignArea - viewPixels / unit + 1);
}

}  // namespace plt::designer

namespace {

constexpr size_t kMaximised = 1;  // bit 0 of the header flags

// Ties together the three names of one direction, so that scroll() serves both bars with the same
// code.
struct Axis {
  FormAxis form;
  int bar;
  int ruler;  // index into the designer's rulers
};
constexpr Axis kAcross{FormAxis::across, SB_HORZ, 0};
constexpr Axis kDown{FormAxis::down, SB_VERT, 1};

// Returns a relative step; the thumb's absolute position is turned into one by subtracting the
// current position. Codes not listed, such as SB_THUMBTRACK, give 0, so the surface moves when the
// thumb is released and not while it is dragged.
int stepFor(const Axis& axis, int code, int position, int current, int maximum) {
  switch (code) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    case SB_PAGEUP: return -3;
    case SB_PAGEDOWN: return 3;
    case SB_THUMBPOSITION: return position - current;
    case SB_TOP: return axis.bar == SB_VERT ? -current : 0;
    case SB_BOTTOM: return axis.bar == SB_VERT ? maximum - current : 0;
    default: return 0;
  }
}

void scroll(HWND surface, const Axis& axis, int code, int position) {
  HGLOBAL form = surfaceForm(surface);
  int current, maximum, unit, across, down;
  {
    FormView view(form);
    if (!view.valid()) return;
    current = view.scrollPos(axis.form);
    maximum = view.scrollRange(axis.form);
    unit = view.unit(axis.form);
  }
  // Cuts the step at both ends: at position 12 of 13 a page down of 3 becomes 1. This needs a
  // current position between 0 and the maximum.
  int step = std::clamp(stepFor(axis, code, position, current, maximum), -current, maximum - current);
  if (step == 0) return;
  {
    FormView view(form);
    // The position is stored before any window is updated, because the painting that UpdateWindow
    // causes must already find the new one.
    view.setScrollPos(axis.form, static_cast<WORD>(current + step));
    across = view.scrollPos(FormAxis::across);
    down = view.scrollPos(FormAxis::down);
  }
  HWND ruler = state().rulers[axis.ruler];
  if (ruler != 0) SendMessage(ruler, WM_USER, 0, MAKELPARAM(across, down));
  // The picture moves against the step: 3 steps right at 96 pixels per unit shift it by -288.
  int dx = axis.bar == SB_HORZ ? -step * unit : 0, dy = axis.bar == SB_VERT ? -step * unit : 0;
  ScrollWindow(surface, dx, dy, nullptr, nullptr);
  if (axis.bar == SB_HORZ) SetScrollPos(surface, axis.bar, current + step, TRUE);
  UpdateWindow(surface);
  if (ruler != 0) {
    ScrollWindow(ruler, dx, dy, nullptr, nullptr);
    UpdateWindow(ruler);
  }
  if (axis.bar == SB_VERT) SetScrollPos(surface, axis.bar, current + step, TRUE);
}

}  // namespace

void DESIGNSCROLLRANGES(HWND surface, int width, int height) {
  HGLOBAL form = surfaceForm(surface);
  int across, down, maxAcross, maxDown;
  {
    FormView view(form);
    if (!view.valid()) return;
    view.setViewExtent(FormAxis::across, static_cast<WORD>(width));
    view.setViewExtent(FormAxis::down, static_cast<WORD>(height));
    maxDown = scrollMaximum(height, view.unit(FormAxis::down));
    maxAcross = scrollMaximum(width, view.unit(FormAxis::across));
    // A larger view lowers the maximum, and a position beyond it is pulled back: 13 becomes 9 when
    // the maximum falls to 9.
    down = std::min<int>(view.scrollPos(FormAxis::down), maxDown);
    across = std::min<int>(view.scrollPos(FormAxis::across), maxAcross);
    view.setScrollRange(FormAxis::down, static_cast<WORD>(maxDown));
    view.setScrollRange(FormAxis::across, static_cast<WORD>(maxAcross));
    view.setScrollPos(FormAxis::down, static_cast<WORD>(down));
    view.setScrollPos(FormAxis::across, static_cast<WORD>(across));
  }
  // The ranges go first, since Windows limits a scroll position to the range the bar has at that
  // moment.
  SetScrollRange(surface, SB_VERT, 0, maxDown, FALSE);
  SetScrollRange(surface, SB_HORZ, 0, maxAcross, FALSE);
  SetScrollPos(surface, SB_VERT, down, FALSE);
  SetScrollPos(surface, SB_HORZ, across, FALSE);
}

void DESIGNHSCROLL(HWND surface, int code, int position) { scroll(surface, kAcross, code, position); }

void DESIGNVSCROLL(HWND surface, int code, int position) { scroll(surface, kDown, code, position); }

void SETFORMGEOMETRY(HWND surface, int kind, LPARAM value) {
  FormView view(surfaceForm(surface));
  if (!view.valid()) return;
  // The words are read as signed, because a window partly off the screen has negative coordinates:
  // 0xFFF6 is -10.
  const POINT pair{static_cast<int16_t>(LOWORD(value)), static_cast<int16_t>(HIWORD(value))};
  auto store = [&](FormExtent which) {
    POINT old = view.extent(which);
    // A report that repeats the stored values does not mark the form as changed.
    if (old.x != pair.x || old.y != pair.y) markChanged();
    view.setExtent(which, pair);
  };
  switch (kind) {
    case 0: store(FormExtent::position); break;
    case 1:
      store(FormExtent::size);
      // A reported size means the window was not maximised. Kind 3 sets the flag and leaves the
      // stored size untouched.
      view.setFlags(static_cast<WORD>(view.flags() & ~kMaximised));
      break;
    case 2: store(FormExtent::client); break;
    case 3: view.setFlags(static_cast<WORD>(view.flags() | kMaximised)); break;
    default: break;
  }
}
