// Fuzz helpers: a drive T: on the run's scratch folder and a file on it holding the fuzzer's bytes.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dbkit.h"
#include "kernel.h"
#include "scratch_folder.h"

namespace dbkit_fuzz {

// Maps T: to the run's scratch folder once and answers that folder.
inline const std::string& fuzzDir() {
  static const std::string& dir = [] () -> const std::string& {
    const std::string& made = peltra_fuzz::scratchFolder("dbkit-fuzz");
    DosMapDrive('T', made.c_str());
    DBFINIT();
    return made;
  }();
  return dir;
}

inline void writeFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(fuzzDir() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace dbkit_fuzz
