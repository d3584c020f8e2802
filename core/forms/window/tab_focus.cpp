// Tab order and focus of a running form: the object table is the tab order, data fields take the
// focus through their editor, and a deactivated form gives the focus back when activated again.
#include "forms/objects/data_field.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "forms/panels/panels.h"
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "model/pass_on_entry.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms {

namespace {

// The panels are asked before the focus enters an object; 0 when a script kept it where it was.
int askPanels(HWND formWindow, int index) { return panels::panelFocusHook(formWindow, index); }

// A data field that is shown, takes input and has an id of its own.
bool fieldTakesFocus(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index)) return false;
  ObjectSlot object = form.object(index);
  // An id of 0x8000 or above reads as negative when signed, 0x8001 as -32767, and its field is
  // refused.
  return (object.flags() & (kObjectHidden | kObjectInputDisabled)) == 0 && static_cast<int16_t>(object.id()) >= 0;
}

}  // namespace

bool isFocusable(HWND formWindow, int index) {
  HGLOBAL record = formOfWindow(formWindow);
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return false;
  ObjectSlot object = form.object(index);
  if ((object.flags() & kObjectHidden) != 0) return false;
  HWND control = object.window();
  bool windowUsable = control != 0 && IsWindowEnabled(control);
  switch (object.kind()) {
    case kKindEditBox: case kKindInputBox: case kKindButton: case kKindListBox: case kKindComboBox:
    case kKindSpreadsheet:
      return windowUsable;
    case kKindTable:
      return windowUsable && tableTakesFocus(formWindow, index);
    case kKindScrollBar: case kKindOptionList: case kKindCustomControl:
      // For these kinds the WS_TABSTOP style decides as well; the windowed kinds above are taken
      // without it.
      return windowUsable && (GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) != 0;
    case kKindDataField:
      // No window is required: giveFocus opens an editor for a data field that has none.
      return (object.flags() & kObjectInputDisabled) == 0;
    default:
      return false;
  }
}

int32_t NEXTTABOBJECT(HWND formWindow, int index, BOOL forward) {
  HGLOBAL record = formOfWindow(formWindow);
  int count;
  {
    FormView form(record);
    if (!form.valid() || form.count() == 0) return -1;
    count = form.count();
  }
  // An index outside the table is set just before the first candidate: with 5 objects, -1 forwards
  // becomes 4 and (4 + 1) % 5 = 0; backwards it becomes 0 and the first candidate is 4.
  if (index < 0 || index >= count) index = forward ? count - 1 : 0;
  // The last step returns to the starting object, so a sole focusable object is its own neighbour.
  // Backwards from 1 of 4 the order is 0, 3, 2, 1; adding count keeps the dividend from going
  // negative.
  for (int step = 1; step <= count; ++step) {
    int candidate = forward ? (index + step) % count : (index - step + count) % count;
    if (isFocusable(formWindow, candidate)) return OBJECTIDATINDEX(record, candidate);
  }
  return -1;
}

void moveFocusByTab(HWND formWindow, int index, bool forward) {
  int32_t id = NEXTTABOBJECT(formWindow, index, forward);
  if (id >= 0) SETFOCUSTOOBJECT(formWindow, objectIdPointer(static_cast<WORD>(id)));
}

void focusFirstObject(HWND formWindow) {
  if (!IsWindowVisible(formWindow) || IsIconic(formWindow)) return;
  HWND focus = GetFocus();
  // A child window that already has the focus keeps it.
  if (focus != 0 && focus != formWindow && IsChild(formWindow, focus)) return;
  moveFocusByTab(formWindow, -1, true);
}

// The result tells whether the object was found, not whether it got the focus: a refusal by the
// panels still returns 1.
WORD SETFOCUSTOOBJECT(HWND formWindow, LPCSTR nameOrId) {
  WORD kind = 0;
  int index = _FINDOBJECT(formWindow, nameOrId, &kind, nullptr);
  if (index < 0) return 0;
  bool windowed;
  {
    FormView form(formOfWindow(formWindow));
    windowed = form.object(index).window() != 0;
  }
  // The panels are asked here only for a windowed object; for a data field FIELDFOCUSALLOWED asks
  // them, after its own test of the flags.
  if (windowed ? askPanels(formWindow, index) != 0 : kind == kKindDataField && FIELDFOCUSALLOWED(formWindow, index)) {
    giveFocus(formWindow, index);
  }
  return 1;
}

// The panels are not asked here; CHECKFOCUSMOVE and SETFOCUSTOOBJECT do that first. The object is
// read afresh because a script run by them may have changed it.
void giveFocus(HWND formWindow, int index) {
  HWND control;
  WORD kind;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid() || !form.inUse(index)) return;
    control = form.object(index).window();
    kind = form.object(index).kind();
  }
  if (control != 0) {
    if (kind == kKindTable && !tableTakesFocus(formWindow, index)) return;
    UpdateWindow(control);
    SetFocus(control);
  } else if (kind == kKindDataField && fieldTakesFocus(formWindow, index)) {
    BEGINFIELDEDIT(formWindow, index);
  }
}

BOOL FIELDFOCUSALLOWED(HWND formWindow, int index) {
  if (!fieldTakesFocus(formWindow, index)) return FALSE;
  char focused[kObjectTextSize] = {};
  objectBuiltinFocusedName(formWindow, focused);
  int answer = askPanels(formWindow, index);
  if (answer == 0 && focused[0] != '\0') SETFOCUSTOOBJECT(formWindow, focused);
  return answer;
}

WORD FOCUSEDOBJECTID(HWND formWindow) {
  HWND focus = GetFocus();
  if (focus == 0 || GetParent(focus) != formWindow) return 0;
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return 0;
  // A data field's editor is not stored as the object's window, so it is recognised by a control
  // id equal to the object's id. The edit field inside a combo box already failed the parent test
  // and gives 0.
  WORD focusId = static_cast<WORD>(GetWindowWord(focus, GWW_ID));
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (object.window() == focus) return object.id();
    if (object.kind() == kKindDataField && object.id() == focusId) return object.id();
  }
  return 0;
}

WORD SAVEFOCUS(HWND formWindow) {
  HWND focus = GetFocus();
  if (focus == 0 || focus == formWindow) {
    setRunField(formWindow, run::kFocusWindow, focus);
    setRunField(formWindow, run::kFocusObject, 0);
    return 1;
  }
  WORD id = FOCUSEDOBJECTID(formWindow);
  setRunField(formWindow, run::kFocusObject, id);
  // Without an object id the window itself is kept, as the fallback that RESTOREFOCUS uses.
  if (id == 0) setRunField(formWindow, run::kFocusWindow, focus);
  return 1;
}

WORD RESTOREFOCUS(HWND formWindow) {
  auto id = static_cast<int16_t>(runField(formWindow, run::kFocusObject));
  // The object comes first because a data field needs its editor opened again, which
  // SETFOCUSTOOBJECT does and a bare SetFocus would not.
  if (id > 0) {
    SETFOCUSTOOBJECT(formWindow, objectIdPointer(static_cast<WORD>(id)));
    return 1;
  }
  auto saved = static_cast<HWND>(runField(formWindow, run::kFocusWindow));
  // The saved window may have been destroyed in the meantime; the form then takes the focus
  // itself.
  SetFocus(saved != 0 && IsWindow(saved) ? saved : formWindow);
  return 1;
}

}  // namespace plt::forms

using plt::passOn;

PLT_API WORD _PLSETFOCUS(HWND formWindow, LPCSTR nameOrId) { return passOn<WORD>(plt::forms::SETFOCUSTOOBJECT, formWindow, nameOrId); }
