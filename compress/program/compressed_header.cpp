/*
 * Writes and checks the six bytes ahead of the engine's body; both directions share one set of
 * constants, so a header built here is accepted here.
 */
#include "compressed_header.h"

#include "win16.h"

namespace pressa {

namespace {

constexpr char kMagic[] = "CpR";
constexpr uint8_t kMark = 0x91;
constexpr int kHighestMethod = 4;

}  // namespace

void buildCompressedHeader(uint8_t header[kHeaderSize]) {
  header[0] = kMagic[0];
  header[1] = kMagic[1];
  header[2] = kMagic[2];
  header[3] = kMark;
  header[4] = kWrittenMethod;
  header[5] = 0;
}

bool acceptCompressedHeader(const uint8_t* header, size_t length) {
  if (header == nullptr || length != kHeaderSize) return false;
  if (header[3] != kMark || static_cast<int8_t>(header[4]) > kHighestMethod || header[5] != 0) return false;
  // lstrcmp needs a closing NUL, which the header bytes lack; a NUL among them ends the string
  // early, so "C\0R" does not match.
  char magic[4] = {static_cast<char>(header[0]), static_cast<char>(header[1]), static_cast<char>(header[2]), 0};
  return lstrcmp(magic, kMagic) == 0;
}

}  // namespace pressa
