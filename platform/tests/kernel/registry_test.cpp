// The registration database in REG.DAT of the Windows directory: reading a file written by hand,
// the keys above a named one, enumeration in file order, values cut to the buffer, writes that
// keep the file readable, deletion of a key with the keys below it.
#include <cstring>
#include <fstream>
#include <sstream>

#include "dos_fixture.h"

namespace {

// Each test starts from the same hand-written REG.DAT, written after DosDisk::SetUp has prepared
// the disk under root_.
class RegistryTest : public DosDisk {
 protected:
  void SetUp() override {
    DosDisk::SetUp();
    // Paint has no line of its own and appears only as part of a deeper path. The line that is no
    // key stands before Paint's, so finding Paint also shows that reading goes on past it.
    writeHost(root_ + "/win/REG.DAT",
              "REGEDIT\r\n"
              "HKEY_CLASSES_ROOT\\PeltraPicture = Peltra Picture\r\n"
              "HKEY_CLASSES_ROOT\\PeltraPicture\\protocol\\StdFileEditing\\server = PLTPICSV.EXE\r\n"
              "HKEY_CLASSES_ROOT\\.pic = PeltraPicture\r\n"
              "not a key line\r\n"
              "HKEY_CLASSES_ROOT\\Paint\\protocol\\StdFileEditing\\server = PBRUSH.EXE\r\n");
  }
  // Gives "text/count", or "(none)" for any failure, whatever the error code. The size passed must
  // not exceed the 256 bytes of the local buffer.
  static std::string value(HKEY key, const char* sub, LONG size = 256) {
    char buffer[256] = "?";
    // RegQueryValue takes the buffer size in n and leaves the byte count there, NUL included:
    // "Peltra Picture" has 14 characters and gives 15.
    LONG n = size;
    if (RegQueryValue(key, sub, buffer, &n) != ERROR_SUCCESS) return "(none)";
    return std::string(buffer) + "/" + std::to_string(n);
  }
  static std::string keysBelow(HKEY key) {
    std::string names;
    char name[64];
    // Any status but ERROR_SUCCESS ends the walk, so an error midway shows up as a shorter list.
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names += std::string(name) + ";";
    return names;
  }
};

TEST_F(RegistryTest, ReadsKeysValuesAndTheirOrder) {
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "PeltraPicture"), "Peltra Picture/15");
  // The path is spelled in other cases than in the file, so this lookup passes only if case is
  // ignored.
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "peltrapicture\\PROTOCOL\\StdFileEditing\\server"), "PLTPICSV.EXE/13");
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "Paint"), "/1");  // made by the key below it, without value
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "Nothing"), "(none)");
  // Six bytes hold five characters and the NUL. The count that comes back is the 6 bytes used, not
  // the 15 that the whole value needs.
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "PeltraPicture", 6), "Peltr/6");
  // Only direct children are listed, so protocol does not appear here.
  EXPECT_EQ(keysBelow(HKEY_CLASSES_ROOT), "PeltraPicture;.pic;Paint;");
  HKEY protocol = 0;
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "PeltraPicture\\protocol", &protocol), ERROR_SUCCESS);
  EXPECT_EQ(keysBelow(protocol), "StdFileEditing;");
  EXPECT_EQ(value(protocol, "StdFileEditing\\server"), "PLTPICSV.EXE/13");
  EXPECT_EQ(RegCloseKey(protocol), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(protocol), ERROR_INVALID_PARAMETER);
  HKEY none = 0;
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "Missing", &none), ERROR_BADKEY);
  char name[8];
  // The three keys have the indices 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(RegEnumKey(HKEY_CLASSES_ROOT, 3, name, sizeof name), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, WritesKeepTheFileAndDeletionTakesTheKeysBelow) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "PeltraText\\protocol", &key), ERROR_SUCCESS);
  // The length given leaves out the NUL (12 characters), while reading back counts it (13). The
  // path is relative to the open key, and its missing parts are made on the way.
  EXPECT_EQ(RegSetValue(key, "StdFileEditing\\server", REG_SZ, "PLTTXTSV.EXE", 12), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "PeltraText", REG_SZ, "Peltra Text", 11), ERROR_SUCCESS);
  // Setting a key that exists replaces its value and keeps its place: .pic is still second in the
  // enumeration below.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".pic", REG_SZ, "Other", 5), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "PeltraText\\protocol\\StdFileEditing\\server"), "PLTTXTSV.EXE/13");
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, ".pic"), "Other/6");
  EXPECT_EQ(keysBelow(HKEY_CLASSES_ROOT), "PeltraPicture;.pic;Paint;PeltraText;");
  // Reads the host file directly, so that this check does not rest on the registry calls that
  // wrote it.
  std::ifstream in(root_ + "/win/REG.DAT", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_NE(file.str().find("HKEY_CLASSES_ROOT\\PeltraText = Peltra Text\r\n"), std::string::npos);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "PeltraPicture"), ERROR_SUCCESS);
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "PeltraPicture\\protocol"), "(none)");
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "PeltraPicture"), ERROR_BADKEY);
  // Type 7 is not REG_SZ and is refused.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "X", 7, "v", 1), ERROR_INVALID_PARAMETER);
}

// One key however its lines spell it: the first spelling names it, the last value holds, and a
// deeper line first makes the keys above it in place; a new key is written as it was asked for.
TEST_F(RegistryTest, LinesOfOneKeyInOtherCasesMeetInIt) {
  // Takes the place of the file from SetUp. The first line makes A, b and c; the second gives that
  // same b the value 2; the last finds the same c and adds d below it.
  writeHost(root_ + "/win/REG.DAT",
            "REGEDIT\r\n"
            "HKEY_CLASSES_ROOT\\A\\b\\c = 1\r\n"
            "HKEY_CLASSES_ROOT\\a\\B = 2\r\n"
            "HKEY_CLASSES_ROOT\\Z = 9\r\n"
            "hkey_classes_root\\a\\B\\C\\d = 3\r\n");
  EXPECT_EQ(keysBelow(HKEY_CLASSES_ROOT), "A;Z;");
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "a\\b"), "2/2");
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, "A\\B\\c\\D"), "3/2");
  HKEY c = 0;
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "a\\b\\C", &c), ERROR_SUCCESS);
  EXPECT_EQ(keysBelow(c), "d;");
  RegCloseKey(c);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "a\\B\\c"), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "a\\b\\C", REG_SZ, "4", 1), ERROR_SUCCESS);
  // Deleting c took d with it, and the new C goes to the end, after Z, with its path spelled as in
  // the call. A has no value, so its line has no equals sign.
  EXPECT_EQ(readHost(root_ + "/win/REG.DAT"),
            "REGEDIT\r\n"
            "HKEY_CLASSES_ROOT\\A\r\n"
            "HKEY_CLASSES_ROOT\\A\\b = 2\r\n"
            "HKEY_CLASSES_ROOT\\Z = 9\r\n"
            "HKEY_CLASSES_ROOT\\a\\b\\C = 4\r\n");
}

TEST_F(RegistryTest, AMissingFileIsAnEmptyDatabase) {
  std::filesystem::remove(root_ + "/win/REG.DAT");
  char name[8];
  EXPECT_EQ(RegEnumKey(HKEY_CLASSES_ROOT, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
  // A write has to work with no file to start from; the six characters read back as 7 with the
  // NUL.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".zle", REG_SZ, "PLTOLE", 6), ERROR_SUCCESS);
  EXPECT_EQ(value(HKEY_CLASSES_ROOT, ".zle"), "PLTOLE/7");
}

}  // namespace
