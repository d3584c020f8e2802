// Little-endian field access on byte images (form records, property blocks, descriptions).
// Records that live in files or cross module boundaries are read and written field by field
// through these, never by casting a buffer to a struct.
#pragma once

#include <cstdint>
#include <cstring>

namespace plt {

inline uint16_t getU16(const uint8_t* p, size_t offset) {
  return static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8));
}
inline int16_t getI16(const uint8_t* p, size_t offset) { return static_cast<int16_t>(getU16(p, offset)); }
inline uint32_t getU32(const uint8_t* p, size_t offset) {
  return static_cast<uint32_t>(getU16(p, offset)) | (static_cast<uint32_t>(getU16(p, offset + 2)) << 16);
}
inline void putU16(uint8_t* p, size_t offset, uint16_t value) {
  p[offset] = static_cast<uint8_t>(value & 0xFF);
  p[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline void putI16(uint8_t* p, size_t offset, int16_t value) { putU16(p, offset, static_cast<uint16_t>(value)); }
inline void putU32(uint8_t* p, size_t offset, uint32_t value) {
  putU16(p, offset, static_cast<uint16_t>(value & 0xFFFF));
  putU16(p, offset + 2, static_cast<uint16_t>(value >> 16));
}

// Copies a NUL-terminated text into a fixed field of `width` bytes: the field is zero-filled
// first and the text cut to width - 1 characters, so the field always ends in a NUL.
inline void putFixedText(uint8_t* p, size_t offset, size_t width, const char* text) {
  std::memset(p + offset, 0, width);
  if (text == nullptr) return;
  size_t length = strnlen(text, width - 1);
  std::memcpy(p + offset, text, length);
}

}  // namespace plt
