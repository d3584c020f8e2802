// The blocks a server driver reads from PLTSQL and the core: request blocks with their text and
// value handles, blob blocks with their descriptor and data, bind blocks with their record and
// value, connect blocks. The input makes up
// to seven small global blocks and then the block read, whose words that name a small number
// are replaced by the handle of that block; other words stay as they are (handles of nothing).
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/locked_block.h"
#include "request_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t count = data[0] % 8, at = 1;
  std::vector<HGLOBAL> blocks;
  for (size_t k = 0; k < count && at < size; ++k) {
    size_t length = data[at++] % 64;
    length = std::min(length, size - at);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, static_cast<DWORD>(length));
    if (length > 0) {
      memcpy(platform::LockedBlock<>(block).get(), data + at, length);
    }
    blocks.push_back(block);
    at += length;
  }
  std::vector<uint8_t> main(data + at, data + size);
  for (size_t i = 0; i + 1 < main.size(); i += 2) {
    if (main[i + 1] == 0xEE && main[i] < blocks.size()) {
      HGLOBAL handle = blocks[main[i]];
      main[i] = static_cast<uint8_t>(handle);
      main[i + 1] = static_cast<uint8_t>(handle >> 8);
    }
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, static_cast<DWORD>(main.size()));
  if (!main.empty()) {
    memcpy(platform::LockedBlock<>(block).get(), main.data(), main.size());
  }
  sqldrivers::readRequestBlock(block);
  sqldrivers::readBlobBlock(block, true);
  sqldrivers::readConnectBlock(block);
  sqldrivers::Binding binding;
  sqldrivers::readBindBlock(block, binding);
  sqldrivers::writeBlobSize(block, 7);
  GlobalFree(block);
  for (HGLOBAL made : blocks) GlobalFree(made);
  return 0;
}
