// Compiler speed: a script of 10,000 lines (procedures with loops, conditions, texts and
// built-in calls) compiled; reports source lines per second. A library's code block holds at
// most about 16,000 instructions, so the script is compiled as ten libraries of 1,000 lines.
// And a record type of 1,000 to 16,000 fields, whose time grows with the number of fields.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pls_compiler.h"

namespace {

std::string thousandLines(int part) {
  std::string source;
  int lines = 0;
  for (int p = part * 100; lines < 1000; ++p) {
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
  std::vector<std::string> parts;
  size_t lines = 0;
  for (int part = 0; part < 10; ++part) {
    parts.push_back(thousandLines(part));
    for (char c : parts.back()) lines += c == '\n';
  }
  for (auto _ : state) {
    for (const std::string& source : parts) {
      pltcomp::Compilation c = pltcomp::compileSource(source);
      if (!c.ok) {
        state.SkipWithError(c.message.c_str());
        return;
      }
      benchmark::DoNotOptimize(c.library.data());
    }
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_CompileWideType(benchmark::State& state) {
  std::string source = "TYPE Wide\n";
  for (int64_t k = 0; k < state.range(0); ++k) source += "  field" + std::to_string(k) + " AS LONG\n";
  source += "END TYPE\nDIM w AS Wide\nSUB A()\n  w.field0 = 1\nEND SUB\n";
  for (auto _ : state) {
    pltcomp::Compilation c = pltcomp::compileSource(source);
    if (!c.ok) {
      state.SkipWithError(c.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(c.library.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileWideType)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
