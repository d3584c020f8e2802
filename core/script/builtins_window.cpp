// The built-ins that open running forms from a script: WinPopup.
#include "model/running_form_hooks.h"
#include "script/builtin_call.h"

namespace plt::script {

bool runWindowBuiltin(BuiltinCall& call) {
  switch (call.code) {
    case kBiWinPopup:
      // A popup zooming from the current object; the new window, 0 when the form did not open.
      call.result.number = openPopupFormWindow(call.context.formWindow, call.context.objectIndex, call[0].text, 1);
      return true;
    default: return false;
  }
}

}  // namespace plt::script
