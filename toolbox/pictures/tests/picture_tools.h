// Helpers of the picture tests: whether an outside tool is there, files as bytes, a bitmap read
// back as RGB, and the test pattern that the fixtures are made from.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdi.h"
#include "user.h"

namespace picture_test {

namespace fs = std::filesystem;

inline bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

inline std::vector<BYTE> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The RGB bytes of a bitmap, top row first.
inline std::vector<BYTE> rgbOf(HBITMAP bitmap, int width, int height) {
  BITMAPINFOHEADER h{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  size_t stride = size_t((width * 3 + 3) / 4 * 4);
  std::vector<BYTE> dib(stride * size_t(height));
  HDC dc = GetDC(0);
  GetDIBits(dc, bitmap, 0, UINT(height), dib.data(), reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS);
  ReleaseDC(0, dc);
  std::vector<BYTE> rgb;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const BYTE* p = &dib[size_t(y) * stride + size_t(x) * 3];
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  return rgb;
}

// A pattern of `colours` colours (black and white for 2): bands, a diagonal, a checkered corner.
inline fs::path writePattern(const fs::path& folder, int width, int height, int colours) {
  fs::path path = folder / "in.ppm";
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int c = (x / 3 + y * 7 + (x == y ? 5 : 0) + ((x ^ y) & 1)) % colours;
      if (colours == 2) c *= 255;  // black and white
      out.put(char(colours == 2 ? c : (c * 37) & 0xFF));
      out.put(char(colours == 2 ? c : (c * 91) & 0xFF));
      out.put(char(colours == 2 ? c : (c * 53 + 17) & 0xFF));
    }
  return path;
}


// A scratch folder for pictures made by ImageMagick and netpbm (the test is skipped without them);
// run() fills %i (the pattern), %o (the picture) and %r (the expected RGB bytes) into a command.
class MadePictures : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("convert") || !haveTool("ppmtogif") || !haveTool("ppmtopcx")) GTEST_SKIP() << "ImageMagick or netpbm missing";
    folder_ = fs::temp_directory_path() / ("pictures_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string run(const char* pattern, const fs::path& in, const fs::path& out) const {
    std::string command = pattern;
    for (auto [key, value] : {std::pair{"%i", in.string()}, std::pair{"%o", out.string()},
                              std::pair{"%r", (folder_ / "expected.rgb").string()}})
      for (size_t at; (at = command.find(key)) != std::string::npos;) command.replace(at, 2, value);
    return command + " 2>/dev/null";
  }
  fs::path folder_;
};

}  // namespace picture_test
