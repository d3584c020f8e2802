// Compares a window with its golden image in the source tree (a tolerance for glyph rendering
// details). With PELTRA_UPDATE_GOLDEN=1 the image is written anew first: look at it before
// committing it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gdi/testing.h"
#include "user/testapi.h"

namespace peltra_testing {

inline void expectGoldenWindow(HWND window, const char* relativePath, LONG tolerance) {
  const char* source = std::getenv("PELTRA_SOURCE_DIR");
  std::filesystem::path golden = std::filesystem::path(source ? source : ".") / relativePath;
  std::string shot = std::filesystem::temp_directory_path() / ("golden_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(PltWriteWindowPNG(window, shot.c_str()));
  if (std::getenv("PELTRA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
  }
  LONG differing = PltCompareImages(shot.c_str(), golden.c_str());
  EXPECT_GE(differing, 0) << "the golden image is missing or of another size";
  EXPECT_LE(differing, tolerance);
  std::filesystem::remove(shot);
}

}  // namespace peltra_testing

// The toolbox tests name it from their own namespace.
namespace edit_test {
using peltra_testing::expectGoldenWindow;
}  // namespace edit_test
