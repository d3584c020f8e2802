// The "OwnerLink" and "ObjectLink" data of OLE objects: class, document and item, each ended by a
// NUL, in one global block. One reader for the layer and its clients.
#pragma once

#include <cstring>
#include <string>

#include "kernel.h"
#include "kernel/locked_block.h"

namespace ole {

// Class, document and item of a link data block; false when the block cannot be locked, when a
// part runs past its end or when the class is empty.
inline bool readLinkData(HANDLE data, std::string* className, std::string* document, std::string* item) {
  const DWORD size = GlobalSize(data);
  platform::LockedBlock<const char> block(data);
  const char* p = block.get();
  if (p == nullptr) return false;
  std::string parts[3];
  DWORD at = 0;
  bool whole = true;
  for (std::string& part : parts) {
    const void* end = at < size ? std::memchr(p + at, 0, size - at) : nullptr;
    if (end == nullptr) {
      whole = false;
      break;
    }
    part.assign(p + at, static_cast<const char*>(end) - (p + at));
    at += static_cast<DWORD>(part.size()) + 1;
  }
  block.unlock();
  if (!whole || parts[0].empty()) return false;
  *className = parts[0];
  *document = parts[1];
  *item = parts[2];
  return true;
}

}  // namespace ole
