// Setters and getters of the host interface (see host_interface.h).
#include <cstring>
#include <iterator>

#include "model/action_commands.h"
#include "model/host_interface.h"
#include "model/le_bytes.h"

namespace {

// Gives the hosts access to single fields of the calling task's state. Most entries are stamped
// out by three macros that select the task, then store or read one member; the entries written by
// hand add an index check or return a buffer. Other start-up code reads these values, so the order
// of calls matters: _INITSYS uses the application name and the edit mode.
plt::HostValues& host() { return plt::task().host; }

// T is deduced from both arguments, so the type named in a setter must be exactly the member's
// type or the macro won't compile.
template <typename T>
T store(T& field, T value) {
  field = value;
  return value;
}

// N is taken from the array itself, so the length limit follows the field when its size changes.
// The result points into the task state, and the next call for the same field overwrites the text
// it shows.
template <size_t N>
LPSTR storeText(char (&field)[N], LPCSTR text) {
  plt::putFixedText(reinterpret_cast<uint8_t*>(field), 0, N, text);
  return field;
}

}  // namespace

// A setter stores its value in the caller's state (`member` of its TaskState: a host value or
// the run state) and returns it (a text setter the stored text); a getter returns the value.
#define PLT_HOST_SETTER(name, type, member)   \
  PLT_API type name(type value) {             \
    PLT_ENTRY(0);                             \
    return store(plt::task().member, value);  \
  }
#define PLT_HOST_TEXT_SETTER(name, member)        \
  PLT_API LPSTR name(LPCSTR text) {               \
    PLT_ENTRY(nullptr);                           \
    return storeText(plt::task().member, text);   \
  }
#define PLT_HOST_GETTER(name, type, member) \
  PLT_API type name() {                     \
    PLT_ENTRY(0);                           \
    return plt::task().member;              \
  }

PLT_HOST_TEXT_SETTER(_SETCMDLINE, host.commandLine)
PLT_HOST_TEXT_SETTER(_SETAPPNAME, host.appName)
PLT_HOST_TEXT_SETTER(_SETAPPTITLE, host.appTitle)
PLT_HOST_TEXT_SETTER(_SETINFILE, host.inFile)
PLT_API LPSTR _GETPLTCMDLINE() {
  PLT_ENTRY(nullptr);
  // Hands out the stored buffer, not a copy, so a later _SETCMDLINE changes what the caller sees.
  return host().commandLine;
}

// The last argument is a path inside TaskState: host. names a host value and run. a part of the
// run state.
PLT_HOST_SETTER(_SETINSTANCE, HINSTANCE, host.instance)
PLT_HOST_SETTER(_SETVERSION, WORD, host.windowsVersion)
PLT_HOST_SETTER(_SETVIEWFORMAT, WORD, host.viewFormat)
PLT_HOST_SETTER(_SETTESTMODE, WORD, run.runMode)
PLT_HOST_GETTER(_GETTESTMODE, WORD, run.runMode)
PLT_HOST_SETTER(_SETHMAIN, HWND, host.mainWindow)
PLT_HOST_SETTER(_SETMDICURRENT, HWND, run.mdiCurrent)
PLT_HOST_GETTER(_GETMDICURRENT, HWND, run.mdiCurrent)
PLT_HOST_SETTER(_SETSTATUS, HWND, host.statusWindow)
PLT_HOST_GETTER(_GETSTATUS, HWND, host.statusWindow)
PLT_HOST_GETTER(_GETPLTORDERING, WORD, host.orderingMode)
PLT_HOST_GETTER(_GETMULTIINSTANCE, WORD, host.multiInstance)
PLT_HOST_SETTER(_SETCLASSINITIATED, WORD, host.classInitiated)
PLT_HOST_GETTER(_GETCLASSINITIATED, WORD, host.classInitiated)
PLT_HOST_SETTER(_SETTABLECLASSCREATED, WORD, host.tableClassCreated)
PLT_HOST_GETTER(_GETTABLECLASSCREATED, WORD, host.tableClassCreated)
PLT_HOST_SETTER(_SETTSTCLASSREGISTERED, WORD, host.tstClassRegistered)
PLT_HOST_GETTER(_GETTSTCLASSREGISTERED, WORD, host.tstClassRegistered)
PLT_HOST_SETTER(_SETISEDITLINEREG, WORD, host.isEditLineRegistered)
PLT_HOST_GETTER(_GETISEDITLINEREG, WORD, host.isEditLineRegistered)
PLT_HOST_SETTER(_SETDEBUGMODE, WORD, run.debugMode)
PLT_HOST_GETTER(_GETDEBUGMODE, WORD, run.debugMode)
PLT_HOST_SETTER(_SETHPLTCOMP, HWND, host.compilerWindow)
PLT_HOST_SETTER(_SETHPLXFILENAME, HGLOBAL, host.plxFileName)
PLT_HOST_GETTER(_GETHCURTESTWND, HWND, run.curTestWindow)
PLT_HOST_SETTER(_SETEXECSCRIPT, WORD, run.execScript)
PLT_HOST_GETTER(_GETEXECSCRIPT, WORD, run.execScript)
PLT_HOST_GETTER(_GETTSTWIN, HWND, run.testWindow)
PLT_HOST_SETTER(_SETHDEBUG, HGLOBAL, run.debugBlock)
PLT_HOST_SETTER(_SETTRACETYPE, WORD, run.traceType)
PLT_HOST_SETTER(_SETEDITMODE, WORD, run.editMode)
PLT_API DISPATCHPROC _SETLPDISPATCHPROC(DISPATCHPROC procedure) {
  PLT_ENTRY(nullptr);
  return store(host().dispatchProc, procedure);
}

PLT_API HWND _SETHSQLWIN(WORD index, HWND window) {
  PLT_ENTRY(0);
  // An index outside the table stores nothing and returns 0, which looks the same as storing a
  // zero handle.
  if (index >= std::size(host().sqlWindows)) return 0;
  return store(host().sqlWindows[index], window);
}
PLT_API HWND _GETHSQLWIN(WORD index) {
  PLT_ENTRY(0);
  return index < std::size(host().sqlWindows) ? host().sqlWindows[index] : 0;
}

PLT_API LPCSTR _GETCOMMANDES(WORD index) {
  PLT_ENTRY(nullptr);
  // Larger indexes share the entry at kActionCommandCount, so the name table needs one entry more
  // than that count.
  if (index > plt::kActionCommandCount) index = plt::kActionCommandCount;
  return plt::kActionCommandNames[index];
}
