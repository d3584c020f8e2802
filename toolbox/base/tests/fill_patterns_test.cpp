// Pattern set files, pattern brushes and filled shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/fill_patterns.h"
#include "drive_fixture.h"
#include "gdi.h"
#include "kernel/locked_block.h"
#include "user.h"
#include "user/dialog.h"

namespace {

// The tests build pattern files in memory, write them to X: and load them as sets, whose patterns
// are then locked, saved again or turned into brushes. FillPatterns adds a memory device context
// with a 64 by 64 bitmap, so shapes can be drawn and pixels read without a window. A set from
// PATTERNLOAD or PATTERNEDIT is given back with PATTERNFREE, and a brush from PATTERNCREATEBRUSH
// with DeleteObject. The words of the file header are stored lowest byte first.
void putWord(std::string& bytes, size_t at, unsigned value) {
  bytes[at] = char(value & 0xFF);
  bytes[at + 1] = char(value >> 8);
}

// A pattern file of `count` patterns: screen pattern i filled with byte i, plot pattern i with
// byte 0x10 + i, hatch pair i as (1, 2, 3, 4, second) and colour entry 1 set to (1, 2, 3).
std::string patternFile(unsigned count, unsigned mark = 0x0300, bool second = false) {
  // The header takes 28 bytes: the mark, the sizes of the screen, plot and hatch blocks, the size
  // of the colour table and the pattern count. Ten patterns give 320, 320 and 50 bytes, and with
  // the 64 colour bytes a file of 782.
  std::string bytes(28, '\0');
  putWord(bytes, 0, mark);
  putWord(bytes, 2, count * 32);
  putWord(bytes, 4, count * 32);
  putWord(bytes, 6, count * 5);
  putWord(bytes, 8, 64);
  putWord(bytes, 10, count);
  bytes[12] = 'K';  // a kept byte
  std::string colours(64, '\0');
  // Colour entries are four bytes long, so entry 1 starts at byte 4.
  colours[4] = 1, colours[5] = 2, colours[6] = 3;
  bytes += colours;
  for (unsigned i = 0; i < count; ++i) bytes += std::string(32, char(i));
  for (unsigned i = 0; i < count; ++i) bytes += std::string(32, char(0x10 + i));
  // The fifth byte of a hatch pair says whether its second hatch is used. It decides between one
  // brush and two.
  for (unsigned i = 0; i < count; ++i) bytes += std::string{1, 2, 3, 4, char(second ? 1 : 0)};
  return bytes;
}

// A byte of a pattern record, read through PATTERNLOCK and PATTERNUNLOCK; -1 when it does not lock.
int patternByte(HGLOBAL set, SHORT type, SHORT index, int offset) {
  auto* record = static_cast<const BYTE*>(PATTERNLOCK(set, type, index));
  if (record == nullptr) return -1;
  // The byte is copied out before the unlock, because the pointer holds only while the block is
  // locked.
  int value = record[offset];
  PATTERNUNLOCK(set, type);
  return value;
}

class FillPatterns : public MappedDrive {
 protected:
  void SetUp() override {
    MappedDrive::SetUp();
    // Loading a file replaces the screen colour table that the sets share, so it is built again
    // before each test.
    pltdll::buildScreenPatternColours();
    HDC screen = GetDC(0);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, 64, 64);
    ReleaseDC(0, screen);
    old_ = SelectObject(dc_, bitmap_);
  }
  void TearDown() override {
    // A bitmap that is still selected into a device context cannot be deleted, so the old one goes
    // back first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    MappedDrive::TearDown();
  }
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
};

TEST_F(FillPatterns, LoadReadsBlocksColoursAndRefusesOtherMarks) {
  write("TEN.PAT", patternFile(10));
  HGLOBAL set = PATTERNLOAD("X:\\TEN.PAT");
  ASSERT_NE(set, 0);
  EXPECT_EQ(PATTERNGETITEMCOUNT(set), 10);
  EXPECT_EQ(patternByte(set, kPatternScreen, 7, 0), 7);
  EXPECT_EQ(patternByte(set, kPatternScreen, 7, 31), 7);
  // Byte 3 of the pair (1, 2, 3, 4) is 4.
  EXPECT_EQ(patternByte(set, kPatternHatch, 9, 3), 4);
  EXPECT_EQ(PATTERNGETSCREENCOLOR(1), LONG(RGB(1, 2, 3)));  // the file's colour table
  EXPECT_EQ(PATTERNFREE(set), 1);

  write("BAD.PAT", patternFile(10, 0x0301));
  EXPECT_EQ(PATTERNLOAD("X:\\BAD.PAT"), 0);
  EXPECT_EQ(PATTERNEDIT("X:\\BAD.PAT", 0), 0);
  // One byte less than the header needs.
  write("SHORT.PAT", patternFile(10).substr(0, 27));
  EXPECT_EQ(PATTERNLOAD("X:\\SHORT.PAT"), 0);
  EXPECT_EQ(PATTERNLOAD("X:\\MISSING.PAT"), 0);
  EXPECT_EQ(PATTERNLOAD(nullptr), 0);
  EXPECT_EQ(PATTERNGETITEMCOUNT(0), 0);
}

TEST_F(FillPatterns, DiscardedBlockIsReadBackFromTheFile) {
  write("TEN.PAT", patternFile(10));
  HGLOBAL set = PATTERNLOAD("X:\\TEN.PAT");
  ASSERT_NE(set, 0);
  // The record holds a reserved word, then the handles of the screen, hatch and plot blocks.
  platform::LockedBlock<HGLOBAL> setLock(set);
  HGLOBAL* record = setLock.get();
  HGLOBAL plotBlock = record[3];
  // GlobalDiscard works only on a block that is not locked. The set's own lock is released here
  // too, before the set is used again.
  setLock.unlock();
  ASSERT_NE(GlobalDiscard(plotBlock), 0);
  ASSERT_NE(GlobalFlags(plotBlock) & GMEM_DISCARDED, 0u);
  // Locking the discarded block reads it again from the file, which must still be there. Plot
  // pattern 2 consists of 0x10 + 2.
  EXPECT_EQ(patternByte(set, kPatternPlot, 2, 0), 0x12);
  PATTERNFREE(set);
}

TEST_F(FillPatterns, LockOutsideTheSetOrBeyondAShortBlockGivesNull) {
  // The header claims 10 patterns but block 2 holds only one hatch pair.
  std::string bytes = patternFile(10);
  // The hatch block is now 5 bytes long, while pair 5 would start at byte 25.
  putWord(bytes, 6, 5);
  write("LIE.PAT", bytes);
  HGLOBAL set = PATTERNLOAD("X:\\LIE.PAT");
  ASSERT_NE(set, 0);
  // The other cases are an index equal to the count, a negative one and a type that does not
  // exist.
  for (auto [type, index] : {std::pair{kPatternHatch, 5}, {kPatternScreen, 10}, {kPatternScreen, -1}, {3, 0}}) {
    // The refused lock shows a "Debug" message box. The answer is prepared before each call, so
    // that the test does not wait for a user.
    PltTestAnswerMessageBox("Debug", IDOK);
    EXPECT_EQ(PATTERNLOCK(set, SHORT(type), SHORT(index)), nullptr) << type << " " << index;
  }
  PATTERNFREE(set);
}

TEST_F(FillPatterns, EditGrowsOrMakesSetsAndSaveWritesThemBack) {
  // The file does not exist and no count is given, which makes a set of 256 patterns: 0xFF in the
  // screen and plot patterns, zeros in the hatch pairs.
  HGLOBAL fresh = PATTERNEDIT("X:\\NEW.PAT", 0);
  ASSERT_NE(fresh, 0);
  EXPECT_EQ(PATTERNGETITEMCOUNT(fresh), 256);
  EXPECT_EQ(patternByte(fresh, kPatternScreen, 0, 0), 0xFF);
  EXPECT_EQ(patternByte(fresh, kPatternPlot, 255, 31), 0xFF);
  EXPECT_EQ(patternByte(fresh, kPatternHatch, 255, 0), 0);
  PATTERNFREE(fresh);

  write("TEN.PAT", patternFile(10));
  // The set grows from 10 patterns to 20. Saving writes the larger set over the same file.
  HGLOBAL set = PATTERNEDIT("X:\\TEN.PAT", 20);
  ASSERT_NE(set, 0);
  EXPECT_EQ(PATTERNGETITEMCOUNT(set), 20);
  EXPECT_EQ(PATTERNSAVE(set), 0);
  PATTERNFREE(set);

  std::string saved = read("TEN.PAT");
  std::string old = patternFile(10);
  ASSERT_EQ(saved.size(), 28u + 64 + 20 * 32 * 2 + 20 * 5);
  EXPECT_EQ(saved.substr(12, 16), old.substr(12, 16));  // kept bytes
  EXPECT_EQ(BYTE(saved[10]), 20);
  EXPECT_EQ(saved.substr(28, 64), old.substr(28, 64));
  // The screen patterns start after header and colours at 92, the plot patterns at 732 and the
  // hatch pairs at 1372. In the old file the last two start at 412 and 732.
  size_t screen = 92, plots = screen + 640, hatches = plots + 640;
  EXPECT_EQ(saved.substr(screen, 320), old.substr(92, 320));
  // The ten added patterns carry the same fill values as a new set.
  EXPECT_EQ(saved.substr(screen + 320, 320), std::string(320, '\xFF'));
  EXPECT_EQ(saved.substr(plots, 320), old.substr(92 + 320, 320));
  EXPECT_EQ(saved.substr(plots + 320, 320), std::string(320, '\xFF'));
  EXPECT_EQ(saved.substr(hatches, 50), old.substr(92 + 640, 50));
  EXPECT_EQ(saved.substr(hatches + 50), std::string(50, '\0'));

  EXPECT_EQ(PATTERNEDIT(nullptr, 0), 0);
}

TEST_F(FillPatterns, LookupTables) {
  EXPECT_EQ(PATTERNGETSTRUCTSIZE(0), 32);
  EXPECT_EQ(PATTERNGETSTRUCTSIZE(1), 32);
  EXPECT_EQ(PATTERNGETSTRUCTSIZE(2), 5);
  EXPECT_EQ(PATTERNGETSTRUCTSIZE(3), 0);
  EXPECT_EQ(PATTERNGETPLOTCOLOR(4), LONG(RGB(255, 0, 0)));
  // Plot colours end at index 5, and the screen table below ends at 15. An index beyond gives -1.
  EXPECT_EQ(PATTERNGETPLOTCOLOR(6), -1);
  EXPECT_EQ(PATTERNGETPLOTPATTERN(2), HS_CROSS);
  EXPECT_EQ(PATTERNGETPLOTPATTERN(4), HS_FDIAGONAL);
  EXPECT_EQ(PATTERNGETPLOTPATTERN(-1), -1);
  EXPECT_EQ(PATTERNGETSCREENCOLOR(16), -1);
}

TEST_F(FillPatterns, BrushesAndShapes) {
  write("TEN.PAT", patternFile(10, 0x0300, true));
  HGLOBAL set = PATTERNLOAD("X:\\TEN.PAT");
  ASSERT_NE(set, 0);
  UINT brushesBefore = PltGdiLiveObjects(OBJ_BRUSH);
  HBRUSH brushes[2] = {0, 0};
  // Index 99 lies outside the ten patterns, and pattern 0 is used instead.
  EXPECT_EQ(PATTERNCREATEBRUSH(set, dc_, kPatternScreen, 99, brushes), 1);  // pattern 0
  DeleteObject(brushes[0]);
  // The return value is the number of brushes made, two here because the file sets the second
  // hatch. The caller owns them.
  EXPECT_EQ(PATTERNCREATEBRUSH(set, dc_, kPatternHatch, 3, brushes), 2);
  DeleteObject(brushes[0]);
  DeleteObject(brushes[1]);
  EXPECT_EQ(PATTERNCREATEBRUSH(set, dc_, 7, 0, brushes), 0);

  RECT rect{0, 0, 32, 32};
  EXPECT_EQ(PltGdiLiveObjects(OBJ_BRUSH), brushesBefore);
  EXPECT_EQ(PATTERNRECT(set, 0, dc_, kPatternHatch, 0, &rect), 2);
  // The shape calls create their own brushes and must delete them again, so the number of live
  // brushes stays the same.
  EXPECT_EQ(PltGdiLiveObjects(OBJ_BRUSH), brushesBefore);
  EXPECT_EQ(PATTERNRECT(set, 0, dc_, kPatternPlot, 0, &rect), 1);
  EXPECT_EQ(PATTERNPIE(set, 0, dc_, kPatternScreen, 0, &rect, 5, 5, 5, 5), 1);
  POINT points[3] = {{0, 0}, {20, 0}, {0, 20}};
  EXPECT_EQ(PATTERNPOLY(set, 0, dc_, kPatternScreen, 1, points, 3), 1);
  HRGN region = CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(PATTERNRGN(set, 0, dc_, kPatternHatch, 1, region), 2);
  DeleteObject(region);
  EXPECT_EQ(PltGdiLiveObjects(OBJ_BRUSH), brushesBefore);  // every brush deleted again
  PATTERNFREE(set);
}

TEST_F(FillPatterns, ScreenPatternPaintsItsColourIndexes) {
  // Colour index 9 is red, index 12 blue: a pattern of all 9 paints red pixels.
  BYTE record[32];
  // Each byte holds two pixels of four bits, so 0x99 gives colour index 9 twice and the 32 bytes
  // cover 8 by 8 pixels.
  std::memset(record, 0x99, sizeof record);
  RECT rect{0, 0, 16, 16};
  // Without a pen no outline is drawn, and only the brush colours the pixels.
  SelectObject(dc_, GetStockObject(NULL_PEN));
  EXPECT_EQ(_PATTERNRECT(0, dc_, kPatternScreen, record, &rect), 1);
  EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(255, 0, 0));
  // A hatch pair whose colour 0 is the inverse of the background.
  BYTE pair[5] = {0, 0, 0, 0, 0};
  SetBkColor(dc_, RGB(255, 255, 255));
  // The fifth byte is 0, so a single brush is enough.
  EXPECT_EQ(_PATTERNRECT(0, dc_, kPatternHatch, pair, &rect), 1);
  EXPECT_EQ(PATTERNGETPLOTCOLOR(0), LONG(RGB(0, 0, 0)));
  EXPECT_EQ(_PATTERNRECT(0, dc_, kPatternScreen, nullptr, &rect), 0);
}

}  // namespace
