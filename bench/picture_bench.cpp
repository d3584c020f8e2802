// Picture decoding speed: a 4000 x 3000 picture of 256 colours as GIF87a and as PCX, decoded by
// PLTDLL's GIFLOAD and PCXLOAD into bitmaps; the reference is ImageMagick's convert reading the
// same files to raw RGB, measured in the same run (its time includes starting the program).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "gdi.h"
#include "pltdll/picture_entry.h"

namespace {

namespace fs = std::filesystem;
// Generates one test picture, has the netpbm tools convert it to both formats, and times the two
// loaders and convert on the resulting files. Each loader's time is kept in a map under the file
// name, where the matching reference benchmark finds it to report a ratio. The loader must
// therefore run before its reference, which the registration order at the end provides.
constexpr int kWidth = 4000, kHeight = 3000;

const fs::path& folder() {
  static const fs::path path = [] {
    fs::path p = fs::temp_directory_path() / ("picture_bench_" + std::to_string(getpid()));
    fs::create_directories(p);
    std::ofstream out(p / "in.ppm", std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The other two channels are computed from c alone, so the picture has at most 256 colours
        // and fits a GIF palette. At x = 100, y = 50, c is 6 + 15 + 2 = 23, giving the bytes 23,
        // 161 and 43.
        int c = (x / 16 + (y / 16) * 5 + ((x ^ y) & 3)) % 256;
        out.put(char(c)).put(char((c * 7) & 0xFF)).put(char((c * 13) & 0xFF));
      }
    // Flushes the picture to disk before the converters, which are separate processes, read it.
    out.close();
    std::string in = (p / "in.ppm").string();
    bool made = std::system(("ppmtogif " + in + " > " + (p / "big.gif").string() + " 2>/dev/null").c_str()) == 0 &&
                std::system(("ppmtopcx -8bit " + in + " > " + (p / "big.pcx").string() + " 2>/dev/null").c_str()) == 0;
    // The path is still returned after a failure; the benchmarks then find no picture there and
    // skip themselves.
    if (!made) fs::remove_all(p);
    return p;
  }();
  return path;
}

std::map<std::string, double>& ourSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

void decode(benchmark::State& state, const char* file, SHORT (*load)(HWND, PictureEntry*, LPCSTR, const BYTE*, DWORD)) {
  fs::path picture = folder() / file;
  if (!fs::exists(picture)) {
    state.SkipWithError("netpbm is not installed");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    PictureEntry entry{};
    if (load(0, &entry, picture.c_str(), nullptr, 0) != 0) state.SkipWithError("the picture was not decoded");
    // Taken before the objects are deleted, so the ratio leaves that clean-up out.
    ourSeconds()[file] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DeleteObject(entry.bitmap);
    DeleteObject(entry.palette);
  }
  state.counters["pixels/s"] = benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}

void reference(benchmark::State& state, const char* file) {
  fs::path picture = folder() / file;
  if (!fs::exists(picture) || std::system("command -v convert >/dev/null 2>&1") != 0) {
    state.SkipWithError("ImageMagick or netpbm is not installed");
    return;
  }
  std::string command = "convert " + picture.string() + " -depth 8 rgb:/dev/null 2>/dev/null";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    double theirs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Below 1 means the loader was faster: 0.2 s against 0.4 s gives 0.5. When a filter leaves the
    // loader's benchmark out, the map yields 0 and no ratio is reported.
    if (ourSeconds()[file] > 0) state.counters["ours/convert"] = ourSeconds()[file] / theirs;
  }
}

void BM_GifLoad(benchmark::State& state) { decode(state, "big.gif", GIFLOAD); }
void BM_ConvertReadsGif(benchmark::State& state) { reference(state, "big.gif"); }
void BM_PcxLoad(benchmark::State& state) { decode(state, "big.pcx", PCXLOAD); }
void BM_ConvertReadsPcx(benchmark::State& state) { reference(state, "big.pcx"); }
BENCHMARK(BM_GifLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
// Real time is needed because convert works in a child process, whose processor time is not
// counted for this one.
BENCHMARK(BM_ConvertReadsGif)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PcxLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConvertReadsPcx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
