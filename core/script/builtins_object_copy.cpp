// The built-ins that copy objects and forms: OBJCopyData and OBJCopyDataW (an object's data into
// another object), OBJDuplicate (an object as a new object) and SavePltFile (the form to a form
// file). A form window given as 0 stands for the run's own form.
#include "model/duplicate_objects.h"
#include "model/form_file_writer.h"
#include "model/object_data.h"
#include "script/builtin_call.h"
#include "win16.h"

namespace plt::script {

namespace {

HWND formWindowArgument(const BuiltinCall& call, size_t index) {
  auto window = static_cast<HWND>(call[index].number);
  return window != 0 ? window : call.context.formWindow;
}

}  // namespace

namespace {

bool runObjectCopyBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  switch (call.code) {
    case kBiObjCopyData: {
      // Within one form: the first window serves both objects.
      HWND form = formWindowArgument(a, 0);
      r = COPYDATABETWEENOBJECTS(form, a[1].text, form, a[3].text);
      return true;
    }
    case kBiObjCopyDataW:
      r = COPYDATABETWEENOBJECTS(formWindowArgument(a, 0), a[1].text, formWindowArgument(a, 2), a[3].text);
      return true;
    case kBiObjDuplicate:
      r = DUPLICATEOBJECT(formWindowArgument(a, 0), a[1].text, static_cast<HWND>(a[2].number), a[3].text,
                          POINT{a.shortArgument(4), a.shortArgument(5)});
      return true;
    case kBiSavePltFile: {
      char name[kTextSlot];
      lstrcpyn(name, a[0].text, sizeof name);
      r = PLSAVEPLTFILE(call.context.formWindow, name);
      return true;
    }
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kObjectCopy, runObjectCopyBuiltin);

}  // namespace plt::script
