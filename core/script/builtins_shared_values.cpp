// The shared named values' functions: SetString, GetString$, SetVal, GetVal, SetRecord, GetRecord.
#include "script/builtin_call.h"
#include "script/shared_values.h"

namespace plt::script {

namespace {

// SetRecord and GetRecord: the record variable popped as the second argument, 0 without one.
int16_t recordOperation(const BuiltinCall& call) {
  const BuiltinArgument& name = call[0];
  const BuiltinArgument& record = call[1];
  if (record.recordOffset < 0) return 0;
  WORD offset = static_cast<WORD>(record.recordOffset);
  const VariableBlock& variables = call.context.variables;
  return call.code == kBiSetRecord ? setSharedRecord(variables, offset, record.recordSize, name.text)
                                   : getSharedRecord(variables, offset, record.recordSize, name.text);
}

}  // namespace

namespace {

bool runSharedValueBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  BuiltinResult& r = call.result;
  switch (call.code) {
    case kBiSetString: r.number = setSharedText(a[0].text, a[1].text); return true;
    case kBiGetString: getSharedText(a[0].text, r.text); return true;
    case kBiSetVal: r.number = setSharedNumber(a[0].text, a[1].real); return true;
    case kBiGetVal: getSharedNumber(a[0].text, &r.real); return true;
    case kBiSetRecord:
    case kBiGetRecord: r.number = recordOperation(call); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kSharedValue, runSharedValueBuiltin);

}  // namespace plt::script
