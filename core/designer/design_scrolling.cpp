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

int scrollMaximum(int viewPixels, int unit) {
  if (unit <= 0) return 0;
  return std::max(0, kDesignArea - viewPixels / unit + 1);
}

}  // namespace plt::designer

namespace {

constexpr size_t kMaximised = 1;  // bit 0 of the header flags

struct Axis {
  size_t maximum, position, unit;
  int bar;
  int ruler;  // index into the designer's rulers
};
constexpr Axis kAcross{header::kHScrollRange, header::kHScrollPos, header::kHUnit, SB_HORZ, 0};
constexpr Axis kDown{header::kVScrollRange, header::kVScrollPos, header::kVUnit, SB_VERT, 1};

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
    current = view.u16(axis.position);
    maximum = view.u16(axis.maximum);
    unit = view.u16(axis.unit);
  }
  int step = std::clamp(stepFor(axis, code, position, current, maximum), -current, maximum - current);
  if (step == 0) return;
  {
    FormView view(form);
    view.setU16(axis.position, static_cast<WORD>(current + step));
    across = view.u16(header::kHScrollPos);
    down = view.u16(header::kVScrollPos);
  }
  HWND ruler = state().rulers[axis.ruler];
  if (ruler != 0) SendMessage(ruler, WM_USER, 0, MAKELPARAM(across, down));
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
    view.setU16(header::kViewWidth, static_cast<WORD>(width));
    view.setU16(header::kViewHeight, static_cast<WORD>(height));
    maxDown = scrollMaximum(height, view.u16(header::kVUnit));
    maxAcross = scrollMaximum(width, view.u16(header::kHUnit));
    down = std::min<int>(view.u16(header::kVScrollPos), maxDown);
    across = std::min<int>(view.u16(header::kHScrollPos), maxAcross);
    view.setU16(header::kVScrollRange, static_cast<WORD>(maxDown));
    view.setU16(header::kHScrollRange, static_cast<WORD>(maxAcross));
    view.setU16(header::kVScrollPos, static_cast<WORD>(down));
    view.setU16(header::kHScrollPos, static_cast<WORD>(across));
  }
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
  int16_t a = static_cast<int16_t>(LOWORD(value)), b = static_cast<int16_t>(HIWORD(value));
  auto store = [&](size_t first, size_t second) {
    if (view.i16(first) != a || view.i16(second) != b) markChanged();
    view.setI16(first, a);
    view.setI16(second, b);
  };
  switch (kind) {
    case 0: store(header::kLeft, header::kTop); break;
    case 1:
      store(header::kWidth, header::kHeight);
      view.setU16(header::kFlags, static_cast<WORD>(view.u16(header::kFlags) & ~kMaximised));
      break;
    case 2: store(header::kClientWidth, header::kClientHeight); break;
    case 3: view.setU16(header::kFlags, static_cast<WORD>(view.u16(header::kFlags) | kMaximised)); break;
    default: break;
  }
}
