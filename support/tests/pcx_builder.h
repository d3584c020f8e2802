// Builds small PCX files for the converter's tests: any header, raw image bytes, optional
// trailing palette.
#pragma once

#include <cstdint>
#include <vector>

namespace pcxtest {

struct PcxBuilder {
  uint8_t manufacturer = 10;
  uint8_t version = 5;
  uint8_t bitsPerPixel = 1;
  uint8_t planes = 1;
  uint16_t xMin = 0, yMin = 0, xMax = 7, yMax = 0;
  uint16_t bytesPerLine = 1;
  uint8_t headerPalette[48] = {};
  std::vector<uint8_t> image;             // encoded image data
  std::vector<uint8_t> trailingPalette;   // 768 bytes after a marker 12 when not empty

  // Appends `bytes` as literals (bytes of 0xC0 and above as runs of one).
  PcxBuilder& literal(std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes) {
      if (b >= 0xC0) image.push_back(0xC1);
      image.push_back(b);
    }
    return *this;
  }
  // Appends a run of `count` (0-63) copies of `value`.
  PcxBuilder& run(uint8_t count, uint8_t value) {
    image.push_back(uint8_t(0xC0 | count));
    image.push_back(value);
    return *this;
  }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> file(128, 0);
    auto word = [&](size_t at, uint16_t v) {
      file[at] = uint8_t(v);
      file[at + 1] = uint8_t(v >> 8);
    };
    file[0] = manufacturer;
    file[1] = version;
    file[2] = 1;
    file[3] = bitsPerPixel;
    word(4, xMin);
    word(6, yMin);
    word(8, xMax);
    word(10, yMax);
    word(12, 96);
    word(14, 96);
    for (int i = 0; i < 48; ++i) file[16 + i] = headerPalette[i];
    file[65] = planes;
    word(66, bytesPerLine);
    file.insert(file.end(), image.begin(), image.end());
    if (!trailingPalette.empty()) {
      file.push_back(12);
      file.insert(file.end(), trailingPalette.begin(), trailingPalette.end());
    }
    return file;
  }
};

}  // namespace pcxtest
