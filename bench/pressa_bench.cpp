// PRESSA's engine on a 50 MB mixed corpus (text, runs, markers, zeros and random stretches),
// compressing and expanding, side by side with `compress -b12` (the same 12-bit codes), `compress`
// and `gzip` on the same data in the same repetition. Each repetition reports the engine's
// throughput and the ratios x_<tool> (our processor time over the tool's: below 1 means we are
// faster; processor time keeps the ratios steady on a loaded machine); the median of seven
// repetitions is the figure.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_test_support.h"
#include "peer_timing.h"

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

// Output lands in a buffer allocated once, so that the engine is measured and not vector growth.
struct Sink {
  Bytes bytes;
  size_t fill = 0;
  static uint16_t receive(void* context, const uint8_t* data, uint16_t length) {
    auto* sink = static_cast<Sink*>(context);
    if (sink->fill + length > sink->bytes.size()) sink->bytes.resize(2 * (sink->fill + length));
    std::memcpy(sink->bytes.data() + sink->fill, data, length);
    sink->fill += length;
    return length;
  }
};

// One whole run over `input` in pieces of 32000 bytes, as PRESSA reads its source.
size_t runEngine(pressa::PressaEngine& engine, bool compress, const Bytes& input, Sink& sink) {
  sink.fill = 0;
  pressa::EngineParams params{3, ""};
  if (compress) {
    engine.CompressInit(params, Sink::receive, &sink);
  } else {
    engine.ExpandInit(params, Sink::receive, &sink);
  }
  for (size_t offset = 0; offset < input.size(); offset += 32000) {
    auto length = static_cast<uint16_t>(std::min<size_t>(32000, input.size() - offset));
    if (compress) {
      engine.CompressData(input.data() + offset, length);
    } else {
      engine.ExpandData(input.data() + offset, length);
    }
  }
  if (compress) {
    engine.CompressFinish();
  } else {
    engine.ExpandFinish();
  }
  return sink.fill;
}

// The corpus written once to a temporary file, for the outside tools; the file and the tools'
// packed copies beside it are removed when the program ends.
struct CorpusFile {
  fs::path path;
  CorpusFile() : path(fs::temp_directory_path() / ("pressa-bench-" + std::to_string(getpid()) + ".bin")) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(corpus().data()), static_cast<std::streamsize>(corpus().size()));
  }
  ~CorpusFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* suffix : {".b12", ".z", ".gz"}) fs::remove(path.string() + suffix, ignored);
  }
};

const fs::path& corpusFile() {
  static const CorpusFile file;
  return file.path;
}

struct OutsideTool {
  const char* counter;
  const char* tool;
  const char* pack;    // reads the corpus on standard input, writes the packed bytes
  const char* unpack;  // the reverse
  const char* suffix;  // of the packed copy beside the corpus file
};

const OutsideTool kTools[] = {
    {"x_compress_b12", "compress", "compress -b12 -c", "compress -dc", ".b12"},
    {"x_compress", "compress", "compress -c", "compress -dc", ".z"},
    {"x_gzip", "gzip", "gzip -c", "gzip -dc", ".gz"},
};

// The tool's seconds for one pass in the given direction; negative when it is missing or fails.
double toolSeconds(const OutsideTool& tool, bool unpack) {
  if (!bench::haveTool(tool.tool)) return -1.0;
  const std::string in = corpusFile().string(), packed = in + tool.suffix;
  const std::string packing = std::string(tool.pack) + " < '" + in + "' > '" + packed + "'";
  if (!unpack) return bench::commandCpuSeconds(packing);
  if (!fs::exists(packed) && bench::commandCpuSeconds(packing) < 0) return -1.0;
  return bench::commandCpuSeconds(std::string(tool.unpack) + " < '" + packed + "' > /dev/null");
}

// Argument 0 packs the corpus, 1 unpacks it.
void PressaSideBySide(benchmark::State& state) {
  const bool expand = state.range(0) != 0;
  pressa::testing::PlannedEngine planned;
  Sink sink;
  sink.bytes.resize(corpus().size() + 1000);
  const Bytes& input = expand ? packedCorpus() : corpus();
  size_t produced = 0;
  double ours = 0.0;
  for (auto _ : state) {
    double start = bench::threadCpuSeconds();
    produced = runEngine(planned.engine, !expand, input, sink);
    ours += bench::threadCpuSeconds() - start;
    benchmark::DoNotOptimize(sink.bytes.data());
  }
  if (expand && (produced != corpus().size() || std::memcmp(sink.bytes.data(), corpus().data(), produced) != 0)) {
    state.SkipWithError("expanded bytes differ from the corpus");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
  if (!expand) state.counters["size_ratio"] = static_cast<double>(produced) / static_cast<double>(corpus().size());
  ours /= static_cast<double>(state.iterations());
  for (const OutsideTool& tool : kTools) {
    double theirs = toolSeconds(tool, expand);
    if (theirs > 0) state.counters[tool.counter] = ours / theirs;
  }
}

}  // namespace

BENCHMARK(PressaSideBySide)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
