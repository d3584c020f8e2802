// The example's form record helpers (see form_objects.h).
#include "form_objects.h"

#include <cstring>

namespace example {

// Finds objects in a form record and changes their slots, locking the record anew in each call.
// objectIndex turns a name into a slot number, the first match winning; objectProps and
// setSlotWord take that number, and setObjectText joins a new text block to its slot.
int objectIndex(HGLOBAL record, const char* name) {
  LockedBytes form(record);
  if (!form) return -1;
  const WORD count = plt::getU16(form.get(), plt::header::kCount);
  for (int i = 0; i < count; ++i) {
    // The name is a far address in the task's far heap.
    auto* text = static_cast<const char*>(FarToPointer(plt::getU32(slotBytes(form, i), plt::slot::kName)));
    if (text != nullptr && lstrcmpi(text, name) == 0) return i;
  }
  return -1;
}

HGLOBAL objectProps(HGLOBAL record, int index) {
  LockedBytes form(record);
  // Accepting -1 lets callers pass objectIndex's result straight in and test only the handle or
  // its lock.
  return index >= 0 && form ? plt::getU16(slotBytes(form, index), plt::slot::kProps) : 0;
}

HGLOBAL newTextBlock(const char* text) {
  const size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, DWORD(length + 1));
  LockedBytes bytes(block);
  if (!bytes) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  std::memcpy(bytes.get(), text, length + 1);
  return block;
}

void setSlotWord(HGLOBAL record, int index, size_t field, WORD value) {
  LockedBytes form(record);
  if (form) plt::putU16(slotBytes(form, index), field, value);
}

void setObjectText(HGLOBAL record, int index, const char* text) {
  // The slot keeps the handle, so the new block must not be freed here.
  setSlotWord(record, index, plt::slot::kData, newTextBlock(text));
  setSlotWord(record, index, plt::slot::kDataFormat, kDataText);
}

}  // namespace example
