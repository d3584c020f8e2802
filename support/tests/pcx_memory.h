// A PCX file in memory and a packed DIB built in memory, for the converter's tests and fuzz target.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "fileio/pcx_convert.h"

namespace pcxtest {

class MemoryInput : public pcx::PcxInput {
 public:
  explicit MemoryInput(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  MemoryInput(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  int64_t size() override { return int64_t(bytes_.size()); }
  bool seek(uint32_t offset) override {
    if (offset > bytes_.size()) return false;
    position_ = offset;
    return true;
  }
  uint32_t read(uint8_t* buffer, uint32_t count) override {
    const uint32_t n = uint32_t(std::min<size_t>(count, bytes_.size() - position_));
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    reads.push_back(n);
    return n;
  }
  std::vector<uint32_t> reads;  // the count each read returned

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

// Builds the packed DIB (info header, palette, bits) as PCX2MDIB lays it out in its block.
// Pictures over `limit` bytes are refused, as the layer's global blocks refuse them.
class VectorDibOutput : public pcx::DibOutput {
 public:
  explicit VectorDibOutput(size_t limit = 16u << 20) : limit_(limit) {}
  bool begin(const pcx::Layout& layout) override {
    layout_ = layout;
    const size_t size = size_t(layout.dibBitsOffset()) + layout.imageSize;
    if (size > limit_) return false;
    dib.assign(size, 0);
    pcx::writeInfoHeader(layout, dib.data());
    return true;
  }
  bool writePalette(const uint8_t* entries, uint32_t bytes) override {
    std::memcpy(dib.data() + pcx::kInfoHeaderSize, entries, bytes);
    return true;
  }
  bool storeRow(int32_t bottomUpIndex, const uint8_t* row) override {
    rowOrder.push_back(bottomUpIndex);
    std::memcpy(dib.data() + layout_.dibBitsOffset() + size_t(layout_.rowSize) * size_t(bottomUpIndex), row,
                layout_.rowSize);
    return true;
  }
  bool finish(int32_t stored) override {
    rowsStored = stored;
    return true;
  }

  // The row `top` rows from the top of the picture.
  const uint8_t* rowFromTop(int32_t top) const {
    return dib.data() + layout_.dibBitsOffset() + size_t(layout_.rowSize) * size_t(layout_.height - 1 - top);
  }

  std::vector<uint8_t> dib;
  std::vector<int32_t> rowOrder;
  int32_t rowsStored = -1;
  pcx::Layout layout_;

 private:
  size_t limit_;
};

}  // namespace pcxtest
