// The field checking built-ins: FieldEvaluate, FieldValidate, EnableChecking, DisableChecking,
// each on the field named (an empty name: every field).
#include "forms/objects/field_checking.h"
#include "script/builtin_call.h"

using namespace plt::script;

namespace plt::forms {

namespace {

bool runFieldCheckingBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const char* target = call[0].text;
  BuiltinResult& r = call.result;
  switch (call.code) {
    case kBiFieldEvaluate: r.number = EVALUATEFIELDS(form, target); return true;
    case kBiFieldValidate: r.number = SETCHECKING(form, target, 1, 1); return true;
    case kBiEnableChecking: r.number = SETCHECKING(form, target, 1, 0); return true;
    case kBiDisableChecking: r.number = SETCHECKING(form, target, 0, 0); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kFieldChecking, runFieldCheckingBuiltin);

}  // namespace plt::forms
