// Mask template lists (see mask_templates.h).
#include "model/mask_templates.h"

#include <cstring>
#include <iterator>

#include "model/le_bytes.h"
#include "win16.h"

namespace {

constexpr DWORD kEntrySize = 31;
const char* const kDefaults[] = {"XXXXXXXXXX", "(999)999-9999", "999-99-9999", "UU 99999"};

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
  const char* p = static_cast<const char*>(GlobalLock(maskList));
  if (p == nullptr) return 0;
  WORD found = index < entryCount(p, GlobalSize(maskList)) ? 1 : 0;
  if (found) lstrcpyn(buffer, p + index * kEntrySize, kEntrySize);
  GlobalUnlock(maskList);
  return found;
}

WORD ADDMASKTEMPLATE(HGLOBAL* maskList, LPCSTR templateText) {
  if (*maskList == 0) {
    HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, (std::size(kDefaults) + 1) * kEntrySize);
    if (list == 0) return 0;
    uint8_t* p = static_cast<uint8_t*>(GlobalLock(list));
    for (size_t i = 0; i < std::size(kDefaults); ++i) plt::putFixedText(p, i * kEntrySize, kEntrySize, kDefaults[i]);
    GlobalUnlock(list);
    *maskList = list;
  }
  char* p = static_cast<char*>(GlobalLock(*maskList));
  WORD count = entryCount(p, GlobalSize(*maskList));
  for (WORD i = 0; i < count; ++i) {
    if (std::strncmp(p + i * kEntrySize, templateText, kEntrySize - 1) == 0) {
      GlobalUnlock(*maskList);
      return i;
    }
  }
  GlobalUnlock(*maskList);
  // Room for the new entry and the empty one after it.
  HGLOBAL grown = GlobalReAlloc(*maskList, (count + 2) * kEntrySize, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (grown == 0) return 0;
  *maskList = grown;
  p = static_cast<char*>(GlobalLock(*maskList));
  plt::putFixedText(reinterpret_cast<uint8_t*>(p), count * kEntrySize, kEntrySize, templateText);
  std::memset(p + (count + 1) * kEntrySize, 0, kEntrySize);
  GlobalUnlock(*maskList);
  return count;
}
