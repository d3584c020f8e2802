// Drives and DOS paths: mapping, case-insensitive resolution, current directories, 8.3 names.
#include <strings.h>

#include <climits>
#include <cstdio>
#include <map>

#include "dos_fixture.h"

namespace {

std::string toHost(const char* dos, UINT* error = nullptr) {
  char host[PATH_MAX];
  UINT result = DosToHostPath(dos, host, sizeof host);
  if (error) *error = result;
  return result == 0 ? host : "";
}

std::string toDos(const std::string& host) {
  char dos[DOS_MAX_PATH];
  return HostToDosPath(host.c_str(), dos, sizeof dos) == 0 ? dos : "";
}

// The name a search shows for the entry `spec` names (hidden entries included).
std::string shortNameOf(const char* spec) {
  BYTE record[DOS_FIND_RECORD_SIZE];
  if (DosFindFirst(spec, DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM, record) != 0) return "<none>";
  return reinterpret_cast<const char*>(record + DOS_FIND_NAME);
}

std::string currentDir(UINT drive) {
  char dir[DOS_MAX_CURDIR];
  return DosGetCurrentDir(drive, dir, sizeof dir) == 0 ? dir : "<error>";
}

using DosPathTest = DosDisk;

TEST_F(DosPathTest, ResolvesEveryComponentWithoutRegardToCase) {
  writeHost(onC("Data/Sub/File.Txt"), "x");
  EXPECT_EQ(toHost("c:\\DATA\\sub\\FILE.TXT"), onC("Data/Sub/File.Txt"));
  EXPECT_EQ(toHost("C:/data/SUB/file.txt"), onC("Data/Sub/File.Txt"));
  // A new file keeps the spelling given, inside the directories as they exist.
  EXPECT_EQ(toHost("C:\\DATA\\sub\\NewFile.Dbf"), onC("Data/Sub/NewFile.Dbf"));
  UINT error = 0;
  EXPECT_EQ(toHost("C:\\DATA\\MISSING\\X.DBF", &error), "");
  EXPECT_EQ(error, UINT(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(toHost("Q:\\X", &error), "");
  EXPECT_EQ(error, UINT(ERROR_INVALID_DRIVE));
  EXPECT_EQ(toHost("C:\\A*.TXT", &error), "");
  EXPECT_EQ(error, UINT(ERROR_PATH_NOT_FOUND));
}

TEST_F(DosPathTest, AccentedNamesMatchAcrossCodePages) {
  // The host name is UTF-8, the DOS name code page 1252: "Übersicht.txt" and "ÜBERSICHT.TXT".
  writeHost(onC("\xC3\x9C" "bersicht.txt"), "x");
  EXPECT_EQ(toHost("C:\\\xDC" "BERSICHT.TXT"), onC("\xC3\x9C" "bersicht.txt"));
  EXPECT_EQ(toHost("C:\\\xFC" "bersicht.TXT"), onC("\xC3\x9C" "bersicht.txt"));
  EXPECT_EQ(toDos(onC("\xC3\x9C" "bersicht.txt")), "C:\\\xDC" "BERSICHT.TXT");
  // A new name is created in UTF-8.
  EXPECT_EQ(toHost("C:\\Caf\xE9.dbf"), onC("Caf\xC3\xA9.dbf"));
  // A host name without a code page 1252 form is reached by its alias.
  writeHost(onC("\xE6\x97\xA5\xE6\x9C\xAC.txt"), "");
  EXPECT_EQ(toDos(onC("\xE6\x97\xA5\xE6\x9C\xAC.txt")), "C:\\__~1.TXT");
  EXPECT_EQ(toHost("C:\\__~1.TXT"), onC("\xE6\x97\xA5\xE6\x9C\xAC.txt"));
}

TEST_F(DosPathTest, QualifiesAgainstTheCurrentDirectoryOfEachDrive) {
  writeHost(onC("work/deep/f.txt"), "");
  writeHost(root_ + "/d/other/g.txt", "");
  ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), 0u);
  ASSERT_EQ(DosSetCurrentDir("d:\\other"), 0u);
  // Setting D:'s directory does not change the current drive.
  EXPECT_EQ(DosGetDrive(), 2u);
  EXPECT_EQ(currentDir(0), "WORK");
  EXPECT_EQ(currentDir(4), "OTHER");
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"f.txt", "C:\\WORK\\F.TXT"},
      {"deep\\..\\f.txt", "C:\\WORK\\F.TXT"},
      {"\\f.txt", "C:\\F.TXT"},
      {"..\\..\\..\\f.txt", "C:\\F.TXT"},
      {"D:g.txt", "D:\\OTHER\\G.TXT"},
      {"d:\\x\\.\\y.", "D:\\X\\Y"},
      {"C:", "C:\\WORK"},
  };
  for (const auto& c : cases) {
    char full[DOS_MAX_PATH];
    ASSERT_EQ(DosQualifyPath(c.input, full, sizeof full), 0u) << c.input;
    EXPECT_STREQ(full, c.expected) << c.input;
  }
  EXPECT_EQ(toHost("deep\\f.txt"), onC("work/deep/f.txt"));
  // The host's working directory follows the current directory of the current drive.
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), onC("work"));
  DosSetDrive(3);
  EXPECT_EQ(toHost("g.txt"), root_ + "/d/other/g.txt");
  EXPECT_EQ(DosSetCurrentDir("C:\\WORK\\DEEP\\F.TXT"), UINT(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(DosSetCurrentDir("C:\\NOWHERE"), UINT(ERROR_PATH_NOT_FOUND));
  // An unmapped drive cannot become current.
  DosSetDrive(16);
  EXPECT_EQ(DosGetDrive(), 3u);
  EXPECT_EQ(DosGetCurrentDir(17, cwd, sizeof cwd), UINT(ERROR_INVALID_DRIVE));
}

TEST_F(DosPathTest, ShowsShortNamesInSearchesAndNamesInPaths) {
  const struct {
    const char* host;
    const char* shortName;  // as a search shows it
    const char* pathName;   // as a path shows it
  } cases[] = {
      // byte order: "README.TXT" comes first and keeps the name, "readme.txt" clashes with it
      {"README.TXT", "README.TXT", "README.TXT"},
      {"readme.txt", "README~1.TXT", "README~1.TXT"},
      {"Long File Name.text", "LONGFI~1.TEX", "LONG FILE NAME.TEXT"},
      {"longfile.text2", "LONGFI~2.TEX", "LONGFILE.TEXT2"},
      {".profile", "PROFIL~1", ".PROFILE"},
      {"a.b.c", "AB~1.C", "A.B.C"},
      {"x+y.txt", "X_Y~1.TXT", "X+Y.TXT"},
  };
  for (const auto& c : cases) writeHost(onC(std::string("dir/") + c.host), c.host);
  for (const auto& c : cases) {
    std::string host = onC(std::string("dir/") + c.host);
    EXPECT_EQ(shortNameOf((std::string("C:\\DIR\\") + c.host).c_str()), c.shortName) << c.host;
    EXPECT_EQ(toDos(host), std::string("C:\\DIR\\") + c.pathName) << c.host;
    // Both forms, in any case, lead back to the file.
    EXPECT_EQ(toHost((std::string("c:\\dir\\") + c.shortName).c_str()), host) << c.shortName;
    EXPECT_EQ(toHost((std::string("C:\\Dir\\") + c.pathName).c_str()), host) << c.pathName;
  }
  // A path too long for the buffer comes with the aliases.
  char small[20];
  ASSERT_EQ(HostToDosPath(onC("dir/Long File Name.text").c_str(), small, sizeof small), 0u);
  EXPECT_STREQ(small, "C:\\DIR\\LONGFI~1.TEX");
  EXPECT_EQ(HostToDosPath(onC("dir/Long File Name.text").c_str(), small, 12),
            UINT(ERROR_BUFFER_OVERFLOW));
}

// Many names alike are numbered in byte order; the stem gives way to the number as the number
// grows, and an 8.3 name that already holds an alias's spelling makes that alias skip its number.
TEST_F(DosPathTest, ManyNamesAlikeAreNumberedInOrder) {
  writeHost(onC("many/LONGNA~3.TXT"), "");
  for (int i = 0; i < 120; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "longname_%03d.txt", i);
    writeHost(onC(std::string("many/") + name), "");
  }
  const struct {
    const char* host;
    const char* shortName;
  } cases[] = {
      {"LONGNA~3.TXT", "LONGNA~3.TXT"}, {"longname_000.txt", "LONGNA~1.TXT"},
      {"longname_001.txt", "LONGNA~2.TXT"}, {"longname_002.txt", "LONGNA~4.TXT"},
      {"longname_007.txt", "LONGNA~9.TXT"}, {"longname_008.txt", "LONGN~10.TXT"},
      {"longname_119.txt", "LONG~121.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortNameOf((std::string("C:\\MANY\\") + c.host).c_str()), c.shortName) << c.host;
  }
}

// mtools writes VFAT directories with short names of its own making: an independent check of the
// aliases. Names go in in byte order, the order in which this layer numbers them. mtools keeps
// all-lower-case 8.3 names as they are (shown in lower case) and gives mixed-case 8.3 names a
// numeric tail; this layer shows both upper-cased without a tail, as the FAT rules do when
// nothing is lost, so those compare without regard to case and mixed case stays out.
TEST_F(DosPathTest, AliasesAgreeWithMtools) {
  if (access("/usr/bin/mformat", X_OK) != 0 || access("/usr/bin/mdir", X_OK) != 0) {
    GTEST_SKIP() << "mtools missing";
  }
  const char* names[] = {"Long File Name.text", "a.b.c",   "data file.dbf", "longfile.text2",
                         "noext",               "x+y.txt", "~tilde.tmp"};
  std::string image = root_ + "/disk.img";
  std::string empty = root_ + "/empty";
  writeHost(empty, "");
  ASSERT_EQ(system(("mformat -C -i " + image + " -f 1440 :: 2>/dev/null").c_str()), 0);
  for (const char* name : names) {
    writeHost(onC(std::string("v/") + name), "");
    std::string copy = "mcopy -i " + image + " " + empty + " '::" + name + "' 2>/dev/null";
    ASSERT_EQ(system(copy.c_str()), 0) << name;
  }
  FILE* listing = popen(("mdir -i " + image + " :: 2>/dev/null").c_str(), "r");
  ASSERT_NE(listing, nullptr);
  std::map<std::string, std::string> theirs;  // long (or only) name -> short name
  char line[256];
  while (fgets(line, sizeof line, listing)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.size() < 13 || text[8] != ' ' || text.find("bytes") != std::string::npos) continue;
    std::string base = text.substr(0, 8), ext = text.substr(9, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    std::string shortName = ext.empty() ? base : base + "." + ext;
    // A long name, when there is one, ends the line after the time.
    size_t time = text.find(':', 12);
    std::string longName = time != std::string::npos && text.size() > time + 5 ? text.substr(time + 5) : "";
    size_t first = longName.find_first_not_of(' ');
    longName = first == std::string::npos ? shortName : longName.substr(first);
    theirs[longName] = shortName;
  }
  pclose(listing);
  for (const char* name : names) {
    std::string key = theirs.count(name) ? name : "";
    for (const auto& [longName, shortName] : theirs) {
      if (key.empty() && strcasecmp(longName.c_str(), name) == 0) key = longName;
    }
    ASSERT_FALSE(key.empty()) << name;
    std::string ours = shortNameOf((std::string("C:\\V\\") + name).c_str());
    EXPECT_EQ(strcasecmp(ours.c_str(), theirs[key].c_str()), 0) << name << ": " << ours;
  }
}

TEST_F(DosPathTest, HostPathsTakeTheClosestDrive) {
  std::filesystem::create_directories(onC("sub/deeper"));
  ASSERT_EQ(DosMapDrive('E', onC("sub").c_str()), 0u);
  EXPECT_EQ(toDos(onC("")), "C:\\");
  EXPECT_EQ(toDos(onC("sub/deeper")), "E:\\DEEPER");
  EXPECT_EQ(toDos(onC("sub/deeper/../new.file")), "E:\\NEW.FILE");
  EXPECT_EQ(toDos("/"), "Z:\\");
  EXPECT_EQ(DosMapDrive('E', nullptr), 0u);
  EXPECT_EQ(toDos(onC("sub/deeper")), "C:\\SUB\\DEEPER");
  EXPECT_EQ(DosGetDriveMap() & 0x1Cu, 0x0Cu);  // C: and D: mapped, E: no longer
  EXPECT_EQ(GetDriveType(2), UINT(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType(4), 0u);
  EXPECT_EQ(DosMapDrive('E', "/no/such/dir"), UINT(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(DosMapDrive('!', "/"), UINT(ERROR_INVALID_DRIVE));
}

TEST_F(DosPathTest, WindowsDirectoryIsTheSettingInDosForm) {
  ASSERT_EQ(DosMapDrive('W', (root_ + "/win").c_str()), 0u);
  char dir[DOS_MAX_PATH];
  // The root keeps its backslash, any other directory has none.
  ASSERT_EQ(GetWindowsDirectory(dir, sizeof dir), 3u);
  EXPECT_STREQ(dir, "W:\\");
  ASSERT_EQ(GetSystemDirectory(dir, sizeof dir), 9u);
  EXPECT_STREQ(dir, "W:\\SYSTEM");
  std::filesystem::create_directories(root_ + "/win/Windows");
  setenv("PELTRA_WINDIR", (root_ + "/win/Windows").c_str(), 1);
  ASSERT_EQ(GetWindowsDirectory(dir, sizeof dir), 10u);
  EXPECT_STREQ(dir, "W:\\WINDOWS");
  // Too small a buffer answers the size needed.
  EXPECT_EQ(GetWindowsDirectory(dir, 4), 11u);
}

}  // namespace
