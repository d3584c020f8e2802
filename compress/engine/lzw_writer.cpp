// LZW writer of the engine: 12-bit codes in the layout of the classic Unix LZW files.
//
// Stream: one byte holding the maximum code width (12), then codes written least significant bit
// first in groups of eight. A group is padded to eight codes' worth of bits (as many bytes as the
// code width) when it ends: after its eighth code, when the next free code outgrows the width (the
// width then grows by one, up to 12), or after the clear code 256 (the next code starts at 9 bits).
// Codes 0-255 are single bytes; new codes are numbered from 257. Once the dictionary is full, a
// ratio check every 201 codes writes the clear code when compression has worsened.
#include "lzw_codes.h"
#include "pressa_engine.h"

namespace pressa {

namespace {

constexpr unsigned kDictionarySize = 4096;
constexpr unsigned kWriterMaxWidth = 12;
constexpr size_t kLargestGroupBytes = 13;
constexpr unsigned kRatioInterval = 200;
constexpr unsigned kRatioMargin = 20;

}  // namespace

void PressaEngine::lzwWriterResetDictionary() {
  for (unsigned code = 0; code < 256; ++code) writerFirstChild_[code] = 0;
  nextFree_ = kFirstFreeCode;
  ratioCounter_ = kRatioInterval + 1;
  ratioState_ = 0;
}

void PressaEngine::lzwWrite(const uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = data[i];
    ++consumed_;
    if (prefix_ < 0) {
      prefix_ = byte;
      continue;
    }
    uint16_t code = writerFirstChild_[prefix_];
    while (code != 0 && writerLastByte_[code] != byte) code = writerNextSibling_[code];
    if (code != 0) {
      prefix_ = code;
      continue;
    }
    lzwPutCode(static_cast<uint16_t>(prefix_));
    if (nextFree_ < kDictionarySize) {
      writerLastByte_[nextFree_] = byte;
      writerFirstChild_[nextFree_] = 0;
      writerNextSibling_[nextFree_] = writerFirstChild_[prefix_];
      writerFirstChild_[prefix_] = static_cast<uint16_t>(nextFree_);
      ++nextFree_;
    } else {
      lzwRatioCheck();
    }
    prefix_ = byte;
  }
}

// Places one code behind the bits already in the current group of W. W has room for a whole group
// at its fill, because it is passed on whenever fewer than 14 bytes would remain.
void PressaEngine::lzwPutCode(uint16_t code) {
  if (width_ == 0) {
    width_ = kFirstWidth;
    largestCode_ = (1u << kFirstWidth) - 1;
    groupCodes_ = 0;
    groupBytes_ = 0;
    bitAccumulator_ = 0;
    bitCount_ = 0;
  }
  bitAccumulator_ |= static_cast<uint32_t>(code) << bitCount_;
  bitCount_ += width_;
  while (bitCount_ >= 8) {
    bufferW_[fillW_ + groupBytes_++] = static_cast<uint8_t>(bitAccumulator_);
    bitAccumulator_ >>= 8;
    bitCount_ -= 8;
  }
  ++groupCodes_;
  bool clear = code == kClearCode;
  if (groupCodes_ == kGroupCodes || nextFree_ > largestCode_ || clear) lzwEndGroup(clear);
}

void PressaEngine::lzwEndGroup(bool afterClear) {
  if (bitCount_ > 0) bufferW_[fillW_ + groupBytes_++] = static_cast<uint8_t>(bitAccumulator_);
  while (groupBytes_ < width_) bufferW_[fillW_ + groupBytes_++] = 0;
  fillW_ += width_;
  groupBytes_ = 0;
  groupCodes_ = 0;
  bitAccumulator_ = 0;
  bitCount_ = 0;
  if (fillW_ + kLargestGroupBytes >= capacity_) passOnW();
  if (afterClear) {
    width_ = 0;
  } else if (nextFree_ > largestCode_) {
    ++width_;
    largestCode_ = width_ == kWriterMaxWidth ? kDictionarySize : (1u << width_) - 1;
  }
}

// Counted for each code written while the dictionary is full. The first check after a reset only
// marks where the measurement starts, the second sets the threshold, later ones compare with it.
void PressaEngine::lzwRatioCheck() {
  if (ratioCounter_ < kRatioInterval) {
    ++ratioCounter_;
    return;
  }
  ratioCounter_ = 0;
  uint64_t measured = consumed_ - consumedAtCheck_;
  consumedAtCheck_ = consumed_;
  if (ratioState_ == 0) {
    ratioState_ = 1;
  } else if (ratioState_ == 1) {
    ratioThreshold_ = measured + kRatioMargin;
    ratioState_ = 2;
  } else if (measured < ratioThreshold_) {
    lzwPutCode(kClearCode);
    lzwWriterResetDictionary();
  }
}

// Writes the pending prefix, then the bytes that the codes of the last, unfinished group occupy,
// and passes W on.
void PressaEngine::lzwWriterFinish() {
  if (prefix_ >= 0) {
    lzwPutCode(static_cast<uint16_t>(prefix_));
    prefix_ = -1;
  }
  if (groupCodes_ > 0) {
    if (bitCount_ > 0) bufferW_[fillW_ + groupBytes_++] = static_cast<uint8_t>(bitAccumulator_);
    fillW_ += groupBytes_;
    groupBytes_ = 0;
    groupCodes_ = 0;
    bitAccumulator_ = 0;
    bitCount_ = 0;
  }
  passOnW();
}

}  // namespace pressa
