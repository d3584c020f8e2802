// Dragging objects of a running form (see object_drag.h).
#include "forms/objects/object_drag.h"

#include "forms/objects/object_drop.h"
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"

namespace plt::forms {
namespace {

// Carries the drag of a form object from button-down to drop, with one DragState shared by the
// whole task. armDrag stores the source and captures the mouse, dragMouseMove turns the armed
// state into a running drag, and dragButtonUp clears both flags, looks for the form under the
// pointer and delivers the drop. Once armed, each way out of dragButtonUp passes the button-up to
// the control's class procedure, so the control does not stay pressed.
constexpr WORD kSuppressNextClick = 0x8000;
constexpr WORD kDragCursor = 92;
constexpr size_t kNameSize = 71;

// Lists and combo boxes are dragged only with items; the object's flag bit 4 allows it at all.
bool mayDrag(HWND formWindow, int index, WORD kind) {
  if (!objectCanBeDragged(formWindow, index)) return false;
  if (kind != kKindListBox && kind != kKindComboBox) return true;
  // A length of 0 or 1 counts as having no items.
  return GETOBJECTDATATEXTLENGTH(formWindow, index) > 1;
}

void setSuppressNextClick(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  // Added to the mask, so the object's other event bits survive.
  object.setEventMask(static_cast<WORD>(object.eventMask() | kSuppressNextClick));
}

// The form window under a screen point: the list of a combo box counts as the combo box, a
// control as its form.
HWND formUnder(POINT screen) {
  HWND target = WindowFromPoint(screen);
  char name[16] = {};
  GetClassName(target, name, sizeof name);
  // A list box placed directly on the form reaches the form in this step, and the next test then
  // leaves it there.
  if (lstrcmpi(name, "listbox") == 0) target = GetParent(target);
  if (!isRunningForm(target)) target = GetParent(target);
  return target;
}

void releaseToControl(HWND control, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  CallWindowProc(classProcedure, control, WM_LBUTTONUP, wParam, lParam);
  ReleaseCapture();
}

}  // namespace

DragState& dragState() { return task().drag.get<DragState>(); }

void armDrag(HWND formWindow, HWND control, int index, WORD kind) {
  DragState& drag = dragState();
  drag.buttonDown = true;
  drag.source = index;
  drag.sourceKind = kind;
  drag.sourceForm = formWindow;
  SetCapture(control);
}

bool dragMouseMove(HWND control, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  DragState& drag = dragState();
  // The comparison is exact: with Shift, Ctrl or a second button held as well, the move is not
  // taken.
  if (!drag.buttonDown || wParam != MK_LBUTTON) return false;
  // Asked only until the drag has started; a running drag goes on even if the object's state
  // changes.
  if (!drag.dragging && !mayDrag(drag.sourceForm, drag.source, drag.sourceKind)) return false;
  if (!drag.dragging && (drag.sourceKind == kKindButton || drag.sourceKind == kKindComboBox)) {
    CallWindowProc(classProcedure, control, WM_MOUSEMOVE, wParam, lParam);
  }
  HCURSOR cursor = LoadCursor(GetModuleHandle("PLT"), MAKEINTRESOURCE(kDragCursor));
  if (cursor != 0) SetCursor(cursor);
  drag.dragging = true;
  SetCapture(control);
  return true;
}

bool dragButtonUp(HWND control, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  DragState& drag = dragState();
  if (!drag.buttonDown) return false;
  drag.buttonDown = false;
  if (!drag.dragging) {
    releaseToControl(control, wParam, lParam, classProcedure);
    return true;
  }
  // Both flags are down before the drop is resolved, so messages caused by the drop find no drag
  // in progress.
  drag.dragging = false;
  POINT screen{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(control, &screen);
  HWND target = formUnder(screen);
  HWND form = drag.sourceForm;
  char sourceName[kNameSize];
  objectNameAt(form, drag.source, sourceName, sizeof sourceName);
  if (target == form) {
    POINT client = screen;
    ScreenToClient(form, &client);
    int hit = HITTEST(form, client, 2);
    if (hit == drag.source) {
      releaseToControl(control, wParam, lParam, classProcedure);
      return true;
    }
    // Also set when the drop landed on no object of the form, as the target's name is looked up
    // only afterwards.
    setSuppressNextClick(form, drag.source);
    char targetName[kNameSize];
    objectNameAt(form, hit, targetName, sizeof targetName);
    if (sourceName[0] != '\0' && targetName[0] != '\0') {
      // The control finishes its press and the capture is released before the action runs,
      // whatever that action does.
      releaseToControl(control, wParam, lParam, classProcedure);
      SETOBJECTACTIONTEXT(form, static_cast<int16_t>(drag.source), kEventDragged, targetName);
      if (ISFORMWINDOW(target)) DROPONFORM(form, sourceName, target, screen);
      return true;
    }
  }
  // Reached for other windows, and for the own form when either object has no name; the source
  // then gets no drag event.
  if (ISFORMWINDOW(target)) DROPONFORM(form, sourceName, target, screen);
  releaseToControl(control, wParam, lParam, classProcedure);
  return true;
}

}  // namespace plt::forms
