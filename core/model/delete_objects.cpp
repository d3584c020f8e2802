// Deleting objects (see delete_objects.h).
#include "model/delete_objects.h"

#include <vector>

#include "model/designer_link.h"
#include "model/selection_marks.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "win16.h"

using namespace plt;

// Takes objects out of a form window's record, then repaints and notifies the designer.
// DELETEOBJECT reads the object's area while its slot is still in use, removes the slot into a
// local copy, and frees what that copy owns as the last step. A group selection goes to
// DELETEGROUPSELECTION instead, which deletes the members first and then the selection.
int16_t DELETEOBJECT(HWND formWindow, int index) {
  HGLOBAL record = formOfWindow(formWindow);
  if (ISGROUPSELECT(record, index)) return DELETEGROUPSELECTION(formWindow, index);
  REDRAWSELECTION(formWindow);
  uint8_t removed[kObjectRecordSize];
  RECT area;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return -1;
    area = formToClient(record, form.object(index).rect());
  }
  if (!removeSlot(record, index, removed)) return -1;
  SetWindowWord(formWindow, kFormWindowWordCurrent, static_cast<WORD>(-1));
  notifyFormChanged(formWindow);
  if (ObjectSlot(removed).kind() == kKindLine) {
    area = RECT{static_cast<int16_t>(area.left - 16), static_cast<int16_t>(area.top - 16),
                static_cast<int16_t>(area.right + 8), static_cast<int16_t>(area.bottom + 8)};
  }
  InvalidateRect(formWindow, &area, TRUE);
  freeSlotContents(formWindow, removed);
  return -1;
}

int16_t DELETEGROUPSELECTION(HWND formWindow, int selectionIndex) {
  HGLOBAL record = formOfWindow(formWindow);
  REDRAWSELECTION(formWindow);
  // Deleting members can shift slot indexes, so the selection is remembered by id and looked up
  // again once the members are gone.
  int32_t selectionId = OBJECTIDATINDEX(record, selectionIndex);
  if (selectionId < 0) return -1;
  for (WORD member : groupMembers(record, selectionIndex)) DELETEOBJECTBYID(formWindow, member);
  int index = OBJECTINDEXFROMID(record, static_cast<WORD>(selectionId));
  SetWindowWord(formWindow, kFormWindowWordCurrent, static_cast<WORD>(-1));
  notifyFormChanged(formWindow);
  // The area is invalidated while the selection is still in the record; after the drop its index
  // would no longer stand for it.
  INVALIDATEOBJECT(formWindow, index);
  DROPGROUPSELECT(record, index);
  return -1;
}

WORD DELETEOBJECTBYNAME(HWND formWindow, LPCSTR nameOrId) {
  int16_t index = _FINDOBJECT(formWindow, nameOrId, nullptr, nullptr);
  if (index < 0) return 0;
  DELETEOBJECT(formWindow, index);
  return 1;
}
