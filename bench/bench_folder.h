// Shared by the benchmarks that write files: a fresh temporary folder of the run, removed with
// everything in it when the program ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

struct BenchFolder {
  explicit BenchFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace bench
