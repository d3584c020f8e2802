// The value stack and the variable blocks (see value_stack.h).
#include "script/value_stack.h"

#include <cmath>

namespace plt::script {

namespace {
WORD entryLength(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
}  // namespace

int32_t truncateToLong(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t StackValue::asLong() const { return type == kTypeLong ? number : truncateToLong(real); }

bool ValueStack::push(uint8_t type, const void* bytes, WORD length) {
  if (failed_ || static_cast<size_t>(top_) + kEntryHeader + length > kValueStackSize) {
    failed_ = true;
    return false;
  }
  uint8_t* p = base_ + top_;
  p[0] = static_cast<uint8_t>(length & 0xFF);
  p[1] = static_cast<uint8_t>(length >> 8);
  p[2] = type;
  std::memmove(p + kEntryHeader, bytes, length);
  top_ = static_cast<WORD>(top_ + kEntryHeader + length);
  ++count_;
  return true;
}

bool ValueStack::pushText(const char* text, size_t length) {
  char slot[kTextSlot];
  if (length > kMaxText) length = kMaxText;
  std::memcpy(slot, text, length);
  slot[length] = '\0';
  return push(kTypeText, slot, static_cast<WORD>(length + 1));
}

int ValueStack::lastEntry() const {
  if (count_ == 0 || top_ > kValueStackSize) return -1;
  size_t offset = 0;
  for (WORD i = 1; i < count_; ++i) {
    if (offset + kEntryHeader > top_) return -1;
    offset += kEntryHeader + entryLength(base_ + offset);
  }
  if (offset + kEntryHeader > top_ || offset + kEntryHeader + entryLength(base_ + offset) != top_) return -1;
  return static_cast<int>(offset);
}

bool ValueStack::pop(StackValue* out) {
  int offset = failed_ ? -1 : lastEntry();
  if (offset < 0) {
    failed_ = true;
    *out = StackValue{};
    return false;
  }
  const uint8_t* p = base_ + offset;
  StackValue v;
  v.length = entryLength(p);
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
  top_ = static_cast<WORD>(offset);
  --count_;
  *out = v;
  return true;
}

int32_t ValueStack::popNumber() {
  StackValue v;
  return pop(&v) ? v.asLong() : 0;
}

double ValueStack::popReal() {
  StackValue v;
  if (!pop(&v)) return 0.0;
  if (v.isText()) return 0.0;
  return v.asDouble();
}

uint8_t ValueStack::popText(char* slot) {
  StackValue v;
  slot[0] = '\0';
  if (!pop(&v)) return 0;
  if (v.isText()) {
    size_t n = strnlen(v.text, kMaxText);
    std::memmove(slot, v.text, n);
    slot[n] = '\0';
  }
  return v.type;
}

bool VariableBlock::readLong(DWORD offset, int32_t* out) const {
  if (!holds(offset, 4)) return false;
  std::memcpy(out, p_ + offset, 4);
  return true;
}
bool VariableBlock::readShort(DWORD offset, int16_t* out) const {
  if (!holds(offset, 2)) return false;
  std::memcpy(out, p_ + offset, 2);
  return true;
}
bool VariableBlock::readByte(DWORD offset, uint8_t* out) const {
  if (!holds(offset, 1)) return false;
  *out = p_[offset];
  return true;
}
bool VariableBlock::readDouble(DWORD offset, double* out) const {
  if (!holds(offset, 8)) return false;
  std::memcpy(out, p_ + offset, 8);
  return true;
}
bool VariableBlock::writeLong(DWORD offset, int32_t value) const {
  if (!holds(offset, 4)) return false;
  std::memcpy(p_ + offset, &value, 4);
  return true;
}
bool VariableBlock::writeShort(DWORD offset, int16_t value) const {
  if (!holds(offset, 2)) return false;
  std::memcpy(p_ + offset, &value, 2);
  return true;
}
bool VariableBlock::writeByte(DWORD offset, uint8_t value) const {
  if (!holds(offset, 1)) return false;
  p_[offset] = value;
  return true;
}
bool VariableBlock::writeDouble(DWORD offset, double value) const {
  if (!holds(offset, 8)) return false;
  std::memcpy(p_ + offset, &value, 8);
  return true;
}

bool VariableBlock::readString(DWORD offset, char* slot, size_t* length) const {
  if (!holds(offset, 0)) return false;
  size_t room = size_ - offset;
  size_t n = strnlen(reinterpret_cast<const char*>(p_ + offset), room < kMaxText ? room : kMaxText);
  std::memcpy(slot, p_ + offset, n);
  slot[n] = '\0';
  *length = n;
  return true;
}

bool VariableBlock::writeString(DWORD offset, const char* text) const {
  size_t n = strnlen(text, kMaxText);
  if (!holds(offset, static_cast<DWORD>(n + 1))) return false;
  std::memmove(p_ + offset, text, n);
  p_[offset + n] = '\0';
  return true;
}

bool VariableBlock::writeFixed(DWORD offset, const char* text, WORD size) const {
  if (size == 0) return holds(offset, 0);
  if (!holds(offset, size)) return false;
  size_t n = strnlen(text, size - 1u);
  std::memmove(p_ + offset, text, n);
  p_[offset + n] = '\0';
  return true;
}

bool VariableBlock::copyWithin(DWORD target, DWORD source, DWORD length) const {
  if (!holds(target, length) || !holds(source, length)) return false;
  std::memmove(p_ + target, p_ + source, length);
  return true;
}

}  // namespace plt::script
