// Fuzz helpers: a temporary drive T: and a file on it holding the fuzzer's bytes.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dbkit.h"
#include "kernel.h"

namespace dbkit_fuzz {

// Maps T: to a temporary directory once and answers that directory.
inline const std::string& fuzzDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/dbkit-fuzz-XXXXXX";
    std::string made = mkdtemp(pattern) ? pattern : "/tmp";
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
