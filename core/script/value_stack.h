// The interpreter's typed value stack and the variable blocks it reads and writes.
//
// ValueStackEntry, packed from the start of a 3000-byte block: u16 length n, u8 type letter ('N'
// 32-bit long, 'D' 8-byte double, 'C' text with its NUL), then the n bytes. Beside the block a run
// keeps the top (where the next entry goes) and the count of entries. Each ValueStack also keeps
// a table of the entries' offsets, filled as entries are pushed or (for entries that were on the
// stack before it was made) by one walk from offset 0, so that a pop takes constant time.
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
inline int32_t truncateToLong(double value);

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
  // Pops the last entry without copying it: a text's characters as popText reads them (up to
  // its NUL, at most 255) stay in the block until the next push, `*text` pointing at them and
  // `*length` counting them; any other entry gives "" and 0. Answers the type; 0 (and the
  // failure flag) when there is no entry.
  uint8_t popTextView(const char** text, size_t* length);
  // The offsets of the `n` (at least 1) last entries, the lowest first, when the stack holds them
  // and its last entry ends at its top; null otherwise. Pops nothing (it may note offsets, as a
  // pop does).
  const WORD* lastOffsets(unsigned n) {
    return !failed_ && n <= count_ && lastEntry() >= 0 ? offsets_ + (count_ - n) : nullptr;
  }
  // Takes the `n` last entries off once lastOffsets(n) answered them: their bytes stay in the
  // block until the next push.
  void dropLast(unsigned n) {
    count_ = static_cast<WORD>(count_ - n);
    top_ = offsets_[count_];
    known_ = count_;
  }
  // Pops the last entry when it is a 4-byte long; otherwise, or on a failed or inconsistent
  // stack, answers false and changes nothing.
  bool popLong(int32_t* out);
  // Reads the two last entries when both are 4-byte longs (`left` the lower one); otherwise, or
  // on a failed or inconsistent stack, answers false. Changes nothing.
  bool peekTwoLongs(int32_t* left, int32_t* right);
  // After peekTwoLongs answered true: replaces the two entries by the long `value`.
  void replaceTwoLongs(int32_t value);

  // The interpreter's threaded loop keeps the top and the count in registers and reads and writes
  // the entries and their offsets directly. complete() answers whether every entry's offset is in
  // offsets() (it walks the stack once when needed); false for a failed or inconsistent stack,
  // every pop of which fails. restore() takes the top and count back; with `complete` the
  // offsets of all `count` entries are in the table.
  bool complete() { return !failed_ && (count_ == 0 ? (known_ = 0, true) : lastEntry() >= 0); }
  uint8_t* base() const { return base_; }
  WORD* offsets() { return offsets_; }
  void restore(WORD top, WORD count, bool complete) {
    top_ = top;
    count_ = count;
    if (complete) known_ = count;
  }
  // Room for entries' offsets in the table.
  static constexpr size_t kMaxEntries = kValueStackSize / kEntryHeader;

 private:
  // Offset of the last entry, or -1 when the stack is empty or inconsistent.
  int lastEntry();
  // Takes the last entry off and answers its offset; -1 (and the failure flag) when there is none.
  int takeLast();
  // Records the offset of the entry about to be pushed at the top.
  void noteEntry() {
    if (known_ == count_ && known_ <= kMaxEntries) offsets_[known_++] = top_;
  }

  uint8_t* base_;
  WORD top_;
  WORD count_;
  bool failed_ = false;
  WORD known_ = 0;                     // offsets_[0 .. known_ - 1] are entries' offsets
  WORD offsets_[kMaxEntries + 1];  // entries take at least their 3-byte header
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

// The frequent operations are inline: the interpreter runs them for nearly every instruction.
inline WORD stackEntryLength(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// The length of a text entry's text as a pop reads it: up to its first NUL, at most 255
// characters; 0 when its bytes hold no NUL.
inline size_t stackEntryTextLength(const uint8_t* p) {
  const void* nul = std::memchr(p + kEntryHeader, 0, stackEntryLength(p));
  if (nul == nullptr) return 0;
  size_t n = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (p + kEntryHeader));
  return n < kMaxText ? n : kMaxText;
}

inline int32_t truncateToLong(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

inline int32_t StackValue::asLong() const { return type == kTypeLong ? number : truncateToLong(real); }

inline bool ValueStack::push(uint8_t type, const void* bytes, WORD length) {
  if (failed_ || static_cast<size_t>(top_) + kEntryHeader + length > kValueStackSize) {
    failed_ = true;
    return false;
  }
  uint8_t* p = base_ + top_;
  p[0] = static_cast<uint8_t>(length & 0xFF);
  p[1] = static_cast<uint8_t>(length >> 8);
  p[2] = type;
  std::memmove(p + kEntryHeader, bytes, length);
  noteEntry();
  top_ = static_cast<WORD>(top_ + kEntryHeader + length);
  ++count_;
  return true;
}

inline bool ValueStack::pushText(const char* text, size_t length) {
  if (length > kMaxText) length = kMaxText;
  WORD size = static_cast<WORD>(length + 1);
  if (failed_ || static_cast<size_t>(top_) + kEntryHeader + size > kValueStackSize) {
    failed_ = true;
    return false;
  }
  // Written in place; the text may lie inside the stack block itself (a popped entry).
  uint8_t* p = base_ + top_;
  std::memmove(p + kEntryHeader, text, length);
  p[kEntryHeader + length] = '\0';
  noteEntry();
  p[0] = static_cast<uint8_t>(size & 0xFF);
  p[1] = static_cast<uint8_t>(size >> 8);
  p[2] = kTypeText;
  top_ = static_cast<WORD>(top_ + kEntryHeader + size);
  ++count_;
  return true;
}

// The entries below the known ones are found by walking on from the last known one, each header
// checked to lie below the top; the last entry must end exactly at the top.
inline int ValueStack::lastEntry() {
  if (count_ == 0 || top_ > kValueStackSize) return -1;
  if (known_ > count_) known_ = count_;
  if (known_ == 0) offsets_[known_++] = 0;
  size_t offset = offsets_[known_ - 1];
  while (known_ < count_) {
    if (offset + kEntryHeader > top_) return -1;
    offset += kEntryHeader + stackEntryLength(base_ + offset);
    if (offset > top_ || known_ > kMaxEntries) return -1;
    offsets_[known_++] = static_cast<WORD>(offset);
  }
  if (offset + kEntryHeader > top_ || offset + kEntryHeader + stackEntryLength(base_ + offset) != top_) {
    // The last entry does not end at the top: its offset stays unknown, so that no later push
    // makes the table look whole.
    --known_;
    return -1;
  }
  return static_cast<int>(offset);
}

inline bool ValueStack::peekTwoLongs(int32_t* left, int32_t* right) {
  if (failed_ || count_ < 2) return false;
  const int last = lastEntry();
  if (last < 0) return false;
  const WORD lower = offsets_[count_ - 2];
  const uint8_t* l = base_ + lower;
  const uint8_t* r = base_ + last;
  if (r[2] != kTypeLong || stackEntryLength(r) != 4 || l[2] != kTypeLong || stackEntryLength(l) != 4 ||
      lower + kEntryHeader + 4 != static_cast<size_t>(last)) {
    return false;
  }
  std::memcpy(left, l + kEntryHeader, 4);
  std::memcpy(right, r + kEntryHeader, 4);
  return true;
}

inline void ValueStack::replaceTwoLongs(int32_t value) {
  top_ = offsets_[count_ - 2];
  count_ = static_cast<WORD>(count_ - 2);
  known_ = count_;
  pushLong(value);
}

inline int ValueStack::takeLast() {
  const int offset = failed_ ? -1 : lastEntry();
  if (offset < 0) {
    failed_ = true;
    return -1;
  }
  top_ = static_cast<WORD>(offset);
  --count_;
  known_ = count_;
  return offset;
}

inline bool ValueStack::pop(StackValue* out) {
  const int offset = takeLast();
  if (offset < 0) {
    *out = StackValue{};
    return false;
  }
  const uint8_t* p = base_ + offset;
  StackValue v;
  v.length = stackEntryLength(p);
  v.type = p[2];
  v.bytes = p + kEntryHeader;
  if (v.type == kTypeLong) {
    uint8_t b[4] = {};
    std::memcpy(b, v.bytes, v.length < 4 ? v.length : 4);
    v.number = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  } else if (v.type == kTypeText) {
    // A text entry always ends in a NUL inside its bytes; one that does not reads as empty.
    v.text = (v.length > 0 && memchr(v.bytes, 0, v.length) != nullptr) ? reinterpret_cast<const char*>(v.bytes) : "";
  } else {
    // Any other entry is read as a double from its first 8 bytes (what there is of them).
    uint8_t b[8] = {};
    std::memcpy(b, v.bytes, v.length < 8 ? v.length : 8);
    std::memcpy(&v.real, b, 8);
  }
  *out = v;
  return true;
}

inline uint8_t ValueStack::popTextView(const char** text, size_t* length) {
  *text = "";
  *length = 0;
  const int offset = takeLast();
  if (offset < 0) return 0;
  const uint8_t* p = base_ + offset;
  if (p[2] == kTypeText) {
    *length = stackEntryTextLength(p);
    // An entry whose bytes hold no NUL reads as the empty text.
    if (*length > 0) *text = reinterpret_cast<const char*>(p + kEntryHeader);
  }
  return p[2];
}

inline bool ValueStack::popLong(int32_t* out) {
  if (failed_) return false;
  const int last = lastEntry();
  if (last < 0) return false;
  const uint8_t* p = base_ + last;
  if (p[2] != kTypeLong || stackEntryLength(p) != 4) return false;
  std::memcpy(out, p + kEntryHeader, 4);
  top_ = static_cast<WORD>(last);
  --count_;
  known_ = count_;
  return true;
}

inline int32_t ValueStack::popNumber() {
  int32_t number;
  if (popLong(&number)) return number;
  StackValue v;
  return pop(&v) ? v.asLong() : 0;
}

inline bool VariableBlock::readLong(DWORD offset, int32_t* out) const {
  if (!holds(offset, 4)) return false;
  std::memcpy(out, p_ + offset, 4);
  return true;
}

inline bool VariableBlock::writeLong(DWORD offset, int32_t value) const {
  if (!holds(offset, 4)) return false;
  std::memcpy(p_ + offset, &value, 4);
  return true;
}

}  // namespace plt::script
