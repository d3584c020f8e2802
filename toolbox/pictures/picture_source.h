// The bytes of a picture, from a file or from a memory image, read by position: no read passes
// the end (a memory image's given size), and a read beyond it counts as the end of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wintypes.h"

namespace pltdll {

class PictureSource {
 public:
  // A memory image when `memory` is not null, else the named file (read whole); check isOpen.
  PictureSource(LPCSTR fileName, const BYTE* memory, DWORD size);

  bool isOpen() const { return open_; }
  // The next byte, or -1 at the end of the data.
  int byte() { return position_ < size_ ? bytes_[position_++] : -1; }
  // Reads up to `count` bytes; the number read.
  size_t read(void* out, size_t count);
  // A little-endian word at a byte offset of `from` (no bounds: the caller read them).
  static WORD word(const BYTE* from) { return WORD(from[0] | from[1] << 8); }
  DWORD position() const { return position_; }
  DWORD size() const { return size_; }
  void seek(DWORD position) { position_ = position < size_ ? position : size_; }

 private:
  std::vector<BYTE> file_;
  const BYTE* bytes_ = nullptr;
  DWORD size_ = 0;
  DWORD position_ = 0;
  bool open_ = false;
};

}  // namespace pltdll
