// The value stack and the variable blocks (see value_stack.h).
#include "script/value_stack.h"

#include <cmath>

namespace plt::script {

double ValueStack::popReal() {
  StackValue v;
  if (!pop(&v)) return 0.0;
  // The text entry is already off the stack and the failure flag stays clear, so only failed()
  // tells this 0.0 from that of a failed pop.
  if (v.isText()) return 0.0;
  return v.asDouble();
}

uint8_t ValueStack::popText(char* slot) {
  const char* text;
  size_t length;
  const uint8_t type = popTextView(&text, &length);
  // The length is at most 255, so the NUL lands inside the slot; a failed pop gives length 0 and
  // an empty slot.
  std::memmove(slot, text, length);
  slot[length] = '\0';
  return type;
}

bool VariableBlock::readShort(DWORD offset, int16_t* out) const {
  if (!holds(offset, 2)) return false;
  // memcpy, because the offset may be unaligned.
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
  // Length 0 admits offset == size_, which reads as empty, and keeps the subtraction below from
  // wrapping.
  if (!holds(offset, 0)) return false;
  size_t room = size_ - offset;
  // With size_ 100 and offset 90, ten bytes without a NUL give n = 10.
  size_t n = strnlen(reinterpret_cast<const char*>(p_ + offset), room < kMaxText ? room : kMaxText);
  std::memcpy(slot, p_ + offset, n);
  slot[n] = '\0';
  *length = n;
  return true;
}

bool VariableBlock::writeString(DWORD offset, const char* text) const {
  size_t n = strnlen(text, kMaxText);
  // "abc" needs 4 bytes; with 3 left nothing is written.
  if (!holds(offset, static_cast<DWORD>(n + 1))) return false;
  std::memmove(p_ + offset, text, n);
  p_[offset + n] = '\0';
  return true;
}

bool VariableBlock::writeFixed(DWORD offset, const char* text, WORD size) const {
  // Returns before size - 1u can wrap.
  if (size == 0) return holds(offset, 0);
  if (!holds(offset, size)) return false;
  // For size 5, "abcdef" is stored as "abcd" and a NUL; "ab" leaves the last two bytes unchanged.
  size_t n = strnlen(text, size - 1u);
  std::memmove(p_ + offset, text, n);
  p_[offset + n] = '\0';
  return true;
}

bool VariableBlock::copyWithin(DWORD target, DWORD source, DWORD length) const {
  if (!holds(target, length) || !holds(source, length)) return false;
  // memmove, as the ranges may overlap.
  std::memmove(p_ + target, p_ + source, length);
  return true;
}

}  // namespace plt::script
