// Long transfers: the pieces they are cut into, short pieces, and real files over 64 KB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "fileio/block_transfer.h"
#include "plfileio.h"
#include "kernel.h"

namespace {

// Checks how a long transfer is cut up, first with callbacks standing in for the file, then with
// OWNWRITEFILE and OWNREADFILE on a temporary file of more than 64 KB. PieceCase pairs a length
// with the piece sizes expected in order. The file test writes, closes and reopens the same file,
// so its later steps depend on the earlier ones.
struct PieceCase {
  uint32_t length;
  std::vector<uint32_t> pieces;
};

TEST(BlockTransfer, CutsBlocksIntoPiecesOf0x8000) {
  // A length of 0 still makes one call, with a count of 0.
  const PieceCase cases[] = {{0, {0}},
                             {1, {1}},
                             {0x8000, {0x8000}},
                             {0x8001, {0x8000, 1}},
                             {0x10000, {0x8000, 0x8000}},
                             {0x18005, {0x8000, 0x8000, 0x8000, 5}}};
  for (const PieceCase& c : cases) {
    std::vector<uint32_t> pieces;
    uint32_t expectedOffset = 0;
    const uint32_t moved = fileio::transferInPieces(c.length, [&](uint32_t offset, uint32_t count) {
      EXPECT_EQ(offset, expectedOffset);
      expectedOffset += count;
      pieces.push_back(count);
      return count;
    });
    EXPECT_EQ(moved, c.length);
    EXPECT_EQ(pieces, c.pieces) << c.length;
  }
}

TEST(BlockTransfer, AShortPieceFailsTheWholeTransfer) {
  int calls = 0;
  EXPECT_EQ(fileio::transferInPieces(0x20000, [&](uint32_t, uint32_t count) { return ++calls == 2 ? count - 1 : count; }), 0u);
  EXPECT_EQ(calls, 2);  // nothing more is tried after the short piece
  EXPECT_EQ(fileio::transferInPieces(0x8001, [](uint32_t, uint32_t count) { return count == 1 ? 0u : count; }), 0u);
}

TEST(BlockTransfer, MovesBlocksOver64KbThroughFiles) {
  const std::string host = testing::TempDir() + "plfileio_block_" + std::to_string(::getpid()) + ".bin";
  // One file under two names: `host` for the standard library, `dos` for the file calls of the
  // layer.
  const std::string dos = "Z:" + host;
  std::vector<uint8_t> block(200001);
  // i * 31 alone repeats every 256 bytes. The second term makes bytes 65536 apart differ by one,
  // so data misplaced by 64 KB shows up.
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 31 + i / 65536);

  HFILE file = _lcreat(dos.c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(OWNWRITEFILE(file, block.data(), DWORD(block.size())), block.size());
  // If the empty write cut the file here, only 10 bytes would be left and the size check after
  // closing would fail.
  EXPECT_EQ(_llseek(file, 10, 0), 10);
  EXPECT_EQ(OWNWRITEFILE(file, block.data(), 0), 0u);  // an empty block does not cut the file
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(std::filesystem::file_size(host), block.size());

  file = _lopen(dos.c_str(), READ);
  ASSERT_NE(file, HFILE_ERROR);
  // The ten extra bytes of 0xEE reveal a read that runs past the requested length.
  std::vector<uint8_t> back(block.size() + 10, 0xEE);
  EXPECT_EQ(OWNREADFILE(file, back.data(), DWORD(block.size())), block.size());
  EXPECT_TRUE(std::equal(block.begin(), block.end(), back.begin()));
  EXPECT_EQ(back[block.size()], 0xEE);
  EXPECT_EQ(OWNREADFILE(file, back.data(), 0), 0u);
  // Past the end the read comes back short: 0, although some bytes arrived.
  EXPECT_EQ(_llseek(file, 5, 0), 5);
  // From position 5 only 199996 of the 200001 bytes remain, so the last piece is five short.
  EXPECT_EQ(OWNREADFILE(file, back.data(), DWORD(block.size())), 0u);
  EXPECT_EQ(back[0], block[5]);
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(OWNREADFILE(file, back.data(), 16), 0u);  // a closed handle
  std::filesystem::remove(host);
}

}  // namespace
