// Scroll mapping and object repaint (see form_mapping.h).
#include "model/form_mapping.h"

#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {

// Shifts object rectangles from form coordinates to client pixels by subtracting the scroll
// offset, and uses that to invalidate one object's area. The overloads taking a handle lock the
// record in a temporary FormView and pass it to the FormView overloads. An invalid view yields
// offset (0, 0), so the rectangle comes back unshifted.
POINT formScrollOffset(HGLOBAL record) { return formScrollOffset(FormView(record)); }

POINT formScrollOffset(const FormView& form) {
  if (!form.valid()) return POINT{0, 0};
  return POINT{static_cast<int16_t>(form.scrollOffset(FormAxis::across)),
               static_cast<int16_t>(form.scrollOffset(FormAxis::down))};
}

RECT formToClient(HGLOBAL record, RECT rect) { return formToClient(FormView(record), rect); }

RECT formToClient(const FormView& form, RECT rect) {
  // With scroll position 3 and unit 96 down the form, the offset is 288, so a top of 300 becomes
  // 12.
  POINT offset = formScrollOffset(form);
  return RECT{static_cast<int16_t>(rect.left - offset.x), static_cast<int16_t>(rect.top - offset.y),
              static_cast<int16_t>(rect.right - offset.x), static_cast<int16_t>(rect.bottom - offset.y)};
}

}  // namespace plt

using namespace plt;

void SETFORMMAPPING(HDC dc, int xOrigin, int yOrigin) {
  SetMapMode(dc, MM_TEXT);
  SetViewportOrg(dc, 0, 0);
  SetWindowOrg(dc, xOrigin, yOrigin);
}

void INVALIDATEOBJECT(HWND formWindow, int index) {
  if (index < 0) return;
  HGLOBAL record = formOfWindow(formWindow);
  WORD kind;
  RECT area;
  {
    // The block ends the view before any repaint: UpdateWindow runs the window's paint handling at
    // once, and this lock should not be held then.
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return;
    kind = form.object(index).kind();
    area = formToClient(record, form.object(index).rect());
  }
  int grow = (task().run.runMode == 0 || kind == kKindLine) ? 8 : 0;
  area.left = static_cast<int16_t>(area.left - grow);
  area.top = static_cast<int16_t>(area.top - grow);
  area.right = static_cast<int16_t>(area.right + grow);
  area.bottom = static_cast<int16_t>(area.bottom + grow);
  InvalidateRect(formWindow, &area, TRUE);
  if (kind != kKindInputBox) UpdateWindow(formWindow);
}
