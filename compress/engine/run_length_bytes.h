// What the run-length stages and the LZW writer (which does the run-length writer's work in its own
// loop) share: the marker, the longest run, and the scan for the bytes that repeat a run.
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

}  // namespace pressa
