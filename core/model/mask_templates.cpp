// Mask template lists (see mask_templates.h).
#include "model/mask_templates.h"

#include <cstring>
#include <iterator>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "win16.h"

namespace {

// Looks up and extends a list of fixed-width texts kept in one movable global block. Both exports
// find the list's length by scanning for the first empty entry, so an empty entry must stay behind
// the last used one. Appending may change the block's handle, which is why it is passed by pointer
// there.
constexpr DWORD kEntrySize = 31;
const auto& kDefaults = plt::kDefaultMaskTemplates;

// Entries before the empty one that ends the list (or the block's end).
WORD entryCount(const char* p, DWORD size) {
  WORD n = 0;
  while ((n + 1) * kEntrySize <= size && p[n * kEntrySize] != '\0') ++n;
  return n;
}

}  // namespace

WORD MASKTEXTAT(HGLOBAL maskList, int index, LPSTR buffer) {
  buffer[0] = '\0';
  if (maskList == 0 || index < 0) return 0;
  platform::LockedBlock<const char> p(maskList);
  if (!p) return 0;
  WORD found = index < entryCount(p.get(), GlobalSize(maskList)) ? 1 : 0;
  if (found) lstrcpyn(buffer, p.get() + index * kEntrySize, kEntrySize);
  return found;
}

WORD ADDMASKTEMPLATE(HGLOBAL* maskList, LPCSTR templateText) {
  if (*maskList == 0) {
    HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, (std::size(kDefaults) + 1) * kEntrySize);
    if (list == 0) return 0;
    if (platform::LockedBlock<> p(list); p) {
      for (size_t i = 0; i < std::size(kDefaults); ++i) plt::putFixedText(p.get(), i * kEntrySize, kEntrySize, kDefaults[i]);
    }
    *maskList = list;
  }
  WORD count;
  {
    platform::LockedBlock<const char> p(*maskList);
    if (!p) return 0;
    count = entryCount(p.get(), GlobalSize(*maskList));
    for (WORD i = 0; i < count; ++i) {
      // Only the first 30 characters count, the most an entry holds beside its NUL.
      if (std::strncmp(p.get() + i * kEntrySize, templateText, kEntrySize - 1) == 0) return i;
    }
  }
  // Room for the new entry and the empty one after it.
  HGLOBAL grown = GlobalReAlloc(*maskList, (count + 2) * kEntrySize, GMEM_MOVEABLE | GMEM_ZEROINIT);
  // The old list stays valid under the caller's handle.
  if (grown == 0) return 0;
  *maskList = grown;
  platform::LockedBlock<> p(*maskList);
  if (!p) return 0;
  plt::putFixedText(p.get(), count * kEntrySize, kEntrySize, templateText);
  // GMEM_ZEROINIT clears just the bytes added to a block, so the end entry is zeroed here: with
  // count 4 it starts at byte 155.
  std::memset(p.get() + (count + 1) * kEntrySize, 0, kEntrySize);
  return count;
}
