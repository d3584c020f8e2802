// The full sheet block: save, load and save again byte for byte; a hand-built version 1 block;
// damaged blocks.
#include "kernel/locked_block.h"
#include "sheet_fixture.h"

#include "kernel.h"
#include "sheet/byte_io.h"

namespace sheet::testing {
namespace {

// A sheet is saved to a global memory block, copied into a byte vector and loaded back through a
// second block, so tests can compare, cut or alter the bytes freely. The round trip asks for
// identical bytes as well as matching getters, which also catches fields that no getter check
// covers. Damaged input is made from a good save by cutting it short or raising its counts. The
// older layout is written field by field, so the field order and sizes there are themselves the
// format under test.
std::vector<uint8_t> saveFull(HWND h) {
  LONG length = 0;
  HGLOBAL block = SSSAVETOBUFFER(h, &length, FALSE);
  EXPECT_NE(block, 0);
  // EXPECT_NE does not stop the function, so this keeps a failed save from being locked and read.
  if (block == 0) return {};
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  std::vector<uint8_t> bytes(p, p + length);
  // Unlocked by hand because the lock object lives to the end of the function, which is after
  // GlobalFree.
  blockLock.unlock();
  GlobalFree(block);
  return bytes;
}

BOOL loadBytes(HWND h, const std::vector<uint8_t>& bytes, LONG length) {
  // At least one byte is allocated, so even an empty vector gives the loader a real block with a
  // stated length of 0.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::max<size_t>(bytes.size(), 1)));
  if (!bytes.empty()) std::memcpy(platform::LockedBlock<>(block).get(), bytes.data(), bytes.size());
  BOOL result = SSLOADFROMBUFFER(h, block, length);
  // The block stays with the caller: the loader reads from it and does not free it.
  GlobalFree(block);
  return result;
}

// Adds a sheet filled with many kinds of content: types, values, a column default, a formula,
// colours, a border, a lock, a font, sizes and settings. An ASSERT that fails inside fill() leaves
// only fill(), and the calling test goes on.
class FullSheetTest : public SheetTest {
 protected:
  void fill() {
    setType(1, -1, integerType());
    setType(2, -1, floatType(2));
    ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 7));
    ASSERT_TRUE(SSSETFLOAT(h, 2, 1, 1.25));
    ASSERT_TRUE(SSSETDATA(h, 3, 2, "text"));
    ASSERT_TRUE(SSSETDATA(h, 4, -1, "column default"));
    ASSERT_TRUE(SSSETFORMULA(h, 1, 3, "A1*2", TRUE));
    ASSERT_TRUE(SSSETCOLOR(h, 3, 2, RGB(10, 20, 30), RGB(200, 100, 0)));
    ASSERT_TRUE(SSSETBORDER(h, 3, 2, 1 | 8, 2, RGB(0, 0, 255)));
    ASSERT_TRUE(SSSETLOCK(h, 3, 2, TRUE));
    ASSERT_TRUE(SSSETCOLWIDTH(h, 2, 14.5));
    ASSERT_TRUE(SSSETROWHEIGHT(h, 2, 2.0));
    ASSERT_TRUE(SSSETCOLUSERDATA(h, 2, 99));
    LOGFONT logFont{};
    logFont.lfHeight = -16;
    std::strcpy(logFont.lfFaceName, "Helv");
    ASSERT_TRUE(SSSETFONT(h, 3, 2, CreateFontIndirect(&logFont), TRUE));
    SSSETBOOL(h, 18, TRUE);
    SSSETGRIDCOLOR(h, RGB(1, 2, 3));
    SSSETMAXCOLS(h, 40);
    SSSETFREEZE(h, 1, 0);
  }
};

TEST_F(FullSheetTest, SaveLoadSaveIsByteIdentical) {
  fill();
  std::vector<uint8_t> first = saveFull(h);
  ASSERT_GT(first.size(), 200u);
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(first[1], 2);
  // Bytes 2 to 5 hold the length of the whole block, these first six bytes included.
  ByteReader length(first.data() + 2, 4);
  EXPECT_EQ(length.u32(), first.size());
  open(0);
  ASSERT_TRUE(loadBytes(h, first, static_cast<LONG>(first.size())));
  EXPECT_EQ(data(1, 1), "7");
  EXPECT_EQ(data(2, 1), "1.25");
  EXPECT_EQ(data(3, 2), "text");
  // Row 9 has no value of its own, so the text comes from the column.
  EXPECT_EQ(data(4, 9), "column default");
  EXPECT_EQ(data(1, 3), "14");
  COLORREF back = 0, fore = 0;
  SSGETCOLOR(h, 3, 2, &back, &fore);
  EXPECT_EQ(back, RGB(10, 20, 30));
  EXPECT_EQ(fore, RGB(200, 100, 0));
  WORD edges = 0;
  COLORREF borderColour = 0;
  ASSERT_TRUE(SSGETBORDER(h, 3, 2, &edges, nullptr, &borderColour));
  EXPECT_EQ(edges, 1 | 8);
  EXPECT_EQ(borderColour, RGB(0, 0, 255));
  EXPECT_EQ(SSGETLOCK(h, 3, 2), 1);
  EXPECT_EQ(SSGETMAXCOLS(h), 40);
  EXPECT_EQ(SSGETBOOL(h, 18), 1);
  SHORT frozenCols = 0;
  SSGETFREEZE(h, &frozenCols, nullptr);
  EXPECT_EQ(frozenCols, 1);
  LONG user = 0;
  EXPECT_TRUE(SSGETCOLUSERDATA(h, 2, &user));
  EXPECT_EQ(user, 99);
  // Saved again before the change below, which would alter the bytes.
  EXPECT_EQ(saveFull(h), first);
  // The formula still follows its input after the load.
  ASSERT_TRUE(SSSETINTEGER(h, 1, 1, 8));
  EXPECT_EQ(data(1, 3), "16");
}

TEST_F(FullSheetTest, DamagedBlocksFailCleanly) {
  fill();
  std::vector<uint8_t> block = saveFull(h);
  for (size_t cut = 0; cut < block.size(); cut += 7) {
    std::vector<uint8_t> part(block.begin(), block.begin() + static_cast<long>(cut));
    open(0);
    BOOL result = loadBytes(h, part, static_cast<LONG>(part.size()));
    // Six leading bytes and a 191-byte header have to be there, so any cut below 197 must fail. A
    // longer cut may load or not; the load just has to return.
    if (cut < 6 + 191) EXPECT_FALSE(result) << cut;
  }
  // Counts far beyond the block.
  std::vector<uint8_t> huge = block;
  // Two neighbouring 16-bit counts, low byte first, become 0x7FFF = 32767, far more than the data
  // that follows.
  huge[6 + 79] = huge[6 + 81] = 0xFF;
  huge[6 + 80] = huge[6 + 82] = 0x7F;
  open(0);
  EXPECT_FALSE(loadBytes(h, huge, static_cast<LONG>(huge.size())));
}

// A version 1 block built by hand: the 169-byte header and marker-less entries.
TEST_F(FullSheetTest, VersionOneBlockLoads) {
  ByteWriter out;
  out.u8(1);
  out.u8(1);
  // Room for the length, which is filled in at offset 2 once the whole block is written.
  out.u32(0);
  out.i16(2 | 128 | 256);  // lock enforcement, recalculation, painting
  for (int i = 0; i < 6; ++i) out.i16(i == 0 ? 1 : 0);
  out.u32(0x00C0C0C0);
  out.u32(0);
  out.i16(-1);
  CellTypeRecord edit = editType(0x80, 60, 0, 1);
  out.raw(edit.bytes, 41);
  for (int v : {1, 1, 0, 0, 500, 500, 2, 2, 2, 2}) out.i16(v);
  out.f64(-1.0);
  out.f64(-1.0);
  out.i16(0);  // fonts
  out.i16(1);  // colours
  out.zeros(14);
  out.i16(0);
  out.i16(0);
  out.u8(1);
  out.zeros(45);
  out.u32(RGB(9, 8, 7));  // the colour table
  // Column 0: the default image (skipped); column 1: width 12, a default value.
  auto columnImage = [&](bool hasValue, double width) {
    out.i16(0);
    out.i16(0);
    out.i16(hasValue);
    out.i16(0);
    out.f64(width);
    out.i16(0);
    out.i16(-1);
    // The fields before this take 20 bytes, and the zeros fill the image up to 38.
    out.zeros(38 - 20);
  };
  columnImage(false, -1.0);
  columnImage(true, 12.0);
  // The text follows its image directly, and the hasValue field announces it.
  out.text("colval");
  auto rowImage = [&] {
    out.zeros(8);
    out.f64(-1.0);
    out.i16(0);
    out.i16(-1);
    out.i16(-1);
    out.zeros(40 - 22);
  };
  rowImage();
  // Each row image is followed by one 18-byte cell image for each column, here columns 0 and 1.
  out.zeros(18 * 2);  // the header row's cells: zero images
  rowImage();
  out.zeros(18);      // cell (0, 1)
  out.i16(0);         // cell (1, 1): a value and a background colour
  out.i16(0);
  out.i16(1);
  out.i16(0);
  out.i16(-1);
  out.i16(1);
  out.i16(0);
  out.zeros(4);
  out.text("hello");
  out.patchU32(2, static_cast<uint32_t>(out.size()));
  ASSERT_TRUE(loadBytes(h, out.bytes(), static_cast<LONG>(out.size())));
  EXPECT_EQ(data(1, 1), "hello");
  EXPECT_EQ(data(1, 5), "colval");
  EXPECT_DOUBLE_EQ(SHEETFINDCOL(*sheet, 1)->width, 12.0);
  COLORREF back = 0;
  SSGETCOLOR(h, 1, 1, &back, nullptr);
  EXPECT_EQ(back, RGB(9, 8, 7));
  // An all-zero image must not leave a cell record behind.
  EXPECT_EQ(findCell(*sheet, 0, 0), nullptr);
}

}  // namespace
}  // namespace sheet::testing
