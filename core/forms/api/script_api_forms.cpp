// The exported script API's entries on objects as a whole, forms and form windows: creating,
// deleting, duplicating and copying objects, object data texts, popups and popins, the zoom flag,
// cancelling a close, MDI children, a table cell's whole text, the key state and script libraries. The built-ins of the same names reach these entries.
#include <cstring>
#include <string>

#include "forms/builtins/actions_executor.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/pass_on_entry.h"
#include "plt_script_api.h"
#include "model/add_objects.h"
#include "model/delete_objects.h"
#include "model/duplicate_objects.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "script/memory_blocks.h"
#include "script/script_libraries.h"
#include "script/script_state.h"

using namespace plt;
using namespace plt::forms;
using namespace plt::script;

namespace {

constexpr size_t kPopupFileName = 80;

// The form file name cut to 80 characters, ".PLT" added when its last part has no point.
std::string popupFileName(LPCSTR file) {
  char name[kPopupFileName + 1] = {};
  if (file != nullptr) lstrcpyn(name, file, kPopupFileName);
  std::string text = name;
  size_t last = text.find_last_of("\\/:");
  std::string leaf = last == std::string::npos ? text : text.substr(last + 1);
  if (leaf.find('.') == std::string::npos) text += ".PLT";
  return text;
}

HWND mdiClient(HWND formWindow) {
  return IsWindow(formWindow) ? static_cast<HWND>(runField(formWindow, run::kMdiClient)) : 0;
}

int16_t swapTaskFlag(bool& flag, int16_t mode) {
  int16_t previous = flag ? 1 : 0;
  flag = mode != 0;
  return previous;
}

}  // namespace

// The entries that only pass their arguments on, one row each (model/pass_on_entry.h).
// clang-format off
PLT_API int16_t _PLOBJCREATE(HWND formWindow, LPCSTR name, WORD kind, const BYTE* description) { return passOn<int16_t>(CREATEOBJECTINWINDOW, formWindow, name, kind, description); }
PLT_API int16_t _PLOBJDELETE(HWND formWindow, LPCSTR object) { return passOn<int16_t>(DELETEOBJECTBYNAME, formWindow, object); }
PLT_API int16_t _PLOBJDUPLICATE(HWND sourceWindow, LPCSTR object, HWND targetWindow, LPCSTR name, int16_t x, int16_t y) { return passOn<int16_t>(DUPLICATEOBJECT, sourceWindow, object, targetWindow, name, POINT{x, y}); }
PLT_API int16_t _PLOBJCOPYDATA(HWND formWindow, LPCSTR source, LPCSTR target) { return passOn<int16_t>(COPYDATABETWEENOBJECTS, formWindow, source, formWindow, target); }
PLT_API int16_t _PLOBJCOPYDATAW(HWND sourceWindow, LPCSTR source, HWND targetWindow, LPCSTR target) { return passOn<int16_t>(COPYDATABETWEENOBJECTS, sourceWindow, source, targetWindow, target); }
PLT_API int16_t _PLGETPAINTINFOS(HWND, void* buffer) { return passOn<int16_t>(GETPAINTINFOS, static_cast<uint8_t*>(buffer)); }
PLT_API int16_t _PLMDICLOSE(HWND formWindow) { return passOn<int16_t>(MDIWINDOWCMD, formWindow, WM_MDIDESTROY, 1); }
PLT_API int16_t _PLMDICLOSEALL(HWND formWindow) { return passOn<int16_t>(MDIWINDOWCMD, formWindow, WM_MDIDESTROY, 0); }
PLT_API LONG _PLMDISETBARSSIZE(HWND formWindow, int16_t top, int16_t bottom) { return passOn<LONG>(SETMDIBARSIZES, formWindow, top, bottom); }
PLT_API int16_t _PLLOADPLXLIBRARY(LPCSTR file) { return passOn<int16_t>(LOADSCRIPTLIBRARY, file); }
PLT_API int16_t _PLFREEPLXLIBRARY(LPCSTR file) { return passOn<int16_t>(FREESCRIPTLIBRARY, file); }
// clang-format on

// The zoom flag is the caller's task's own.
PLT_API int16_t _PLWINZOOM(int16_t mode) {
  PLT_ENTRY(0);
  return swapTaskFlag(scriptState().zoomEffect, mode);
}

PLT_API int16_t _PLOBJSETDATATEXT(HWND formWindow, LPCSTR object, const void* bytes, LONG size) {
  PLT_ENTRY(0);
  if (formWindow == 0) return 0;
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  // The size counts the terminating NUL: the last byte becomes 0 whatever the caller gave.
  HGLOBAL block = size > 0 && bytes != nullptr ? NEWDATAHANDLEFROMBYTES(bytes, static_cast<DWORD>(size)) : 0;
  if (platform::LockedBlock<char> p(block); p) p[size - 1] = '\0';
  _SETDATA(formWindow, found.index, block, kDataText, 0);
  return 1;
}

PLT_API LONG _PLOBJGETDATATEXTLEN(HWND formWindow, LPCSTR object) {
  PLT_ENTRY(0);
  ObjectRef found = formWindow != 0 ? findObjectRef(formWindow, object) : ObjectRef{};
  return found ? GETOBJECTDATATEXTLENGTH(formWindow, found.index) : 0;
}

PLT_API LONG _PLOBJGETDATATEXT(HWND formWindow, LPCSTR object, LPSTR buffer) {
  PLT_ENTRY(0);
  ObjectRef found = formWindow != 0 ? findObjectRef(formWindow, object) : ObjectRef{};
  if (!found) return 0;
  // The caller's buffer holds the length that _PLOBJGETDATATEXTLEN gave.
  WORD size = GETOBJECTDATATEXTLENGTH(formWindow, found.index);
  return size != 0 ? GETOBJECTDATATEXTINTO(formWindow, found.index, buffer, size) : 0;
}

PLT_API HWND _PLWINPOPUP(HWND formWindow, WORD objectId, LPCSTR formFile) {
  PLT_ENTRY(0);
  int16_t index = OBJECTINDEXFROMID(formOfWindow(formWindow), objectId);
  return openPopupForm(formWindow, index < 0 ? 0 : index, popupFileName(formFile).c_str(), 1);
}

PLT_API HWND _PLWINPOPIN(HWND formWindow, LPCSTR object, LPCSTR formFile) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  return openPopupForm(formWindow, found.index, popupFileName(formFile).c_str(), found ? 2 : 1);
}

PLT_API int16_t _PLCANCELCLOSE(HWND formWindow) {
  PLT_ENTRY(0);
  if (IsWindow(formWindow)) setRunField(formWindow, run::kCancelClose, 1);
  return 1;
}

PLT_API HWND _PLMDIGETACTIVE(HWND formWindow) {
  PLT_ENTRY(0);
  HWND client = mdiClient(formWindow);
  return client != 0 ? static_cast<HWND>(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0))) : 0;
}

PLT_API LONG _PLMDIACTIVATE(HWND formWindow, HWND child) {
  PLT_ENTRY(0);
  HWND client = mdiClient(formWindow);
  return client != 0 && IsWindow(child) ? static_cast<LONG>(SendMessage(client, WM_MDIACTIVATE, child, 0)) : 0;
}

PLT_API int16_t _PLMDISHOW(HWND formWindow, HWND child, LONG option) {
  PLT_ENTRY(0);
  if (!IsWindow(child)) return 0;
  HWND client = mdiClient(formWindow);
  switch (option) {
    case 1:
      if (IsWindowVisible(child) && client != 0) return static_cast<int16_t>(SendMessage(client, WM_MDIRESTORE, child, 0));
      ShowWindow(child, SW_SHOWNORMAL);
      return 1;
    case 2: ShowWindow(child, SW_SHOWMINIMIZED); return 1;
    case 3:
      if (!IsWindowVisible(child)) ShowWindow(child, SW_SHOW);
      return client != 0 ? static_cast<int16_t>(SendMessage(client, WM_MDIMAXIMIZE, child, 0)) : 0;
    default: return 0;
  }
}

PLT_API HGLOBAL _PLGETTABLELONGCELL(HWND formWindow, LPCSTR table, int16_t row, int16_t column) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, table);
  if (!found || found.kind != kKindTable) return 0;
  KindAnswer answer;
  return askKind(found, KindCall{kKindLongCellText, row, column}, answer) ? answer.handle : 0;
}

PLT_API int16_t _PLGETKEYSTATE(int16_t virtualKey) {
  PLT_ENTRY(0);
  return (GetKeyState(virtualKey) & 0x8000) != 0 ? 1 : 0;
}

namespace plt::forms {

// The built-ins whose workers are the entries above.
namespace {

bool runFormApiBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  auto window = [&](size_t i) { return static_cast<HWND>(a[i].number); };
  switch (call.code) {
    case kBiWinPopin: r = _PLWINPOPIN(form, a[0].text, a[1].text); return true;
    case kBiWinClose: r = _PLWINCLOSE(window(0)); return true;
    case kBiObjCreate: {
      // The name and the kind come from the description at the far address given; address 0
      // adds a nameless rectangle of the default size. An address that does not hold a whole
      // description adds nothing.
      if (a[0].number == 0) {
        r = _PLOBJCREATE(form, nullptr, 0, nullptr);
        return true;
      }
      FarBytes description(a[0].number, description::kSize);
      r = description.get() != nullptr ? _PLOBJCREATE(form, nullptr, 0, description.get()) : 0;
      return true;
    }
    case kBiObjDelete: r = _PLOBJDELETE(form, a[0].text); return true;
    case kBiObjSetDataText:
      r = _PLOBJSETDATATEXT(form, a[0].text, a[1].text, static_cast<LONG>(std::strlen(a[1].text) + 1));
      return true;
    case kBiObjGetDataTextLen: r = _PLOBJGETDATATEXTLEN(form, a[0].text); return true;
    case kBiObjGetDataText: {
      // The text and its NUL go to the far address given, cut to the size given.
      ObjectRef found = findObjectRef(form, a[0].text);
      if (!found || a[2].number <= 0) return true;
      std::string text(static_cast<size_t>(std::min<int32_t>(a[2].number, 65535)), '\0');
      WORD written = GETOBJECTDATATEXTINTO(form, found.index, text.data(), static_cast<WORD>(text.size()));
      r = written != 0 && writeFarBytes(a[1].number, text.data(), written) ? written : 0;
      return true;
    }
    case kBiCancelClose: r = _PLCANCELCLOSE(form); return true;
    case kBiMdiCloseAll: r = _PLMDICLOSEALL(form); return true;
    case kBiMdiClose: r = _PLMDICLOSE(form); return true;
    case kBiMdiGetActive: r = _PLMDIGETACTIVE(form); return true;
    case kBiMdiActivate: r = _PLMDIACTIVATE(form, window(0)); return true;
    case kBiMdiShow: r = _PLMDISHOW(form, window(0), a[1].number); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kFormApi, runFormApiBuiltin);

}  // namespace plt::forms
