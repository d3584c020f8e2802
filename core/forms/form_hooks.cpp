// The registration table of the running forms' hooks (see form_hooks.h).
#include "forms/form_hooks.h"

namespace plt {

namespace {
FormHookProc gHooks[static_cast<int>(FormHook::kCount)] = {};
}  // namespace

void registerFormHook(FormHook hook, FormHookProc proc) { gHooks[static_cast<int>(hook)] = proc; }

void runFormHook(FormHook hook, HWND formWindow, LPARAM value) {
  if (FormHookProc proc = gHooks[static_cast<int>(hook)]) proc(formWindow, value);
}

}  // namespace plt
