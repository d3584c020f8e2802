// The shared data field editor let go when the field it edits is released (FREEFIELDVALUE): it is
// hidden, keeps nothing to store, and no longer names the field's object, whose id a new object
// may get.
#include "forms/window/running_forms.h"
#include "model/running_form_hooks.h"

namespace plt::forms {
namespace {

void detachFieldEditor(HWND formWindow, HGLOBAL props) {
  if (props == 0 || !isRunningForm(formWindow) || runField(formWindow, run::kEditedField) != props) return;
  setRunField(formWindow, run::kEditedField, 0);
  auto editor = static_cast<HWND>(runField(formWindow, run::kFieldEditor));
  if (editor == 0) return;
  SendMessage(editor, EM_SETMODIFY, 0, 0);
  SetWindowWord(editor, GWW_ID, 0);
  if (GetFocus() == editor) SetFocus(formWindow);
  ShowWindow(editor, SW_HIDE);
}

const bool kHookRegistered = (runningFormHooks().detachFieldEditor = detachFieldEditor, true);

}  // namespace
}  // namespace plt::forms
