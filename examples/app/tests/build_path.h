// The path of a file of the build tree that the example's tests run against.
#pragma once

#include <cstdlib>
#include <string>

namespace peltra_testing {

// `relative` below the build tree named by PELTRA_BUILD_DIR (the current folder without it).
inline std::string buildPath(const std::string& relative) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

}  // namespace peltra_testing
