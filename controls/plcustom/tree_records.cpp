// The record blocks that scripts build, sort and free for the tree: from a data file or a text in
// the data-file form (tree_data.h).
#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "plcustom_internal.h"
#include "tree_data.h"

namespace {

using namespace plcustom;

// A new zero-initialised block holding the records; 0 when there are none or no memory.
HGLOBAL blockOf(const std::vector<BYTE>& records) {
  if (records.empty()) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(records.size()));
  platform::LockedBlock<BYTE> locked(block);
  BYTE* p = locked.get();
  if (p == nullptr) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  std::memcpy(p, records.data(), records.size());
  return block;
}

// The largest data file read: 32767 records of the widest fields.
constexpr LONG kLargestDataFile = 16 * 1024 * 1024;

}  // namespace

PLT_API HGLOBAL PLTREEBLDHDATAFROMMEM(LPCSTR text) {
  if (text == nullptr) return 0;
  return blockOf(tree::parseRecordLines(text, std::strlen(text)));
}

PLT_API HGLOBAL PLTREEBLDHDATAFROMFILE(LPCSTR path) {
  if (path == nullptr || path[0] == '\0') return 0;
  std::string text;
  if (!readWholeFile(path, kLargestDataFile, &text)) return 0;
  return blockOf(tree::parseRecordLines(text.data(), text.size()));
}

PLT_API SHORT PLTREEDELETEDATAHANDLE(HGLOBAL block) {
  if (block == 0) return 0;
  GlobalFree(block);
  return 1;
}

PLT_API HGLOBAL PLTREESORTDATA(HWND window, HGLOBAL block) {
  if (!IsWindow(window) || block == 0) return 0;
  const DWORD size = GlobalSize(block);
  const size_t count = size / tree::kRecordSize;
  if (count == 0) return 0;
  platform::LockedBlock<BYTE> p(block);
  if (!p) return 0;
  const std::vector<BYTE> sorted = tree::sortRecords(p.get(), count);
  std::memcpy(p.get(), sorted.data(), sorted.size());
  return block;
}
