// The registration table of the running forms' hooks (see form_hooks.h).
#include "forms/window/form_hooks.h"

namespace plt::forms {

namespace {
FormHookProc gHooks[static_cast<int>(FormHook::kCount)] = {};
}  // namespace

FormHookProc registerFormHook(FormHook hook, FormHookProc proc) {
  FormHookProc previous = gHooks[static_cast<int>(hook)];
  gHooks[static_cast<int>(hook)] = proc;
  return previous;
}

void runFormHook(FormHook hook, HWND formWindow, LPARAM value) {
  if (FormHookProc proc = gHooks[static_cast<int>(hook)]) proc(formWindow, value);
}

}  // namespace plt::forms
