// Shared core routines: huge copies, line pointers, colour numbers, file names; and the font and
// brush cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/gdi_cache.h"
#include "model/le_bytes.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// Feeds the shared routines small inputs whose results can be worked out by hand, and checks exact
// pointers, numbers, strings and pixels. The text, colour and file name tests stand alone and free
// what they allocate. The brush test paints into a memory bitmap and reads pixels back. The cache
// tests share a fixture that holds a TaskScope, because the caches are reached through the current
// task's state.
TEST(HugeCopy, CopiesAcrossSixtyFourKilobytes) {
  std::vector<uint8_t> source(70000), target(70000, 0);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7);
  EXPECT_EQ(HUGECOPY(target.data(), source.data(), 70000), static_cast<WORD>(70000 & 0xFFFF));
  EXPECT_EQ(target, source);
  EXPECT_EQ(HUGEBYTEAT(source.data(), 65535), source[65535]);
}

TEST(TextLinePtr, WalksCrLfLinesWithoutAnIndex) {
  const char* text = "ab\r\ncd";
  EXPECT_EQ(TEXTLINEPTR(1, text, 0), text);
  EXPECT_EQ(TEXTLINEPTR(2, text, 0), text + 4);
  EXPECT_EQ(TEXTLINEPTR(5, text, 0), text + 6);  // past the end: the final NUL
  EXPECT_EQ(TEXTLINEPTR(0, text, 0), text);
  const char* lonelyLf = "a\nb\rc";
  EXPECT_EQ(TEXTLINEPTR(2, lonelyLf, 0), lonelyLf + 4);  // a lone LF ends no line
}

TEST(TextLinePtr, UsesTheLineIndexAndStopsAtItsLastLine) {
  const char* text = "one\r\ntwo\r\nthree";
  // Room for a 6-byte header, whose first four bytes are the line count, and three 6-byte entries:
  // a DWORD offset, then a WORD length.
  HGLOBAL index = GlobalAlloc(GHND, 6 + 3 * 6);
  platform::LockedBlock<uint8_t> indexLock(index);
  uint8_t* p = indexLock.get();
  plt::putU32(p, 0, 3);
  const DWORD offsets[3] = {0, 5, 10};
  const WORD lengths[3] = {3, 3, 5};
  for (int i = 0; i < 3; ++i) {
    plt::putU32(p, 6 + i * 6, offsets[i]);
    plt::putU16(p, 6 + i * 6 + 4, lengths[i]);
  }
  indexLock.unlock();
  EXPECT_EQ(TEXTLINEPTR(2, text, index), text + 5);
  // Past the last line the result is the last offset plus its length, 10 + 5 = 15, the final NUL.
  EXPECT_EQ(TEXTLINEPTR(10, text, index), text + 15);
  // An index that claims more lines than its block holds is read only as far as it goes.
  indexLock = platform::LockedBlock<uint8_t>(index);
  // Fetched again because a moveable block may have another address after it was unlocked.
  p = indexLock.get();
  plt::putU32(p, 0, 1000);
  indexLock.unlock();
  EXPECT_EQ(TEXTLINEPTR(500, text, index), text + 15);
  GlobalFree(index);
}

TEST(ColorIndex, NumbersOneToFifteen) {
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and 0x800000 a dark blue.
  EXPECT_EQ(COLORINDEXTORGB(1), 0x0000FFu);
  EXPECT_EQ(COLORINDEXTORGB(11), 0x800000u);
  EXPECT_EQ(COLORINDEXTORGB(15), 0xC0C0C0u);
  EXPECT_EQ(COLORINDEXTORGB(0), 0u);
  EXPECT_EQ(COLORINDEXTORGB(16), 0u);
}

TEST(FileNames, ExtensionsAndDirectories) {
  // A dot in a directory name is no file extension.
  EXPECT_EQ(HASFILEEXTENSION("C:\\DIR.X\\FILE"), 0);
  EXPECT_EQ(HASFILEEXTENSION("FILE.PLT"), 1);
  EXPECT_EQ(HASFILEEXTENSION("A:FILE"), 0);
  char path[300];
  MODULEDIRFILE(0, "PELTRA.LOG", path);
  std::string full = path;
  EXPECT_EQ(full.substr(full.size() - 11), "\\PELTRA.LOG");
  EXPECT_EQ(full.find("\\\\"), std::string::npos);
  TEMPFILEPATH(0, "~pl001", path);
  full = path;
  EXPECT_EQ(full.substr(full.size() - 7), "\\~pl001");
}

TEST(PatternBrush, PaintsClearPixelsInTheFirstColourAndSetOnesInTheSecond) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  HBRUSH brush = PATTERNBRUSHFROMBITMAP(PltProgramInstance(), "TestPattern", red, blue);
  ASSERT_NE(brush, 0);
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a canvas compatible
  // with that could not show red and blue.
  HBITMAP canvas = CreateCompatibleBitmap(screen, 8, 8);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, brush);
  EXPECT_EQ(GetPixel(dc, 1, 0), blue);  // top row: set bits
  EXPECT_EQ(GetPixel(dc, 1, 4), red);   // left half: clear bits
  EXPECT_EQ(GetPixel(dc, 6, 4), blue);  // right half: set bits
  // A bitmap cannot be deleted while it is selected into a DC.
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  DeleteObject(brush);
  EXPECT_EQ(PATTERNBRUSHFROMBITMAP(PltProgramInstance(), "NoSuchBitmap", red, blue), 0);
}

class GdiCacheTest : public ::testing::Test {
 protected:
  // Runs before scope_ is destroyed, so the task's state is still within reach.
  void TearDown() override { plt::releaseGdiCaches(); }
  static WORD capacity(WORD kind) {
    HGLOBAL block = plt::task().gdiCache[kind];
    platform::LockedBlock<const uint8_t> blockLock(block);
    const uint8_t* p = blockLock.get();
    WORD value = plt::getU16(p, 0);
    return value;
  }
  plt::TaskScope scope_;
};

TEST_F(GdiCacheTest, EqualFontsShareOneObject) {
  LOGFONT a{};
  a.lfHeight = -150;
  std::strcpy(a.lfFaceName, "MS Sans Serif");
  LOGFONT b = a;
  std::strcpy(b.lfFaceName, "ms sans serif");
  b.lfCharSet = 2;  // not compared
  HGDIOBJ first = GETCACHEDGDIOBJECT(&a, kCacheFont);
  ASSERT_NE(first, 0);
  EXPECT_EQ(GETCACHEDGDIOBJECT(&b, kCacheFont), first);
  LOGFONT bold = a;
  bold.lfWeight = 700;
  HGDIOBJ other = GETCACHEDGDIOBJECT(&bold, kCacheFont);
  EXPECT_NE(other, first);
  // Two requests returned this font, so the first release leaves it alive, the second deletes it
  // and a third finds nothing to release.
  EXPECT_EQ(RELEASECACHEDGDIOBJECT(first, kCacheFont), 1);
  EXPECT_TRUE(IsGDIObject(first));  // one user left
  EXPECT_EQ(RELEASECACHEDGDIOBJECT(first, kCacheFont), 1);
  EXPECT_FALSE(IsGDIObject(first));
  EXPECT_EQ(RELEASECACHEDGDIOBJECT(first, kCacheFont), 0);
  EXPECT_EQ(RELEASECACHEDGDIOBJECT(other, kCacheBrush), 0);
}

TEST_F(GdiCacheTest, EleventhBrushGrowsTheBlockToTwentyEntries) {
  for (COLORREF colour = 1; colour <= 11; ++colour) {
    // Different colours keep the brushes from sharing an entry.
    LOGBRUSH brush{BS_SOLID, colour, 0};
    ASSERT_NE(GETCACHEDGDIOBJECT(&brush, kCacheBrush), 0);
  }
  EXPECT_EQ(capacity(kCacheBrush), 20);
  plt::releaseGdiCaches();
  EXPECT_EQ(plt::task().gdiCache[kCacheBrush], 0);
}

}  // namespace
