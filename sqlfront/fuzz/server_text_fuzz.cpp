// Outside texts that PLTSQL reads: a server text split into type and name, the driver file name
// made from it, an error line appended to the task's text, and a result text that is cut.
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "sqlfront_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string type, name;
  sqlfront::splitServerText(text, type, name);
  if (type.size() > sqlfront::kTypeChars) type.resize(sqlfront::kTypeChars);
  sqlfront::driverFileName(type);
  PLTSQLACCUMERRORMSG(text.c_str(), 1);
  PLTSQLRELEASEERRMSG();
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size) * 40 + 1);
  if (platform::LockedBlock<char> blockLock(block); char* bytes = blockLock.get()) {
    for (size_t i = 0; i < 40 && size > 0; ++i) memcpy(bytes + i * size, data, size);
  }
  PLTSQLSHRINKBUFFER(&block);
  if (block != 0) GlobalFree(block);
  return 0;
}
