// What the example's form maker does with a form record, through the core library's public face
// alone: the record's layouts (plt_form_records.h, plt_object_blocks.h) and its exported entries.
// A block locked for a scope, objects found by name, texts and blocks given to objects.
#pragma once

#include <cstdint>

#include "model/le_bytes.h"
#include "plt.h"
#include "plt_form_records.h"
#include "plt_object_blocks.h"
#include "win16.h"

namespace example {

// A global block locked for the lifetime of the object; bytes() is nullptr for a 0 handle or a
// failed lock.
class LockedBytes {
 public:
  explicit LockedBytes(HGLOBAL block);
  ~LockedBytes();
  LockedBytes(const LockedBytes&) = delete;
  LockedBytes& operator=(const LockedBytes&) = delete;

  uint8_t* bytes() const { return bytes_; }
  char* text(size_t offset) const { return reinterpret_cast<char*>(bytes_ + offset); }
  explicit operator bool() const { return bytes_ != nullptr; }

 private:
  HGLOBAL block_;
  uint8_t* bytes_;
};

// The bytes of slot `index` of a locked record.
inline uint8_t* slotBytes(const LockedBytes& record, int index) {
  return record.bytes() + plt::kFormHeaderSize + size_t(index) * plt::kObjectRecordSize;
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
