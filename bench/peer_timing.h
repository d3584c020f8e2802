// Shared by the side-by-side benchmarks: timing a program of another system run in the same
// benchmark run, so that ratios (not times) compare the two on one machine under one load.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

namespace bench {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// True when `tool` is on PATH.
inline bool haveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Wall-clock seconds of one run of a shell command; negative when it failed.
inline double commandSeconds(const std::string& command) {
  auto start = std::chrono::steady_clock::now();
  int status = std::system(command.c_str());
  double seconds = secondsSince(start);
  return status == 0 ? seconds : -1.0;
}

}  // namespace bench
