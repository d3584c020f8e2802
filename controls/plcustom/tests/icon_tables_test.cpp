// Bitmap and brush tables, and the BMP files their cells load.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_image.h"
#include "kernel/locked_block.h"
#include "test_host.h"

namespace {

// A 2 x 2 bitmap file of `bits` bits per pixel (palette of 2^bits grey entries).
std::vector<BYTE> bmpFile(WORD bits, LONG width = 2, LONG height = 2) {
  const DWORD colours = bits == 24 ? 0 : 1u << bits;
  // Rows are padded to whole 4-byte units. Two pixels at 4 bits are 8 bits and take 4 bytes; at 24
  // bits they are 48 bits and take 8.
  const DWORD rowBytes = ((static_cast<DWORD>(width) * bits + 31) / 32) * 4;
  // The pixels follow 14 + 40 bytes of headers and the palette. A 4-bit file has them at 54 + 64 =
  // 118 and is 126 bytes long with its two rows.
  const DWORD offset = 54 + 4 * colours;
  std::vector<BYTE> f(offset + rowBytes * static_cast<DWORD>(height < 0 ? -height : height), 0);
  f[0] = 'B';
  f[1] = 'M';
  ctl::putDword(f.data(), 2, static_cast<DWORD>(f.size()));
  ctl::putDword(f.data(), 10, offset);
  ctl::putDword(f.data(), 14, 40);
  ctl::putDword(f.data(), 18, static_cast<DWORD>(width));
  ctl::putDword(f.data(), 22, static_cast<DWORD>(height));
  ctl::putWord(f.data(), 26, 1);
  ctl::putWord(f.data(), 28, bits);
  // Blue, green and red get the same value, an even ramp from black to white: 17 per step with 16
  // colours. With 24 bits there is no palette, so the loop and its division do not run.
  for (DWORD i = 0; i < colours; ++i) f[54 + 4 * i] = f[55 + 4 * i] = f[56 + 4 * i] = static_cast<BYTE>(i * 255 / (colours - 1));
  for (size_t i = offset; i < f.size(); ++i) f[i] = 0xFF;
  return f;
}

std::string writeFile(const std::string& name, const std::vector<BYTE>& bytes) {
  return pctest::writeTempFile(name, std::string(bytes.begin(), bytes.end()));
}

struct BadImage {
  const char* name;
  size_t offset;  // 0: cut the file to `value` bytes
  DWORD value;
  // It also selects the kind of damage: 1 overwrites a single byte, and 0 cuts the file instead of
  // patching a field.
  int width;      // of the field: 2 or 4
};

TEST(BmpImage, AcceptsTheFormAndRefusesMalformedOnes) {
  for (WORD bits : {1, 4, 8, 24}) {
    const std::vector<BYTE> f = bmpFile(bits);
    plcustom::bmp::Image image;
    EXPECT_TRUE(plcustom::bmp::parseImage(f.data(), f.size(), &image)) << bits;
    // Two rows of 8 bytes at 24 bits, two of 4 bytes at the other depths.
    EXPECT_EQ(image.bitsSize, bits == 24 ? 16u : 8u);
  }
  // Each value breaks one rule of the 126-byte file. An offset of 40 lies inside the 54 header
  // bytes, 40 rows would need 160 bytes where 8 are present, and 300 colours exceed the 16 that 4
  // bits can index. The huge width tests that the row size calculation cannot overflow into a
  // small, acceptable number.
  const BadImage cases[] = {
      {"not BM", 0 + 1, 'X', 1},         {"bits offset past the end", 10, 5000, 4},
      {"bits offset in the headers", 10, 40, 4}, {"core header", 14, 12, 4},
      {"zero width", 18, 0, 4},          {"huge width", 18, 0x7FFFFFFF, 4},
      {"zero height", 22, 0, 4},         {"two planes", 26, 2, 2},
      {"16 bits", 28, 16, 2},            {"compressed", 30, 1, 4},
      {"rows past the end", 22, 40, 4},  {"colours used beyond the table", 46, 300, 4},
      {"cut in the headers", 0, 30, 0},  {"cut in the rows", 0, 60, 0},
  };
  for (const BadImage& c : cases) {
    // Every case starts from a fresh valid file, so a refusal can only come from the one change.
    std::vector<BYTE> f = bmpFile(4);
    if (c.width == 0) f.resize(c.value);
    else if (c.width == 1) f[c.offset] = static_cast<BYTE>(c.value);
    else if (c.width == 2) ctl::putWord(f.data(), static_cast<int>(c.offset), static_cast<WORD>(c.value));
    else ctl::putDword(f.data(), static_cast<int>(c.offset), c.value);
    plcustom::bmp::Image image;
    EXPECT_FALSE(plcustom::bmp::parseImage(f.data(), f.size(), &image)) << c.name;
  }
  std::vector<BYTE> shortTable = bmpFile(8);
  // A full palette would push the pixels to 54 + 1024 = 1078, but the header now claims 118.
  ctl::putDword(shortTable.data(), 10, 54 + 4 * 16);  // a 256-colour image with 16 colours and no count
  plcustom::bmp::Image image;
  EXPECT_FALSE(plcustom::bmp::parseImage(shortTable.data(), shortTable.size(), &image));
}

class IconTables : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
};

TEST_F(IconTables, BitmapTablesHoldTypesAndTheirPictures) {
  EXPECT_EQ(PLCREATEBMPTABLE(0), 0);
  HGLOBAL table = PLCREATEBMPTABLE(3);
  ASSERT_NE(table, 0);
  // Three cells of 6 bytes, each made of three words: first bitmap, second bitmap, type. Cell i
  // starts at byte 6 * i, which gives the offsets read below.
  ASSERT_EQ(GlobalSize(table), 18u);
  const std::string good = writeFile("icon_good.bmp", bmpFile(4));
  const std::string bad = writeFile("icon_bad.bmp", {'N', 'O', 'T', 'B', 'M', 'P'});
  EXPECT_EQ(PLSETBMPTABLECELL(table, 3, 1, good.c_str(), nullptr), 0);  // outside the table
  EXPECT_EQ(PLSETBMPTABLECELL(table, 0, 7, good.c_str(), nullptr), 1);  // a null second name loads one
  // The first file loads and the second does not, so the call reports failure while cell 1 keeps
  // what it already has.
  EXPECT_EQ(PLSETBMPTABLECELL(table, 1, 8, good.c_str(), bad.c_str()), 0);
  // The load fails, but the type is stored all the same: the word at byte 16 reads 9 further down.
  EXPECT_EQ(PLSETBMPTABLECELL(table, 2, 9, "C:\\NO\\SUCH.BMP", nullptr), 0);
  platform::LockedBlock<const BYTE> tableLock(table);
  const BYTE* p = tableLock.get();
  const HBITMAP first = ctl::getWord(p, 0);
  EXPECT_EQ(GetObjectType(first), OBJ_BITMAP);
  EXPECT_EQ(ctl::getWord(p, 2), 0);
  EXPECT_EQ(ctl::getWord(p, 4), 7);
  const HBITMAP half = ctl::getWord(p, 6);  // a half-set cell keeps its type and first bitmap
  EXPECT_EQ(GetObjectType(half), OBJ_BITMAP);
  EXPECT_EQ(ctl::getWord(p, 8), 0);
  EXPECT_EQ(ctl::getWord(p, 10), 8);
  EXPECT_EQ(ctl::getWord(p, 12), 0);
  EXPECT_EQ(ctl::getWord(p, 16), 9);
  tableLock.unlock();
  BITMAP bm{};
  GetObject(first, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  // Refilling a cell deletes the bitmap it replaces; a failed load replaces nothing.
  EXPECT_EQ(PLSETBMPTABLECELL(table, 0, 7, bad.c_str(), nullptr), 0);
  EXPECT_EQ(GetObjectType(first), OBJ_BITMAP);
  // Both names are given this time, so the cell gets two bitmaps. The handle from the first fill
  // is dead afterwards, which is how the test sees that the old one was deleted.
  EXPECT_EQ(PLSETBMPTABLECELL(table, 0, 7, good.c_str(), good.c_str()), 1);
  EXPECT_EQ(GetObjectType(first), 0);
  // The refill put new handles into the table, so it is locked again and the pointer fetched anew
  // rather than reused from before the unlock.
  tableLock = platform::LockedBlock<const BYTE>(table);
  p = tableLock.get();
  const HBITMAP refilled = ctl::getWord(p, 0);
  const HBITMAP second = ctl::getWord(p, 2);
  tableLock.unlock();
  EXPECT_EQ(GetObjectType(refilled), OBJ_BITMAP);
  EXPECT_EQ(GetObjectType(second), OBJ_BITMAP);
  EXPECT_EQ(PLDELETEBMPTABLE(table), 1);
  EXPECT_EQ(GetObjectType(refilled), 0);
  EXPECT_EQ(GetObjectType(second), 0);
  // Deleting the table also frees the bitmap of the half-set cell, whose own call had returned 0.
  EXPECT_EQ(GetObjectType(half), 0);
  EXPECT_EQ(PLDELETEBMPTABLE(PLCREATEBMPTABLE(2)), 1);  // zeros only
  EXPECT_EQ(PLDELETEBMPTABLE(0), 0);
}

TEST_F(IconTables, BrushTablesHoldTypesAndSolidBrushes) {
  EXPECT_EQ(PLCREATEBRUSHTABLE(0), 0);
  HGLOBAL table = PLCREATEBRUSHTABLE(2);
  // Two cells of 4 bytes. Here the type comes first and the brush second, unlike the bitmap table,
  // so the brush of cell 1 is at byte 6.
  ASSERT_EQ(GlobalSize(table), 8u);
  // Cells count from 0, so index 2 is the first one outside a table of two.
  EXPECT_EQ(PLSETBRUSHTABLECELL(table, 2, 5, RGB(1, 2, 3)), 0);
  EXPECT_EQ(PLSETBRUSHTABLECELL(table, 1, 5, RGB(1, 2, 3)), 1);
  platform::LockedBlock<const BYTE> tableLock(table);
  const BYTE* p = tableLock.get();
  EXPECT_EQ(ctl::getWord(p, 0), 0);  // the refused call wrote nothing
  EXPECT_EQ(ctl::getWord(p, 4), 5);
  const HBRUSH brush = ctl::getWord(p, 6);
  tableLock.unlock();
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectType(brush), OBJ_BRUSH);
  GetObject(brush, sizeof lb, &lb);
  const COLORREF colour = lb.lbColor;  // the packed record's field, copied out
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_EQ(PLSETBRUSHTABLECELL(table, 1, 6, RGB(4, 5, 6)), 1);  // the replaced brush is deleted
  EXPECT_EQ(GetObjectType(brush), 0);
  tableLock = platform::LockedBlock<const BYTE>(table);
  p = tableLock.get();
  // The handle is read before the table is deleted, because the last check needs it to show that
  // the brush went with the table.
  const HBRUSH refilled = ctl::getWord(p, 6);
  tableLock.unlock();
  EXPECT_EQ(GetObjectType(refilled), OBJ_BRUSH);
  EXPECT_EQ(PLDELETEBRUSHTABLE(table), 1);
  EXPECT_EQ(GetObjectType(refilled), 0);
}

}  // namespace
