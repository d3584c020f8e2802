// What the run-length stages and the LZW writer (which does the run-length writer's work in its own
// loop) share: the marker, the longest run, and the scans for the bytes that repeat a run and for
// the bytes written as they stand.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pressa {

inline constexpr uint8_t kMarker = 0x90;
inline constexpr unsigned kLongestRun = 255;

// Eight bytes as a number whose lowest byte is the first.
inline uint64_t eightBytesAt(const uint8_t* bytes) {
  uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

// The number of bytes from the start, at most `length`, that equal `value`, eight at a time: the
// lowest nonzero byte of `x ^ value...` is the first that differs.
inline size_t leadingBytesEqual(const uint8_t* bytes, size_t length, uint8_t value) {
  const uint64_t values = 0x0101010101010101u * value;
  size_t count = 0;
  for (; count + 8 <= length; count += 8) {
    uint64_t differ = eightBytesAt(bytes + count) ^ values;
    if (differ != 0) return count + static_cast<size_t>(std::countr_zero(differ)) / 8;
  }
  while (count < length && bytes[count] == value) ++count;
  return count;
}

// The number of bytes from the start that the run-length writer writes as they stand: neither
// the marker nor the first of three equal bytes (a run of two is written as it is, so it does not
// end the stretch). The last bytes are not counted where what follows them is not known yet. The
// last byte counted differs from the next one, so it opens a run of one. Sixteen bytes are
// compared at a time, as vectors: a byte of the comparison is all ones where the byte stops the
// stretch, and the first such byte is found in the comparison's two halves.
inline size_t plainStretch(const uint8_t* bytes, size_t length) {
  using Vector = uint8_t __attribute__((vector_size(16)));
  constexpr size_t kWidth = sizeof(Vector);
  size_t count = 0;
  for (; count + kWidth + 2 <= length; count += kWidth) {
    Vector here, next, after;
    std::memcpy(&here, bytes + count, kWidth);
    std::memcpy(&next, bytes + count + 1, kWidth);
    std::memcpy(&after, bytes + count + 2, kWidth);
    const auto stops = ((here == next) & (next == after)) | (here == kMarker);
    uint8_t flags[kWidth];
    std::memcpy(flags, &stops, kWidth);
    if (uint64_t low = eightBytesAt(flags)) return count + static_cast<size_t>(std::countr_zero(low)) / 8;
    if (uint64_t high = eightBytesAt(flags + 8)) return count + 8 + static_cast<size_t>(std::countr_zero(high)) / 8;
  }
  for (; count + 1 < length && bytes[count] != kMarker; ++count) {
    if (bytes[count] == bytes[count + 1] && (count + 2 == length || bytes[count + 1] == bytes[count + 2])) break;
  }
  return count;
}

}  // namespace pressa
