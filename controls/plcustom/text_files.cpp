// Whole files read at once, for the list and tree files and the tree's data files.
#include "plcustom_internal.h"

namespace plcustom {

bool readWholeFile(LPCSTR name, LONG largest, std::string* text) {
  HFILE file = _lopen(name, OF_READ);
  if (file == HFILE_ERROR) return false;
  const LONG size = _llseek(file, 0, 2);
  bool read = size >= 0 && size <= largest && _llseek(file, 0, 0) == 0;
  if (read) {
    text->resize(static_cast<size_t>(size));
    // 32-bit counts: a 16-bit read would stop short of files over 64 KB.
    read = _hread(file, text->data(), size) == size;
  }
  _lclose(file);
  return read;
}

}  // namespace plcustom
