// The table of built-in workers (see builtin_workers.h).
#include "script/builtin_workers.h"

namespace plt::script {

constinit BuiltinWorkerTable gBuiltinWorkers{};

bool registerBuiltinWorker(BuiltinFamily family, BuiltinWorker worker) {
  for (size_t i = 0; i < std::size(kBuiltinFunctions); ++i) {
    if (kBuiltinFunctions[i].family == family) gBuiltinWorkers[i] = worker;
  }
  return true;
}

}  // namespace plt::script
