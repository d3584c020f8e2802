// Profiles: reads, lists, writes that keep the file, WIN.INI and its [intl] defaults.
#include <sys/wait.h>

#include <cstring>

#include "dos_fixture.h"

namespace {

// The oddities serve the tests: blanks around an equals sign, quotes that protect padding, digits
// followed by letters, a negative number, one key in two spellings, and a comment after the last
// key.
const char kSample[] =
    "; settings of the test\r\n"
    "[Peltra]\r\n"
    "SQLremote = SS \r\n"
    "Quoted=\"  padded  \"\r\n"
    "Number=42abc\r\n"
    "negative=-5\r\n"
    "\r\n"
    "[Other]\r\n"
    "key=one\r\n"
    "KEY=two\r\n"
    "; trailing comment\r\n";

// Lists contain NULs, so the text is built from an explicit length, and each NUL becomes a visible
// bar.
std::string asList(const char* buffer, int length) {
  std::string text(buffer, size_t(length));
  for (char& c : text) {
    if (c == '\0') c = '|';
  }
  return text;
}

class ProfileTest : public DosDisk {
 protected:
  // This override replaces the base set-up, so it must call it first; the sample is then written
  // to the test disk. The calls ask for TEST.INI while the file is test.ini, so each test also
  // relies on file names matching without regard to case.
  void SetUp() override {
    DosDisk::SetUp();
    ini_ = root_ + "/win/test.ini";
    writeHost(ini_, kSample);
  }

  // Each read also checks that the answered length leaves out the closing NUL.
  std::string get(const char* section, const char* key, const char* fallback = "dflt") {
    char buffer[256];
    int length = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, "TEST.INI");
    EXPECT_EQ(size_t(length), strlen(buffer));
    return buffer;
  }

  std::string ini_;
};

TEST_F(ProfileTest, ValuesAreFoundWithoutRegardToCaseAndTrimmed) {
  EXPECT_EQ(get("peltra", "sqlremote"), "SS");
  // The quotes are removed but the blanks inside them stay, unlike the blanks around SS.
  EXPECT_EQ(get("PELTRA", "quoted"), "  padded  ");
  EXPECT_EQ(get("Other", "key"), "one");  // the first of two spellings wins
  EXPECT_EQ(get("Other", "missing"), "dflt");
  // Trailing blanks are cut from the fallback too, and a null fallback counts as empty.
  EXPECT_EQ(get("Missing", "key", "trail   "), "trail");
  EXPECT_EQ(get("Missing", "key", nullptr), "");
  // A path names the file itself.
  writeHost(onC("app/App.Ini"), "[a]\r\nb=c\r\n");
  char buffer[8];
  GetPrivateProfileString("A", "B", "", buffer, sizeof buffer, "c:\\app\\app.ini");
  EXPECT_STREQ(buffer, "c");
}

TEST_F(ProfileTest, IntegersReadTheLeadingDigits) {
  const struct {
    const char* key;
    // 42abc gives 42. A minus sign is not a digit, so -5 gives the fallback 7, as do a value
    // starting with letters and an absent key.
    UINT expected;
  } cases[] = {{"Number", 42}, {"negative", 7}, {"SQLremote", 7}, {"absent", 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("Peltra", c.key, 7, "TEST.INI"), c.expected) << c.key;
  }
  WritePrivateProfileString("Peltra", "Big", "70000", "TEST.INI");
  // The result is a 16-bit value: 70000 - 65536 = 4464.
  EXPECT_EQ(GetPrivateProfileInt("Peltra", "Big", 0, "TEST.INI"), UINT(70000 & 0xFFFF));
}

TEST_F(ProfileTest, NullKeyListsKeysAndNullSectionListsSections) {
  char buffer[64];
  int length = GetPrivateProfileString("peltra", nullptr, "", buffer, sizeof buffer, "TEST.INI");
  // The length counts the NUL after each name but not the extra one closing the list, hence length
  // + 1. The four names give 9 + 6 + 6 + 8 characters and 4 NULs, 33 in all.
  EXPECT_EQ(asList(buffer, length + 1), "SQLremote|Quoted|Number|negative||");
  length = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "TEST.INI");
  EXPECT_EQ(asList(buffer, length + 1), "Peltra|Other||");
  // Cut to the buffer: the last name is truncated and two NULs end the buffer.
  const struct {
    int size;
    // A cut list answers size - 2, as two NULs must fit: size 13 leaves 11, namely SQLremote, its
    // NUL and Q. Size 1 has room for a single NUL and answers 0.
    int result;
    const char* content;
  } cases[] = {{13, 11, "SQLremote|Q||"}, {10, 8, "SQLremot||"}, {2, 0, "||"}, {1, 0, "|"}};
  for (const auto& c : cases) {
    // The filler shows, at buffer[size] below, whether anything was written past the given size.
    memset(buffer, 'x', sizeof buffer);
    length = GetPrivateProfileString("Peltra", nullptr, "", buffer, c.size, "TEST.INI");
    EXPECT_EQ(length, c.result) << c.size;
    EXPECT_EQ(asList(buffer, c.size), c.content) << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << c.size;
  }
  // A single value is cut to size - 1.
  EXPECT_EQ(GetPrivateProfileString("Peltra", "SQLremote", "", buffer, 2, "TEST.INI"), 1);
  EXPECT_STREQ(buffer, "S");
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
  ASSERT_TRUE(WritePrivateProfileString("PELTRA", "sqlremote", "QE", "TEST.INI"));
  ASSERT_TRUE(WritePrivateProfileString("Other", "New", "3", "TEST.INI"));
  ASSERT_TRUE(WritePrivateProfileString("Fresh", "First", "1", "TEST.INI"));
  // A changed line keeps the file's spelling of the key but loses the blanks around the equals
  // sign. A new key goes after the section's last line, here the comment, and a new section is set
  // off by an empty line.
  EXPECT_EQ(readHost(ini_),
            "; settings of the test\r\n"
            "[Peltra]\r\n"
            "SQLremote=QE\r\n"
            "Quoted=\"  padded  \"\r\n"
            "Number=42abc\r\n"
            "negative=-5\r\n"
            "\r\n"
            "[Other]\r\n"
            "key=one\r\n"
            "KEY=two\r\n"
            "; trailing comment\r\n"
            "New=3\r\n"
            "\r\n"
            "[Fresh]\r\n"
            "First=1\r\n");
  // A null value deletes the key, a null key the section with its lines.
  ASSERT_TRUE(WritePrivateProfileString("peltra", "QUOTED", nullptr, "TEST.INI"));
  ASSERT_TRUE(WritePrivateProfileString("other", nullptr, nullptr, "TEST.INI"));
  // Deleting a section that does not exist succeeds and changes nothing.
  ASSERT_TRUE(WritePrivateProfileString("Nowhere", nullptr, nullptr, "TEST.INI"));
  // Deleting Other took its comment, the added key and the empty line after it; the empty line
  // before it belongs to Peltra and stays.
  EXPECT_EQ(readHost(ini_),
            "; settings of the test\r\n"
            "[Peltra]\r\n"
            "SQLremote=QE\r\n"
            "Number=42abc\r\n"
            "negative=-5\r\n"
            "\r\n"
            "[Fresh]\r\n"
            "First=1\r\n");
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "a", "b", "TEST.INI"));
  // A missing file is created, but a missing directory is not.
  EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", "C:\\NO\\DIR\\X.INI"));
}

TEST_F(ProfileTest, WritesCreateAMissingFileAndAppendToAnUnterminatedLine) {
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "NEW.INI"));
  EXPECT_EQ(readHost(root_ + "/win/NEW.INI"), "[S]\r\nk=v\r\n");
  writeHost(root_ + "/win/cut.ini", "[S]\r\na=1");
  // The last line has no line end, so one must be added first, or the file would read a=1b=2.
  ASSERT_TRUE(WritePrivateProfileString("S", "b", "2", "CUT.INI"));
  EXPECT_EQ(readHost(root_ + "/win/cut.ini"), "[S]\r\na=1\r\nb=2\r\n");
}

TEST_F(ProfileTest, AnIndependentReaderSeesWhatWasWritten) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 missing";
  ASSERT_TRUE(WritePrivateProfileString("Peltra", "SQLlocal", "QE", "TEST.INI"));
  ASSERT_TRUE(WritePrivateProfileString("Added", "Path", "C:\\DATA", "TEST.INI"));
  // strict=False is needed because configparser ignores the case of keys and would otherwise
  // reject the sample's key and KEY as duplicates.
  std::string command =
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.RawConfigParser(strict=False);"
      " c.read(sys.argv[1]); print(c['Peltra']['SQLlocal'], c['Added']['Path'])\" " + ini_;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
  pclose(pipe);
  EXPECT_STREQ(line, "QE C:\\DATA\n");
}

// Both processes write to the same file at once, each in its own section. If one wrote back a
// stale copy of the file, keys of the other would vanish and its count would fall below 40.
TEST_F(ProfileTest, WritersInTwoProcessesLoseNothing) {
  constexpr int kKeys = 40;
  pid_t child = fork();
  if (child == 0) {
    for (int i = 0; i < kKeys; ++i) {
      WritePrivateProfileString("Child", ("k" + std::to_string(i)).c_str(), "c", "TEST.INI");
    }
    // _exit ends the child here, so it neither runs the rest of the test nor the exit handlers
    // inherited from the parent.
    _exit(0);
  }
  for (int i = 0; i < kKeys; ++i) {
    WritePrivateProfileString("Parent", ("k" + std::to_string(i)).c_str(), "p", "TEST.INI");
  }
  // The child must have finished before its keys are counted.
  waitpid(child, nullptr, 0);
  for (const char* section : {"Child", "Parent"}) {
    char keys[1024];
    int length = GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, "TEST.INI");
    int count = 0;
    // Each listed name ends in one NUL and the length leaves out the closing one, so the NULs
    // equal the keys. The 40 names take 10 * 3 + 30 * 4 = 150 bytes, well within the buffer.
    for (int i = 0; i < length; ++i) count += keys[i] == '\0';
    EXPECT_EQ(count, kKeys) << section;
  }
}

using WinIniTest = DosDisk;

TEST_F(WinIniTest, MissingWinIniAnswersTheUsDefaults) {
  char buffer[64];
  GetProfileString("intl", "sCountry", "x", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "United States");
  GetProfileString("INTL", "slongdate", "x", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "dddd, MMMM dd, yyyy");
  // The answer is the built-in 2, not the caller's 9: built-in values come before the fallback.
  EXPECT_EQ(GetProfileInt("intl", "iCurrDigits", 9), 2u);
  GetProfileString("intl", "sUnknown", "x", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "x");
  // A key WIN.INI holds wins over the default; the others still answer.
  ASSERT_TRUE(WriteProfileString("intl", "sDecimal", ","));
  GetProfileString("intl", "sDecimal", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, ",");
  GetProfileString("intl", "sThousand", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, ",");
  // Only the written key reaches the file; the built-in defaults are answered without being
  // stored.
  EXPECT_EQ(readHost(root_ + "/win/WIN.INI"), "[intl]\r\nsDecimal=,\r\n");
  // WIN.INI is found without regard to case.
  std::filesystem::rename(root_ + "/win/WIN.INI", root_ + "/win/win.ini");
  GetProfileString("intl", "sDecimal", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, ",");
  char big[1024];
  int length = GetProfileString("intl", nullptr, "", big, sizeof big);
  std::string keys(big, size_t(length));
  // The key held by the file comes first, then the defaults. The length 18 is two names of 8
  // characters with a NUL each, and must be given because the literal contains NULs.
  EXPECT_EQ(keys.substr(0, 18), std::string("sDecimal\0sCountry\0", 18));
}

// The system's printing code finds its printer through these keys: with no WIN.INI, the PDF printer.
TEST_F(WinIniTest, MissingWinIniNamesThePdfPrinter) {
  struct Key {
    const char *section, *key, *value;
  };
  char buffer[128];
  // Section and key are spelled in differing case on purpose, since the built-in entries are
  // matched like those of a file.
  for (const Key& k : {Key{"windows", "device", "PDF Printer,PDF,FILE:"}, Key{"Devices", "pdf printer", "PDF,FILE:"},
                       Key{"PrinterPorts", "PDF Printer", "PDF,FILE:,15,45"}}) {
    GetProfileString(k.section, k.key, "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, k.value) << k.section;
  }
  int length = GetProfileString("devices", nullptr, "", buffer, sizeof buffer);
  // 12 is the 11 characters of the name plus its NUL.
  EXPECT_EQ(std::string(buffer, size_t(length)), std::string("PDF Printer\0", 12));
  length = GetProfileString(nullptr, nullptr, "", buffer, sizeof buffer);
  std::string sections(buffer, size_t(length));
  // The NUL belongs to the search text, so a longer name that merely begins the same does not
  // match.
  for (const char* name : {"intl", "windows", "devices", "PrinterPorts"})
    EXPECT_NE(sections.find(std::string(name) + '\0'), std::string::npos) << name;
  // A printer WIN.INI names wins.
  ASSERT_TRUE(WriteProfileString("windows", "device", "Office,PDF,FILE:"));
  GetProfileString("windows", "device", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Office,PDF,FILE:");
}

}  // namespace
