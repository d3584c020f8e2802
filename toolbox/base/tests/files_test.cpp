// File handles, search, enumeration, copies and temporary files over a drive mapped onto a
// generated tree.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "base/files.h"
#include "drive_fixture.h"
#include "pltdll/dos.h"

namespace {

// The file tests run on a fresh X: drive and compare two views of it: the DOS-style calls on one
// side, the host's files through read(), exists() and std::filesystem on the other. makeTree()
// provides the common files, and tests that need other content write it themselves. The
// enumeration test passes its result list to the callback through the global collecting pointer,
// which must be set before the walk starts.
class FileLayer : public MappedDrive {
 protected:
  // The root gets five entries, three files and the directories SUB and EMPTY. The search tests
  // rely on these names and this number.
  void makeTree() {
    write("A.TXT", "1234567");
    write("B.DAT", "bee");
    write("README", "no extension");
    write("SUB/C.TXT", "sea");
    write("SUB/DEEP/D.TXT", "dee");
    std::filesystem::create_directories(root_ / "EMPTY");
  }

  // A failed open is reported with its path but does not end the test.
  HFILE open(const char* path, WORD flags) {
    HFILE file = HFILE_ERROR;
    EXPECT_TRUE(FILEOPEN(path, flags, kPermissionRead | kPermissionWrite, &file)) << path;
    return file;
  }
};

TEST_F(FileLayer, ItemsCharactersAndLines) {
  makeTree();
  HFILE file = open("X:\\A.TXT", kOpenReadOnly | kOpenBinary);
  char buffer[16] = {};
  EXPECT_EQ(FILEREAD(buffer, 3, 5, file), 2);  // 7 bytes hold two whole 3-byte items
  EXPECT_EQ(ERRORNO(), 0);
  EXPECT_EQ(FILEREAD(buffer, 0, 5, file), 0);
  // The reads above moved the position, so the file is rewound before lines are read.
  EXPECT_TRUE(FILESEEK(file, 0, 0));
  // A size of 1 has room for the terminator alone: the result is an empty string and 0. A size of
  // 0 is expected to answer 1.
  EXPECT_EQ(FILEGETS(buffer, 1, file), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(FILEGETS(buffer, 0, file), 1);
  FILECLOSE(file);

  // The length 13 is given explicitly, because the text contains a zero byte at which the string
  // would otherwise end.
  write("LINES", std::string("one\ntwo\0three", 13));
  file = open("X:\\LINES", kOpenReadOnly);
  // The newline stays in the line. The zero byte ends the second line, and a size of 3 cuts
  // "three" to "th" plus the terminator.
  EXPECT_TRUE(FILEGETS(buffer, sizeof buffer, file));
  EXPECT_STREQ(buffer, "one\n");
  EXPECT_TRUE(FILEGETS(buffer, sizeof buffer, file));
  EXPECT_STREQ(buffer, "two");
  EXPECT_TRUE(FILEGETS(buffer, 3, file));
  EXPECT_STREQ(buffer, "th");
  FILECLOSE(file);

  file = open("X:\\VALUES", kOpenReadWrite | kOpenCreate | kOpenTruncate);
  EXPECT_TRUE(FILEPUTC('Z', file));
  EXPECT_TRUE(FILEPUTW(0x1234, file));
  EXPECT_TRUE(FILEPUTL(-2, file));
  EXPECT_TRUE(FILEPUTF(1.5, file));
  EXPECT_TRUE(FILEPUTS("ok", file));
  FILECLOSE(file);
  std::string bytes = read("VALUES");
  // Words and longs are stored lowest byte first: 0x1234 as 34 12 and -2 as FE FF FF FF.
  EXPECT_EQ(bytes.substr(0, 7), std::string("Z\x34\x12\xFE\xFF\xFF\xFF", 7));
  // FILEPUTF stores 1.5 in 8 bytes, and FILEPUTS writes "ok" without a terminator, which makes 17
  // bytes.
  EXPECT_EQ(bytes.size(), 1u + 2 + 4 + 8 + 2);
  file = open("X:\\VALUES", kOpenReadOnly);
  char c = 0;
  WORD w = 0;
  LONG l = 0;
  EXPECT_TRUE(FILEGETC(&c, file));
  EXPECT_TRUE(FILEGETW(&w, file));
  EXPECT_TRUE(FILEGETL(&l, file));
  EXPECT_EQ(c, 'Z');
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(l, -2);
  // Origin 2 counts from the end of the file, so the position is now on "ok".
  EXPECT_TRUE(FILESEEK(file, -2, 2));
  float f = 0;
  EXPECT_FALSE(FILEGETF(&f, file));  // only two bytes are left
  FILECLOSE(file);
}

TEST_F(FileLayer, OpenFailuresSetTheErrorNumber) {
  makeTree();
  // A value that is neither a failure nor a likely handle shows that a failed open stores
  // HFILE_ERROR.
  HFILE file = 123;
  EXPECT_FALSE(FILEOPEN("X:\\MISSING.TXT", kOpenReadOnly, 0, &file));
  EXPECT_EQ(file, HFILE_ERROR);
  EXPECT_EQ(ERRORNO(), 2);
  EXPECT_FALSE(FILEOPEN("X:\\A.TXT", kOpenCreate | kOpenExclusive | kOpenReadWrite, 0, &file));
  // Error numbers follow the C library: 2 for a missing file, 17 for one that exists already.
  EXPECT_EQ(ERRORNO(), 17);
  EXPECT_FALSE(FILEREMOVE("X:\\MISSING.TXT"));
  // DOS names ignore case, so the lower-case path must find SUB/C.TXT on the host.
  EXPECT_TRUE(FILEEXISTS("x:\\sub\\c.txt"));
  EXPECT_TRUE(FILEREMOVE("X:\\SUB\\C.TXT"));
  EXPECT_FALSE(FILEEXISTS("X:\\SUB\\C.TXT"));
  EXPECT_EQ(FILEWRITE("x", 1, 1, 99), 0);
  EXPECT_EQ(ERRORNO(), 9);  // DOS error 6 is kept as 9
}

TEST_F(FileLayer, DosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // The matching differs from a DOS directory search: "*.*" needs a dot, so README does not match,
  // and "A*" does not take an extension. A question mark stands for one character or none, so
  // "A?.*" matches A.TXT, but "*.T?" is too short for it.
  const Case cases[] = {
      {"A?.*", "ab.txt", true}, {"A?.*", "A.TXT", true}, {"A*", "AB", true},        {"A*", "AB.TXT", false},
      {"*.*", "README", false}, {"*.TXT", "x.txt", true}, {"?", "", true},          {"AB", "ABC", false},
      {"*.T?", "A.TXT", false}, {"LONGNAME*.*", "LONGNAME.X", true}, {"A.B", "A.C", false},
  };
  for (const Case& c : cases) {
    // The call gets writable copies, so the table's strings must stay below 16 characters.
    char pattern[16], name[16];
    std::strcpy(pattern, c.pattern);
    std::strcpy(name, c.name);
    EXPECT_EQ(SYSFILESPEC(pattern, name) != 0, c.matches) << c.pattern << " " << c.name;
  }
}

TEST_F(FileLayer, FindFirstExclusiveAttributes) {
  makeTree();
  BYTE record[DOS_FIND_RECORD_SIZE] = {};
  std::set<std::string> names;
  // 0x80 added to the directory bit 0x10 makes the search exclusive: only directories are
  // returned, and the record shows 0x90.
  for (WORD found = SYSFINDFIRST(0x90, "X:\\*.*", record); found == 0; found = SYSFINDNEXT(record)) {
    names.insert(reinterpret_cast<char*>(record + DOS_FIND_NAME));
    EXPECT_EQ(record[DOS_FIND_ATTRIB], 0x90);
  }
  EXPECT_EQ(names, (std::set<std::string>{"EMPTY", "SUB"}));

  std::set<std::string> all;
  // Without 0x80 the directory bit only adds the directories to the files, so all five root
  // entries are expected.
  for (WORD found = SYSFINDFIRST(0x10, "X:\\*.*", record); found == 0; found = SYSFINDNEXT(record)) {
    std::string name = reinterpret_cast<char*>(record + DOS_FIND_NAME);
    all.insert(name);
    EXPECT_EQ((record[DOS_FIND_ATTRIB] & 0x10) != 0, name == "SUB" || name == "EMPTY") << name;
  }
  EXPECT_EQ(all.size(), 5u);

  // Eight characters, a dot, three for the extension and the terminator.
  char name[13];
  WORD attribute = 0;
  HLOCAL search = FILEFINDFIRST(name, &attribute, "X:\\*.TXT", 0);
  ASSERT_NE(search, 0);
  EXPECT_STREQ(name, "A.TXT");
  EXPECT_EQ(FILEFINDNEXT(name, &attribute, search), 0);  // the block is freed at the end
  EXPECT_EQ(FILEFINDNEXT(name, &attribute, 0), 0);
  EXPECT_EQ(FILEFINDFIRST(name, &attribute, "X:\\*.XYZ", 0), 0);
}

struct Collected {
  std::vector<std::string> paths;
  // With 0 the callback never stops, because the list holds at least one path when the two are
  // compared.
  size_t stopAfter = 0;
};
// The callback receives only two words from its caller, too little for a pointer, so the current
// list is reached through this global.
Collected* collecting = nullptr;

SHORT collect(LPBYTE record, LPSTR path, WORD user1, WORD user2) {
  EXPECT_EQ(user1, 11);
  EXPECT_EQ(user2, 22);
  EXPECT_STRNE(reinterpret_cast<char*>(record + DOS_FIND_NAME), "");
  collecting->paths.push_back(path);
  // 0 ends the walk, and another value continues it. ENUMFILES returns the callback's last answer,
  // hence the 5 and the 0 expected below.
  return collecting->paths.size() == collecting->stopAfter ? 0 : 5;
}

TEST_F(FileLayer, EnumerationWalksTheTree) {
  makeTree();
  Collected found;
  collecting = &found;
  EXPECT_EQ(ENUMFILES("X:\\*.TXT", 0x10, collect, 11, 22), 5);
  // The host lists entries in no fixed order, so the paths are sorted before the comparison.
  std::sort(found.paths.begin(), found.paths.end());
  EXPECT_EQ(found.paths, (std::vector<std::string>{"X:\\A.TXT", "X:\\SUB\\C.TXT", "X:\\SUB\\DEEP\\D.TXT"}));

  Collected flat;
  collecting = &flat;
  // Without the 0x10 attribute the walk stays in the root.
  ENUMFILES("X:\\*.TXT", 0, collect, 11, 22);
  EXPECT_EQ(flat.paths, (std::vector<std::string>{"X:\\A.TXT"}));

  Collected stopping;
  stopping.stopAfter = 1;
  collecting = &stopping;
  EXPECT_EQ(ENUMFILES("X:\\*.TXT", 0x10, collect, 11, 22), 0);
  EXPECT_EQ(stopping.paths.size(), 1u);
  collecting = nullptr;
}

TEST_F(FileLayer, CopiesKeepBytesAndDates) {
  makeTree();
  // 50003 bytes go through a buffer of 1000, so the last piece holds only the 3 bytes "end".
  write("BIG.BIN", std::string(50000, 'q') + "end");
  char buffer[1000];
  EXPECT_TRUE(FILECOPY(buffer, sizeof buffer, "X:\\BIG.BIN", "X:\\COPY.BIN"));
  EXPECT_EQ(read("COPY.BIN"), read("BIG.BIN"));
  HFILE source = open("X:\\BIG.BIN", kOpenReadOnly);
  HFILE copy = open("X:\\COPY.BIN", kOpenReadOnly);
  // The copy's values start different from the source's, so a call that stored nothing could not
  // pass as equal.
  WORD sourceTime = 0, sourceDate = 0, copyTime = 1, copyDate = 1;
  EXPECT_TRUE(FILEGETDATETIME(source, &sourceTime, &sourceDate));
  EXPECT_TRUE(FILEGETDATETIME(copy, &copyTime, &copyDate));
  EXPECT_EQ(sourceTime, copyTime);
  EXPECT_EQ(sourceDate, copyDate);
  FILECLOSE(source);
  FILECLOSE(copy);
  EXPECT_FALSE(FILECOPY(buffer, sizeof buffer, "X:\\MISSING", "X:\\NEVER"));
  // A missing source must not leave an empty target behind.
  EXPECT_FALSE(exists("NEVER"));

  std::filesystem::create_directories(root_ / "DST");
  EXPECT_TRUE(FILEMULTIPLECOPY("X:\\SUB\\*.TXT", "X:\\DST"));
  EXPECT_EQ(read("DST/C.TXT"), "sea");
  // D.TXT lies one level below SUB, and a multiple copy does not go down into subdirectories.
  EXPECT_FALSE(exists("DST/D.TXT"));
  EXPECT_TRUE(FILEMULTIPLECOPY("X:\\B.DAT", "X:\\DST"));
  EXPECT_EQ(read("DST/B.DAT"), "bee");
  // The target is no existing directory, so it is taken as the new file's name.
  EXPECT_TRUE(FILEMULTIPLECOPY("X:\\B.DAT", "X:\\DST\\RENAMED.DAT"));
  EXPECT_EQ(read("DST/RENAMED.DAT"), "bee");
  // A pattern without matches counts as success and copies nothing, so DST keeps its three files.
  EXPECT_TRUE(FILEMULTIPLECOPY("X:\\*.NONE", "X:\\DST"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "DST"), {}), 3);
  EXPECT_FALSE(FILEMULTIPLECOPY(("X:\\" + std::string(150, 'a')).c_str(), "X:\\DST"));
}

TEST_F(FileLayer, DirectoriesAndDiskSpace) {
  EXPECT_TRUE(FULLMKDIR("X:\\ONE\\TWO\\THREE"));
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "ONE" / "TWO" / "THREE"));
  EXPECT_FALSE(FULLMKDIR("X:\\ONE\\TWO\\THREE"));  // nothing new was created
  EXPECT_GT(SYSDISKBYTESTOTAL(24), 0);
  EXPECT_GE(SYSDISKBYTESTOTAL(24), SYSDISKBYTESFREE(24));
  // Q: is drive 17, and a drive that is not mapped has -1 bytes free.
  DosMapDrive('Q', nullptr);
  EXPECT_EQ(SYSDISKBYTESFREE(17), -1);
}

TEST_F(FileLayer, TemporaryFiles) {
  UINT drive = DosGetDrive();
  // TMPNAM returns a name without a drive letter, so X: must be the default drive. DosSetDrive
  // counts from A: = 0, unlike the SYS calls.
  ASSERT_EQ(DosSetDrive(kLetter - 'A'), 26u);
  write("1", "taken");
  char name[16];
  TMPNAM(name);
  EXPECT_STREQ(name, "\\2");  // "\1" exists
  HFILE first = TMPFILE();
  HFILE second = TMPFILE();
  ASSERT_NE(first, HFILE_ERROR);
  ASSERT_NE(second, HFILE_ERROR);
  EXPECT_TRUE(FILEPUTS("scratch", first));
  // RMTMP removes the files that TMPFILE made and returns their number. A second call finds none,
  // and only the file "1" is left in the root.
  EXPECT_EQ(RMTMP(), 2);
  EXPECT_EQ(RMTMP(), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);

  // A TMP variable could take precedence over the directory passed, as in the C library's tempnam.
  unsetenv("TMP");
  std::filesystem::create_directories(root_ / "T");
  LPSTR temp = TEMPNAM("X:\\T", "ab");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(std::string(temp).rfind("X:\\T\\ab", 0), 0u) << temp;
  LPSTR plain = TEMPNAM("X:\\T", "abcdefgh");  // no room for a number
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain, "X:\\T\\abcdefgh");
  write("T/abcdefgh", "");
  // The eight letters fill the whole name, so once that file exists there is no other name to try
  // and the result is null.
  EXPECT_EQ(TEMPNAM("X:\\T", "abcdefgh"), nullptr);
  DosSetDrive(drive);
}

TEST_F(FileLayer, CreateNewFileRefusesAnExistingOne) {
  makeTree();
  WORD error = 0;
  EXPECT_EQ(SYSXCREATEFILE(0, "X:\\A.TXT", &error), 0);
  // DOS error 80 says that the file exists. The call itself returns 0 in place of a handle.
  EXPECT_EQ(error, 80);
  HFILE file = SYSXCREATEFILE(0, "X:\\NEW.TXT", &error);
  EXPECT_GT(file, 0);
  WORD done = 0;
  EXPECT_EQ(SYSWRITE(file, "abc", 3, &done), 0);
  EXPECT_EQ(done, 3);
  _lclose(file);
  // Handle 77 is not open, so the answer is DOS error 6, invalid handle.
  EXPECT_EQ(SYSREAD(77, nullptr, 3, &done), 6);
  EXPECT_EQ(done, 3);  // stored only on success
}

}  // namespace
