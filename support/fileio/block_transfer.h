// Moving a block of any size in the pieces that the 16-bit file calls can take.
#pragma once

#include <cstdint>

namespace fileio {

constexpr uint32_t kTransferPiece = 0x8000;

// Moves `length` bytes through `move(offset, count)`, which moves `count` bytes at `offset` of the
// block and returns how many it moved. While more than 0x8000 bytes remain it moves exactly 0x8000
// and stops at the first short piece; the rest (at most 0x8000 bytes, 0 for an empty block) goes
// in one last call. Returns `length` when every piece moved in full, else 0.
template <typename Move>
uint32_t transferInPieces(uint32_t length, Move&& move) {
  uint32_t offset = 0;
  while (length - offset > kTransferPiece) {
    if (move(offset, kTransferPiece) != kTransferPiece) return 0;
    offset += kTransferPiece;
  }
  const uint32_t rest = length - offset;
  return move(offset, rest) == rest ? length : 0;
}

}  // namespace fileio
