// PRESSA's engine on a 50 MB mixed corpus (text, runs, markers, zeros and random stretches),
// compressing and expanding, beside ncompress's `compress` and `gzip -1` on the same data.
// Throughput is reported as bytes per second of the uncompressed corpus.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

void PressaEngineRun(benchmark::State& state) {
  const bool expand = state.range(0) != 0;
  pressa::testing::PlannedEngine planned;
  Sink sink;
  sink.bytes.resize(corpus().size() + 1000);
  size_t produced = 0;
  for (auto _ : state) {
    produced = runEngine(planned.engine, !expand, expand ? packedCorpus() : corpus(), sink);
    benchmark::DoNotOptimize(sink.bytes.data());
  }
  if (expand && (produced != corpus().size() || std::memcmp(sink.bytes.data(), corpus().data(), produced) != 0)) {
    state.SkipWithError("expanded bytes differ from the corpus");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
  if (!expand) state.counters["ratio"] = static_cast<double>(produced) / static_cast<double>(corpus().size());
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

// Argument 0 packs the corpus, 1 unpacks it.
BENCHMARK(PressaEngineRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NcompressCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Gzip1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
