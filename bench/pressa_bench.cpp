// PRESSA against `compress -b12` (the same 12-bit LZW codes), file to file: PressaProgramSideBySide
// runs the program PRESSA and compress, each a whole process reading one file and writing
// another, on real text (documentation of the machine), real object files (its shared libraries)
// and a mixed corpus (text, runs, markers, zeros and random stretches), 50 MB each, and reports
// PRESSA's processor time over compress's. PressaEngineInMemory reports the engine's throughput
// in memory on the mixed corpus, compressing and expanding; no outside program does that work in
// memory, so it prints no ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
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

// Argument 0 packs the corpus, 1 unpacks it; the median of seven repetitions is the figure.
void PressaEngineInMemory(benchmark::State& state) {
  const bool expand = state.range(0) != 0;
  pressa::testing::PlannedEngine planned;
  Sink sink;
  sink.bytes.resize(corpus().size() + 1000);
  const Bytes& input = expand ? packedCorpus() : corpus();
  size_t produced = 0;
  for (auto _ : state) {
    produced = runEngine(planned.engine, !expand, input, sink);
    benchmark::DoNotOptimize(sink.bytes.data());
  }
  if (expand && (produced != corpus().size() || std::memcmp(sink.bytes.data(), corpus().data(), produced) != 0)) {
    state.SkipWithError("expanded bytes differ from the corpus");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
  if (!expand) state.counters["size_ratio"] = static_cast<double>(produced) / static_cast<double>(corpus().size());
}

}  // namespace

BENCHMARK(PressaEngineInMemory)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

namespace {

// ---- The program against compress, file to file ----

// Files of the machine under `folder` (in name order, regular files whose names do not end in one
// of `skipped`), joined up to `size` bytes; empty when the folder has too little.
Bytes machineCorpus(const fs::path& folder, std::initializer_list<const char*> skipped, bool (*wanted)(const fs::path&),
                    size_t size) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       it != end; it.increment(error)) {
    if (error) break;
    const fs::path& path = it->path();
    if (!it->is_regular_file(error) || it->is_symlink(error) || !wanted(path)) continue;
    const std::string name = path.filename().string();
    if (std::any_of(skipped.begin(), skipped.end(), [&](const char* end) { return name.ends_with(end); })) continue;
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  Bytes bytes;
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.insert(bytes.end(), file.begin(), file.begin() + static_cast<ptrdiff_t>(std::min(file.size(), size - bytes.size())));
    if (bytes.size() == size) return bytes;
  }
  return {};
}

bool anyFile(const fs::path&) { return true; }
bool sharedLibrary(const fs::path& path) { return path.filename().string().find(".so") != std::string::npos; }

constexpr size_t kProgramCorpusBytes = 50u << 20;

// The three corpora, written once into a folder of their own (drive P: of the program), which is
// removed when the benchmark program ends: TEXT.BIN, OBJECTS.BIN and MIXED.BIN.
struct ProgramCorpora {
  fs::path folder;
  ProgramCorpora() : folder(pressa::testing::makeTemporaryFolder("pressa-program-bench")) {
    write("TEXT.BIN", machineCorpus("/usr/share/doc", {".gz", ".xz", ".bz2", ".png", ".jpg", ".pdf"}, anyFile,
                                    kProgramCorpusBytes));
    write("OBJECTS.BIN", machineCorpus("/usr/lib/x86_64-linux-gnu", {}, sharedLibrary, kProgramCorpusBytes));
    write("MIXED.BIN", corpus());
    std::ofstream(folder / "EMPTY.BIN", std::ios::binary);
  }
  ~ProgramCorpora() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  void write(const char* name, const Bytes& bytes) {
    if (bytes.empty()) return;
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

const ProgramCorpora& programCorpora() {
  static const ProgramCorpora corpora;
  return corpora;
}

// The program beside the benchmarks: <tree>/bin/pressa, the benchmarks being in <tree>/bench.
std::string pressaProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "pressa").string();
}

// Processor seconds of PRESSA packing (or unpacking) P:\`from` into P:\`to`.
double pressaSeconds(const std::string& from, const std::string& to, bool unpack) {
  const std::string command = "PELTRA_DRIVE_P='" + programCorpora().folder.string() + "' '" + pressaProgram() +
                              "' 'P:\\" + from + "' 'P:\\" + to + "' " + (unpack ? "/D" : "/C");
  return bench::commandCpuSeconds(command);
}

// Processor seconds of `compress -b12` packing (or unpacking) `from` into `to` in the corpus folder.
// compress ends with status 2 when packing did not make the file smaller, as for an empty file.
double compressSeconds(const std::string& from, const std::string& to, bool unpack) {
  const fs::path& folder = programCorpora().folder;
  return bench::commandCpuSeconds(std::string("compress ") + (unpack ? "-dc" : "-b12 -c") + " < '" +
                                  (folder / from).string() + "' > '" + (folder / to).string() +
                                  "' || [ $? -eq 2 ]");
}

template <typename Run>
double medianOfEmptyRuns(Run run) {
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) runs.push_back(run());
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

bool sameFiles(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Argument 0: the corpus (0 text, 1 object files, 2 mixed); argument 1: 0 packs, 1 unpacks. Each
// repetition runs PRESSA and compress -b12 once each, one after the other, and reports x_compress_b12,
// PRESSA's processor time over compress's, both whole programs with their start-up (measured apart
// as the median of seven runs on an empty file: start_ms and compress_start_ms). Both unpacked
// files must equal the corpus.
void PressaProgramSideBySide(benchmark::State& state) {
  static const char* const kCorpora[] = {"TEXT", "OBJECTS", "MIXED"};
  const std::string name = kCorpora[state.range(0)];
  const bool unpack = state.range(1) != 0;
  const fs::path& folder = programCorpora().folder;
  if (!fs::exists(folder / (name + ".BIN"))) {
    state.SkipWithError("the machine has too few such files for the corpus");
    return;
  }
  if (!bench::haveTool("compress")) {
    state.SkipWithError("compress is missing");
    return;
  }
  const std::string plain = name + ".BIN", ours = name + ".CPR", theirs = name + ".Z12";
  if (unpack && (pressaSeconds(plain, ours, false) < 0 || compressSeconds(plain, theirs, false) < 0)) {
    state.SkipWithError("packing failed");
    return;
  }
  double pressa = 0, compress = 0;
  for (auto _ : state) {
    pressa = unpack ? pressaSeconds(ours, name + ".OUT", true) : pressaSeconds(plain, ours, false);
    compress = unpack ? compressSeconds(theirs, name + ".ZOUT", true) : compressSeconds(plain, theirs, false);
  }
  if (pressa < 0 || compress < 0) {
    state.SkipWithError("a program failed");
    return;
  }
  if (unpack && !(sameFiles(folder / plain, folder / (name + ".OUT")) && sameFiles(folder / plain, folder / (name + ".ZOUT")))) {
    state.SkipWithError("an unpacked file differs from the corpus");
    return;
  }
  state.counters["x_compress_b12"] = pressa / compress;
  state.counters["size_ratio"] = static_cast<double>(fs::file_size(folder / ours)) /
                                 static_cast<double>(fs::file_size(folder / plain));
  static const double startSeconds = medianOfEmptyRuns([] { return pressaSeconds("EMPTY.BIN", "EMPTY.CPR", false); });
  static const double compressStartSeconds =
      medianOfEmptyRuns([] { return compressSeconds("EMPTY.BIN", "EMPTY.Z12", false); });
  state.counters["start_ms"] = startSeconds * 1e3;
  state.counters["compress_start_ms"] = compressStartSeconds * 1e3;
}
BENCHMARK(PressaProgramSideBySide)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(1)->Repetitions(7)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
