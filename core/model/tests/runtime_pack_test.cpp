// The runtime pack: forms, compiled libraries and pictures found in a pack in both naming modes,
// the header checks, the entries searched, the disk fallback and the pack's lifetime.
#include <gtest/gtest.h>

#include <cstring>

#include "file_test_support.h"
#include "form_file_generator.h"
#include "model/content_files.h"
#include "model/form_file_reader.h"
#include "model/host_interface.h"
#include "model/runtime_pack.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;
using namespace plt::testing;

// Makes a form with one button and puts the caption in both the form and the button's data, so
// that a test can tell by the caption which form was read.
GenForm namedForm(const char* caption) {
  GenForm form;
  form.caption = caption;
  GenObject button = genObject(1, 551, 1, "OK");
  button.props = Bytes(105, 0);
  button.data = textBytes(caption);
  form.objects = {button};
  return form;
}

// A 2 x 2 24-bit BMP file.
Bytes smallBmp() {
  // The two rows hold 2 x 3 = 6 bytes each, padded to 8, which gives the 16 bytes after the
  // headers.
  Bytes bmp(14 + 40 + 16, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  putU32(bmp.data(), 2, static_cast<uint32_t>(bmp.size()));
  putU32(bmp.data(), 10, 54);
  putU32(bmp.data(), 14, 40);
  putU32(bmp.data(), 18, 2);
  putU32(bmp.data(), 22, 2);
  putU16(bmp.data(), 26, 1);
  putU16(bmp.data(), 28, 24);
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = 0xC0;
  return bmp;
}

// Its size is also the number of bytes that libraryBytes reads back, so the comparison covers the
// whole entry.
const Bytes kLibrary = {'P', 'L', 'X', 0, 1, 2, 3, 4};

// Writes a pack to the temporary drive, opens it as the current one and looks up forms and
// libraries by name. The lookups take no pack handle and use whichever pack was opened last, so a
// test must open its pack before asking for a name. TearDown releases the pack and sets the edit
// mode back, which keeps both from reaching the next test.
class RuntimePackTest : public ::testing::Test {
 protected:
  // Packs open only outside edit mode; with mode 1 every open here would return 0.
  void SetUp() override { _SETEDITMODE(0); }
  void TearDown() override {
    _RELEASEPLR();
    _SETEDITMODE(1);
  }
  // Writes the pack and opens it; the directory handle, the main form's name through `mainName`.
  HGLOBAL open(const Bytes& pack, std::string* mainName = nullptr) {
    writeFile(drive_.host("APP.PLR"), pack);
    char name[128];
    // _INITPLR writes the main form's name over the path it is given, so it needs a writable
    // buffer and not the string itself.
    lstrcpyn(name, drive_.dos("APP.PLR").c_str(), sizeof name);
    HGLOBAL directory = _INITPLR(name);
    if (mainName != nullptr) *mainName = name;
    return directory;
  }
  std::string captionOfForm(const char* fileName) {
    char name[128];
    lstrcpyn(name, fileName, sizeof name);
    HGLOBAL record = PLREADPLT(name, 0);
    if (record == 0) return "(none)";
    // The caption is copied out and the view closed by the inner block before the record is
    // released, as the view works on that record.
    std::string caption;
    {
      FormView form(record);
      caption = reinterpret_cast<const char*>(form.bytes());
    }
    PLRELEASEPLTSTRUCT(record);
    return caption;
  }
  Bytes libraryBytes(const char* name) {
    DWORD start = 0;
    HFILE file = OPENPACKEDLIBRARY(name, &start);
    // There is no seek before the read: the file must come back already positioned at the entry.
    // The caller owns the handle and closes it.
    if (file == HFILE_ERROR) return {};
    Bytes bytes(kLibrary.size());
    _lread(file, bytes.data(), static_cast<UINT>(bytes.size()));
    _lclose(file);
    return bytes;
  }

  TaskScope scope_;
  TempDrive drive_;
};

// In this mode one entry carries both a form and a library, and the extension asked for picks the
// part. Directory, extension and letter case do not hinder the match: "C:\\APPS\\SALES.PLT" finds
// SALES and "main" finds MAIN.
TEST_F(RuntimePackTest, BareNamesGiveFormAndLibraryOfOneEntry) {
  std::string mainName;
  ASSERT_NE(open(buildPack({{"MAIN", buildFormFile(namedForm("Main form")), kLibrary},
                            {"SALES", buildFormFile(namedForm("Sales form")), kLibrary}},
                           false),
                 &mainName),
            0);
  EXPECT_EQ(mainName, "MAIN");
  EXPECT_EQ(captionOfForm("C:\\APPS\\SALES.PLT"), "Sales form");  // no such disk file: the pack's
  EXPECT_EQ(captionOfForm("main"), "Main form");
  EXPECT_EQ(libraryBytes("SALES.PLX"), kLibrary);
  // Other files cannot be looked up in a pack without extensions.
  DWORD length = 0;
  EXPECT_EQ(FINDPACKFILE(GETPACKFILEREF(nullptr), "SALES", &length), -1);
}

// Here each file has an entry of its own, and the extension is part of the name compared. The
// directory is still ignored, so D:\\ELSEWHERE\\MAIN.PLX finds MAIN.PLX.
TEST_F(RuntimePackTest, NamesWithExtensionsFindFormsLibrariesAndPictures) {
  std::string mainName;
  ASSERT_NE(open(buildPack({{"MAIN.PLT", buildFormFile(namedForm("Main form")), {}},
                            {"MAIN.PLX", kLibrary, {}},
                            {"LOGO.BMP", smallBmp(), {}},
                            {"README.TXT", textBytes("packed text"), {}}},
                           true),
                 &mainName),
            0);
  EXPECT_EQ(mainName, "MAIN.PLT");
  EXPECT_EQ(captionOfForm("MAIN.PLT"), "Main form");
  EXPECT_EQ(libraryBytes("D:\\ELSEWHERE\\MAIN.PLX"), kLibrary);
  DWORD picture = _READBITMAPFILE("C:\\PICS\\LOGO.BMP");
  ASSERT_NE(LOWORD(picture), 0);
  BITMAP info{};
  GetObject(LOWORD(picture), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 2);
  DeleteObject(LOWORD(picture));
  if (HIWORD(picture) != 0) DeleteObject(HIWORD(picture));
  DWORD size = 0;
  HGLOBAL blob = READBLOBFILE(&size, "readme.txt");
  ASSERT_NE(blob, 0);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(blockText(blob), "packed text");
  GlobalFree(blob);
  // An entry whose length reaches past the pack gives nothing.
  Bytes broken = buildPack({{"BIG.TXT", textBytes("short"), {}}}, true);
  // Overwrites the length in the directory entry with almost 2 GB while the file stays small. The
  // pack itself still opens; only reading the entry fails.
  putU32(broken.data(), 114 + 19, 0x7FFFFFF0);
  writeFile(drive_.host("BROKEN.PLR"), broken);
  char brokenName[128];
  lstrcpyn(brokenName, drive_.dos("BROKEN.PLR").c_str(), sizeof brokenName);
  ASSERT_NE(_INITPLR(brokenName), 0);
  EXPECT_EQ(READBLOBFILE(&size, "BIG.TXT"), 0);
  EXPECT_EQ(_READTEXTFILE("BIG.TXT"), 0);
  ASSERT_NE(open(buildPack({{"LOGO.BMP", smallBmp(), {}}}, true)), 0);
  char located[128] = "C:\\ANY\\LOGO.BMP";
  // The buffer is rewritten in place: a path whose file is in the pack shrinks to the bare entry
  // name.
  EXPECT_EQ(LOCATEPACKEDFILE(located), 1);
  EXPECT_STREQ(located, "LOGO.BMP");
}

TEST_F(RuntimePackTest, HeaderIsCheckedAndLowerCaseMagicAccepted) {
  Bytes pack = buildPack({{"MAIN", buildFormFile(namedForm("Main")), kLibrary}}, false, -1, "!plrt");
  EXPECT_NE(open(pack), 0);
  _RELEASEPLR();
  Bytes wrongMagic = buildPack({{"MAIN", buildFormFile(namedForm("Main")), kLibrary}}, false, -1, "!PLRX");
  EXPECT_EQ(open(wrongMagic), 0);
  // A refused pack must leave none current, not just return 0.
  EXPECT_EQ(GETPACKFILEREF(nullptr), 0);
  Bytes wrongSize = pack;
  putU16(wrongSize.data(), 0, 112);
  EXPECT_EQ(open(wrongSize), 0);
  // The fixed header is complete at 120 bytes but the directory after it is not, and that alone
  // must refuse the pack.
  Bytes cut(pack.begin(), pack.begin() + 120);  // directory cut short
  EXPECT_EQ(open(cut), 0);
  _SETEDITMODE(1);
  // The same bytes opened at the start of this test, so the edit mode is the only reason for the
  // refusal.
  EXPECT_EQ(open(pack), 0);  // the designer never uses packs
}

TEST_F(RuntimePackTest, OnlyEntriesInUseAmongThoseSearchedAreFound) {
  // The 0 marks FIRST as not in use, and the 1 after the naming mode limits the search to one
  // entry, which leaves SECOND outside it.
  Bytes pack = buildPack({{"FIRST", buildFormFile(namedForm("First")), kLibrary, 0},
                          {"SECOND", buildFormFile(namedForm("Second")), kLibrary}},
                         false, 1);
  HGLOBAL directory = open(pack);
  ASSERT_NE(directory, 0);
  EXPECT_EQ(FINDPACKENTRY(directory, "FIRST", kPackFormPart), -1);   // not in use
  EXPECT_EQ(FINDPACKENTRY(directory, "SECOND", kPackFormPart), -1);  // not searched
  // A form the pack does not hold comes from the disk.
  writeFile(drive_.host("SECOND.PLT"), buildFormFile(namedForm("From disk")));
  EXPECT_EQ(captionOfForm(drive_.dos("SECOND.PLT").c_str()), "From disk");
}

TEST_F(RuntimePackTest, SecondPackReplacesAndFreesTheFirst) {
  Bytes pack = buildPack({{"MAIN", buildFormFile(namedForm("Main")), kLibrary}}, false);
  HGLOBAL first = open(pack);
  ASSERT_NE(first, 0);
  HGLOBAL second = open(pack);
  ASSERT_NE(second, 0);
  EXPECT_EQ(GETPACKFILEREF(nullptr), second);
  // GlobalSize gives 0 for a handle that is no longer valid, which shows that opening the second
  // pack released the first directory.
  EXPECT_EQ(GlobalSize(first), 0u);  // freed
  _RELEASEPLR();
  EXPECT_EQ(GETPACKFILEREF(nullptr), 0);
}

// The letter is replaced only when something follows the dot. SALES ends in a letter but has no
// dot, and "ODD." has a dot with nothing after it, so both are copied unchanged.
TEST(PackMainFormName, OnlyANameWithAnExtensionChangesItsLastLetter) {
  struct Case {
    const char* entry;
    const char* expected;
  } cases[] = {{"MAIN.PLR", "MAIN.PLT"}, {"SALES", "SALES"}, {"A.B", "A.T"}, {"ODD.", "ODD."}};
  for (const Case& c : cases) {
    char out[16];
    packMainFormName(c.entry, 'T', out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.entry;
  }
}

}  // namespace
