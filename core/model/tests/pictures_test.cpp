// Pictures and content files: BMP files of every depth and both headers and PCX files made by
// ImageMagick and netpbm load into picture objects and write back as BMP files those tools find
// equal; metafiles from libwmf's examples load with and without their placeable header; text
// files; damaged pictures give nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "file_test_support.h"
#include "form_file_generator.h"
#include "model/content_files.h"
#include "model/dib_pictures.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;
using namespace plt::testing;

// Makes picture, metafile and text files on a temporary drive, loads them through the content file
// functions and checks the handles, the pixels or the bytes that result. A file is written under
// its host path and opened under its DOS path, both from drive_. A loaded bitmap travels as one
// DWORD, the bitmap in the low word and the palette in the high word, with 0 for failure. The test
// that loaded it must release it, after any write that still needs both handles.
class PicturesTest : public ::testing::Test {
 protected:
  // A 13 x 7 PPM picture of `colors` different colours.
  void writePpm(const std::string& name, int colors) {
    // Binary PPM: width, height and the largest sample, then three bytes for each pixel.
    std::string ppm = "P6\n13 7\n255\n";
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 13; ++x) {
        // The index runs through 0..90 modulo `colors`, so with at most 91 colours every one of
        // them occurs in the picture.
        int i = (x + y * 13) % colors;
        // Up to two colours give pure black and white, which the tools can store in 1 bit.
        // Otherwise 53 is odd, so i * 53 modulo 256 differs for each i below 256 and no two
        // indexes share a colour; i = 1 gives 53, 97, 151.
        ppm += static_cast<char>(colors <= 2 ? (i ? 255 : 0) : (i * 53) % 256);
        ppm += static_cast<char>(colors <= 2 ? (i ? 255 : 0) : (i * 97) % 256);
        ppm += static_cast<char>(colors <= 2 ? (i ? 255 : 0) : (i * 151) % 256);
      }
    }
    writeFile(drive_.host(name), Bytes(ppm.begin(), ppm.end()));
  }
  // Loads a picture file into object data; MAKELONG(bitmap, palette) or 0.
  DWORD load(const std::string& name, WORD kind = kKindPicture) {
    WORD format = 0;
    DWORD data = LOADOBJECTDATAFILE(drive_.dos(name).c_str(), kind, &format);
    // The format is checked only after a successful load; a failure goes back as 0 for the caller
    // to assert on.
    if (data != 0) {
      EXPECT_EQ(format, kDataBitmap);
    }
    return data;
  }
  // Writes the bitmap as a BMP file with _WRITEDIB; the bytes written.
  DWORD writeBmp(DWORD picture, const std::string& name) {
    HFILE file = _lcreat(drive_.dos(name).c_str(), 0);
    DWORD written = _WRITEDIB(file, LOWORD(picture), HIWORD(picture));
    _lclose(file);
    return written;
  }
  static void release(DWORD picture) { FREEOBJECTDATA(LOWORD(picture), HIWORD(picture), kDataBitmap); }
  // GetObject on a palette yields its entry count as one WORD. No palette, or a failed query,
  // counts as 0.
  static WORD paletteEntries(HPALETTE palette) {
    WORD count = 0;
    return palette != 0 && GetObject(palette, sizeof count, &count) != 0 ? count : 0;
  }
  // The header size at offset 14 tells the layout: the 12-byte core header has its bit count at 14
  // + 10 = 24, the 40-byte one at 14 + 14 = 28. Fewer than 30 bytes gives 0, so neither read
  // passes the end.
  static WORD bmpBitCount(const Bytes& bmp) { return bmp.size() >= 30 ? getU16(bmp.data(), getU32(bmp.data(), 14) == 12 ? 24 : 28) : 0; }

  TaskScope scope_;
  TempDrive drive_;
};

// One picture for an outside tool to make. The command is a printf format whose two %s must come
// in the order source, result. With bits 0, as for PCX, the BMP header checks are left out, since
// those offsets mean nothing there.
struct ToolPicture {
  const char* name;
  int colors;
  const char* command;  // %s the source PPM, %s the picture made
  WORD bits;            // 0: not checked
  DWORD headerSize;
};

// Lets GoogleTest print the file name for a parameter instead of the raw bytes of the struct.
void PrintTo(const ToolPicture& c, std::ostream* os) { *os << c.name; }

class ToolPictures : public PicturesTest, public ::testing::WithParamInterface<ToolPicture> {};

TEST_P(ToolPictures, LoadIntoAPictureAndWriteBackAsAnEqualBmp) {
  const ToolPicture& c = GetParam();
  // The first word of the command is the program to look for. compare and identify are needed too,
  // as they judge the file written back, so without any of the three the test is skipped rather
  // than failed.
  std::string tool = std::string(c.command).substr(0, std::string(c.command).find(' '));
  if (!haveTool(tool) || !haveTool("compare") || !haveTool("identify")) GTEST_SKIP() << tool << " is not installed";
  writePpm("SOURCE.PPM", c.colors);
  char command[512];
  std::snprintf(command, sizeof command, c.command, drive_.host("SOURCE.PPM").c_str(), drive_.host(c.name).c_str());
  ASSERT_EQ(run(std::string(command) + " 2>/dev/null"), 0) << command;
  Bytes made = readFile(drive_.host(c.name));
  // A tool may choose another depth than the one asked for. Without this check the case could pass
  // without ever loading the depth it is listed for.
  if (c.bits != 0) {
    ASSERT_EQ(bmpBitCount(made), c.bits) << "the tool made another depth";
    ASSERT_EQ(getU32(made.data(), 14), c.headerSize);
  }
  DWORD picture = load(c.name);
  ASSERT_NE(LOWORD(picture), 0);
  if ((c.bits == 8 && c.headerSize == 12) || c.bits == 24) {
    EXPECT_EQ(paletteEntries(HIWORD(picture)), 256);  // from the RGBTRIPLEs; for 24 bits the default palette
  }
  DWORD written = writeBmp(picture, "BACK.BMP");
  release(picture);
  // The returned count must cover the whole file, headers and colour table included, not just the
  // bits.
  EXPECT_EQ(written, readFile(drive_.host("BACK.BMP")).size());
  EXPECT_EQ(run("identify " + drive_.host("BACK.BMP") + " >/dev/null 2>&1"), 0);
  // The result is compared with the source PPM, not with the tool's file, so an error in loading
  // shows as well as one in writing. compare exits with 0 only when no pixel differs.
  std::string compare = "compare -metric AE " + drive_.host("SOURCE.PPM") + " " + drive_.host("BACK.BMP") + " null: 2>/dev/null";
  EXPECT_EQ(run(compare), 0) << "pixels differ";
}

// The colour count leads to the depth: 2 colours fit 1 bit, 9 need 4 bits and 40 need 8. BMP3
// makes the 40-byte header and BMP2 the 12-byte one. ppmtopcx writes to standard output, hence the
// redirection in its command.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolPictures,
    ::testing::Values(ToolPicture{"MONO.BMP", 2, "convert %s -type Palette -compress none BMP3:%s", 1, 40},
                      ToolPicture{"SIXTEEN.BMP", 9, "convert %s -type Palette -compress none BMP3:%s", 4, 40},
                      ToolPicture{"PALETTE.BMP", 40, "convert %s -type Palette -compress none BMP3:%s", 8, 40},
                      ToolPicture{"TRUE.BMP", 40, "convert %s -type TrueColor -compress none BMP3:%s", 24, 40},
                      ToolPicture{"CORE8.BMP", 40, "convert %s -type Palette BMP2:%s", 8, 12},
                      ToolPicture{"CORE24.BMP", 40, "convert %s -type TrueColor BMP2:%s", 24, 12},
                      ToolPicture{"NETPBM.PCX", 9, "ppmtopcx %s > %s", 0, 0},
                      ToolPicture{"MAGICK.PCX", 40, "convert %s PCX:%s", 0, 0}),
    [](const ::testing::TestParamInfo<ToolPicture>& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so MONO.BMP becomes
      // MONO_BMP.
      std::string name = info.param.name;
      return name.substr(0, name.find('.')) + "_" + name.substr(name.find('.') + 1);
    });

TEST_F(PicturesTest, MetafilesLoadWithAndWithoutTheirPlaceableHeader) {
  const char* fixtures = std::getenv("PELTRA_FIXTURES");
  if (fixtures == nullptr || !std::filesystem::exists(std::string(fixtures) + "/wmf")) GTEST_SKIP() << "no fixtures";
  int placeable = 0, plain = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(fixtures) + "/wmf")) {
    Bytes file = readFile(entry.path().string());
    std::string name = entry.path().filename().string();
    writeFile(drive_.host(name), file);
    // A placeable file starts with a 4-byte key, and its 22-byte header precedes the ordinary
    // metafile.
    bool withHeader = getU32(file.data(), 0) == kPlaceableMetafileKey;
    (withHeader ? placeable : plain)++;
    WORD format = 0;
    DWORD data = LOADOBJECTDATAFILE(drive_.dos(name).c_str(), kKindPicture, &format);
    ASSERT_NE(data, 0) << name;
    EXPECT_EQ(format, kDataMetafile);
    // The data is a 16-bit METAFILEPICT: mapping mode, two extents and, at offset 6, the metafile
    // handle.
    Bytes pict = blockBytes(LOWORD(data));
    ASSERT_EQ(pict.size(), 8u);
    EXPECT_EQ(getU16(pict.data(), 0), 8);  // MM_ANISOTROPIC, extents 0
    EXPECT_EQ(getU16(pict.data(), 2), 0);
    // GetMetaFileBits takes over the handle it is given. It therefore gets a memory copy, and the
    // original stays valid for FREEOBJECTDATA below.
    HGLOBAL bits = GetMetaFileBits(CopyMetaFile(getU16(pict.data(), 6), nullptr));
    // The loaded metafile must equal the file from its ordinary header on, so the 22 bytes are
    // dropped when they are present.
    Bytes expected(file.begin() + (withHeader ? 22 : 0), file.end());
    EXPECT_EQ(blockBytes(bits), expected) << name;
    GlobalFree(bits);
    FREEOBJECTDATA(LOWORD(data), 0, kDataMetafile);
  }
  // Both kinds must have occurred; otherwise a folder holding just one of them, or nothing, would
  // pass unnoticed.
  EXPECT_GT(placeable, 0);
  EXPECT_GT(plain, 0);
}

TEST_F(PicturesTest, TextFilesLoseTrailingCtrlZAndNulOnly) {
  // Strings with a NUL inside need their length spelled out, as a plain literal would end at the
  // first one: 18 characters of text and 3 trailing bytes make 21.
  struct Case {
    std::string bytes;
    const char* expected;  // nullptr: no data
  } cases[] = {
      {std::string("line one\r\nline two\x1a\0\x1a", 21), "line one\r\nline two"},
      {"\x1a", "\x1a"},  // a one-byte file stays as it is
      {"", nullptr},
      {std::string("\0\0", 2), ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "TEXT" + std::to_string(++n) + ".TXT";
    writeFile(drive_.host(name), Bytes(c.bytes.begin(), c.bytes.end()));
    HGLOBAL text = _READTEXTFILE(drive_.dos(name).c_str());
    if (c.expected == nullptr) {
      EXPECT_EQ(text, 0) << n;
      continue;
    }
    ASSERT_NE(text, 0) << n;
    // The block keeps the size of the whole file plus a terminator, 22 bytes for the first case,
    // although the text in it ends after 18. Trimming shortens the string, not the block.
    EXPECT_EQ(GlobalSize(text), c.bytes.size() + 1);
    EXPECT_EQ(blockText(text), c.expected) << n;
    GlobalFree(text);
  }
}

TEST_F(PicturesTest, LoadingChoosesByExtensionAndKind) {
  writeFile(drive_.host("NOTES.TXT"), textBytes("plain notes"));
  WORD format = 0;
  DWORD data = LOADOBJECTDATAFILE(drive_.dos("NOTES").c_str(), kKindEditBox, &format);  // ".TXT" appended
  ASSERT_NE(data, 0);
  EXPECT_EQ(format, kDataText);
  EXPECT_EQ(blockText(LOWORD(data)), "plain notes");
  GlobalFree(LOWORD(data));
  writeFile(drive_.host("PIC.BMP"), Bytes(10, 0));
  EXPECT_EQ(LOADOBJECTDATAFILE(drive_.dos("PIC.BMP").c_str(), kKindEditBox, &format), 0u);  // pictures only for 57, 551
  EXPECT_EQ(LOADOBJECTDATAFILE(drive_.dos("MISSING.TXT").c_str(), kKindPicture, &format), 0u);
  EXPECT_EQ(LOADOBJECTDATAFILE("", kKindPicture, &format), 0u);
}

TEST_F(PicturesTest, DamagedBmpFilesGiveNothing) {
  // A file header of 14 bytes, an info header of 40, two colours of 4 bytes and two rows of 4
  // bytes: 70 in all, with the bits at 62. The picture is 2 x 2 with 1 bit a pixel, and each row
  // is padded to 4 bytes.
  Bytes good(14 + 40 + 8 + 8, 0);
  good[0] = 'B', good[1] = 'M';
  putU32(good.data(), 10, 62);
  putU32(good.data(), 14, 40);
  putU32(good.data(), 18, 2);
  putU32(good.data(), 22, 2);
  putU16(good.data(), 26, 1);
  putU16(good.data(), 28, 1);
  good[58] = 0xFF, good[59] = 0xFF, good[60] = 0xFF;
  writeFile(drive_.host("GOOD.BMP"), good);
  // The undamaged file must load first. Only then does a refusal below come from the one change
  // made and not from a mistake in the base file.
  DWORD picture = _READBITMAPFILE(drive_.dos("GOOD.BMP").c_str());
  ASSERT_NE(picture, 0u);
  EXPECT_EQ(paletteEntries(HIWORD(picture)), 2);
  release(picture);
  // Each case breaks one rule. Cutting to 64 bytes leaves 2 of the 8 bytes of bits, 0xFFFFFFFE is
  // a height of -2, and 3 colours are more than 1 bit can address.
  struct Case {
    const char* what;
    std::function<void(Bytes*)> damage;
  } cases[] = {
      {"cut in the bits", [](Bytes* b) { b->resize(64); }},
      {"cut in the header", [](Bytes* b) { b->resize(30); }},
      {"header size 64", [](Bytes* b) { putU32(b->data(), 14, 64); }},
      {"width beyond 16 bits", [](Bytes* b) { putU32(b->data(), 18, 70000); }},
      {"negative height", [](Bytes* b) { putU32(b->data(), 22, 0xFFFFFFFE); }},
      {"depth 7", [](Bytes* b) { putU16(b->data(), 28, 7); }},
      {"compressed", [](Bytes* b) { putU32(b->data(), 30, 1); }},
      {"bits offset beyond the end", [](Bytes* b) { putU32(b->data(), 10, 0x7FFFFFF0); }},
      {"more colours than the depth", [](Bytes* b) { putU32(b->data(), 46, 3); }},
      {"image size beyond the end", [](Bytes* b) { putU32(b->data(), 34, 100000); }},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so that changes do not add up from one to the next.
    Bytes damaged = good;
    c.damage(&damaged);
    writeFile(drive_.host("BAD.BMP"), damaged);
    EXPECT_EQ(_READBITMAPFILE(drive_.dos("BAD.BMP").c_str()), 0u) << c.what;
  }
}

TEST_F(PicturesTest, ABmpTheFileRefusesIsNotCountedAsWritten) {
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 1, nullptr);
  writeFile(drive_.host("READONLY.BMP"), Bytes{});
  // The handle is opened for reading only, which makes the writes fail. The result must then be 0,
  // not the number of bytes meant to be written.
  HFILE file = _lopen(drive_.dos("READONLY.BMP").c_str(), OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_WRITEDIB(file, bitmap, 0), 0u);
  _lclose(file);
  DeleteObject(bitmap);
}

// Raw device bitmaps (the older record of form files, and content files not starting "BM"): one
// plane of 1, 4, 8 or 24 bits is read; other layouts are refused before their bits are read.
TEST_F(PicturesTest, RawDeviceBitmapsOfTheDrawnDepthsOnly) {
  struct Case {
    BYTE planes, bits;
    bool read;
  } cases[] = {{1, 1, true}, {1, 4, true}, {1, 8, true}, {1, 24, true}, {1, 2, false}, {4, 1, false}, {1, 16, false}};
  for (const Case& c : cases) {
    // Rows of a device bitmap are padded to 16 bits, not to 32 as in a BMP file: 3 pixels of 24
    // bits are 72 bits, so 5 words or 10 bytes.
    int16_t rowBytes = static_cast<int16_t>(((3 * c.planes * c.bits + 15) / 16) * 2);
    Bytes raw(16 + 2 * rowBytes * c.planes, 0x55);
    // The first word is 0 and not "BM", which sends the reader down the raw path even though the
    // file is named .BMP.
    putU16(raw.data(), 0, 0);
    putU16(raw.data(), 4, 3);  // 3 x 2 pixels
    putU16(raw.data(), 6, 2);
    putU16(raw.data(), 8, static_cast<uint16_t>(rowBytes));
    raw[10] = c.planes;
    raw[11] = c.bits;
    writeFile(drive_.host("RAW.BMP"), raw);
    DWORD picture = _READBITMAPFILE(drive_.dos("RAW.BMP").c_str());
    EXPECT_EQ(picture != 0, c.read) << int{c.planes} << " planes of " << int{c.bits} << " bits";
    BITMAP info{};
    if (picture != 0 && GetObject(LOWORD(picture), sizeof info, &info) != 0) {
      EXPECT_EQ(info.bmBitsPixel, c.bits);
      EXPECT_EQ(info.bmWidth, 3);
    }
    release(picture);
  }
}

TEST_F(PicturesTest, FilesNamedByACellDrawIntoTheirRectangle) {
  // A row of 2 pixels is 6 bytes, padded to 8, so two rows take 16. There is no colour table at 24
  // bits, and the bits start at 14 + 40 = 54.
  Bytes bmp(14 + 40 + 16, 0);  // 2 x 2, 24 bits, every pixel grey C0
  bmp[0] = 'B', bmp[1] = 'M';
  putU32(bmp.data(), 10, 54);
  putU32(bmp.data(), 14, 40);
  putU32(bmp.data(), 18, 2);
  putU32(bmp.data(), 22, 2);
  putU16(bmp.data(), 26, 1);
  putU16(bmp.data(), 28, 24);
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = 0xC0;
  writeFile(drive_.host("CELL.BMP"), bmp);
  writeFile(drive_.host("CELL.TXT"), textBytes("Xy"));
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made for the screen, not for dc: a new memory DC holds a monochrome bitmap, and
  // one made to match it could not show grey or red.
  HBITMAP surface = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, surface);
  RECT all{0, 0, 40, 40};
  PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  DRAWFILEINRECT(dc, drive_.dos("CELL.DOC").c_str(), &all, 0);
  EXPECT_EQ(GetPixel(dc, 19, 19), RGB(255, 255, 255));  // other names draw nothing
  DRAWFILEINRECT(dc, drive_.dos("cell.bmp").c_str(), &all, 0);
  // Centring gives (39 - 2) / 2 = 18, so the picture covers pixels 18 and 19 each way and 17 is
  // still white.
  EXPECT_EQ(GetPixel(dc, 18, 18), RGB(0xC0, 0xC0, 0xC0));  // centred at its own size in 39 x 39
  EXPECT_EQ(GetPixel(dc, 17, 17), RGB(255, 255, 255));
  PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  RECT line{0, 0, 40, 20};
  DRAWFILEINRECT(dc, drive_.dos("CELL.TXT").c_str(), &line, RGB(255, 0, 0));
  // Where the strokes fall depends on the font, so one pixel of pure red anywhere in the rectangle
  // is enough.
  bool red = false;
  for (int y = 0; y < 20 && !red; ++y) {
    for (int x = 0; x < 40 && !red; ++x) red = GetPixel(dc, x, y) == RGB(255, 0, 0);
  }
  EXPECT_TRUE(red) << "the text was not drawn in its colour";
  // A bitmap cannot be deleted properly while a DC holds it, so the old one is selected back
  // first.
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
}

}  // namespace
