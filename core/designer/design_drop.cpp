// Drops and pastes of objects on the design surface (see design_drop.h).
#include "designer/design_drop.h"

#include "designer/designer_settings.h"
#include "designer/designer_state.h"
#include "forms/objects/object_drop.h"
#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/object_groups.h"
#include "model/object_paste.h"
#include "model/selection_marks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt::forms;

using namespace plt;
using namespace plt::designer;

namespace {

// Reads where dragged objects were dropped, answers the drag source, and pastes the clipboard's
// objects into the surface's form. DESIGNDROPNOTIFY supplies the point that PASTEOBJECTSCOMMAND
// then takes, while a null point means a plain paste.
constexpr UINT kDropReceived = 1429;

}  // namespace

WORD DESIGNDROPNOTIFY(HGLOBAL dropInfo, POINT* point, BOOL free) {
  if (dropInfo == 0) return 0;
  WORD done = 0;
  HWND source = 0, destination = 0;
  {
    platform::LockedBlock<uint8_t> block(dropInfo);
    if (block && GlobalSize(dropInfo) >= drop::kSize) {
      point->x = getI16(block.get(), drop::kDestX);
      point->y = getI16(block.get(), drop::kDestY);
      source = getU16(block.get(), drop::kSourceWindow);
      destination = getU16(block.get(), drop::kDestWindow);
      done = 1;
    }
  }
  // The block is unlocked by now but not yet freed: the receiver gets its handle, and SendMessage
  // returns only when it has finished. IsWindow covers a source that has closed since the drag.
  if (done && IsWindow(source)) SendMessage(source, kDropReceived, destination, static_cast<LPARAM>(dropInfo));
  if (free) GlobalFree(dropInfo);
  return done;
}

void PASTEOBJECTSCOMMAND(HWND surface, const POINT* point) {
  HGLOBAL form = surfaceForm(surface);
  int16_t current = currentObject(surface);
  if (current >= 0) {
    // This runs while the old object is still current, before its index is given up.
    REDRAWSELECTION(surface);
    if (ISGROUPSELECT(form, current)) DROPGROUPSELECT(form, current);
    setCurrentObject(surface, -1);
  } else if (state().tool != kToolSelection) {
    SendMessage(GetParent(surface), WM_COMMAND, kToolSelection, 0);
  }
  postStatusNotice(surface);
  if (point != nullptr) {
    // Snapping changes the point in place, so it works on a copy.
    POINT at = *point;
    SNAPPOINTTOGRID(surface, &at);
    PASTEOBJECTSATPOINT(surface, at);
  } else {
    PASTEOBJECTSFROMCLIPBOARD(surface);
  }
  postStatusNotice(surface);
}
