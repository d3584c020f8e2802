// The interpreter's typed value stack and the variable blocks it reads and writes.
//
// ValueStackEntry, packed from the start of a 3000-byte block: u16 length n, u8 type letter ('N'
// 32-bit long, 'D' 8-byte double, 'C' text with its NUL), then the n bytes. Beside the block a run
// keeps the top (where the next entry goes) and the count of entries; the last entry is found by
// walking from offset 0.
//
// A library is outside input, so every operation here is checked: a push that does not fit, a pop
// of an empty or inconsistent stack, and a variable access outside its block set the failure flag
// and do nothing; the interpreter then ends the run. Nothing reads or writes outside the blocks.
#pragma once

#include <cstdint>
#include <cstring>

#include "script/plx_instructions.h"
#include "wintypes.h"

namespace plt::script {

constexpr WORD kValueStackSize = 3000;
constexpr size_t kEntryHeader = 3;
constexpr size_t kMaxText = 255;
constexpr size_t kTextSlot = kMaxText + 1;

// Double to long as the C conversion truncates toward zero; NaN and values outside the 32-bit
// range give 0x80000000, what the 80x87 stores for them.
int32_t truncateToLong(double value);

// One popped entry, decoded. `text` points into the stack block and stays valid only until the
// next push; copy it first.
struct StackValue {
  uint8_t type = 0;
  WORD length = 0;
  int32_t number = 0;   // 'N'
  double real = 0.0;    // 'D'
  const char* text = "";  // 'C' (NUL-terminated within the entry)
  const uint8_t* bytes = nullptr;

  bool isText() const { return type == kTypeText; }
  bool isLong() const { return type == kTypeLong; }
  // As POPNUMBERARG reads it: a long as is, anything else as a double truncated.
  int32_t asLong() const;
  double asDouble() const { return type == kTypeLong ? number : real; }
};

class ValueStack {
 public:
  ValueStack(uint8_t* block, WORD top, WORD count) : base_(block), top_(top), count_(count) {}

  WORD top() const { return top_; }
  WORD count() const { return count_; }
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }

  bool push(uint8_t type, const void* bytes, WORD length);
  bool pushLong(int32_t value) { return push(kTypeLong, &value, 4); }
  bool pushDouble(double value) { return push(kTypeDouble, &value, 8); }
  // Pushes a text cut to 255 characters.
  bool pushText(const char* text, size_t length);
  bool pushText(const char* text) { return pushText(text, strnlen(text, kMaxText)); }

  // Pops the last entry; false (and the failure flag) when there is none or the stack is corrupt.
  bool pop(StackValue* out);
  // POPNUMBERARG: the last entry as a long; 0 on failure.
  int32_t popNumber();
  // The last entry as a double (a long widened).
  double popReal();
  // The last entry as a text into a 256-byte slot; a number leaves it empty. Answers the type.
  uint8_t popText(char* slot);

 private:
  // Offset of the last entry, or -1 when the stack is empty or inconsistent.
  int lastEntry() const;

  uint8_t* base_;
  WORD top_;
  WORD count_;
  bool failed_ = false;
};

// A variable block: bounds-checked reads and writes at byte offsets.
class VariableBlock {
 public:
  VariableBlock() = default;
  VariableBlock(uint8_t* bytes, DWORD size) : p_(bytes), size_(size) {}

  bool present() const { return p_ != nullptr; }
  DWORD size() const { return size_; }
  uint8_t* bytes() const { return p_; }
  bool holds(DWORD offset, DWORD length) const { return p_ != nullptr && offset <= size_ && length <= size_ - offset; }

  // Each answers false (and touches nothing) when the range lies outside the block.
  bool readLong(DWORD offset, int32_t* out) const;
  bool readShort(DWORD offset, int16_t* out) const;
  bool readByte(DWORD offset, uint8_t* out) const;
  bool readDouble(DWORD offset, double* out) const;
  bool writeLong(DWORD offset, int32_t value) const;
  bool writeShort(DWORD offset, int16_t value) const;
  bool writeByte(DWORD offset, uint8_t value) const;
  bool writeDouble(DWORD offset, double value) const;
  // A NUL-terminated string at `offset` (at most 255 characters, stopping at the block's end)
  // copied into `slot` (256 bytes); answers its length.
  bool readString(DWORD offset, char* slot, size_t* length) const;
  // The text with its NUL.
  bool writeString(DWORD offset, const char* text) const;
  // A fixed string of size L: at most L - 1 characters and a NUL.
  bool writeFixed(DWORD offset, const char* text, WORD size) const;
  bool copyWithin(DWORD target, DWORD source, DWORD length) const;

 private:
  uint8_t* p_ = nullptr;
  DWORD size_ = 0;
};

}  // namespace plt::script
