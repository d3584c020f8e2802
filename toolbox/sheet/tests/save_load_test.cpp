// Saving and loading: values-only blocks byte for byte, tab-text blocks, damaged blocks and files.
#include <filesystem>

#include "kernel/locked_block.h"
#include "sheet_fixture.h"

#include "kernel.h"
#include "user.h"

namespace sheet::testing {
namespace {

std::vector<uint8_t> bytesOf(HGLOBAL block, LONG length) {
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  std::vector<uint8_t> bytes(p, p + length);
  return bytes;
}

HGLOBAL blockOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(platform::LockedBlock<>(block).get(), bytes.data(), bytes.size());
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

namespace sheet::testing {
namespace {

std::vector<uint8_t> savedFull(HWND window) {
  LONG length = 0;
  HGLOBAL block = SSSAVETOBUFFER(window, &length, FALSE);
  std::vector<uint8_t> bytes;
  if (block == 0) return bytes;
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  bytes.assign(p, p + length);
  blockLock.unlock();
  GlobalFree(block);
  return bytes;
}

// The colour of a bitmap's pixel.
COLORREF pixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return colour;
}

TEST_F(SheetTest, PicturesListsAndTextsOfCellTypesRoundTrip) {
  HDC screen = GetDC(0);
  HBITMAP pictures[2];
  for (int i = 0; i < 2; ++i) {
    pictures[i] = CreateCompatibleBitmap(screen, 6, 4);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(dc, pictures[i]);
    PatBlt(dc, 0, 0, 6, 4, WHITENESS);
    SetPixel(dc, 2 + i, 1, RGB(200, 20, 40 * i));
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  ReleaseDC(0, screen);
  CellTypeRecord type{};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(SSSETTYPEPICTUREHANDLE(h, &type, 0, pictures[i], 0, FALSE), nullptr);
    setType(1 + i, 1, type);
  }
  ASSERT_NE(SSSETTYPECOMBOBOX(h, &type, 0, "Red\tGreen"), nullptr);
  setType(1, 2, type);
  ASSERT_TRUE(SSSETVALUE(h, 1, 2, "1"));
  ASSERT_NE(SSSETTYPEPIC(h, &type, 0, "999-99"), nullptr);
  setType(2, 2, type);
  ASSERT_NE(SSSETTYPEBUTTON(h, &type, 0, "Go", nullptr, 0, nullptr, 0, 1, 2, nullptr), nullptr);
  setType(3, 2, type);
  std::vector<uint8_t> first = savedFull(h);
  ASSERT_FALSE(first.empty());
  open(0);  // a fresh sheet loads the block
  HGLOBAL block = blockOf(first);
  ASSERT_TRUE(SSLOADFROMBUFFER(h, block, static_cast<LONG>(first.size())));
  GlobalFree(block);
  // The type images hold the handles of the blocks and pictures as they are in memory, so only
  // the length stays the same.
  EXPECT_EQ(savedFull(h).size(), first.size());
  EXPECT_EQ(data(1, 2), "Green");
  for (int i = 0; i < 2; ++i) {
    CellTypeRecord loaded{};
    ASSERT_TRUE(SSGETCELLTYPE(h, static_cast<SHORT>(1 + i), 1, &loaded));
    ASSERT_EQ(typeCode(loaded), kTypePicture);
    HBITMAP bitmap = static_cast<HBITMAP>(typeI32(loaded, 7));
    EXPECT_EQ(pixelOf(bitmap, 2 + i, 1), RGB(200, 20, 40 * i)) << "picture " << i;
    EXPECT_EQ(pixelOf(bitmap, 0, 0), RGB(255, 255, 255));
  }
  // A cut block fails cleanly wherever it ends.
  for (size_t cut = first.size() - 1; cut > first.size() - 200 && cut > 0; cut -= 7) {
    std::vector<uint8_t> part(first.begin(), first.begin() + static_cast<long>(cut));
    HGLOBAL piece = blockOf(part);
    SSLOADFROMBUFFER(h, piece, static_cast<LONG>(part.size()));
    GlobalFree(piece);
  }
  for (HBITMAP bitmap : pictures) DeleteObject(bitmap);
}

// A full sheet whose header claims a data extent that no record of the block fills (limits and
// extent 3000, data in a 3 x 4 corner) loads with the extent of its records, so a values-only
// save holds the cells there are rather than a NUL for each of 9 million empty ones.
TEST_F(SheetTest, ASavedDataExtentEndsWithTheRecords) {
  ASSERT_TRUE(SSSETDATA(h, 2, 3, "x"));
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "y"));
  LONG valuesLength = 0;
  HGLOBAL values = SSSAVETOBUFFER(h, &valuesLength, TRUE);
  ASSERT_NE(values, 0);
  std::vector<uint8_t> expected = bytesOf(values, valuesLength);
  GlobalFree(values);
  std::vector<uint8_t> bytes = savedFull(h);
  ASSERT_GT(bytes.size(), 100u);
  for (size_t field : {6u + 75, 6u + 77, 6u + 83, 6u + 85}) {  // maxRows, maxCols, dataRows, dataCols
    bytes[field] = 3000 & 0xFF;
    bytes[field + 1] = 3000 >> 8;
  }
  open(0);
  HGLOBAL block = blockOf(bytes);
  ASSERT_TRUE(SSLOADFROMBUFFER(h, block, static_cast<LONG>(bytes.size())));
  GlobalFree(block);
  SHORT cols = 0, rows = 0;
  ASSERT_TRUE(SSGETDATACNT(h, &cols, &rows));
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(rows, 3);
  values = SSSAVETOBUFFER(h, &valuesLength, TRUE);
  ASSERT_NE(values, 0);
  EXPECT_EQ(bytesOf(values, valuesLength), expected);
  GlobalFree(values);
  EXPECT_EQ(data(2, 3), "x");
}

// Cells typed alike share one text block, made once or loaded: a load used to make a block for
// every typed cell, so a sheet of many typed cells took thousands of handles of the process's
// table and every later allocation crawled through it.
TEST_F(SheetTest, ReloadingTypedCellsSharesTheirTextBlocks) {
  CellTypeRecord type{};
  ASSERT_NE(SSSETTYPEPIC(h, &type, 0, "999-AA"), nullptr);
  ASSERT_TRUE(SSSETCELLTYPERANGE(h, 1, 1, 30, 30, &type));
  CellTypeRecord again{};
  ASSERT_NE(SSSETTYPEPIC(h, &again, 0, "999-AA"), nullptr);
  EXPECT_EQ(sheet->typeBlocks.size(), 1u);
  std::vector<uint8_t> bytes = savedFull(h);
  ASSERT_FALSE(bytes.empty());
  for (int load = 0; load < 5; ++load) {
    HGLOBAL block = blockOf(bytes);
    ASSERT_TRUE(SSLOADFROMBUFFER(h, block, static_cast<LONG>(bytes.size())));
    GlobalFree(block);
  }
  EXPECT_EQ(sheet->typeBlocks.size(), 1u);
  CellTypeRecord loaded{};
  ASSERT_TRUE(SSGETCELLTYPE(h, 30, 30, &loaded));
  EXPECT_EQ(typeCode(loaded), kTypePicMask);
}

}  // namespace
}  // namespace sheet::testing
