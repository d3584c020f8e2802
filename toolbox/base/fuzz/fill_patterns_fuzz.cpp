// Feeds any bytes to the pattern set reader as a pattern file: loads it, touches the first, middle
// and last records of every type and the one past the count (a block shorter than the header's
// count must not be read past), makes brushes from them, then reopens it for editing and saves it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/fill_patterns.h"
#include "gdi.h"
#include "kernel.h"
#include "scratch_folder.h"
#include "user.h"
#include "user/testapi.h"

namespace {

// The run's scratch folder, mapped as drive Y.
const std::filesystem::path& patternFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = peltra_fuzz::scratchFolder("pltdll_pattern_fuzz");
    DosMapDrive('Y', path.c_str());
    return path;
  }();
  return folder;
}

void touchSet(HGLOBAL set, HDC dc) {
  SHORT count = PATTERNGETITEMCOUNT(set);
  for (SHORT type = 0; type < 3; ++type) {
    for (SHORT index : {SHORT(0), SHORT(count / 2), SHORT(count - 1), count}) {
      PltTestAnswerMessageBox("Debug", 1);  // a record that does not lock shows the debug box
      if (auto* record = static_cast<const volatile uint8_t*>(PATTERNLOCK(set, type, index))) {
        volatile uint8_t last = record[PATTERNGETSTRUCTSIZE(type) - 1];
        (void)last;
        PATTERNUNLOCK(set, type);
      }
      HBRUSH brushes[2] = {0, 0};
      SHORT made = PATTERNCREATEBRUSH(set, dc, type, index, brushes);
      for (SHORT i = 0; i < made; ++i) DeleteObject(brushes[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 70000) return 0;
  std::ofstream(patternFolder() / "FUZZ.PAT", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  HDC dc = CreateCompatibleDC(0);
  if (HGLOBAL set = PATTERNLOAD("Y:\\FUZZ.PAT")) {
    touchSet(set, dc);
    PATTERNFREE(set);
  }
  if (HGLOBAL set = PATTERNEDIT("Y:\\FUZZ.PAT", 0)) {
    touchSet(set, dc);
    PATTERNSAVE(set);
    PATTERNFREE(set);
  }
  DeleteDC(dc);
  return 0;
}
