// Setters and getters of the host interface (see host_interface.h).
#include <cstring>
#include <iterator>

#include "model/action_commands.h"
#include "model/host_interface.h"
#include "model/le_bytes.h"

namespace {

plt::HostValues& host() { return plt::task().host; }

template <typename T>
T store(T& field, T value) {
  field = value;
  return value;
}

template <size_t N>
LPSTR storeText(char (&field)[N], LPCSTR text) {
  plt::putFixedText(reinterpret_cast<uint8_t*>(field), 0, N, text);
  return field;
}

}  // namespace

// A setter stores its value in the caller's state and returns it (a text setter the stored
// text); a getter returns the value.
#define PLT_HOST_SETTER(name, type, field) \
  PLT_API type name(type value) {          \
    PLT_ENTRY(0);                          \
    return store(host().field, value);     \
  }
#define PLT_HOST_TEXT_SETTER(name, field) \
  PLT_API LPSTR name(LPCSTR text) {       \
    PLT_ENTRY(nullptr);                   \
    return storeText(host().field, text); \
  }
#define PLT_HOST_GETTER(name, type, field) \
  PLT_API type name() {                    \
    PLT_ENTRY(0);                          \
    return host().field;                   \
  }

PLT_HOST_TEXT_SETTER(_SETCMDLINE, commandLine)
PLT_HOST_TEXT_SETTER(_SETAPPNAME, appName)
PLT_HOST_TEXT_SETTER(_SETAPPTITLE, appTitle)
PLT_HOST_TEXT_SETTER(_SETINFILE, inFile)
PLT_API LPSTR _GETPLTCMDLINE() {
  PLT_ENTRY(nullptr);
  return host().commandLine;
}

PLT_HOST_SETTER(_SETINSTANCE, HINSTANCE, instance)
PLT_HOST_SETTER(_SETVERSION, WORD, windowsVersion)
PLT_HOST_SETTER(_SETVIEWFORMAT, WORD, viewFormat)
PLT_HOST_SETTER(_SETTESTMODE, WORD, runMode)
PLT_HOST_GETTER(_GETTESTMODE, WORD, runMode)
PLT_HOST_SETTER(_SETHMAIN, HWND, mainWindow)
PLT_HOST_SETTER(_SETMDICURRENT, HWND, mdiCurrent)
PLT_HOST_GETTER(_GETMDICURRENT, HWND, mdiCurrent)
PLT_HOST_SETTER(_SETSTATUS, HWND, statusWindow)
PLT_HOST_GETTER(_GETSTATUS, HWND, statusWindow)
PLT_HOST_GETTER(_GETPLTORDERING, WORD, orderingMode)
PLT_HOST_GETTER(_GETMULTIINSTANCE, WORD, multiInstance)
PLT_HOST_SETTER(_SETCLASSINITIATED, WORD, classInitiated)
PLT_HOST_GETTER(_GETCLASSINITIATED, WORD, classInitiated)
PLT_HOST_SETTER(_SETTABLECLASSCREATED, WORD, tableClassCreated)
PLT_HOST_GETTER(_GETTABLECLASSCREATED, WORD, tableClassCreated)
PLT_HOST_SETTER(_SETTSTCLASSREGISTERED, WORD, tstClassRegistered)
PLT_HOST_GETTER(_GETTSTCLASSREGISTERED, WORD, tstClassRegistered)
PLT_HOST_SETTER(_SETISEDITLINEREG, WORD, isEditLineRegistered)
PLT_HOST_GETTER(_GETISEDITLINEREG, WORD, isEditLineRegistered)
PLT_HOST_SETTER(_SETDEBUGMODE, WORD, debugMode)
PLT_HOST_GETTER(_GETDEBUGMODE, WORD, debugMode)
PLT_HOST_SETTER(_SETHPLTCOMP, HWND, compilerWindow)
PLT_HOST_SETTER(_SETHPLXFILENAME, HGLOBAL, plxFileName)
PLT_HOST_GETTER(_GETHCURTESTWND, HWND, curTestWindow)
PLT_HOST_SETTER(_SETEXECSCRIPT, WORD, execScript)
PLT_HOST_GETTER(_GETEXECSCRIPT, WORD, execScript)
PLT_HOST_GETTER(_GETTSTWIN, HWND, testWindow)
PLT_HOST_SETTER(_SETHDEBUG, HGLOBAL, debugBlock)
PLT_HOST_SETTER(_SETTRACETYPE, WORD, traceType)
PLT_HOST_SETTER(_SETEDITMODE, WORD, editMode)
PLT_API DISPATCHPROC _SETLPDISPATCHPROC(DISPATCHPROC procedure) {
  PLT_ENTRY(nullptr);
  return store(host().dispatchProc, procedure);
}

PLT_API HWND _SETHSQLWIN(WORD index, HWND window) {
  PLT_ENTRY(0);
  if (index >= std::size(host().sqlWindows)) return 0;
  return store(host().sqlWindows[index], window);
}
PLT_API HWND _GETHSQLWIN(WORD index) {
  PLT_ENTRY(0);
  return index < std::size(host().sqlWindows) ? host().sqlWindows[index] : 0;
}

PLT_API LPCSTR _GETCOMMANDES(WORD index) {
  PLT_ENTRY(nullptr);
  if (index > plt::kActionCommandCount) index = plt::kActionCommandCount;
  return plt::kActionCommandNames[index];
}
