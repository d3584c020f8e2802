// The icon file reader and the resource compiler's errors.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "script.h"
#include "kernel.h"
#include "user/icon_file.h"
#include "user_test_util.h"

using namespace usertest;

namespace {

// An .ICO file of 4-bit images of the given sizes, in that order.
std::vector<uint8_t> IconFile(const std::vector<int>& sizes) {
  // Appends the low byte first, as the format needs: put(v, 40, 4) adds 28 00 00 00 in
  // hexadecimal.
  auto put = [](std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  std::vector<std::vector<uint8_t>> images;
  for (int n : sizes) {
    std::vector<uint8_t> img;
    // The bitmap header: its size, width, height, planes and bits per pixel. The height is doubled
    // because it counts the colour rows and the mask rows together.
    put(img, 40, 4), put(img, n, 4), put(img, 2 * n, 4), put(img, 1, 2), put(img, 4, 2);
    // The fields above take 16 bytes; these 24 complete the 40 the header announces.
    for (int i = 0; i < 6; ++i) put(img, 0, 4);
    for (int i = 0; i < 16; ++i) put(img, 0, 4);           // colour table
    // Rows are padded to whole 4-byte units. For n = 16 a row has 64 bits, so 8 bytes, and the
    // image 128.
    img.resize(img.size() + (n * 4 + 31) / 32 * 4 * n, 0);  // colour bits
    img.resize(img.size() + (n + 31) / 32 * 4 * n, 0);      // mask
    images.push_back(img);
  }
  std::vector<uint8_t> file;
  // The second word is the file type; 1 means icons, which is why reading the file as a cursor
  // must fail.
  put(file, 0, 2), put(file, 1, 2), put(file, static_cast<uint32_t>(sizes.size()), 2);
  // The images follow a 6-byte header and one 16-byte entry per image, so with two images the
  // first starts at 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    file.push_back(static_cast<uint8_t>(sizes[i])), file.push_back(static_cast<uint8_t>(sizes[i]));
    put(file, 16, 1), put(file, 0, 1), put(file, 1, 2), put(file, 4, 2);
    put(file, static_cast<uint32_t>(images[i].size()), 4), put(file, offset, 4);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& img : images) file.insert(file.end(), img.begin(), img.end());
  return file;
}

TEST(IconFile, TheThirtyTwoPixelImageIsChosenAndBrokenFilesRefused) {
  struct Case {
    std::vector<int> sizes;
    int width;
  } cases[] = {{{32}, 32}, {{16, 32}, 32}, {{16}, 16}, {{48, 16}, 48}};
  // {16, 32} shows that the first image is not simply taken, {16} that a file without a 32-pixel
  // image still gives one.
  for (const Case& c : cases) {
    std::vector<uint8_t> f = IconFile(c.sizes);
    user::IconImage image;
    ASSERT_TRUE(user::parseIconFile(f.data(), f.size(), false, &image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_FALSE(user::parseIconFile(f.data(), f.size(), true, &image));  // not a cursor file
  }
  std::vector<uint8_t> one = IconFile({32});
  user::IconImage image;
  EXPECT_FALSE(user::parseIconFile(one.data(), one.size() - 1, false, &image));  // mask cut short
  // Byte 8 of the entry begins the image's size. The 744 bytes become 767, and from offset 22 that
  // runs past the 766 bytes of the file.
  one[6 + 8] = 0xFF;  // the image claims more bytes than the file has
  EXPECT_FALSE(user::parseIconFile(one.data(), one.size(), false, &image));
}

// A program's icons are those of the resource table built into its file; an icon file has one.
TEST(ExtractIcon, IconsOfProgramsAndIconFiles) {
  // The process id keeps test runs at the same time out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("extract_icon_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  write("A.ICO", IconFile({32}));
  write("B.ICO", IconFile({16}));
  // The string table between the icons shows that the index counts icons only: Two has index 1.
  rescomp::Result r = rescomp::compile("ICON One \"A.ICO\"\nSTRINGTABLE\n 5 \"five\"\nEND\nICON Two \"B.ICO\"", dir.string(), "p.rc");
  ASSERT_TRUE(r.ok) << r.error;
  // A program file: its header, bytes that merely look like a table's start, then the table.
  std::vector<uint8_t> program = {0x7F, 'E', 'L', 'F', 'P', 'R', 'E', 'S', 0xFF, 0xFF, 0xFF, 0xFF};
  program.insert(program.end(), r.table.begin(), r.table.end());
  // Bytes after the table, so that it cannot be found by counting back from the end of the file.
  program.resize(program.size() + 64, 0);
  write("PROG", program);
  write("BARE", {0x7F, 'E', 'L', 'F', 0, 0, 0, 0});
  write("TEXT.TXT", {'h', 'i'});
  ASSERT_EQ(DosMapDrive('X', dir.c_str()), 0u);
  struct Case {
    const char* file;
    UINT index;
    bool icon;     // a handle above 1
    HICON answer;  // otherwise
  } cases[] = {{"X:\\PROG", 0, true, 0},     {"X:\\PROG", 1, true, 0},    {"X:\\PROG", 2, false, 0},
               {"X:\\BARE", 0, false, 0},    {"X:\\A.ICO", 0, true, 0},   {"X:\\A.ICO", 1, false, 0},
               {"X:\\TEXT.TXT", 0, false, 1}, {"X:\\NONE.ICO", 0, false, 0}};
  for (const Case& c : cases) {
    HICON icon = ExtractIcon(0, c.file, c.index);
    if (c.icon) {
      // Both 0 and 1 mean that there is no icon: 1 is the answer for the text file, 0 for a
      // missing file or an index past the last icon.
      EXPECT_GT(icon, 1) << c.file << " " << c.index;
      EXPECT_TRUE(DestroyIcon(icon));
    } else {
      EXPECT_EQ(icon, c.answer) << c.file << " " << c.index;
    }
  }
  // The drive is unmapped before the directory behind it goes.
  DosMapDrive('X', nullptr);
  std::filesystem::remove_all(dir);
}

TEST(ResourceCompiler, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"STRINGTABLE\n 1 \"a\"\n 1 \"b\"\nEND", "x.rc:3: string defined twice"},
      {"MENU m\n POPUP \"x\"\n END\nEND", "x.rc:3: empty menu"},
      {"DIALOG d 0 0 10 10\n STYLE WS_NOSUCH\nEND", "x.rc:2: unknown style 'WS_NOSUCH'"},
      {"BITMAP b \"missing.bmp\"", "x.rc:1: cannot read"},
      {"STRINGTABLE\n 1 \"unterminated\nEND", "x.rc:2: unterminated string"},
      {"FROB x", "x.rc:1: unknown statement 'FROB'"},
      {"MENU m\n MENUITEM \"a\" 1\n", "x.rc:3: missing END"},
      {"MENU 70000\n", "x.rc:1: resource number out of range"},
  };
  for (const Case& c : cases) {
    rescomp::Result r = rescomp::compile(c.script, "/nonexistent", "x.rc");
    EXPECT_FALSE(r.ok) << c.script;
    // Only the start is compared, so a message may carry further detail after the expected text.
    EXPECT_EQ(r.error.compare(0, std::strlen(c.error), c.error), 0) << r.error;
  }
}

TEST(ResourceCompiler, TablesAreReadBackAndMalformedOnesRefused) {
  // /dev/null makes a resource of no bytes, which must compile and register like any other.
  rescomp::Result r = rescomp::compile("STRINGTABLE\n 5 \"five\"\nEND\nRESOURCE 300 NAMED \"/dev/null\"", "", "t.rc");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(PltRegisterResources("TABLETEST", r.table.data(), r.table.size(), FALSE));
  // The table is identified by its address, so the vector must not be reallocated while it is
  // registered; the damage below is done to a copy.
  PltUnregisterResources(r.table.data());
  std::vector<uint8_t> broken = r.table;
  broken[17] = 0xFF;  // the high byte of the first entry's data offset: far beyond the table
  EXPECT_FALSE(PltRegisterResources("BROKEN", broken.data(), broken.size(), FALSE));
  // The last cut drops a single byte, as broken is as long as the table.
  for (size_t cut : {size_t{3}, size_t{8}, broken.size() - 1}) {
    EXPECT_FALSE(PltRegisterResources("CUT", r.table.data(), cut, FALSE)) << cut;
  }
}

}  // namespace
