// The script interpreter side by side with Lua 5.4 and Python 3: the same small programs, compiled
// by PLTCOMP and run through RUNSCRIPT, then run by lua5.4 and python3 in the same repetition.
// Each repetition reports the ratios x_lua and x_python (our processor time over theirs, their
// start-up time taken off; below 1 means we are faster); the median of seven repetitions is the
// figure. Processor time keeps the ratios steady on a loaded machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/task_state.h"
#include "peer_timing.h"
#include "pls_compiler.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  const char* script;  // runs as the procedure Bench
  const char* lua;
  const char* python;
};

const Program kPrograms[] = {
    {"Fib30",
     "FUNCTION Fib(n AS LONG) AS LONG\n"
     "  IF n < 2 THEN\n    Fib = n\n  ELSE\n    Fib = Fib(n - 1) + Fib(n - 2)\n  END IF\n"
     "END FUNCTION\n"
     "SUB Bench()\n  r = Fib(30)\nEND SUB\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local r = fib(30)\n",
     "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\nr = fib(30)\n"},
    {"ForSum20M",
     "SUB Bench()\n  total = 0\n  FOR i = 1 TO 20000000\n    total = total + i\n  NEXT i\nEND SUB\n",
     "local total = 0\nfor i = 1, 20000000 do total = total + i end\n",
     "def bench():\n    total = 0\n    for i in range(1, 20000001):\n        total = total + i\nbench()\n"},
    {"WhileSum20M",
     "SUB Bench()\n  total = 0\n  i = 1\n  WHILE i <= 20000000\n    total = total + i\n    i = i + 1\n  WEND\nEND SUB\n",
     "local total, i = 0, 1\nwhile i <= 20000000 do total = total + i; i = i + 1 end\n",
     "def bench():\n    total = 0\n    i = 1\n    while i <= 20000000:\n        total = total + i\n        i = i + 1\nbench()\n"},
    {"NestedReal2M",
     "SUB Bench()\n  x# = 0\n  FOR i = 1 TO 2000\n    FOR j = 1 TO 1000\n      x# = x# + i * 0.5 - j / 3.0\n"
     "    NEXT j\n  NEXT i\nEND SUB\n",
     "local x = 0.0\nfor i = 1, 2000 do for j = 1, 1000 do x = x + i * 0.5 - j / 3.0 end end\n",
     "def bench():\n    x = 0.0\n    for i in range(1, 2001):\n        for j in range(1, 1001):\n"
     "            x = x + i * 0.5 - j / 3.0\nbench()\n"},
    {"FunctionCall5M",
     "FUNCTION Twice(n AS LONG) AS LONG\n  Twice = n + n\nEND FUNCTION\n"
     "SUB Bench()\n  total = 0\n  FOR i = 1 TO 5000000\n    total = total + Twice(i)\n  NEXT i\nEND SUB\n",
     "local function twice(n) return n + n end\nlocal total = 0\n"
     "for i = 1, 5000000 do total = total + twice(i) end\n",
     "def twice(n):\n    return n + n\ndef bench():\n    total = 0\n    for i in range(1, 5000001):\n"
     "        total = total + twice(i)\nbench()\n"},
    {"AppendText1M",
     "SUB Bench()\n  t$ = \"\"\n  FOR i = 1 TO 1000000\n    t$ = t$ + \"ab\"\n    IF LEN(t$) > 200 THEN t$ = \"\"\n"
     "  NEXT i\nEND SUB\n",
     "local t = \"\"\nfor i = 1, 1000000 do t = t .. \"ab\"; if #t > 200 then t = \"\" end end\n",
     "def bench():\n    t = \"\"\n    for i in range(1, 1000001):\n        t = t + \"ab\"\n        if len(t) > 200:\n"
     "            t = \"\"\nbench()\n"},
};

const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path made = fs::temp_directory_path() / ("plt_script_bench_" + std::to_string(getpid()));
    fs::create_directories(made);
    std::atexit([] { fs::remove_all(workDir()); });
    return made;
  }();
  return dir;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
  fs::path path = workDir() / name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// The peer's time for `source`, less its time for an empty program; negative when it is missing.
double peerSeconds(const std::string& interpreter, const std::string& name, const char* source) {
  if (!bench::haveTool(interpreter)) return -1.0;
  std::string program = writeFile(name, source), empty = writeFile("empty_" + name, "");
  double run = bench::commandCpuSeconds(interpreter + " '" + program + "'");
  double startup = bench::commandCpuSeconds(interpreter + " '" + empty + "'");
  return run < 0 || startup < 0 ? -1.0 : run - startup;
}

void runProgram(benchmark::State& state, const Program& program) {
  pltcomp::Compilation compiled = pltcomp::compileSource(program.script);
  if (!compiled.ok) {
    state.SkipWithError(("the script does not compile: " + compiled.message).c_str());
    return;
  }
  plt::TaskScope scope;
  std::string library = writeFile(std::string(program.name) + ".PLX",
                                  std::string(compiled.library.begin(), compiled.library.end()));
  // The library is read before the clock starts, as the peers' start-up time is taken off theirs.
  if (ADDSCRIPTLIBRARY(library.c_str()) < 0) {
    state.SkipWithError("the library does not load");
    return;
  }
  double ours = 0.0;
  unsigned long long instructions = 0;
  for (auto _ : state) {
    plt::script::setInstructionLimit(0);
    double start = bench::threadCpuSeconds();
    WORD ran = RUNSCRIPT(0, 0, 0, "", "", "Bench", 1, library.c_str(), 0, nullptr, nullptr);
    ours += bench::threadCpuSeconds() - start;
    instructions += plt::script::instructionsExecuted();
    if (ran != 1) state.SkipWithError("the procedure did not run to its end");
  }
  RELEASESCRIPTRESOURCES();
  ours /= static_cast<double>(state.iterations());
  state.counters["M_instructions"] = static_cast<double>(instructions) / 1e6 / static_cast<double>(state.iterations());
  double lua = peerSeconds("/usr/bin/lua5.4", std::string(program.name) + ".lua", program.lua);
  double python = peerSeconds("/usr/bin/python3", std::string(program.name) + ".py", program.python);
  if (lua > 0) state.counters["x_lua"] = ours / lua;
  if (python > 0) state.counters["x_python"] = ours / python;
}

const bool kRegistered = [] {
  for (const Program& program : kPrograms) {
    benchmark::RegisterBenchmark(program.name, [&program](benchmark::State& state) { runProgram(state, program); })
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
