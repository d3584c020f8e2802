// Benchmarks of the script interpreter: loop-heavy procedures assembled with plxasm and run on a
// form, reporting instructions per second. The same loops in Lua 5.4 for comparison:
//   local s = 0; for i = 1, 10000000 do s = s + i end
//   local t = ""; for i = 1, 100000 do t = string.sub(t .. "ab", 1, 200) end
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/form_record.h"
#include "model/task_state.h"
#include "plx_assembler.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "win16.h"

namespace {

// Sums 1..n into a long with the frequent instructions only.
const char* kSumSource = R"(
.vars
  i: long
  total: long
.data
  limit: long 10000000
.proc Sum 0
  popl total        ; the return index (unused)
  pushl #0
  popl total
  pushl #1
  popl i
loop:
  pushl i
  pushl limit
  op le
  jz done
  pushl total
  pushl i
  op add
  popl total
  incl i
  jmp loop
done:
  end
)";

// Joins texts and cuts them with LEFT$ 100,000 times.
const char* kStringSource = R"(
.vars
  i: long
  text: string 256
.data
  limit: long 100000
.proc Build 0
  popl i
  pushl #1
  popl i
loop:
  pushl i
  pushl limit
  op le
  jz done
  pushs text
  pushs ="ab"
  op join
  pushi 200
  call LEFT$
  pops text
  incl i
  jmp loop
done:
  end
)";

std::string writeLibrary(const char* name, const char* source) {
  auto dir = std::filesystem::temp_directory_path() / ("plt_script_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  plxasm::Assembly assembly = plxasm::assemble(source);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(assembly.bytes.data()),
                                               static_cast<std::streamsize>(assembly.bytes.size()));
  return path.string();
}

void runLoop(benchmark::State& state, const char* file, const char* source, const char* procedure) {
  plt::TaskScope scope;
  std::string path = writeLibrary(file, source);
  HWND window = 0;
  unsigned long long instructions = 0;
  for (auto _ : state) {
    plt::script::setInstructionLimit(0);
    RUNSCRIPT(window, 0, 0, "", "", procedure, 1, path.c_str(), 0, nullptr, nullptr);
    instructions += plt::script::instructionsExecuted();
  }
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
  RELEASESCRIPTRESOURCES();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

void BM_SumTenMillion(benchmark::State& state) { runLoop(state, "SUM.PLX", kSumSource, "Sum"); }
BENCHMARK(BM_SumTenMillion)->Unit(benchmark::kMillisecond);

void BM_BuildStrings(benchmark::State& state) { runLoop(state, "BUILD.PLX", kStringSource, "Build"); }
BENCHMARK(BM_BuildStrings)->Unit(benchmark::kMillisecond);

}  // namespace
