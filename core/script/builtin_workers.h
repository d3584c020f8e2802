// The workers of the built-in functions, found by index: the row of a function code
// (script/builtins.h) names its worker family, and each family's run function stands in the
// table for every row of the family, so the dispatcher calls a built-in's worker with one
// indirect call.
//
// Every family registers its run function here when the library is loaded, those of the layers
// above the script engine (forms, data, designer) as well: the script engine links none of them.
// A new family is a new BuiltinFamily, the rows that name it and one registerBuiltinWorker in
// the family's file.
#pragma once

#include <array>

#include "script/builtins.h"

namespace plt::script {

struct BuiltinCall;

// A family's run function: does the built-in of the call's code and gives true, or gives false
// for a code it does not serve (the call then answers as a built-in without a worker).
using BuiltinWorker = bool (*)(BuiltinCall& call);

// Makes `worker` the worker of every function row of `family`. Cannot fail; gives true, so that
// a family's file can register from the initializer of a constant.
bool registerBuiltinWorker(BuiltinFamily family, BuiltinWorker worker);

// The workers by function code, from kFirstBuiltin on. Zero before any file starts (constant
// initialisation), so registrations may come in any order; read by the dispatcher on every call.
using BuiltinWorkerTable = std::array<BuiltinWorker, kLastBuiltin - kFirstBuiltin + 1>;
extern BuiltinWorkerTable gBuiltinWorkers;

// The worker of a function code; nullptr for a code without a row or whose family registered
// none.
inline BuiltinWorker builtinWorker(WORD code) {
  return code >= kFirstBuiltin && code <= kLastBuiltin ? gBuiltinWorkers[code - kFirstBuiltin] : nullptr;
}

}  // namespace plt::script
