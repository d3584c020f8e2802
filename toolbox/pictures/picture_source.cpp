// Picture bytes from a memory image or a file.
#include "pictures/picture_source.h"

#include <algorithm>
#include <cstring>

#include "kernel.h"

namespace pltdll {

PictureSource::PictureSource(LPCSTR fileName, const BYTE* memory, DWORD size) {
  // Memory wins over a file name. The bytes are not copied, so the image must outlive this object.
  if (memory != nullptr) {
    bytes_ = memory;
    size_ = size;
    open_ = true;
    return;
  }
  OFSTRUCT ofs{};
  HFILE file = fileName != nullptr ? OpenFile(fileName, &ofs, OF_READ) : HFILE_ERROR;
  if (file == HFILE_ERROR) return;
  LONG end = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  // An empty file skips the reading but still counts as open; its first read then finds the end.
  if (end > 0) {
    file_bytes_.resize(size_t(end));
    size_t done = 0;
    while (done < file_bytes_.size()) {
      UINT chunk = UINT(std::min<size_t>(file_bytes_.size() - done, 0x8000));
      UINT got = _lread(file, file_bytes_.data() + done, chunk);
      if (got == 0 || got == UINT(HFILE_ERROR)) break;
      done += got;
    }
    // If reading stopped early, only the bytes that arrived count towards size_.
    file_bytes_.resize(done);
  }
  _lclose(file);
  bytes_ = file_bytes_.data();
  size_ = DWORD(file_bytes_.size());
  open_ = true;
}

PictureSource::PictureSource(const BYTE* memory, DWORD size, DWORD start)
    : bytes_(memory), size_(memory != nullptr ? size : 0), position_(start), open_(memory != nullptr) {}

PictureSource::PictureSource(HFILE file) : file_(file), open_(file != HFILE_ERROR) {
  // size_ stays 0 for a caller's file, which makes byte() go through fileByte each time.
  if (open_) position_ = DWORD(_llseek(file, 0, 1));
}

size_t PictureSource::read(void* out, size_t count) {
  if (file_ != HFILE_ERROR) {
    UINT got = _lread(file_, out, UINT(count));
    if (got == UINT(HFILE_ERROR)) got = 0;
    position_ += got;
    return got;
  }
  // Position and size are compared first because the unsigned subtraction would wrap once the
  // position is past the end. With size 10 and position 8, a read of 4 returns 2 and leaves the
  // position at 12.
  size_t n = position_ < size_ ? std::min<size_t>(count, size_ - position_) : 0;
  if (n > 0) memcpy(out, bytes_ + position_, n);
  position_ += DWORD(count);
  return n;
}

void PictureSource::seek(DWORD position) {
  if (file_ != HFILE_ERROR) _llseek(file_, LONG(position), 0);
  position_ = position;
}

// Going through read keeps position_ in step with the file.
int PictureSource::fileByte() {
  BYTE b;
  return read(&b, 1) == 1 ? b : -1;
}

}  // namespace pltdll
