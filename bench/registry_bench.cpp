// Registration database speed: classes registered one after another as servers do at set-up (a
// readable name, a server program and an extension each), and a value looked up in a database of
// that many classes. REG.DAT is read and rewritten at every call, so each registration costs the
// whole file; finding a key in it must not cost the whole file again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "win16.h"

namespace {

// A fresh Windows directory for REG.DAT, removed again at the end.
class WindowsDirectory {
 public:
  WindowsDirectory() {
    char pattern[] = "/tmp/peltra-registry-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
    setenv("PELTRA_WINDIR", path_.c_str(), 1);
  }
  ~WindowsDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  void clear() const {
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(path_) / "REG.DAT", error);
  }

 private:
  std::string path_;
};

bool registerClasses(int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "PeltraClass" + std::to_string(i);
    const std::string server = name + "\\protocol\\StdFileEditing\\server";
    const std::string extension = ".p" + std::to_string(i);
    if (RegSetValue(HKEY_CLASSES_ROOT, name.c_str(), REG_SZ, "Peltra class", 12) != ERROR_SUCCESS ||
        RegSetValue(HKEY_CLASSES_ROOT, server.c_str(), REG_SZ, "PLTSRV.EXE", 10) != ERROR_SUCCESS ||
        RegSetValue(HKEY_CLASSES_ROOT, extension.c_str(), REG_SZ, name.c_str(), DWORD(name.size())) != ERROR_SUCCESS)
      return false;
  }
  return true;
}

void registerMany(benchmark::State& state) {
  WindowsDirectory windows;
  for (auto _ : state) {
    state.PauseTiming();
    windows.clear();
    state.ResumeTiming();
    if (!registerClasses(int(state.range(0)))) state.SkipWithError("registration failed");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void lookUpInMany(benchmark::State& state) {
  WindowsDirectory windows;
  if (!registerClasses(int(state.range(0)))) state.SkipWithError("registration failed");
  const std::string last = "peltraclass" + std::to_string(state.range(0) - 1) + "\\PROTOCOL\\stdfileediting\\Server";
  for (auto _ : state) {
    char value[32];
    LONG size = sizeof value;
    if (RegQueryValue(HKEY_CLASSES_ROOT, last.c_str(), value, &size) != ERROR_SUCCESS) state.SkipWithError("not found");
    benchmark::DoNotOptimize(value);
  }
}

}  // namespace

BENCHMARK(registerMany)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(lookUpInMany)->Arg(1000)->Unit(benchmark::kMicrosecond);
