// Fuzz target for find-next over a caller's 43-byte find record, whose reserved bytes hold the
// search: any bytes must give an entry or "no more files", never a read outside the layer's tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "scratch_folder.h"
#include "win16.h"

namespace {

// A small directory on drive C: with a file, a subdirectory and a long name, searched once so
// that the layer's table of searched directories has entries.
void prepare() {
  static bool done = [] {
    const std::string& root = peltra_fuzz::scratchFolder("peltra-find-fuzz");
    if (root.empty()) return false;
    DosMapDrive('C', root.c_str());
    DosMakeDir("C:\\SUB");
    for (const char* name : {"C:\\A.TXT", "C:\\SUB\\Long File Name.text"}) {
      HFILE file = _lcreat(name, 0);
      if (file != HFILE_ERROR) _lclose(file);
    }
    BYTE record[DOS_FIND_RECORD_SIZE];
    DosFindFirst("C:\\*.*", DOS_ATTR_DIRECTORY, record);
    DosFindFirst("C:\\SUB\\*.*", DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN, record);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  BYTE record[DOS_FIND_RECORD_SIZE] = {};
  if (size > 0) memcpy(record, data, size < sizeof record ? size : sizeof record);
  for (int step = 0; step < 64 && DosFindNext(record) == 0; ++step) {
    DOSFINDDATA found;
    DosReadFindRecord(record, &found);
  }
  return 0;
}
