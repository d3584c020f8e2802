// Saving and loading: values-only blocks byte for byte, tab-text blocks, damaged blocks and files.
#include <filesystem>

#include "sheet_fixture.h"

#include "kernel.h"

namespace sheet::testing {
namespace {

std::vector<uint8_t> bytesOf(HGLOBAL block, LONG length) {
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> bytes(p, p + length);
  GlobalUnlock(block);
  return bytes;
}

HGLOBAL blockOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

TEST_F(SheetTest, ValuesOnlyBlockHasItsBytes) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "a"));
  ASSERT_TRUE(SSSETDATA(h, 0, 1, "H"));
  LONG length = 0;
  HGLOBAL block = SSSAVETOBUFFER(h, &length, TRUE);
  ASSERT_NE(block, 0);
  const std::vector<uint8_t> expected = {0, 2, 16, 0, 0, 0, 2, 0, 2, 0, 0, 0, 'H', 0, 'a', 0};
  EXPECT_EQ(bytesOf(block, length), expected);
  GlobalFree(block);
}

TEST_F(SheetTest, ValuesOnlyRoundTripKeepsTextsAndEmptyCells) {
  setType(2, -1, integerType());
  ASSERT_TRUE(SSSETDATA(h, 1, 0, "title"));
  ASSERT_TRUE(SSSETDATA(h, 1, 2, "x"));
  ASSERT_TRUE(SSSETINTEGER(h, 2, 3, 7));
  LONG length = 0;
  HGLOBAL block = SSSAVETOBUFFER(h, &length, TRUE);
  std::vector<uint8_t> first = bytesOf(block, length);
  open(0);
  ASSERT_TRUE(SSSETDATA(h, 2, 2, "kept"));
  ASSERT_TRUE(SSLOADFROMBUFFER(h, block, length));
  EXPECT_EQ(data(1, 0), "title");
  EXPECT_EQ(data(1, 2), "x");
  EXPECT_EQ(data(2, 3), "7");
  EXPECT_EQ(data(2, 2), "kept");  // an empty text in the block leaves the cell alone
  open(0);
  setType(2, -1, integerType());
  ASSERT_TRUE(SSLOADFROMBUFFER(h, block, length));
  LONG again = 0;
  HGLOBAL second = SSSAVETOBUFFER(h, &again, TRUE);
  EXPECT_EQ(bytesOf(second, again), first);
  GlobalFree(block);
  GlobalFree(second);
}

TEST_F(SheetTest, LoadingRefusesOrStopsSafely) {
  EXPECT_TRUE(SSLOADFROMBUFFER(h, 0, 100));
  HGLOBAL unknown = blockOf({7, 2, 0, 0, 0, 0});
  EXPECT_FALSE(SSLOADFROMBUFFER(h, unknown, 6));
  GlobalFree(unknown);
  // Counts far beyond the bytes, a text without its NUL, and a length beyond the block.
  HGLOBAL cut = blockOf({0, 2, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 'a', 0, 'b', 'c'});
  EXPECT_TRUE(SSLOADFROMBUFFER(h, cut, 100000));
  EXPECT_EQ(data(0, 0), "a");
  EXPECT_EQ(data(1, 0), "");
  GlobalFree(cut);
}

TEST_F(SheetTest, TabTextBlockSetsTheLimitsToItsData) {
  std::vector<uint8_t> bytes = {2};
  for (char c : std::string("\tb\tc\r\nd\te\tf\r\n")) bytes.push_back(static_cast<uint8_t>(c));
  HGLOBAL block = blockOf(bytes);
  ASSERT_TRUE(SSLOADFROMBUFFER(h, block, static_cast<LONG>(bytes.size())));
  EXPECT_EQ(data(2, 1), "b");
  EXPECT_EQ(data(1, 2), "d");
  EXPECT_EQ(SSGETMAXCOLS(h), 3);
  EXPECT_EQ(SSGETMAXROWS(h), 2);
  GlobalFree(block);
}

TEST_F(SheetTest, FilesHoldTheSameBlock) {
  ASSERT_TRUE(SSSETDATA(h, 2, 2, "file"));
  auto folder = std::filesystem::path(::testing::TempDir()) / "sheet_files";
  std::filesystem::create_directories(folder);
  DosMapDrive('S', folder.c_str());
  std::string host = (folder / "VALUES.SS").string();
  std::string dos = "S:\\VALUES.SS";
  ASSERT_TRUE(SSSAVETOFILE(h, dos.c_str(), TRUE));
  EXPECT_EQ(std::filesystem::file_size(host), 6u + 4u + 3u * 3u + 4u);
  open(0);
  ASSERT_TRUE(SSLOADFROMFILE(h, dos.c_str()));
  EXPECT_EQ(data(2, 2), "file");
  EXPECT_FALSE(SSLOADFROMFILE(h, "S:\\NOSUCH.SS"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sheet::testing
