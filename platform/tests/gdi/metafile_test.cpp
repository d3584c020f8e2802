// Metafiles: recording and playback match direct drawing; files, global blocks and fixtures.
#include <cstdlib>
#include <filesystem>

#include "gdi_fixture.h"

namespace {

// One drawing, used both directly and through a metafile.
void draw(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // The previous objects are kept so that they can be put back at the end, since a pen, brush or
  // font should not be deleted while it is selected.
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, hatch);
  HGDIOBJ oldFont = SelectObject(dc, font);
  // With the default opaque background mode, yellow fills the gaps of the hatch and the cells
  // behind the text, so the background colour is compared as well.
  SetBkColor(dc, RGB(255, 255, 0));
  Rectangle(dc, 5, 5, 60, 40);
  Ellipse(dc, 30, 20, 90, 70);
  POINT tri[3] = {{10, 60}, {40, 90}, {5, 95}};
  Polygon(dc, tri, 3);
  SetTextColor(dc, RGB(0, 128, 0));
  TextOut(dc, 8, 42, "Meta", 4);
  // A ring-shaped region: filled, framed, then used as the clip region of an ellipse.
  HRGN ring = CreateRectRgn(60, 60, 95, 95), hole = CreateRectRgn(70, 70, 85, 85);
  // Taking the 15 by 15 hole out of the 35 by 35 square leaves a band ten pixels wide on each
  // side.
  CombineRgn(ring, ring, hole, RGN_DIFF);
  FillRgn(dc, ring, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  FrameRgn(dc, ring, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 1);
  // The DC keeps its own copy of the region, so the ring can be deleted once the clipping is done.
  SelectClipRgn(dc, ring);
  Ellipse(dc, 50, 50, 99, 99);
  SelectClipRgn(dc, 0);
  DeleteObject(ring);
  DeleteObject(hole);
  // A 2x2 24-bit DIB stretched, and a block copied from a memory DC.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Rows run bottom up in blue, green, red order and are padded to four bytes: two pixels take 6
  // bytes plus 2 of padding. The bottom row is red and green, the top row blue and yellow.
  const uint8_t pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  StretchDIBits(dc, 2, 70, 20, 20, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(6, 6, 1, 24, nullptr);
  HGDIOBJ oldBitmap = SelectObject(mem, bm);
  PatBlt(mem, 0, 0, 3, 6, WHITENESS);
  // The source bitmap is gone before any playback, so a recording must carry these pixels itself.
  BitBlt(dc, 25, 75, 6, 6, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldBitmap);
  DeleteObject(bm);
  DeleteDC(mem);
  // The mapping comes last because it would scale everything after it. The mode is set before the
  // extents, which fixed modes ignore. Ten units span 20 pixels from x = 50, so the line runs from
  // device (50, 0) towards (90, 10).
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 10, 10);
  SetViewportExt(dc, 20, 20);
  SetViewportOrg(dc, 50, 0);
  MoveTo(dc, 0, 0);
  LineTo(dc, 20, 5);
  RECT r{1, 1, 4, 4};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldFont);
  DeleteObject(pen);
  DeleteObject(hatch);
  DeleteObject(font);
}

TEST(GdiMetafile, PlaybackMatchesDirectDrawing) {
  Canvas direct(100, 100), played(100, 100);
  draw(direct.dc());
  HDC rec = CreateMetaFile(nullptr);
  ASSERT_NE(rec, 0);
  draw(rec);
  HMETAFILE mf = CloseMetaFile(rec);
  ASSERT_NE(mf, 0);
  EXPECT_TRUE(PlayMetaFile(played.dc(), mf));
  EXPECT_EQ(PltCompareDCs(direct.dc(), played.dc(), 100, 100), 0);
  // Two blank pictures would also compare equal; this makes sure that something was drawn.
  EXPECT_GT(direct.CountNot(kWhite), 1000);

  // Through a global block and back, and through a file.
  HGLOBAL bits = GetMetaFileBits(mf);
  ASSERT_NE(bits, 0);
  const uint8_t* b = static_cast<const uint8_t*>(GlobalLock(bits));
  EXPECT_EQ(b[0] | (b[1] << 8), 1);      // memory metafile
  EXPECT_EQ(b[2] | (b[3] << 8), 9);      // header words
  EXPECT_EQ(b[4] | (b[5] << 8), 0x300);  // version
  // The size in words is stored low byte first. The top byte is widened to unsigned before the
  // shift, as it could otherwise run into the sign bit of an int.
  uint32_t words = b[6] | (b[7] << 8) | (b[8] << 16) | (static_cast<uint32_t>(b[9]) << 24);
  EXPECT_EQ(words * 2, GlobalSize(bits));
  GlobalUnlock(bits);
  // The block passes to the new metafile and is not freed here. The old handle gave way to the
  // block in GetMetaFileBits, so mf is overwritten without being deleted.
  mf = SetMetaFileBits(bits);
  ASSERT_NE(mf, 0);
  std::string path = TempDir() + "/drawing.wmf";
  HMETAFILE onDisk = CopyMetaFile(mf, path.c_str());
  ASSERT_NE(onDisk, 0);
  // For a metafile on disk this frees only the handle; the file stays and is opened again below.
  DeleteMetaFile(onDisk);
  HMETAFILE reread = GetMetaFile(path.c_str());
  ASSERT_NE(reread, 0);
  Canvas again(100, 100);
  EXPECT_TRUE(PlayMetaFile(again.dc(), reread));
  EXPECT_EQ(PltCompareDCs(direct.dc(), again.dc(), 100, 100), 0);
  DeleteMetaFile(reread);
  DeleteMetaFile(mf);
}

// Little-endian words of a metafile built from the public record layout.
struct WmfBuilder {
  std::vector<uint8_t> bytes;
  void Word(int w) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  // The size counts words and includes itself: two for the size, one for the function, then the
  // parameters, so a rectangle with four parameters takes 7. Parameters are given in file order,
  // which is the reverse of the call's order.
  void record(int function, std::initializer_list<int> params) {
    uint32_t size = static_cast<uint32_t>(3 + params.size());
    Word(size & 0xFFFF);
    Word(size >> 16);
    Word(function);
    for (int p : params) Word(p);
  }
};

TEST(GdiMetafile, ByteBuiltFileWithPlaceableHeaderDrawsExactly) {
  WmfBuilder w;
  // Placeable header: key, handle, bounds 0,0-100,100, 1440 units per inch, reserved, checksum.
  for (int v : {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0, 0}) w.Word(v);
  // The metafile proper starts here, after 22 bytes of placeable header; its size field does not
  // count those bytes, and the patches below are relative to this offset.
  size_t header = w.bytes.size();
  for (int v : {1, 9, 0x300, 0, 0, 1, 0, 0, 0}) w.Word(v);  // sizes patched below
  w.record(META_SETWINDOWORG, {0, 0});
  w.record(META_SETWINDOWEXT, {100, 100});                  // y, x
  w.record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0});  // red
  // Objects are numbered as they are created, each taking the lowest free slot: the brush is 0 and
  // the pen 1.
  w.record(META_SELECTOBJECT, {0});
  w.record(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0});
  w.record(META_SELECTOBJECT, {1});
  w.record(META_RECTANGLE, {60, 50, 20, 10});                // bottom, right, top, left
  w.record(META_DELETEOBJECT, {0});
  w.record(0, {});
  // Nine header words and 47 words of records make 56. The upper half of the size field can stay
  // zero for a file this short.
  uint32_t words = static_cast<uint32_t>((w.bytes.size() - header) / 2);
  w.bytes[header + 6] = static_cast<uint8_t>(words);
  w.bytes[header + 7] = static_cast<uint8_t>(words >> 8);
  w.bytes[header + 10] = 2;  // two objects
  HMETAFILE mf = PltMetaFileFromBytes(w.bytes.data(), static_cast<DWORD>(w.bytes.size()));
  ASSERT_NE(mf, 0);
  Canvas c(50, 50);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExt(c.dc(), 50, 50);  // half size: the metafile sets the window extent
  EXPECT_TRUE(PlayMetaFile(c.dc(), mf));
  // Device (5,10)-(25,30); without a pen one pixel less on the right and bottom.
  EXPECT_EQ(c.at(5, 10), kRed);
  EXPECT_EQ(c.at(23, 28), kRed);
  EXPECT_EQ(c.at(4, 10), kWhite);
  EXPECT_EQ(c.at(5, 9), kWhite);
  EXPECT_EQ(c.at(24, 28), kWhite);
  EXPECT_EQ(c.at(23, 29), kWhite);
  // Columns 5 to 23 and rows 10 to 28 make 19 by 19; counting the whole canvas also rules out
  // stray pixels that the probes above would miss.
  EXPECT_EQ(c.CountNot(kWhite), 19 * 19);
  DeleteMetaFile(mf);
}

TEST(GdiMetafile, RecordedBytesFollowTheRecordLayout) {
  HDC rec = CreateMetaFile(nullptr);
  Rectangle(rec, 1, 2, 3, 4);
  // A stock object's handle means nothing in a file, so the recording has to describe the brush
  // and then select it by index, as the expected bytes show.
  SelectObject(rec, GetStockObject(BLACK_BRUSH));
  HMETAFILE mf = CloseMetaFile(rec);
  HGLOBAL bits = GetMetaFileBits(mf);
  ASSERT_NE(bits, 0);
  const uint8_t* b = static_cast<const uint8_t*>(GlobalLock(bits));
  // The bytes are copied while the block is locked, because the pointer is good only until
  // GlobalUnlock.
  std::vector<uint8_t> got(b, b + GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  // The total of 30 words is 9 for the header plus records of 7, 7, 4 and 3.
  const std::vector<uint8_t> expected = {
      1, 0, 9, 0, 0, 3, 30, 0, 0, 0, 1, 0, 7, 0, 0, 0, 0, 0,  // header: 30 words, 1 object, max record 7
      7, 0, 0, 0, 0x1B, 0x04, 4, 0, 3, 0, 2, 0, 1, 0,        // RECTANGLE bottom, right, top, left
      7, 0, 0, 0, 0xFC, 0x02, 0, 0, 0, 0, 0, 0, 0, 0,        // CREATEBRUSHINDIRECT solid black
      4, 0, 0, 0, 0x2D, 0x01, 0, 0,                          // SELECTOBJECT 0
      3, 0, 0, 0, 0, 0};                                     // end
  EXPECT_EQ(got, expected);
}

TEST(GdiMetafile, EnumMetaFileSeesEveryRecord) {
  HDC rec = CreateMetaFile(nullptr);
  MoveTo(rec, 0, 0);
  LineTo(rec, 5, 5);
  Ellipse(rec, 0, 0, 4, 4);
  HMETAFILE mf = CloseMetaFile(rec);
  Canvas c(8, 8);
  std::vector<WORD> functions;
  // A lambda without captures converts to the plain callback pointer, so the vector travels
  // through the LPARAM. Returning 1 keeps the enumeration going; 0 would end it.
  EXPECT_TRUE(EnumMetaFile(c.dc(), mf, [](HDC dc, HANDLETABLE* table, METARECORD* r, int n, LPARAM data) {
    reinterpret_cast<std::vector<WORD>*>(data)->push_back(r->rdFunction);
    PlayMetaFileRecord(dc, table, r, static_cast<UINT>(n));
    return 1;
  }, reinterpret_cast<LPARAM>(&functions)));
  // The closing record of function 0 is not handed to the callback.
  EXPECT_EQ(functions, (std::vector<WORD>{META_MOVETO, META_LINETO, META_ELLIPSE}));
  EXPECT_EQ(c.at(4, 4), kBlack);  // the line, drawn through PlayMetaFileRecord
  DeleteMetaFile(mf);
}

TEST(GdiMetafile, BrokenBytesAreRefused) {
  const uint8_t header[18] = {1, 0, 9, 0, 0, 3, 20, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
  // Ten bytes are too few for the 18-byte header.
  EXPECT_EQ(PltMetaFileFromBytes(header, 10), 0);
  uint8_t wrongVersion[18];
  std::copy(header, header + 18, wrongVersion);
  // Byte 5 is the high byte of the version, which turns 0x300 into 0x700.
  wrongVersion[5] = 7;
  EXPECT_EQ(PltMetaFileFromBytes(wrongVersion, 18), 0);
  // A record that claims more words than the file holds stops the playback.
  std::vector<uint8_t> bad(header, header + 18);
  // The size reads as 65535 words, or 131070 bytes, while only 8 bytes follow the header.
  bad.insert(bad.end(), {0xFF, 0xFF, 0, 0, 0x1B, 0x04, 1, 0});
  HMETAFILE mf = PltMetaFileFromBytes(bad.data(), static_cast<DWORD>(bad.size()));
  // Loading accepts these bytes; the oversized record shows up only as a failed playback.
  ASSERT_NE(mf, 0);
  Canvas c(8, 8);
  EXPECT_FALSE(PlayMetaFile(c.dc(), mf));
  DeleteMetaFile(mf);
}

TEST(GdiMetafile, FixturesFromElsewherePlay) {
  const char* root = std::getenv("PELTRA_FIXTURES");
  if (!root || !std::filesystem::exists(std::string(root) + "/wmf")) GTEST_SKIP() << "no fixtures";
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(root) + "/wmf")) {
    if (entry.path().extension() != ".wmf") continue;
    HMETAFILE mf = GetMetaFile(entry.path().c_str());
    ASSERT_NE(mf, 0) << entry.path();
    Canvas c(200, 200);
    // A fixture may leave its own mapping, clip region and objects in the DC; the matching
    // RestoreDC brings back this state.
    SaveDC(c.dc());
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetViewportExt(c.dc(), 199, 199);
    EXPECT_TRUE(PlayMetaFile(c.dc(), mf)) << entry.path();
    RestoreDC(c.dc(), -1);
    if (entry.path().filename() == "2doorvan.wmf") {
      // A van drawn in filled polygons: a good part of the picture is painted.
      int ink = c.CountNot(kWhite);
      // At least a twentieth of the 40000 pixels, 2000, must be painted.
      EXPECT_GT(ink, 200 * 200 / 20) << "too little drawn";
      PltWriteDCToPNG(c.dc(), (TempDir() + "/2doorvan.png").c_str());
    }
    DeleteMetaFile(mf);
    ++played;
  }
  // A fixture folder with hardly any metafiles fails here instead of passing with nothing played.
  EXPECT_GE(played, 10);
}

}  // namespace
