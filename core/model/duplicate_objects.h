// Duplicating objects and groups inside a form, and copying objects into another form. Copies get
// no child window here; windowed copies get theirs when the form's windows are made. A block that
// cannot be allocated leaves the copy without it.
#pragma once

#include "wintypes.h"

// A copy of the object at `index` in the same form (the designer's defaults, named "FID" + id, at
// the same rectangle, with the source's flags, event mask, properties and data; not its action,
// hot key, panel link or name). Returns the copy's index, or -1.
int16_t DUPLICATEOBJECTRECORD(HGLOBAL* record, int index);
// A copy of the group at `groupIndex` with copies of all its members; the old group record goes
// and the new one takes its place at the end of the table. Returns the new group's index, or -1
// (also for a group without a member list).
int16_t DUPLICATEGROUP(HGLOBAL* record, int groupIndex);
// Copies the source object into the target form with a new name at a new top-left (same size):
// flags, event mask, properties, data and action. Returns the copy's id; 0 when either form is
// missing, -1 when it cannot be added.
int32_t COPYOBJECTTOFORM(HGLOBAL source, HGLOBAL* target, int sourceIndex, LPCSTR newName, POINT topLeft);
namespace plt {
// Copies the source object's event mask, flags, properties, data (a masked data field's template
// entered into the target's mask list) and action block into the target's object at `to`.
void copyObjectInto(HGLOBAL source, int from, HGLOBAL* target, int to);
// Adds a group object (58 or 580) of the kind at the rectangle that takes over the member list;
// its index, or -1 with the list freed.
int16_t addGroupHolding(HGLOBAL* record, WORD kind, RECT rect, HGLOBAL list);
}  // namespace plt
// Copies the object found by name or id in the source window's form into the target window's form
// (the same form when `targetWindow` is 0), stores the target record back into its window and
// repaints the copy. The copy's id, or 0 when nothing was copied.
int32_t DUPLICATEOBJECT(HWND sourceWindow, LPCSTR nameOrId, HWND targetWindow, LPCSTR newName, POINT topLeft);
