// Find first / next with DOS wildcards and attributes; temporary file names.
#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <vector>

#include "dos_fixture.h"

namespace {

// Runs a whole search and returns the names in the order found. Any nonzero result ends the loop,
// so a missing directory and a search without matches both give an empty list; tests that care
// about the code call DosFindFirst themselves.
std::vector<std::string> findAll(const char* spec, UINT attributes) {
  std::vector<std::string> names;
  BYTE record[DOS_FIND_RECORD_SIZE];
  for (UINT result = DosFindFirst(spec, attributes, record); result == 0;
       result = DosFindNext(record)) {
    DOSFINDDATA data;
    DosReadFindRecord(record, &data);
    names.push_back(data.name);
  }
  return names;
}

// Sorting makes the comparison independent of the order in which entries are found. The list is
// taken by value, so the caller's copy keeps its order.
std::string joined(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

class DosFindTest : public DosDisk {
 protected:
  void SetUp() override {
    // This must come first: it creates the scratch root and maps C:, which onC and the DOS calls
    // below rely on.
    DosDisk::SetUp();
    writeHost(onC("dir/a.txt"), "12345");
    writeHost(onC("dir/ab.txt"), "");
    writeHost(onC("dir/b.dat"), "");
    writeHost(onC("dir/noext"), "");
    writeHost(onC("dir/Long Name.text"), "");
    writeHost(onC("dir/secret.txt"), "");
    std::filesystem::create_directories(onC("dir/sub"));
    ASSERT_EQ(DosSetFileAttr("C:\\DIR\\SECRET.TXT", DOS_ATTR_HIDDEN | DOS_ATTR_ARCHIVE), 0u);
  }
};

// The attributes add hidden entries or directories to the ordinary files rather than selecting
// only those. The "." and ".." entries appear in a subdirectory but not in the root.
TEST_F(DosFindTest, WildcardsMatchAsDosDoes) {
  const struct {
    const char* spec;
    UINT attributes;
    const char* expected;
  } cases[] = {
      {"C:\\DIR\\*.*", 0, "A.TXT AB.TXT B.DAT LONGNA~1.TEX NOEXT"},
      {"C:\\DIR\\*", 0, "NOEXT"},
      {"C:\\DIR\\*.", 0, "NOEXT"},
      {"C:\\DIR\\*.TXT", 0, "A.TXT AB.TXT"},
      {"c:\\dir\\?.txt", 0, "A.TXT"},
      {"C:\\DIR\\A?.TXT", 0, "A.TXT AB.TXT"},
      {"C:\\DIR\\A*XYZ.T*", 0, "A.TXT AB.TXT"},
      {"C:\\DIR\\*.*", DOS_ATTR_HIDDEN, "A.TXT AB.TXT B.DAT LONGNA~1.TEX NOEXT SECRET.TXT"},
      {"C:\\DIR\\*.*", DOS_ATTR_DIRECTORY, ". .. A.TXT AB.TXT B.DAT LONGNA~1.TEX NOEXT SUB"},
      {"C:\\*.*", DOS_ATTR_DIRECTORY, "DIR"},
      {"C:\\DIR\\long name.text", 0, "LONGNA~1.TEX"},
      {"C:\\DIR\\NONE.*", 0, ""},
  };
  // A pattern without an extension, such as "*", matches only names without one, hence NOEXT
  // alone. Characters after a star in the same part do not count, so A*XYZ.T* finds the same files
  // as A*.T*.
  for (const auto& c : cases) {
    EXPECT_EQ(joined(findAll(c.spec, c.attributes)), c.expected) << c.spec << " " << c.attributes;
  }
  BYTE record[DOS_FIND_RECORD_SIZE];
  EXPECT_EQ(DosFindFirst("C:\\DIR\\NONE.*", 0, record), UINT(ERROR_NO_MORE_FILES));
  EXPECT_EQ(DosFindFirst("C:\\NODIR\\*.*", 0, record), UINT(ERROR_PATH_NOT_FOUND));
  // A zeroed record holds no search, and continuing it reports the end.
  memset(record, 0, sizeof record);
  EXPECT_EQ(DosFindNext(record), UINT(ERROR_NO_MORE_FILES));
}

// The record is read byte by byte because programs rely on its offsets: attribute at 21, time at
// 22, date at 24, size at 26 and name at 30, with numbers stored low byte first.
TEST_F(DosFindTest, RecordHoldsTheEntryInDosLayout) {
  HFILE file = _lopen("C:\\DIR\\A.TXT", READ);
  WORD date = WORD((14 << 9) | (3 << 5) | 15), time = WORD((9 << 11) | (30 << 5) | 10);
  ASSERT_EQ(DosSetFileTime(file, date, time), 0u);
  _lclose(file);
  BYTE record[DOS_FIND_RECORD_SIZE];
  ASSERT_EQ(DosFindFirst("C:\\DIR\\A.TXT", 0, record), 0u);
  EXPECT_EQ(record[21], DOS_ATTR_ARCHIVE);
  EXPECT_EQ(record[22] | (record[23] << 8), time);
  EXPECT_EQ(record[24] | (record[25] << 8), date);
  EXPECT_EQ(record[26] | (record[27] << 8) | (record[28] << 16) | (record[29] << 24), 5);
  EXPECT_STREQ(reinterpret_cast<char*>(record + 30), "A.TXT");
  ASSERT_EQ(DosFindFirst("C:\\DIR\\SUB", DOS_ATTR_DIRECTORY, record), 0u);
  EXPECT_EQ(record[21], DOS_ATTR_DIRECTORY);
}

// The search state travels with the record bytes. The copy is taken after A.TXT, so advancing the
// original to AB.TXT does not move the copy, which finds AB.TXT again.
TEST_F(DosFindTest, ACopiedRecordContinuesOnItsOwn) {
  BYTE record[DOS_FIND_RECORD_SIZE];
  ASSERT_EQ(DosFindFirst("C:\\DIR\\*.TXT", 0, record), 0u);
  BYTE copy[DOS_FIND_RECORD_SIZE];
  memcpy(copy, record, sizeof copy);
  ASSERT_EQ(DosFindNext(record), 0u);
  EXPECT_STREQ(reinterpret_cast<char*>(record + 30), "AB.TXT");
  ASSERT_EQ(DosFindNext(copy), 0u);
  EXPECT_STREQ(reinterpret_cast<char*>(copy + 30), "AB.TXT");
  EXPECT_EQ(DosFindNext(record), UINT(ERROR_NO_MORE_FILES));
  // A finished search stays finished, however often it is continued.
  EXPECT_EQ(DosFindNext(record), UINT(ERROR_NO_MORE_FILES));
}

TEST_F(DosFindTest, VolumeLabelIsFoundAlone) {
  if (DosSetVolumeLabel(3, "PELTRA DISK 1") != 0) GTEST_SKIP() << "no extended attributes here";
  char label[12];
  ASSERT_EQ(DosGetVolumeLabel(3, label), 0u);
  // A label holds 11 characters, so the 13 given are cut.
  EXPECT_STREQ(label, "PELTRA DISK");
  // A search shows the label as a file name, with a dot after the eighth character. The directory
  // DIR, also in the root, is not listed.
  EXPECT_EQ(joined(findAll("C:\\*.*", DOS_ATTR_VOLUME)), "PELTRA D.ISK");
}

TEST(DosMatchPattern, FollowsTheElevenCharacterRules) {
  const struct {
    const char* pattern;
    const char* name;
    BOOL matches;
  } cases[] = {
      {"*.*", "NOEXT", TRUE},     {"*.*", "A.B", TRUE},        {"*", "A.B", FALSE},
      {"*.", "NOEXT", TRUE},      {"??.*", "A.TXT", TRUE},     {"??.*", "ABC.TXT", FALSE},
      {"A*.D?F", "ADDR.DBF", TRUE}, {"a*.d?f", "ADDR.DBX", FALSE}, {"*.DB?", "X.DB", TRUE},
      {"FILE.TXT", "file.txt", TRUE}, {"*B.TXT", "A.TXT", TRUE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosMatchPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

using DosTempTest = DosDisk;

TEST_F(DosTempTest, TempFileNamesHaveTheWindowsForm) {
  std::filesystem::create_directories(onC("temp"));
  setenv("TEMP", "C:\\TEMP", 1);
  char name[144];
  // With the number 0 the call picks one itself, creates the file and returns the number. Only the
  // first three letters of the prefix are used.
  UINT first = GetTempFileName(0, "PRESSA", 0, name);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(C:\\TEMP\\~PRE[0-9A-F]{4}\.TMP)"))) << name;
  char expected[32];
  snprintf(expected, sizeof expected, "C:\\TEMP\\~PRE%04X.TMP", first);
  EXPECT_STREQ(name, expected);
  // The name is taken: the file exists, and the next call picks another.
  EXPECT_EQ(DosGetFileAttr(name, nullptr), 0u);
  char second[144];
  ASSERT_NE(GetTempFileName(0, "PRE", 0, second), 0u);
  EXPECT_STRNE(name, second);
  // A number given is used as it is and nothing is created.
  EXPECT_EQ(GetTempFileName(0, "ab", 0x1A2B, name), 0x1A2Bu);
  EXPECT_STREQ(name, "C:\\TEMP\\~AB1A2B.TMP");
  EXPECT_EQ(DosGetFileAttr(name, nullptr), UINT(ERROR_FILE_NOT_FOUND));
  // TF_FORCEDRIVE makes the given drive win over TEMP, and the file name goes in the root of D:.
  // The number 7 is padded to four hex digits.
  EXPECT_EQ(GetTempFileName('D' | TF_FORCEDRIVE, "pl", 7, name), 7u);
  EXPECT_STREQ(name, "D:\\~PL0007.TMP");
  EXPECT_EQ(GetTempDrive(0), 'C');
  // A host path in TEMP works as well; without TEMP the Windows directory serves.
  setenv("TEMP", (root_ + "/d").c_str(), 1);
  EXPECT_EQ(GetTempFileName(0, "X", 1, name), 1u);
  EXPECT_STREQ(name, "D:\\~X0001.TMP");
  unsetenv("TEMP");
  ASSERT_EQ(DosMapDrive('W', (root_ + "/win").c_str()), 0u);
  EXPECT_EQ(GetTempFileName(0, "X", 1, name), 1u);
  EXPECT_STREQ(name, "W:\\~X0001.TMP");
}

}  // namespace
