// A declared procedure of a native library called from a compiled script in a loop: 10,000
// calls of the date library's YMDTOJUL (three numbers by value, one by reference); reports calls
// per second. Each call loads and frees the library, as declared calls do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/task_state.h"
#include "pls_compiler.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "win16.h"

namespace {

constexpr int kCalls = 10000;

const char* const kScript =
    "DECLARE FUNCTION YmdToJul LIB \"PLDATE.DLL\" ALIAS \"YMDTOJUL\" (y AS INTEGER, m AS INTEGER, d AS INTEGER, "
    "b AS INTEGER, BYREF n AS LONG) AS INTEGER\n"
    "SUB Bench()\n  FOR i = 1 TO 10000\n    ok% = YmdToJul(2024, 2, 29, 1900, n&)\n  NEXT i\nEND SUB\n";

void DeclaredCalls(benchmark::State& state) {
  pltcomp::Compilation compiled = pltcomp::compileSource(kScript);
  if (!compiled.ok) {
    state.SkipWithError(("the script does not compile: " + compiled.message).c_str());
    return;
  }
  plt::TaskScope scope;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plt_declared_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string library = (dir / "DECLARED.PLX").string();
  std::ofstream(library, std::ios::binary)
      .write(reinterpret_cast<const char*>(compiled.library.data()), static_cast<std::streamsize>(compiled.library.size()));
  for (auto _ : state) {
    if (RUNSCRIPT(0, 0, 0, "", "", "Bench", 1, library.c_str(), 0, nullptr, nullptr) != 1) {
      state.SkipWithError("the procedure did not run to its end");
      break;
    }
  }
  RELEASESCRIPTRESOURCES();
  std::filesystem::remove_all(dir);
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(kCalls) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DeclaredCalls)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
