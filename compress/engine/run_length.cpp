// Run-length stages of the engine, with the marker byte 0x90.
//
// Writer: a run of 3 to 255 equal bytes X becomes X, 0x90, count; a run of two stays X, X; every
// 0x90 of the input becomes 0x90, 0x00 and never opens a run. Reader: 0x90 followed by 0 gives 0x90;
// 0x90 followed by n >= 1 repeats the last byte n - 1 more times. Both keep their state across pieces.
#include <algorithm>
#include <cstring>

#include "pressa_engine.h"

namespace pressa {

namespace {

constexpr uint8_t kMarker = 0x90;
constexpr unsigned kLongestRun = 255;
constexpr size_t kStageReserve = 4;  // room a stage keeps at the end of its buffer

}  // namespace

void PressaEngine::runLengthWrite(const uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = data[i];
    if (runOpen_) {
      if (byte == runByte_ && runCount_ < kLongestRun) {
        ++runCount_;
        continue;
      }
      runLengthClose();
    }
    runLengthOpen(byte);
  }
}

// Writes the first byte of a run. B holds fewer than C - 4 bytes before each run is closed and
// opened (at most four bytes together), and is passed on once it reaches C - 4.
void PressaEngine::runLengthOpen(uint8_t byte) {
  bufferB_[fillB_++] = byte;
  if (byte == kMarker) {
    bufferB_[fillB_++] = 0;
    runOpen_ = false;
  } else {
    runByte_ = byte;
    runCount_ = 1;
    runOpen_ = true;
  }
  if (fillB_ >= capacity_ - kStageReserve) passOnB();
}

void PressaEngine::runLengthClose() {
  if (runCount_ >= 3) {
    bufferB_[fillB_++] = kMarker;
    bufferB_[fillB_++] = static_cast<uint8_t>(runCount_);
  } else if (runCount_ == 2) {
    bufferB_[fillB_++] = runByte_;
  }
  runOpen_ = false;
}

// A is kept below C - 4 bytes between input bytes; a count's copies (at most 254) are preceded by a
// pass when they would reach that limit.
void PressaEngine::runLengthRead(const uint8_t* data, size_t length) {
  const size_t limit = capacity_ - kStageReserve;
  size_t i = 0;
  while (i < length) {
    if (markerPending_) {
      markerPending_ = false;
      uint8_t count = data[i++];
      if (count == 0) {
        if (fillA_ + 2 >= limit) passOnA();
        bufferA_[fillA_++] = kMarker;
        lastByte_ = kMarker;
      } else {
        size_t copies = count - 1u;
        if (fillA_ + copies + 2 >= limit) passOnA();
        std::memset(bufferA_ + fillA_, lastByte_, copies);
        fillA_ += copies;
      }
      continue;
    }
    // Plain bytes up to the next marker go over in one copy, as far as A has room.
    const uint8_t* marker = static_cast<const uint8_t*>(std::memchr(data + i, kMarker, length - i));
    size_t plain = (marker ? static_cast<size_t>(marker - data) : length) - i;
    if (plain == 0) {
      markerPending_ = true;
      ++i;
      continue;
    }
    size_t portion = std::min(plain, limit - fillA_);
    std::memcpy(bufferA_ + fillA_, data + i, portion);
    fillA_ += portion;
    i += portion;
    lastByte_ = data[i - 1];
    if (fillA_ >= limit) passOnA();
  }
}

}  // namespace pressa
