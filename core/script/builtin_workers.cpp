// The table of built-in workers (see builtin_workers.h).
#include "script/builtin_workers.h"

#include <array>

namespace plt::script {

namespace {

using WorkerTable = std::array<BuiltinWorker, kLastBuiltin - kFirstBuiltin + 1>;

// Filled while the library is loaded, in whatever order its files start.
WorkerTable& workers() {
  static WorkerTable table{};
  return table;
}

}  // namespace

bool registerBuiltinWorker(BuiltinFamily family, BuiltinWorker worker) {
  WorkerTable& table = workers();
  for (size_t i = 0; i < std::size(kBuiltinFunctions); ++i) {
    if (kBuiltinFunctions[i].family == family) table[i] = worker;
  }
  return true;
}

BuiltinWorker builtinWorker(WORD code) {
  return builtinFunction(code) != nullptr ? workers()[code - kFirstBuiltin] : nullptr;
}

}  // namespace plt::script
