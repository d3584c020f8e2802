// What the example's form maker does with a form record, through the core library's public face
// alone: the record's layouts (plt_form_records.h, plt_object_blocks.h) and its exported entries.
// A block locked for a scope, objects found by name, texts and blocks given to objects.
#pragma once

#include <cstdint>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "plt.h"
#include "plt_form_records.h"
#include "plt_object_blocks.h"
#include "win16.h"

namespace example {

// A global block locked for a scope (the layer's guard).
using LockedBytes = platform::LockedBlock<uint8_t>;

// The text field at `offset` of a locked block.
inline char* textAt(const LockedBytes& block, size_t offset) { return reinterpret_cast<char*>(block.get() + offset); }

// The bytes of slot `index` of a locked record.
inline uint8_t* slotBytes(const LockedBytes& record, int index) {
  return record.get() + plt::kFormHeaderSize + size_t(index) * plt::kObjectRecordSize;
}

// Index of the object named `name` (compared without regard to case), -1 when the record has none.
int objectIndex(HGLOBAL record, const char* name);
// The property block of the object at `index`, 0 when it has none or the index is -1.
HGLOBAL objectProps(HGLOBAL record, int index);

// A new text block (the form of an object's text data) holding a copy of `text`; 0 when memory is
// short.
HGLOBAL newTextBlock(const char* text);
// Stores a 16-bit field of the object at `index`.
void setSlotWord(HGLOBAL record, int index, size_t field, WORD value);
// Gives the object at `index` a copy of the text as its data.
void setObjectText(HGLOBAL record, int index, const char* text);

}  // namespace example
