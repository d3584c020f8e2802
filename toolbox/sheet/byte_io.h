// Little-endian byte writing into a growing buffer, and bounds-checked reading of outside bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sheet {

// Writes and reads binary data with the low byte first, whatever the byte order of the machine.
// The writer appends to a vector it owns and can overwrite a number written earlier; the reader
// walks over memory it does not own, which must outlive it. Reader failures are sticky and numeric
// reads then return 0, so a caller can read a whole group and test ok once at the end.
class ByteWriter {
 public:
  void u8(int v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void i16(int v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<int>(v >> (8 * i)));
  }
  void f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    u32(static_cast<uint32_t>(bits));
    u32(static_cast<uint32_t>(bits >> 32));
  }
  void raw(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // Text and its NUL.
  void text(const char* t) { raw(t, std::strlen(t) + 1); }
  // The four bytes at this offset must already have been written, for instance as zeros.
  void patchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads never pass the end: a read beyond it fails and every later read fails too.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  size_t position() const { return at_; }
  bool has(size_t n) {
    // at_ never passes size_, so the subtraction cannot wrap, while at_ + n could for a huge n.
    if (!ok_ || size_ - at_ < n) ok_ = false;
    return ok_;
  }
  int u8() { return has(1) ? data_[at_++] : 0; }
  int i16() {
    if (!has(2)) return 0;
    // The cast restores the sign: bytes FF FF read as -1, not 65535.
    int v = static_cast<int16_t>(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  uint32_t u32() {
    if (!has(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(data_[at_ + i]) << (8 * i);
    at_ += 4;
    return v;
  }
  double f64() {
    // The low half comes first in the data, so low must be read before high.
    uint64_t low = u32(), high = u32();
    uint64_t bits = low | high << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  bool raw(void* out, size_t n) {
    if (!has(n)) return false;
    std::memcpy(out, data_ + at_, n);
    at_ += n;
    return true;
  }
  void skip(size_t n) {
    if (has(n)) at_ += n;
  }
  // A NUL-terminated text; fails when the NUL lies beyond the end.
  bool text(std::string* out) {
    if (!ok_) return false;
    const void* end = std::memchr(data_ + at_, 0, size_ - at_);
    if (end == nullptr) return ok_ = false;
    size_t length = static_cast<const uint8_t*>(end) - (data_ + at_);
    out->assign(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length + 1;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace sheet
