// Shared by the side-by-side benchmarks: timing a program of another system run in the same
// benchmark run, so that ratios (not times) compare the two on one machine under one load.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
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

// Processor seconds (user and system) the calling thread has used so far. On a loaded machine
// processor time, unlike wall-clock time, does not count the time spent waiting for a processor.
inline double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor seconds (user and system) of one run of a shell command and what it started;
// negative when it failed.
inline double commandCpuSeconds(const std::string& command) {
  auto seconds = [] {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return of(usage.ru_utime) + of(usage.ru_stime);
  };
  double before = seconds();
  int status = std::system(command.c_str());
  double used = seconds() - before;
  return status == 0 ? used : -1.0;
}

}  // namespace bench
