// The bytes of a picture, read by position from a memory image, from a named file (read whole) or
// from a file the caller opened (read in place): no read passes the end (a memory image's given
// size), and a read beyond it counts as the end of the data.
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
  // A memory image of `size` bytes read from `start` on.
  PictureSource(const BYTE* memory, DWORD size, DWORD start);
  // An open file read from its current position on; the file stays where the last read or seek
  // left it.
  explicit PictureSource(HFILE file);
  PictureSource(PictureSource&&) = default;
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  bool isOpen() const { return open_; }
  // Whether the bytes come from a caller's open file.
  bool inPlace() const { return file_ != HFILE_ERROR; }
  // The next byte, or -1 at the end of the data.
  int byte() {
    if (position_ < size_) return bytes_[position_++];
    return file_ != HFILE_ERROR ? fileByte() : -1;
  }
  // Reads up to `count` bytes; the number read (the position moves by the count asked for in a
  // memory image, so that a short read stays short afterwards).
  size_t read(void* out, size_t count);
  // A little-endian word at a byte offset of `from` (no bounds: the caller read them).
  static WORD word(const BYTE* from) { return WORD(from[0] | from[1] << 8); }
  DWORD position() const { return position_; }
  DWORD size() const { return size_; }
  void seek(DWORD position);

 private:
  int fileByte();

  std::vector<BYTE> file_bytes_;
  const BYTE* bytes_ = nullptr;
  DWORD size_ = 0;
  DWORD position_ = 0;
  HFILE file_ = HFILE_ERROR;  // read in place
  bool open_ = false;
};

}  // namespace pltdll
