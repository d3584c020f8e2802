// Fuzz targets: a scratch folder for the files of one run, made once under the temporary folder
// and removed again when the run ends, so that runs leave nothing behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace peltra_fuzz {

// The scratch folder "<temp>/<prefix>-XXXXXX" of this process, "" when none could be made.
inline const std::string& scratchFolder(const char* prefix) {
  static std::string folder;
  static const bool made = [prefix] {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return false;
    folder = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)made;
  return folder;
}

// The scratch folder made the Windows directory of the run (PELTRA_WINDIR), for targets whose
// files live there; "" when none could be made.
inline const std::string& windowsScratchFolder(const char* prefix) {
  static const std::string& dir = [prefix]() -> const std::string& {
    const std::string& made = scratchFolder(prefix);
    setenv("PELTRA_WINDIR", made.c_str(), 1);
    return made;
  }();
  return dir;
}

}  // namespace peltra_fuzz
