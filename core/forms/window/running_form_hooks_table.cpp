// Running forms fill, when the library is loaded, the table of hooks through which the layers
// below them (the form model and the script engine) reach them: see model/running_form_hooks.h.
#include "forms/builtins/actions_executor.h"
#include "forms/window/running_forms.h"
#include "model/running_form_hooks.h"

namespace plt::forms {
namespace {

const bool kHooksRegistered = [] {
  RunningFormHooks& hooks = runningFormHooks();
  hooks.fileName = runFileName;
  hooks.executeCommand = EXECFORMCOMMAND;
  hooks.openPopupForm = openPopupForm;
  return true;
}();

}  // namespace
}  // namespace plt::forms
