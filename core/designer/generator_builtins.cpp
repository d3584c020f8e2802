// The generators' built-ins: SQLCreateScreen (a data entry form from an SQL table's description)
// and PanelCreateForm (a panel form from a form definition file).
#include "designer/generator_definition.h"
#include "forms/panels/sql_create_screen.h"
#include "script/builtin_call.h"

using namespace plt::forms;

namespace plt::script {

namespace {

bool runGeneratorBuiltin(BuiltinCall& call) {
  BuiltinResult& r = call.result;
  HWND form = call.context.formWindow;
  switch (call.code) {
    case kBiSqlCreateScreen: r.number = SQLCREATESCREEN(form, call.shortArgument(1), call[2].text, call[0].text); return true;
    case kBiPanelCreateForm: r.number = PLPANELCREATEFORM(form, call[0].text, call[1].text); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kGenerator, runGeneratorBuiltin);

}  // namespace plt::script
