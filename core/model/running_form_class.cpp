// Which windows are running forms (see running_form_class.h).
#include "model/running_form_class.h"

#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {

namespace {
// Decides by class name: a live window that holds a form record passes when its class is one of
// two fixed names or the one in the host's string table.
constexpr UINT kHostStringRunningFormClass = 22;
}  // namespace

bool isRunningFormWindow(HWND window) {
  if (window == 0 || !IsWindow(window) || formOfWindow(window) == 0) return false;
  char className[32] = {};
  GetClassName(window, className, sizeof className);
  char hostClass[32] = {};
  // Without a host instance hostClass stays empty, and the last test below then ignores it.
  if (task().host.instance != 0) LoadString(task().host.instance, kHostStringRunningFormClass, hostClass, sizeof hostClass);
  return lstrcmpi(className, "PlsTst") == 0 || lstrcmpi(className, "PleTst") == 0 ||
         (hostClass[0] != '\0' && lstrcmpi(className, hostClass) == 0);
}

}  // namespace plt
