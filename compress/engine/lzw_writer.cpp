// LZW writer of the engine: 12-bit codes in the layout of the classic Unix LZW files.
//
// Stream: one byte holding the maximum code width (12), then codes written least significant bit
// first in groups of eight. A group is padded to eight codes' worth of bits (as many bytes as the
// code width) when it ends: after its eighth code, when the next free code outgrows the width (the
// width then grows by one, up to 12), or after the clear code 256 (the next code starts at 9 bits).
// Codes 0-255 are single bytes; new codes are numbered from 257. Once the dictionary is full, a
// ratio check every 201 codes writes the clear code when compression has worsened.
#include <cstring>

#include "lzw_codes.h"
#include "pressa_engine.h"

namespace pressa {

namespace {

constexpr unsigned kDictionarySize = 4096;
constexpr unsigned kWriterMaxWidth = 12;
constexpr size_t kLargestGroupBytes = 13;
constexpr unsigned kRatioInterval = 200;
constexpr unsigned kRatioMargin = 20;

// The hash table: 8192 slots of 32 bits (32 KB of block 3), at most 3839 in use, found by linear
// probing from a multiplicative hash of the string's prefix code and last byte.
constexpr unsigned kCodeBits = 12;
constexpr uint32_t kCodeMask = (1u << kCodeBits) - 1;
constexpr unsigned kTableBits = 13;
constexpr unsigned kTableSlots = 1u << kTableBits;
constexpr unsigned kTableMask = kTableSlots - 1;

inline unsigned tableSlot(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kTableBits); }

}  // namespace

void PressaEngine::lzwWriterResetDictionary() {
  std::memset(writerTable_, 0, kTableSlots * sizeof(uint32_t));
  nextFree_ = kFirstFreeCode;
  ratioCounter_ = kRatioInterval + 1;
  ratioState_ = 0;
}

// The loop keeps the prefix, the next free code and the table in locals; the members are brought
// up to date only around the rare calls that read or change them.
void PressaEngine::lzwWrite(const uint8_t* data, size_t length) {
  uint32_t* const table = writerTable_;
  const uint64_t consumedBefore = consumed_;
  int prefix = prefix_;
  unsigned nextFree = nextFree_;
  for (size_t i = 0; i < length; ++i) {
    const uint32_t byte = data[i];
    if (prefix < 0) {
      prefix = static_cast<int>(byte);
      continue;
    }
    const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | byte;
    unsigned slot = tableSlot(key);
    uint32_t entry;
    while ((entry = table[slot]) != 0 && (entry >> kCodeBits) != key) slot = (slot + 1) & kTableMask;
    if (entry != 0) {
      prefix = static_cast<int>(entry & kCodeMask);
      continue;
    }
    nextFree_ = nextFree;
    lzwPutCode(static_cast<uint16_t>(prefix));
    if (nextFree < kDictionarySize) {
      table[slot] = (key << kCodeBits) | nextFree;
      nextFree_ = ++nextFree;
    } else {
      consumed_ = consumedBefore + i + 1;
      lzwRatioCheck();
      nextFree = nextFree_;
    }
    prefix = static_cast<int>(byte);
  }
  consumed_ = consumedBefore + length;
  prefix_ = prefix;
  nextFree_ = nextFree;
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
