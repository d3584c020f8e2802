// The designer's per-task state and the small steps its windows share (see designer_state.h).
#include "designer/designer_state.h"

#include "model/file_commands.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::designer {

// Gives the designer's windows their shared state, which hangs on the calling task, and the few
// values kept in the surface window's own words. Changes are announced to the status line by
// message, if there is one.
DesignerState& state() { return task().designerState.get<DesignerState>(); }

HGLOBAL surfaceForm(HWND surface) { return formOfWindow(surface); }

int16_t currentObject(HWND surface) {
  // The word is read back as signed, so a stored 0xFFFF means -1, no current object.
  return surface != 0 ? static_cast<int16_t>(GetWindowWord(surface, kFormWindowWordCurrent)) : -1;
}

void setCurrentObject(HWND surface, int16_t index) {
  SetWindowWord(surface, kFormWindowWordCurrent, static_cast<WORD>(index));
}

void postStatusNotice(HWND surface) {
  if (HWND status = task().host.statusWindow) PostMessage(status, kStatusNotice, surface, 0);
}

void sendStatusNotice(HWND surface) {
  // Unlike the posted notice, this returns only after the status line has handled it.
  if (HWND status = task().host.statusWindow) SendMessage(status, kStatusNotice, surface, 0);
}

ObjectSnapshot objectSnapshot(HGLOBAL form, int index) {
  FormView view(form);
  if (!view.valid() || !view.inUse(index)) return {};
  ObjectSlot object = view.object(index);
  // Copies the fields out, so the caller needs no FormView of its own.
  return ObjectSnapshot{true, object.rect(), object.kind(), object.dataFormat(), object.data(), object.window()};
}

void markChanged() { setFormModified(true); }

}  // namespace plt::designer
