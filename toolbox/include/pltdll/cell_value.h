// The value of a formula expression, operand, function argument or result. Custom functions
// written outside the library receive and fill arrays of it, so its 10-byte layout is fixed.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "kernel/locked_block.h"
#include "wintypes.h"

namespace sheet {

enum ValueStatus : uint8_t { kOk = 0, kError = 1, kEmptyValue = 2, kUnset = 3, kOkOther = 4 };
enum ValueType : uint8_t { kIntegerValue = 0, kRealValue = 1, kTextValue = 2 };

}  // namespace sheet

#pragma pack(push, 1)
struct CellValue {
  BYTE status;
  BYTE kind;
  BYTE value[8];  // kind 0: LONG; kind 1: double; kind 2: HGLOBAL of NUL-terminated text
};
#pragma pack(pop)
static_assert(sizeof(CellValue) == 10);

// Result, argument array, argument count; nonzero for success.
typedef BOOL (*CustomFunctionProc)(CellValue* result, CellValue* arguments, SHORT count);

namespace sheet {

inline LONG valueInteger(const CellValue& v) {
  LONG n;
  std::memcpy(&n, v.value, 4);
  return n;
}
inline double valueReal(const CellValue& v) {
  double d;
  std::memcpy(&d, v.value, 8);
  return d;
}
inline HGLOBAL valueText(const CellValue& v) { return static_cast<HGLOBAL>(v.value[0] | v.value[1] << 8); }
inline double valueAsReal(const CellValue& v) { return v.kind == kRealValue ? valueReal(v) : valueInteger(v); }

// A value from its status, kind and the eight bytes of its payload. It is written as the first
// eight bytes and the last two, the pieces a copy of the value reads, so that a value copied or
// read soon after it was made is taken from the pending stores instead of waiting for them.
inline CellValue packValue(uint8_t status, uint8_t kind, uint64_t payload) {
  static_assert(std::endian::native == std::endian::little, "the payload's bytes follow the status and kind");
  const uint64_t head = status | uint64_t{kind} << 8 | payload << 16;
  const uint16_t tail = static_cast<uint16_t>(payload >> 48);
  CellValue v;
  std::memcpy(&v, &head, 8);
  std::memcpy(reinterpret_cast<BYTE*>(&v) + 8, &tail, 2);
  return v;
}
inline CellValue makeInteger(LONG n, uint8_t status = kOk) {
  return packValue(status, kIntegerValue, static_cast<uint32_t>(n));
}
inline CellValue makeReal(double d, uint8_t status = kOk) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  return packValue(status, kRealValue, bits);
}
inline CellValue makeStatus(uint8_t status) { return packValue(status, kIntegerValue, 0); }
// A text value in a new global block; an error value when the block cannot be had.
CellValue makeText(const char* text, size_t length);
// The text of a kind-2 value, locked for the guard's life; text() is "" without a handle.
struct ValueText : platform::LockedBlock<const char> {
  explicit ValueText(const CellValue& v) : platform::LockedBlock<const char>(valueText(v)) {}
  const char* text() const { return get() != nullptr ? get() : ""; }
};

}  // namespace sheet

// Releases the text handle of a kind-2 value.
PLT_API void CELLVALUEFREE(CellValue* value);
