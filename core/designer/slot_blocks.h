// Writing a dialog's result into a block an object's slot owns (its property, data or action
// block), made when the slot has none.
#pragma once

#include <cstring>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "win16.h"

namespace plt::designer {

// Copies `size` bytes into the slot's block `which`, made with `makeSize` bytes when missing;
// false (nothing stored) when it cannot be made or locked or is too small.
inline bool storeSlotBlock(ObjectSlot object, SlotBlock which, DWORD makeSize, const uint8_t* bytes, size_t size) {
  if (object.block(which) == 0) object.setBlock(which, allocBlock(makeSize));
  HGLOBAL handle = object.block(which);
  platform::LockedBlock<> block{handle};
  if (!block || GlobalSize(handle) < size) return false;
  std::memcpy(block.get(), bytes, size);
  return true;
}

}  // namespace plt::designer
