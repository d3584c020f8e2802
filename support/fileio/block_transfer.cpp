// OWNREADFILE and OWNWRITEFILE: blocks over 64 KB through the 16-bit _lread and _lwrite.
#include "fileio/block_transfer.h"

#include "plfileio.h"
#include "kernel.h"

namespace {

// The count a piece really moved: HFILE_ERROR (0xFFFF) counts as nothing.
// (no piece asks for as many bytes).
uint32_t pieceCount(UINT result) { return result == UINT(HFILE_ERROR) ? 0 : result; }

}  // namespace

PLT_API DWORD OWNREADFILE(HFILE file, LPVOID buffer, DWORD length) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  return fileio::transferInPieces(length, [&](uint32_t offset, uint32_t count) {
    return pieceCount(_lread(file, bytes + offset, UINT(count)));
  });
}

PLT_API DWORD OWNWRITEFILE(HFILE file, LPCVOID buffer, DWORD length) {
  // DOS truncates a file on a write of 0 bytes; an empty block must not cut the file short.
  if (length == 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  return fileio::transferInPieces(length, [&](uint32_t offset, uint32_t count) {
    return pieceCount(_lwrite(file, bytes + offset, UINT(count)));
  });
}
