// Fuzz target over the NDX index reader: the input is the index file. It is walked both ways,
// searched, changed and flushed in page mode, then again in memory-image mode, so that every
// header field, node count and child page number read from the file meets the checks.
#include <string>
#include <vector>

#include "fuzz_files.h"

using namespace dbkit_fuzz;

namespace {

void exercise(WORD h, bool image) {
  DWORD bytes = 0;
  HGLOBAL block = 0;
  if (image && DBNDXSIZ(h, &bytes) == 0 && bytes <= 1u << 20) {
    block = GlobalAlloc(GMEM_MOVEABLE, bytes + 1024);
    if (block && DBNDXBUF(h, bytes + 1024, block) != 0) {
      GlobalFree(block);
      block = 0;
    }
  }
  char type;
  char expression[351];
  WORD length;
  BYTE keyLength = 0;
  DBKEXPR(h, &type, expression, &length, &keyLength);
  std::vector<BYTE> key(256, ' ');
  LONG recno = 0;
  for (int i = 0; i < 2000 && DBNKEY(h, key.data(), &recno) == 0; ++i) {
  }
  DBFWD(h);
  for (int i = 0; i < 2000 && DBPKEY(h, key.data(), &recno) == 0; ++i) {
  }
  std::vector<BYTE> probe(256, 'M');
  DBTKEY(h, probe.data(), &recno);
  DBCKEY(h, key.data(), &recno);
  for (LONG r = 1; r <= 40; ++r) {
    probe[0] = static_cast<BYTE>('A' + r % 26);
    DBAKEY(h, probe.data(), r);
  }
  for (LONG r = 1; r <= 40; r += 3) {
    probe[0] = static_cast<BYTE>('A' + r % 26);
    DBRMVKEY(h, probe.data(), r);
  }
  DBIFLSH(h);
  if (block) {
    DBNDXBUF(h, 0, 0);
    GlobalFree(block);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzDir();
  for (bool image : {false, true}) {
    writeFile("FUZZ.NDX", data, size);
    WORD h = 0;
    if (DBIOPEN("T:\\FUZZ.NDX", 0, &h) != 0) return 0;
    exercise(h, image);
    DBICLOSE(h);
  }
  return 0;
}
