// Compiler speed: a script of 10,000 lines (procedures with loops, conditions, texts and
// built-in calls) compiled to a library; reports source lines per second.
#include <benchmark/benchmark.h>

#include <string>

#include "pls_compiler.h"

namespace {

std::string tenThousandLines() {
  std::string source;
  int lines = 0;
  for (int p = 0; lines < 10000; ++p) {
    std::string n = std::to_string(p);
    source += "SUB Proc" + n + "(a, b$)\n";
    source += "  total = 0\n";
    source += "  FOR i = 1 TO a\n";
    source += "    IF i MOD 2 = 0 THEN\n";
    source += "      total = total + i * 3 - (a \\ 2)\n";
    source += "    ELSE\n";
    source += "      t$ = LEFT$(b$, 3) + MID$(b$, 2) + STR$(i)\n";
    source += "    END IF\n";
    source += "  NEXT i\n";
    source += "  Ok = SetVal(\"~~total" + n + "\", total)\n";
    source += "END SUB\n";
    lines += 11;
  }
  return source;
}

void BM_CompileTenThousandLines(benchmark::State& state) {
  const std::string source = tenThousandLines();
  size_t lines = 0;
  for (char c : source) lines += c == '\n';
  for (auto _ : state) {
    pltcomp::Compilation c = pltcomp::compileSource(source);
    if (!c.ok) {
      state.SkipWithError(c.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(c.library.data());
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
