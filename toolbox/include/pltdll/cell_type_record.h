// The 41-byte cell type record, in the caller's memory and in saved sheets: common fields in
// bytes 0..6 (type, editor id, style), the fields of each type from byte 7, little-endian.
#pragma once

#include <cstdint>
#include <cstring>

#include "wintypes.h"

namespace sheet {

enum CellTypeCode : uint8_t {
  kTypeDate = 1, kTypeEdit = 2, kTypePicMask = 3, kTypeFloat = 4, kTypeInteger = 5, kTypeStaticText = 6,
  kTypeTime = 7, kTypePicture = 8, kTypeButton = 10, kTypeComboBox = 11, kTypeCheckBox = 12, kTypeOwnerDraw = 13,
};

}  // namespace sheet

struct CellTypeRecord {
  BYTE bytes[41];
};

namespace sheet {

inline int16_t typeI16(const CellTypeRecord& t, int at) {
  return static_cast<int16_t>(t.bytes[at] | (t.bytes[at + 1] << 8));
}
inline int32_t typeI32(const CellTypeRecord& t, int at) {
  return static_cast<int32_t>(uint32_t(t.bytes[at]) | uint32_t(t.bytes[at + 1]) << 8 | uint32_t(t.bytes[at + 2]) << 16 |
                              uint32_t(t.bytes[at + 3]) << 24);
}
inline double typeDouble(const CellTypeRecord& t, int at) {
  double value;
  std::memcpy(&value, t.bytes + at, 8);  // the host is little-endian, as the record
  return value;
}
inline void setTypeI16(CellTypeRecord& t, int at, int value) {
  t.bytes[at] = static_cast<BYTE>(value);
  t.bytes[at + 1] = static_cast<BYTE>(value >> 8);
}
inline void setTypeI32(CellTypeRecord& t, int at, uint32_t value) {
  for (int i = 0; i < 4; ++i) t.bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}
inline void setTypeDouble(CellTypeRecord& t, int at, double value) { std::memcpy(t.bytes + at, &value, 8); }

// Field offsets.
constexpr int kTypeCode = 0, kTypeEditorId = 1, kTypeStyle = 3;
constexpr int kEditCharSet = 7, kEditMaxLength = 9, kEditCase = 11;
constexpr int kFloatIntDigits = 7, kFloatDecimals = 9, kFloatMin = 11, kFloatMax = 19, kFloatOwnFormat = 27,
              kFloatCurrency = 29, kFloatPoint = 30, kFloatThousands = 31;
constexpr int kIntMin = 7, kIntMax = 11, kIntSpinWrap = 15, kIntSpinStep = 17;

inline uint8_t typeCode(const CellTypeRecord& t) { return t.bytes[kTypeCode]; }
inline uint32_t typeStyle(const CellTypeRecord& t) { return static_cast<uint32_t>(typeI32(t, kTypeStyle)); }

}  // namespace sheet
