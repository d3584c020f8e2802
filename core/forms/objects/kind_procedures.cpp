// The subclass procedures of the standard kinds: each selects the task's data, adds its kind's
// extras and ends in the common procedure with its class's saved procedure.
#include "forms/objects/field_checking.h"
#include "forms/window/subclass_proc.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;
using namespace plt::forms;

namespace {

// Stands in front of the window classes' own procedures for the controls on a form. Most messages
// get their kind's small extra and then go to CONTROLSUBCLASSPROC along with the class's saved
// procedure. The edit field inside a combo box is the exception: it is a grandchild of the form,
// so COMBOEDNEWPROC routes it by run mode, design mode or neither. BUTNEWPROC also keeps the
// shared radioJustFocused flag current.
constexpr WORD kButtonTypeMask = 0x000F;

// Compares whole values, so the style must be masked with kButtonTypeMask first.
bool isPushButtonStyle(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool isRadioButtonStyle(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The combo box's edit field in a running form: keys, Enter and Tab as in the common procedure.
LRESULT runningComboEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure) {
  HWND combo = GetParent(edit);
  HWND formWindow = GetParent(combo);
  // The form knows the combo box as its object, not the edit inside it. A combo box that is no
  // object of the form keeps its plain class behaviour.
  int index = FINDOBJECTBYWINDOW(formWindow, combo, nullptr);
  if (index < 0) return CallWindowProc(classProcedure, edit, message, wParam, lParam);
  if (message == WM_KEYDOWN) {
    // Reported before the check, so the form hears of the key even when the field refuses to be
    // left.
    reportKeyDown(formWindow, wParam);
    if (wParam == VK_RETURN || wParam == VK_TAB) {
      // Returning here swallows the key, so neither the notification nor the tab move happens
      // after a failed check.
      if (FIELDCHECKONEXIT(formWindow, formOfWindow(formWindow), edit) == 0) return 0;
      // Runs only after the check has passed; the empty target takes in all evaluated fields.
      EVALUATEFIELDS(formWindow, "");
    }
    if (wParam == VK_RETURN) {
      notifyForm(formWindow, combo, kNotifyEnter);
      // Moving the focus away and back makes the combo box finish its edit.
      SetFocus(formWindow);
      SetFocus(edit);
      return 0;
    }
    if (wParam == VK_TAB) return tabAway(formWindow, combo, index);
  } else if (message == WM_CHAR) {
    reportKey(formWindow, static_cast<WORD>(wParam));
    // The key press was handled at WM_KEYDOWN; the character that follows it would only make a
    // single-line edit beep.
    if (wParam == '\t' || wParam == '\r') return 0;
  } else if (message == WM_LBUTTONDOWN) {
    return clickAfterFocusCheck(formWindow, edit, index, GetFocus() == edit, wParam, lParam, classProcedure);
  }
  return CallWindowProc(classProcedure, edit, message, wParam, lParam);
}

}  // namespace

LRESULT BUTNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  ObjectControlState& state = objectControls();
  // Cleared on every button message, so the flag is true only from a radio button's WM_SETFOCUS
  // until the next message to a button.
  state.radioJustFocused = false;
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    DWORD type = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & kButtonTypeMask;
    bool gaining = message == WM_SETFOCUS;
    // The focused push button shows as the default button.
    if (isPushButtonStyle(type)) PostMessage(control, BM_SETSTYLE, gaining ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    if (isRadioButtonStyle(type)) state.radioJustFocused = gaining;
  }
  return CONTROLSUBCLASSPROC(control, message, wParam, lParam, savedProcedure(kClassButton));
}

LRESULT COMBONEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  if (message == WM_CTLCOLOR) {
    WORD type = HIWORD(lParam);
    // The drop-down list asks for its colours as if it were static text.
    if (type == CTLCOLOR_LISTBOX) type = CTLCOLOR_STATIC;
    HBRUSH brush = FORMCTLCOLOR(control, static_cast<HDC>(wParam), type);
    // Without a brush the message goes on to the common procedure.
    if (brush != 0) return brush;
  }
  return CONTROLSUBCLASSPROC(control, message, wParam, lParam, savedProcedure(kClassComboBox));
}

LRESULT COMBOEDNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  WNDPROC classProcedure = savedProcedure(kClassComboEdit);
  if (task().run.runMode != 0) return runningComboEdit(control, message, wParam, lParam, classProcedure);
  if (task().run.editMode != 0) {
    // Two parents up: the edit's parent is the combo box, and the form is above that.
    return designModeMessage(control, GetParent(GetParent(control)), message, wParam, lParam, classProcedure);
  }
  return CallWindowProc(classProcedure, control, message, wParam, lParam);
}

// For kinds with no extras. `cls` has to be the class the control was subclassed under, as it
// picks the saved procedure that finally gets the message.
#define PLT_PLAIN_KIND_PROCEDURE(name, cls)                                          \
  LRESULT name(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {           \
    PLT_ENTRY(0);                                                                    \
    return CONTROLSUBCLASSPROC(control, message, wParam, lParam, savedProcedure(cls)); \
  }

PLT_PLAIN_KIND_PROCEDURE(LISTBNEWPROC, kClassListBox)
PLT_PLAIN_KIND_PROCEDURE(OPTLISTNEWPROC, kClassOptionList)
PLT_PLAIN_KIND_PROCEDURE(SCROLLNEWPROC, kClassScrollBar)
PLT_PLAIN_KIND_PROCEDURE(NEWPROC, kClassEdit)
