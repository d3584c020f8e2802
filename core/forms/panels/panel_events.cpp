// Panel events delivered to the form's Panel object named like the panel's alias, the cancel
// flag scripts set with PanelCancelEvent, and the focus handler the running form calls before
// the focus moves to an object.
#include "forms/builtins/actions_executor.h"
#include "forms/objects/data_field.h"
#include "forms/panels/panels.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

// The Panel object of the alias and whether its mask holds the group; -1 when none or masked out.
int panelObjectIndex(const Panel& panel, WORD group, bool needAction) {
  WORD kind = 0;
  int index = _FINDOBJECT(panel.window, panel.alias.c_str(), &kind, nullptr);
  if (index < 0 || kind != kKindPanel) return -1;
  FormView form(formOfWindow(panel.window));
  ObjectSlot object = form.object(index);
  if ((object.eventMask() & group) == 0) return -1;
  if (needAction && object.actionBlock() == 0) return -1;
  return index;
}

// Runs the Panel object's action with the executor free; 0 when the script cancelled.
int runPanelAction(Panel& panel, int index, WORD code) {
  DWORD pid = panel.pid();
  panel.cancel = false;
  ActionState& state = actionState();
  bool busy = state.busy;
  state.busy = false;
  enterPanelEvent();
  RUNOBJECTACTION(panel.window, static_cast<int16_t>(index), code);
  leavePanelEvent();
  if (busy) state.busy = true;
  // A panel released and made again under the same number is not the one the event served.
  if (panelOfPid(pid) != &panel || !panel.cancel) return 1;
  panel.cancel = false;
  return 0;
}

// The field's name becomes the next action's second argument, the alias its first.
void prepareFieldEvent(const Panel& panel, int index, int16_t fieldId) {
  HGLOBAL block;
  {
    FormView form(formOfWindow(panel.window));
    block = form.object(index).actionBlock();
  }
  if (platform::LockedBlock<char> bytes(block); bytes && GlobalSize(block) >= action::kSize) {
    lstrcpyn(bytes.get() + action::kFirst, panel.alias.c_str(), action::kArgumentWidth);
  }
  SETEVENTTEXT(objectNameById(panel.window, fieldId).c_str());
}

void commitFieldEdit(const Panel& panel) {
  int index = objectIndexById(panel.window, panel.currentField);
  if (index >= 0) COMMITFIELDEDIT(panel.window, index);
}

// Leaves the window's current panel (the first found); 0 when a leave event was cancelled.
int leaveCurrentPanel(HWND window) {
  for (Panel* panel : livePanels()) {
    if (panel->window != window || (panel->status & kStatusCurrent) == 0) continue;
    if (panel->currentField >= 0) {
      commitFieldEdit(*panel);
      if (FIREFIELDEVENT(*panel, kGroupFocus, kEventLeaveField, panel->currentField) == 0) return 0;
      if (FIREFIELDEVENT(*panel, kGroupFocus, kEventLeaveRow, panel->currentField) == 0) return 0;
    }
    if (FIREPANELEVENT(*panel, kGroupFocus, kEventLeavePanel) == 0) return 0;
    if (panel->savingMode() == kSaveRow) PLPANELVALIDATE2(panel->pid(), 0);
    panel->status &= static_cast<WORD>(~kStatusCurrent);
    panel->currentField = -1;
    return 1;
  }
  return 1;
}

}  // namespace

int FIREPANELEVENT(Panel& panel, WORD group, WORD code) {
  int index = panelObjectIndex(panel, group, false);
  return index < 0 ? 1 : runPanelAction(panel, index, code);
}

int FIREFIELDEVENT(Panel& panel, WORD group, WORD code, int16_t fieldId) {
  if (fieldId < 0 || objectIndexById(panel.window, fieldId) < 0) return 1;
  int index = panelObjectIndex(panel, group, true);
  if (index < 0) return 1;
  prepareFieldEvent(panel, index, fieldId);
  return runPanelAction(panel, index, code);
}

int PANELFOCUSCHANGED(HWND window, DWORD link, WORD objectId) {
  Panel* panel = link != 0 ? panelOfPid(link) : nullptr;
  if (panel == nullptr) return leaveCurrentPanel(window) == 0 ? 0 : 1;
  auto newId = static_cast<int16_t>(objectId);
  if ((panel->status & kStatusCurrent) != 0) {
    if (panel->currentField == newId) return 2;
    bool rowChanged = true;
    if (panel->currentField >= 0) {
      int16_t old = panel->currentField;
      commitFieldEdit(*panel);
      if (FIREFIELDEVENT(*panel, kGroupFocus, kEventLeaveField, old) == 0) return 0;
      rowChanged = PANELROWOFOBJECT(*panel, objectId) != PANELROWOFOBJECT(*panel, static_cast<WORD>(old));
      if (rowChanged) {
        if (FIREFIELDEVENT(*panel, kGroupFocus, kEventLeaveRow, old) == 0) return 0;
        if (panel->savingMode() == kSaveRow) PLPANELVALIDATE2(panel->pid(), 0);
      }
    }
    if (rowChanged && FIREFIELDEVENT(*panel, kGroupFocus, kEventEnterRow, newId) == 0) return 0;
    if (FIREFIELDEVENT(*panel, kGroupFocus, kEventEnterField, newId) == 0) return 0;
    panel->currentField = newId;
    return 3;
  }
  if (leaveCurrentPanel(window) == 0) return 0;
  if (FIREPANELEVENT(*panel, kGroupFocus, kEventEnterPanel) == 0 ||
      FIREFIELDEVENT(*panel, kGroupFocus, kEventEnterRow, newId) == 0 ||
      FIREFIELDEVENT(*panel, kGroupFocus, kEventEnterField, newId) == 0) {
    return 1;
  }
  panel->status |= kStatusCurrent;
  panel->currentField = newId;
  return 5;
}

int panelFocusHook(HWND window, int index) {
  DWORD link;
  WORD id;
  {
    FormView form(formOfWindow(window));
    if (!form.valid() || !form.inUse(index)) return 1;
    link = form.object(index).panelLink();
    id = form.object(index).id();
  }
  return PANELFOCUSCHANGED(window, link, id);
}

int32_t PLPANELCANCELEVENT(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->cancel = true;
  return 1;
}

}  // namespace plt::forms::panels
