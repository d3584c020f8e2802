// The script interpreter side by side with Lua 5.4, LuaJIT's interpreter (-joff) and Python 3: the
// same small programs, compiled by PLTCOMP and run through RUNSCRIPT, then run by each peer in the
// same repetition. Each repetition is a pair (the script, then the peers) and reports the ratios
// x_lua, x_luajit and x_python (our processor time over theirs, their start-up time, the median of
// seven empty runs, taken off; below 1 means we are faster); the median of eleven repetitions is
// the figure. Every peer's printed result is checked against the script's (a LONG modulo 2^32).
// Processor time keeps the ratios steady on a loaded machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "model/task_state.h"
#include "peer_timing.h"
#include "pls_compiler.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "script/shared_values.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

// What a program leaves: a LONG (compared modulo 2^32, as LONG arithmetic wraps and the peers'
// does not), a double (compared exactly: the peers compute it in the same order) or a text.
enum class ResultKind { kLong, kReal, kText };

struct Program {
  const char* name;
  const char* script;  // runs as the procedure Bench, which leaves its result as the shared value "result"
  const char* lua;     // runs under Lua 5.4 and LuaJIT alike, and prints its result
  const char* python;  // prints its result
  ResultKind kind;
};

const Program kPrograms[] = {
    {"Fib30",
     "FUNCTION Fib(n AS LONG) AS LONG\n"
     "  IF n < 2 THEN\n    Fib = n\n  ELSE\n    Fib = Fib(n - 1) + Fib(n - 2)\n  END IF\n"
     "END FUNCTION\n"
     "SUB Bench()\n  r = Fib(30)\n  SetVal \"result\", r\nEND SUB\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local r = fib(30)\nio.write(string.format(\"%.0f\", r))\n",
     "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\nr = fib(30)\nprint(r)\n",
     ResultKind::kLong},
    {"ForSum20M",
     "SUB Bench()\n  total = 0\n  FOR i = 1 TO 20000000\n    total = total + i\n  NEXT i\n"
     "  SetVal \"result\", total\nEND SUB\n",
     "local total = 0\nfor i = 1, 20000000 do total = total + i end\nio.write(string.format(\"%.0f\", total))\n",
     "def bench():\n    total = 0\n    for i in range(1, 20000001):\n        total = total + i\n    print(total)\nbench()\n",
     ResultKind::kLong},
    {"WhileSum20M",
     "SUB Bench()\n  total = 0\n  i = 1\n  WHILE i <= 20000000\n    total = total + i\n    i = i + 1\n  WEND\n"
     "  SetVal \"result\", total\nEND SUB\n",
     "local total, i = 0, 1\nwhile i <= 20000000 do total = total + i; i = i + 1 end\n"
     "io.write(string.format(\"%.0f\", total))\n",
     "def bench():\n    total = 0\n    i = 1\n    while i <= 20000000:\n        total = total + i\n        i = i + 1\n"
     "    print(total)\nbench()\n",
     ResultKind::kLong},
    {"NestedReal2M",
     "SUB Bench()\n  x# = 0\n  FOR i = 1 TO 2000\n    FOR j = 1 TO 1000\n      x# = x# + i * 0.5 - j / 3.0\n"
     "    NEXT j\n  NEXT i\n  SetVal \"result\", x#\nEND SUB\n",
     "local x = 0.0\nfor i = 1, 2000 do for j = 1, 1000 do x = x + i * 0.5 - j / 3.0 end end\n"
     "io.write(string.format(\"%.17g\", x))\n",
     "def bench():\n    x = 0.0\n    for i in range(1, 2001):\n        for j in range(1, 1001):\n"
     "            x = x + i * 0.5 - j / 3.0\n    print(\"%.17g\" % x)\nbench()\n",
     ResultKind::kReal},
    {"FunctionCall5M",
     "FUNCTION Twice(n AS LONG) AS LONG\n  Twice = n + n\nEND FUNCTION\n"
     "SUB Bench()\n  total = 0\n  FOR i = 1 TO 5000000\n    total = total + Twice(i)\n  NEXT i\n"
     "  SetVal \"result\", total\nEND SUB\n",
     "local function twice(n) return n + n end\nlocal total = 0\n"
     "for i = 1, 5000000 do total = total + twice(i) end\nio.write(string.format(\"%.0f\", total))\n",
     "def twice(n):\n    return n + n\ndef bench():\n    total = 0\n    for i in range(1, 5000001):\n"
     "        total = total + twice(i)\n    print(total)\nbench()\n",
     ResultKind::kLong},
    {"AppendText1M",
     "SUB Bench()\n  t$ = \"\"\n  FOR i = 1 TO 1000000\n    t$ = t$ + \"ab\"\n    IF LEN(t$) > 200 THEN t$ = \"\"\n"
     "  NEXT i\n  SetString \"result\", t$\nEND SUB\n",
     "local t = \"\"\nfor i = 1, 1000000 do t = t .. \"ab\"; if #t > 200 then t = \"\" end end\nio.write(t)\n",
     "import sys\ndef bench():\n    t = \"\"\n    for i in range(1, 1000001):\n        t = t + \"ab\"\n        if len(t) > 200:\n"
     "            t = \"\"\n    sys.stdout.write(t)\nbench()\n",
     ResultKind::kText},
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

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A peer: the command that runs a program file, and the source it runs.
struct Peer {
  const char* counter;  // the ratio's name
  const char* tool;     // must be on PATH
  const char* command;  // the program file's path follows
  const char* extension;
  const char* Program::*source;
};

const Peer kPeers[] = {
    {"x_lua", "/usr/bin/lua5.4", "/usr/bin/lua5.4", ".lua", &Program::lua},
    {"x_luajit", "/usr/bin/luajit", "/usr/bin/luajit -joff", ".lua", &Program::lua},
    {"x_python", "/usr/bin/python3", "/usr/bin/python3", ".py", &Program::python},
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The peer's start-up time: the median of several runs of an empty program.
double startupSeconds(const Peer& peer) {
  static std::map<std::string, double> known;
  auto found = known.find(peer.command);
  if (found != known.end()) return found->second;
  const std::string empty = writeFile(std::string("empty") + peer.extension, "");
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) runs.push_back(bench::commandCpuSeconds(std::string(peer.command) + " '" + empty + "'"));
  const double seconds = *std::min_element(runs.begin(), runs.end()) < 0 ? -1.0 : median(runs);
  known[peer.command] = seconds;
  return seconds;
}

// One run of the program under the peer: its time less the peer's start-up, and what it printed.
// Negative when it failed.
double peerSeconds(const Peer& peer, const Program& program, std::string* printed) {
  const std::string base = std::string(program.name) + peer.extension;
  const std::string source = writeFile(base, program.*peer.source);
  const fs::path output = workDir() / (base + ".out");
  const double run = bench::commandCpuSeconds(std::string(peer.command) + " '" + source + "' > '" + output.string() + "'");
  const double startup = startupSeconds(peer);
  *printed = readFile(output);
  return run < 0 || startup < 0 ? -1.0 : run - startup;
}

// What the script left as the shared value "result", as text to compare with what a peer printed.
std::string scriptResult(ResultKind kind) {
  if (kind == ResultKind::kText) {
    char text[256] = {};
    return plt::script::getSharedText("result", text) == 1 ? text : "(none)";
  }
  double value = 0.0;
  if (plt::script::getSharedNumber("result", &value) != 1) return "(none)";
  char printed[40];
  std::snprintf(printed, sizeof printed, kind == ResultKind::kReal ? "%.17g" : "%.0f", value);
  return printed;
}

// Whether the script's result and a peer's agree: a LONG modulo 2^32, a double to the bit.
bool sameResult(ResultKind kind, const std::string& ours, const std::string& theirs) {
  if (kind == ResultKind::kText) return ours == theirs;
  char* end = nullptr;
  if (kind == ResultKind::kReal) {
    const double a = std::strtod(ours.c_str(), nullptr), b = std::strtod(theirs.c_str(), &end);
    return end != theirs.c_str() && a == b;
  }
  const long long a = std::strtoll(ours.c_str(), nullptr, 10), b = std::strtoll(theirs.c_str(), &end, 10);
  return end != theirs.c_str() && static_cast<uint32_t>(a) == static_cast<uint32_t>(b);
}

// Each repetition is a pair: the script, then each peer on the same program, so that the ratios
// of one repetition share the machine's load; the median over the repetitions is the figure.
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
  std::string result;
  for (auto _ : state) {
    plt::script::setInstructionLimit(0);
    double start = bench::threadCpuSeconds();
    WORD ran = RUNSCRIPT(0, 0, 0, "", "", "Bench", 1, library.c_str(), 0, nullptr, nullptr);
    ours += bench::threadCpuSeconds() - start;
    instructions += plt::script::instructionsExecuted();
    if (ran != 1) state.SkipWithError("the procedure did not run to its end");
    result = scriptResult(program.kind);
  }
  RELEASESCRIPTRESOURCES();
  ours /= static_cast<double>(state.iterations());
  state.counters["M_instructions"] = static_cast<double>(instructions) / 1e6 / static_cast<double>(state.iterations());
  for (const Peer& peer : kPeers) {
    if (!bench::haveTool(peer.tool)) continue;
    std::string printed;
    const double theirs = peerSeconds(peer, program, &printed);
    if (!sameResult(program.kind, result, printed)) {
      state.SkipWithError((std::string(peer.command) + " gives " + printed + ", the script " + result).c_str());
      return;
    }
    if (theirs > 0) state.counters[peer.counter] = ours / theirs;
  }
}

const bool kRegistered = [] {
  for (const Program& program : kPrograms) {
    benchmark::RegisterBenchmark(program.name, [&program](benchmark::State& state) { runProgram(state, program); })
        ->Iterations(1)
        ->Repetitions(11)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
