// The built-ins of a script's form windows: WinPopup opens a form, GetPaintInfos reads the paint
// being handled, MDISetBarsSize lays out an MDI frame's bars.
#include "model/running_form_hooks.h"
#include "script/builtin_call.h"
#include "script/memory_blocks.h"

namespace plt::script {

namespace {
constexpr size_t kPaintInfoSize = 32;
}  // namespace

namespace {

bool runWindowBuiltin(BuiltinCall& call) {
  switch (call.code) {
    case kBiWinPopup:
      // A popup zooming from the current object; the new window, 0 when the form did not open.
      call.result.number = openPopupFormWindow(call.context.formWindow, call.context.objectIndex, call[0].text, 1);
      return true;
    case kBiGetPaintInfos: {
      // The 32 bytes of the paint being handled go to the buffer at the far address given.
      uint8_t info[kPaintInfoSize] = {};
      auto read = runningFormHooks().paintInfo;
      call.result.number = read != nullptr && read(info) != 0 && writeFarBytes(call[0].number, info, sizeof info) ? 1 : 0;
      return true;
    }
    case kBiMdiSetBarsSize: {
      auto layOut = runningFormHooks().setMdiBarSizes;
      call.result.number = layOut != nullptr ? static_cast<int32_t>(layOut(call.context.formWindow, call.shortArgument(0),
                                                                           call.shortArgument(1)))
                                             : 0;
      return true;
    }
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kWindow, runWindowBuiltin);

}  // namespace plt::script
