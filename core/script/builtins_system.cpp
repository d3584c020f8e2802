// The system functions the dispatcher serves without an object: FILE$, MessageBox, GetTitle$,
// WinZoom, WinGetParent, SQLSetTitles, GetKeyState, LoadLibrary, FreeLibrary, GetCmdLine$,
// LoadPlxLibrary and FreePlxLibrary.
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "script/message_wait.h"
#include "script/script_libraries.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::script {

namespace {

constexpr DWORD kMessageBoxPumpMs = 200;

// Sets a task flag to the argument's truth and gives its previous value.
int32_t swapFlag(bool& flag, int32_t value) {
  int32_t previous = flag ? 1 : 0;
  flag = value != 0;
  return previous;
}

}  // namespace

namespace {

bool runSystemBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  BuiltinResult& r = call.result;
  switch (call.code) {
    case kBiFile: {
      OFSTRUCT ofs{};
      if (a[0].text[0] != '\0' && OpenFile(a[0].text, &ofs, OF_EXIST) != HFILE_ERROR) {
        lstrcpyn(r.text, ofs.szPathName, kTextSlot);
      }
      return true;
    }
    case kBiMessageBox: {
      // One box of this built-in at a time: a second call while it is open answers 0. The task's
      // messages flow for a moment first.
      if (scriptState().messageBoxOpen) return true;
      scriptState().messageBoxOpen = true;
      pumpMessagesFor(kMessageBoxPumpMs);
      r.number = MessageBox(0, a[0].text, a[1].text, static_cast<UINT>(a[2].number) | MB_TASKMODAL);
      scriptState().messageBoxOpen = false;
      return true;
    }
    case kBiGetTitle:
      if (IsWindow(call.context.formWindow)) GetWindowText(call.context.formWindow, r.text, kTextSlot);
      return true;
    case kBiWinZoom: r.number = swapFlag(scriptState().zoomEffect, a[0].number); return true;
    case kBiWinGetParent: {
      HWND window = static_cast<HWND>(a[0].number);
      r.number = IsWindow(window) ? GetParent(window) : 0;
      return true;
    }
    case kBiSqlSetTitles: r.number = swapFlag(scriptState().sqlTitles, a[0].number); return true;
    case kBiGetKeyState: r.number = (GetKeyState(a[0].number) & 0x8000) ? 1 : 0; return true;
    case kBiLoadLibrary: {
      HINSTANCE module = LoadLibrary(a[0].text);
      r.number = module < 32 ? 0 : module;
      return true;
    }
    case kBiFreeLibrary:
      if (static_cast<uint32_t>(a[0].number) >= 32 && static_cast<uint32_t>(a[0].number) <= 0xFFFF) {
        FreeLibrary(static_cast<HINSTANCE>(a[0].number));
        r.number = 1;
      }
      return true;
    case kBiGetCmdLine: lstrcpyn(r.text, task().host.commandLine, kTextSlot); return true;
    case kBiLoadPlxLibrary: r.number = LOADSCRIPTLIBRARY(a[0].text); return true;
    case kBiFreePlxLibrary: r.number = FREESCRIPTLIBRARY(a[0].text); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kSystem, runSystemBuiltin);

}  // namespace plt::script
