// Menu item objects of the design surface (see menu_objects.h).
#include "designer/menu_objects.h"

#include "model/add_objects.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "plt.h"
#include "win16.h"

using namespace plt;

// Finds and adds menu item objects in the record that belongs to a form window. The record's
// handle is read from the window on entry, and adding writes it back.
int FINDMENUOBJECT(HWND formWindow, LPCSTR name) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return -1;
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (object.kind() == kKindMenuItem && lstrcmpi(FARTEXT(object.name()), name) == 0) return i;
  }
  return -1;
}

int ADDMENUOBJECT(HWND formWindow, LPCSTR name) {
  HGLOBAL record = formOfWindow(formWindow);
  if (record == 0) return -1;
  int16_t index = ADDOBJECTWITHDEFAULTS(&record, 0, kKindMenuItem, POINT{-5, -5}, POINT{0, 0});
  // Adding may change the handle in `record`, so the window gets it before the result is tested.
  SetWindowWord(formWindow, kFormWindowWordRecord, record);
  if (index < 0) return index;
  FormView form(record);
  ObjectSlot object = form.object(index);
  if (DWORD copy = _OPTILSTRCPY(object.name(), name != nullptr ? name : "")) object.setName(copy);
  return index;
}
