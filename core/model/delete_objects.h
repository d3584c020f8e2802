// Deleting objects and group selections from a form window's record, with the repaint and the
// designer's notification. The freeing of what one object owns is freeSlotContents (form_record.h).
#pragma once

#include "wintypes.h"

// Deletes the object at `index` (a group selection with its members, DELETEGROUPSELECTION),
// repaints its area (a line's area grown by 8, and 8 more to the left and top), sets the window's
// current object to -1 and tells the designer. Returns -1, the new current index.
int16_t DELETEOBJECT(HWND formWindow, int index);
// Deletes every member of the group selection and then the selection itself. Returns -1.
int16_t DELETEGROUPSELECTION(HWND formWindow, int selectionIndex);
// Deletes the object found by name or id (as _FINDOBJECT); 1 when one was deleted, else 0.
WORD DELETEOBJECTBYNAME(HWND formWindow, LPCSTR nameOrId);
