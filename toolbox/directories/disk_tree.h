// The library's own helpers beside the exports of pltdll/disk_tree.h.
#pragma once

#include "pltdll/disk_tree.h"

namespace dirnode {
// Byte offsets into a packed block. The gaps give the field widths: 9 bytes for the name, 4 for
// the extension, and a last 2-byte handle at 62 that ends the block at 64.
constexpr int kName = 0, kExtension = 9, kSubtreeFiles = 13, kDate = 15, kTime = 17, kSize = 19, kSubtreeSize = 23,
              kFiles = 27, kSubdirectories = 29, kMarkedFiles = 31, kPosition = 35, kDepth = 45, kAttribute = 46,
              kMark = 47, kState = 53, kNext = 54, kPrevious = 56, kFirstChild = 58, kFileTable = 60, kParent = 62;
constexpr DWORD kSize_ = 64;
}  // namespace dirnode
namespace driveentry {
constexpr int kName = 0, kKind = 5, kDirectories = 7, kRoot = 15;
constexpr DWORD kSize_ = 17;
}  // namespace driveentry
namespace fileentry {
constexpr int kName = 0, kExtension = 9, kSize = 13, kDate = 17, kTime = 19, kAttribute = 21, kMark = 22;
constexpr DWORD kSize_ = 24;
}  // namespace fileentry
namespace pltdll::disk {
// Built from single bytes with the low one first, so odd offsets such as kSubtreeFiles at 13 need
// no alignment.
inline WORD get16(const BYTE* b, int at) { return WORD(b[at] | b[at + 1] << 8); }
inline DWORD get32(const BYTE* b, int at) { return DWORD(get16(b, at)) | DWORD(get16(b, at + 2)) << 16; }
inline void put16(BYTE* b, int at, WORD v) {
  b[at] = BYTE(v);
  b[at + 1] = BYTE(v >> 8);
}
// Writes the low word first, the order get32 expects.
inline void put32(BYTE* b, int at, DWORD v) {
  put16(b, at, WORD(v));
  put16(b, at + 2, WORD(v >> 16));
}
}  // namespace pltdll::disk
