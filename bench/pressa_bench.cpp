// PRESSA's engine on a 50 MB mixed corpus (text, runs, markers, zeros and random stretches),
// compressing and expanding, beside ncompress's `compress` and `gzip -1` on the same data.
// Throughput is reported as bytes per second of the uncompressed corpus.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_test_support.h"

namespace {

using pressa::testing::Bytes;
namespace fs = std::filesystem;

const Bytes& corpus() {
  static const Bytes bytes = pressa::testing::mixedSample(50u << 20, 2026);
  return bytes;
}

const Bytes& packedCorpus() {
  static const Bytes bytes = [] {
    pressa::testing::PlannedEngine planned;
    return pressa::testing::compressRun(planned.engine, corpus(), 3, "", 32000).output.bytes;
  }();
  return bytes;
}

void PressaCompress(benchmark::State& state) {
  pressa::testing::PlannedEngine planned;
  size_t packed = 0;
  for (auto _ : state) {
    auto run = pressa::testing::compressRun(planned.engine, corpus(), 3, "", 32000);
    packed = run.output.bytes.size();
    benchmark::DoNotOptimize(packed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(corpus().size());
}

void PressaExpand(benchmark::State& state) {
  pressa::testing::PlannedEngine planned;
  for (auto _ : state) {
    auto run = pressa::testing::expandRun(planned.engine, packedCorpus(), 3, "", 32000);
    benchmark::DoNotOptimize(run.output.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
}

// The corpus written once to a temporary file, for the outside tools.
const fs::path& corpusFile() {
  static const fs::path path = [] {
    fs::path file = fs::temp_directory_path() / ("pressa-bench-" + std::to_string(getpid()) + ".bin");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(corpus().data()), static_cast<std::streamsize>(corpus().size()));
    std::atexit([] { fs::remove(corpusFile()); fs::remove(corpusFile().string() + ".packed"); });
    return file;
  }();
  return path;
}

// Runs `command` over the corpus file: `{in}` and `{out}` stand for the corpus and a packed copy.
void OutsideTool(benchmark::State& state, const char* tool, const char* packCommand, const char* unpackCommand) {
  if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError((std::string(tool) + " is not installed").c_str());
    return;
  }
  const std::string in = corpusFile().string(), packed = in + ".packed";
  const bool unpack = state.range(0) != 0;
  const std::string command = unpack ? std::string(unpackCommand) + " < '" + packed + "' > /dev/null"
                                     : std::string(packCommand) + " < '" + in + "' > '" + packed + "'";
  if (unpack) std::system((std::string(packCommand) + " < '" + in + "' > '" + packed + "'").c_str());
  for (auto _ : state) {
    int status = std::system(command.c_str());
    benchmark::DoNotOptimize(status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
  state.counters["ratio"] = static_cast<double>(fs::file_size(packed)) / static_cast<double>(corpus().size());
}

void NcompressCompress(benchmark::State& state) { OutsideTool(state, "compress", "compress -c", "compress -dc"); }
void Gzip1(benchmark::State& state) { OutsideTool(state, "gzip", "gzip -1 -c", "gzip -dc"); }

}  // namespace

BENCHMARK(PressaCompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PressaExpand)->Unit(benchmark::kMillisecond)->UseRealTime();
// Argument 0 packs the corpus, 1 unpacks it.
BENCHMARK(NcompressCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Gzip1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
