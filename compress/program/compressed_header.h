// The 6-byte header at the start of every PRESSA file: "CpR", 0x91, the method, 0x00. The
// compressed body of the engine follows it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pressa {

inline constexpr size_t kHeaderSize = 6;
inline constexpr uint8_t kWrittenMethod = 3;

// The header PRESSA writes (method 3).
void buildCompressedHeader(uint8_t header[kHeaderSize]);

// True when all 6 bytes were read (`length` == 6), byte 3 is 0x91, byte 4 read as a signed byte is
// at most 4, byte 5 is 0 and bytes 0 to 2 compare equal to "CpR" with lstrcmp. The method byte is
// not used further: the body is always expanded with method 3.
bool acceptCompressedHeader(const uint8_t* header, size_t length);

}  // namespace pressa
