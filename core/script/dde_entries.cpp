// The DDE entries for outside C libraries (see dde_entries.h): each selects the caller's task and
// calls the worker that the script built-in of the same name calls.
#include "plt_dde.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/pass_on_entry.h"
#include "model/task_state.h"
#include "script/dde_client.h"
#include "script/value_stack.h"
#include "win16.h"

using namespace plt::script;
using plt::passOn;

namespace {

// A caller's text, bounded as script texts are; a null pointer is the empty text.
std::string given(LPCSTR text) { return text != nullptr ? std::string(text, strnlen(text, kMaxText)) : std::string(); }

LONG objectLink(HWND formWindow, LPCSTR object, LPCSTR link, int format, DdeObjectMode mode) {
  PLT_ENTRY(0);
  return ddeObjectLink(formWindow, object != nullptr ? object : "", given(link).c_str(), format, mode);
}

}  // namespace

// The entries that only pass their arguments on, one row each (model/pass_on_entry.h).
// clang-format off
PLT_API HWND _PLDDEINIT(HWND, LPCSTR application, LPCSTR topic) { return passOn<HWND>(DDEINITIATE, 0, given(application).c_str(), given(topic).c_str()); }
PLT_API int16_t _PLDDETERM(HWND, HWND channel) { return passOn<int16_t>(DDETERMINATE, channel); }
PLT_API int16_t _PLDDEEXEC(HWND, HWND channel, LPCSTR command) { return passOn<int16_t>(DDESENDEXECUTE, channel, given(command).c_str()); }
PLT_API int16_t _PLDDESEND(HWND, HWND channel, LPCSTR item, LPCSTR text) { return passOn<int16_t>(DDEPOKETEXT, channel, given(item).c_str(), given(text).c_str()); }
// clang-format on

PLT_API int16_t _PLDDEUNLINK(HWND window, HWND channel) { return _PLDDETERM(window, channel); }

PLT_API int16_t _PLDDEGET(HWND, HWND channel, LPCSTR item, LPSTR buffer, LONG size) {
  PLT_ENTRY(0);
  char text[kTextSlot];
  int result = DDEREQUESTTEXT(channel, given(item).c_str(), text);
  if (buffer != nullptr && size > 0) lstrcpyn(buffer, text, static_cast<int>(std::min<LONG>(size, kTextSlot)));
  return static_cast<int16_t>(result);
}

PLT_API LONG _PLDDELINK(HWND formWindow, LPCSTR object, LPCSTR link, int16_t format) {
  return objectLink(formWindow, object, link, format, DdeObjectMode::kLink);
}

PLT_API LONG _PLDDEREQUEST(HWND formWindow, LPCSTR object, LPCSTR link, int16_t format) {
  return objectLink(formWindow, object, link, format, DdeObjectMode::kRequest);
}

PLT_API LONG _PLDDEPOKE(HWND formWindow, LPCSTR object, LPCSTR link) {
  return objectLink(formWindow, object, link, 0, DdeObjectMode::kPoke);
}

PLT_API int16_t _PLPASTELINK(HWND, LPSTR buffer) {
  PLT_ENTRY(0);
  char text[kTextSlot];
  int result = pasteLinkText(text);
  if (buffer != nullptr) lstrcpyn(buffer, text, kTextSlot);
  return static_cast<int16_t>(result);
}
