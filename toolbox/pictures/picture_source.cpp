// Picture bytes from a file or a memory image.
#include "pictures/picture_source.h"

#include <algorithm>
#include <cstring>

#include "kernel.h"

namespace pltdll {

PictureSource::PictureSource(LPCSTR fileName, const BYTE* memory, DWORD size) {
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
  if (end > 0) {
    file_.resize(size_t(end));
    size_t done = 0;
    while (done < file_.size()) {
      UINT chunk = UINT(std::min<size_t>(file_.size() - done, 0x8000));
      UINT got = _lread(file, file_.data() + done, chunk);
      if (got == 0 || got == UINT(HFILE_ERROR)) break;
      done += got;
    }
    file_.resize(done);
  }
  _lclose(file);
  bytes_ = file_.data();
  size_ = DWORD(file_.size());
  open_ = true;
}

size_t PictureSource::read(void* out, size_t count) {
  size_t n = std::min<size_t>(count, size_ - position_);
  if (n > 0) memcpy(out, bytes_ + position_, n);
  position_ += DWORD(n);
  return n;
}

}  // namespace pltdll
