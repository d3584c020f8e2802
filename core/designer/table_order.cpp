// Bring to front and send to back (see table_order.h).
#include "designer/table_order.h"

#include "designer/designer_state.h"
#include "designer/surface_hits.h"
#include "model/form_record.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Shifts a record through the object table while keeping controls and data fields behind the drawn
// objects. moveInTable changes the table alone, so other code can use it without a repaint;
// reorder adds what the two commands need: the moved object stays current, its area is repainted
// and its window is restacked.
bool standsApart(WORD kind) { return ISCONTROLKIND(kind) || kind == kKindDataField; }

}  // namespace

namespace plt::designer {

int moveInTable(HGLOBAL form, int index, bool toFront) {
  FormView view(form);
  if (!view.valid() || !view.inUse(index)) return index;
  // Copied out first, because the first shift overwrites this slot.
  const SlotBytes moved = view.object(index).copy();
  bool movedApart = standsApart(ObjectSlot(moved.data()).kind());
  int j = index, last = view.count() - 1;
  if (toFront) {
    // The records passed slide back one place and keep their order. With drawn objects A, B and a
    // control C, bringing A to the front gives B, A, C.
    while (j < last && !(standsApart(view.object(j + 1).kind()) && !movedApart)) {
      view.object(j).assign(view.object(j + 1).copy());
      ++j;
    }
  } else {
    // The mirror case: a control or data field stops behind the last drawn object.
    while (j > 0 && !(!standsApart(view.object(j - 1).kind()) && movedApart)) {
      view.object(j).assign(view.object(j - 1).copy());
      --j;
    }
  }
  view.object(j).assign(moved);
  return j;
}

}  // namespace plt::designer

namespace {

int16_t reorder(HWND surface, int index, bool toFront) {
  HGLOBAL form = surfaceForm(surface);
  RECT area{};
  WORD kind = 0;
  HWND window = 0;
  {
    // Area, kind and window are read before the move, after which this index may belong to another
    // record.
    FormView view(form);
    if (!view.valid() || !view.inUse(index)) return static_cast<int16_t>(index);
    area = toSurface(surface, view.object(index).rect());
    kind = view.object(index).kind();
    window = view.object(index).window();
  }
  int16_t result = static_cast<int16_t>(moveInTable(form, index, toFront));
  // The selection is kept by index, so it has to follow the record to its new place.
  setCurrentObject(surface, result);
  postStatusNotice(surface);
  InvalidateRect(surface, &area, TRUE);
  if (standsApart(kind) && window != 0)
    SetWindowPos(window, toFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return result;
}

}  // namespace

int16_t BRINGOBJECTTOFRONT(HWND surface, int index) { return reorder(surface, index, true); }

int16_t SENDOBJECTTOBACK(HWND surface, int index) { return reorder(surface, index, false); }
