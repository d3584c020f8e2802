// Metafiles: recording and playback match direct drawing; files, global blocks and fixtures.
#include <cstdlib>
#include <filesystem>

#include "gdi_fixture.h"

namespace {

// One drawing, used both directly and through a metafile.
void Draw(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, hatch);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkColor(dc, RGB(255, 255, 0));
  Rectangle(dc, 5, 5, 60, 40);
  Ellipse(dc, 30, 20, 90, 70);
  POINT tri[3] = {{10, 60}, {40, 90}, {5, 95}};
  Polygon(dc, tri, 3);
  SetTextColor(dc, RGB(0, 128, 0));
  TextOut(dc, 8, 42, "Meta", 4);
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
  Draw(direct.dc());
  HDC rec = CreateMetaFile(nullptr);
  ASSERT_NE(rec, 0);
  Draw(rec);
  HMETAFILE mf = CloseMetaFile(rec);
  ASSERT_NE(mf, 0);
  EXPECT_TRUE(PlayMetaFile(played.dc(), mf));
  EXPECT_EQ(PltCompareDCs(direct.dc(), played.dc(), 100, 100), 0);
  EXPECT_GT(direct.CountNot(kWhite), 1000);

  // Through a global block and back, and through a file.
  HGLOBAL bits = GetMetaFileBits(mf);
  ASSERT_NE(bits, 0);
  const uint8_t* b = static_cast<const uint8_t*>(GlobalLock(bits));
  EXPECT_EQ(b[0] | (b[1] << 8), 1);      // memory metafile
  EXPECT_EQ(b[2] | (b[3] << 8), 9);      // header words
  EXPECT_EQ(b[4] | (b[5] << 8), 0x300);  // version
  uint32_t words = b[6] | (b[7] << 8) | (b[8] << 16) | (static_cast<uint32_t>(b[9]) << 24);
  EXPECT_EQ(words * 2, GlobalSize(bits));
  GlobalUnlock(bits);
  mf = SetMetaFileBits(bits);
  ASSERT_NE(mf, 0);
  std::string path = TempDir() + "/drawing.wmf";
  HMETAFILE onDisk = CopyMetaFile(mf, path.c_str());
  ASSERT_NE(onDisk, 0);
  DeleteMetaFile(onDisk);
  HMETAFILE reread = GetMetaFile(path.c_str());
  ASSERT_NE(reread, 0);
  Canvas again(100, 100);
  EXPECT_TRUE(PlayMetaFile(again.dc(), reread));
  EXPECT_EQ(PltCompareDCs(direct.dc(), again.dc(), 100, 100), 0);
  DeleteMetaFile(reread);
  DeleteMetaFile(mf);
}

TEST(GdiMetafile, BrokenBytesAreRefused) {
  const uint8_t header[18] = {1, 0, 9, 0, 0, 3, 20, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
  EXPECT_EQ(PltMetaFileFromBytes(header, 10), 0);
  uint8_t wrongVersion[18];
  std::copy(header, header + 18, wrongVersion);
  wrongVersion[5] = 7;
  EXPECT_EQ(PltMetaFileFromBytes(wrongVersion, 18), 0);
  // A record that claims more words than the file holds stops the playback.
  std::vector<uint8_t> bad(header, header + 18);
  bad.insert(bad.end(), {0xFF, 0xFF, 0, 0, 0x1B, 0x04, 1, 0});
  HMETAFILE mf = PltMetaFileFromBytes(bad.data(), static_cast<DWORD>(bad.size()));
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
    SaveDC(c.dc());
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetViewportExt(c.dc(), 199, 199);
    EXPECT_TRUE(PlayMetaFile(c.dc(), mf)) << entry.path();
    RestoreDC(c.dc(), -1);
    if (entry.path().filename() == "2doorvan.wmf") {
      // A van drawn in filled polygons: a good part of the picture is painted.
      int ink = c.CountNot(kWhite);
      EXPECT_GT(ink, 200 * 200 / 20) << "too little drawn";
      PltWriteDCToPNG(c.dc(), (TempDir() + "/2doorvan.png").c_str());
    }
    DeleteMetaFile(mf);
    ++played;
  }
  EXPECT_GE(played, 10);
}

}  // namespace
