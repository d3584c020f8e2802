// Run-length stages of the engine, with the marker byte 0x90.
//
// Writer: a run of 3 to 255 equal bytes X becomes X, 0x90, count; a run of two stays X, X; every
// 0x90 of the input becomes 0x90, 0x00 and never opens a run. Reader: 0x90 followed by 0 gives 0x90;
// 0x90 followed by n >= 1 repeats the last byte n - 1 more times. Both keep their state across pieces.
#include <algorithm>
#include <bit>
#include <cstring>

#include "pressa_engine.h"
#include "run_length_bytes.h"

namespace pressa {

namespace {

constexpr size_t kStageReserve = 4;  // room a stage keeps at the end of its buffer

// Ends a run of `count` bytes `run` whose first byte is written already.
inline void closeRun(uint8_t* out, size_t& fill, uint8_t run, unsigned count) {
  if (count >= 3) {
    out[fill++] = kMarker;
    out[fill++] = static_cast<uint8_t>(count);
  } else if (count == 2) {
    out[fill++] = run;
  }
}

}  // namespace

// Writes the first byte of each run as it opens and the rest when it closes. B holds fewer than
// C - 4 bytes before each run is closed and opened (at most four bytes together), and is passed on
// once it reaches C - 4. The run and the fill stay in locals while the piece is read.
void PressaEngine::runLengthWrite(const uint8_t* data, size_t length) {
  const size_t limit = capacity_ - kStageReserve;
  uint8_t* const out = bufferB_;
  size_t fill = fillB_;
  bool open = runOpen_;
  uint8_t run = runByte_;
  unsigned count = runCount_;
  size_t i = 0;
  while (i < length) {
    if (open) {
      // The bytes that repeat the open run only count, up to the longest run.
      size_t same = leadingBytesEqual(data + i, std::min<size_t>(length - i, kLongestRun - count), run);
      count += static_cast<unsigned>(same);
      i += same;
      if (i == length) break;
      closeRun(out, fill, run, count);
    }
    // What follows goes over as far as B has room: up to the first byte that reaches C - 4, or
    // only the first when B is that full already.
    if (data[i] == kMarker) {
      // A stretch of markers: each is written as the marker and 0, and leaves no run open.
      const size_t room = fill < limit ? (limit - fill + 1) / 2 : 1;
      const size_t markers = leadingBytesEqual(data + i, std::min(length - i, room), kMarker);
      for (size_t k = 0; k < markers; ++k) {
        out[fill++] = kMarker;
        out[fill++] = 0;
      }
      i += markers;
      open = false;
    } else {
      // A stretch of runs of one and two, written as they stand, or the first byte of a longer run.
      const size_t room = fill < limit ? limit - fill : 1;
      const size_t portion = std::clamp(plainStretch(data + i, length - i), size_t{1}, room);
      std::memcpy(out + fill, data + i, portion);
      fill += portion;
      i += portion;
      open = true;
      run = data[i - 1];
      count = 1;
    }
    if (fill >= limit) {
      passOnB(fill);
      fill = 0;
    }
  }
  fillB_ = fill;
  runOpen_ = open;
  runByte_ = run;
  runCount_ = count;
}

void PressaEngine::runLengthClose() {
  closeRun(bufferB_, fillB_, runByte_, runCount_);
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
    if (data[i] == kMarker) {
      // Escaped markers (the marker and 0) follow one another in stretches: taken together.
      while (i + 1 < length && data[i] == kMarker && data[i + 1] == 0) {
        if (fillA_ + 2 >= limit) passOnA();
        bufferA_[fillA_++] = kMarker;
        i += 2;
        lastByte_ = kMarker;
      }
      if (i < length && data[i] == kMarker) {
        markerPending_ = true;
        ++i;
      }
      continue;
    }
    // Plain bytes up to the next marker go over in one copy, as far as A has room.
    const uint8_t* marker = static_cast<const uint8_t*>(std::memchr(data + i, kMarker, length - i));
    size_t plain = (marker ? static_cast<size_t>(marker - data) : length) - i;
    size_t portion = std::min(plain, limit - fillA_);
    std::memcpy(bufferA_ + fillA_, data + i, portion);
    fillA_ += portion;
    i += portion;
    lastByte_ = data[i - 1];
    if (fillA_ >= limit) passOnA();
  }
}

}  // namespace pressa
