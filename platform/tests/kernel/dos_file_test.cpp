// DOS files: the _l* calls, OpenFile and its flags, attributes, dates, names.
#include <cstring>
#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

using DosFileTest = DosDisk;

// One handle goes through its whole life here, and each step depends on the position the last one
// left: 12 bytes are written, the file is cut to 5, the last 2 are read back, and the handle is
// then used after closing.
TEST_F(DosFileTest, HandleCallsReadWriteSeekAndTruncate) {
  HFILE file = _lcreat("C:\\Data.Bin", 0);
  ASSERT_NE(file, HFILE_ERROR);
  // DOS reserves handles 0 to 4 for the standard devices, so a file opened by a program starts at
  // 5.
  EXPECT_GE(file, 5);
  EXPECT_EQ(_lwrite(file, "hello, world", 12), 12u);
  EXPECT_EQ(_llseek(file, 5, 0), 5);
  // A write of no bytes cuts the file at the position.
  EXPECT_EQ(_lwrite(file, "", 0), 0u);
  // Origin 2 counts from the end, so an offset of 0 returns the size: 5, not the 12 bytes first
  // written.
  EXPECT_EQ(_llseek(file, 0, 2), 5);
  // Origin 1 counts from the current position: 5 - 2 = 3, which leaves just "lo" to read.
  EXPECT_EQ(_llseek(file, -2, 1), 3);
  char buffer[16] = {};
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 2u);
  EXPECT_STREQ(buffer, "lo");
  // Reading at the end of the file returns 0, which callers must tell apart from HFILE_ERROR.
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u);
  // Neither a position before the start nor an origin outside 0 to 2 is accepted.
  EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
  EXPECT_EQ(_llseek(file, 0, 3), HFILE_ERROR);
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(_lclose(file), HFILE_ERROR);
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_INVALID_HANDLE));
  EXPECT_EQ(readHost(onC("Data.Bin")), "hello");
  EXPECT_EQ(_lread(file, buffer, 1), UINT(HFILE_ERROR));
}

// Both opens need OF_SHARE_DENY_NONE so that they can coexist. The file contents are shared
// between the handles, the positions are not.
TEST_F(DosFileTest, EachHandleKeepsItsOwnFilePointer) {
  writeHost(onC("two.dat"), "0123456789");
  HFILE first = _lopen("C:\\TWO.DAT", READ_WRITE | OF_SHARE_DENY_NONE);
  HFILE second = _lopen("C:\\TWO.DAT", READ_WRITE | OF_SHARE_DENY_NONE);
  ASSERT_NE(first, HFILE_ERROR);
  ASSERT_NE(second, HFILE_ERROR);
  char bytes[4] = {};
  EXPECT_EQ(_lread(first, bytes, 3), 3u);
  // A seek of 0 from the current position only reports it. The second handle is still at 0 after
  // the first has read 3 bytes.
  EXPECT_EQ(_llseek(second, 0, 1), 0);
  EXPECT_EQ(_lread(second, bytes, 2), 2u);
  EXPECT_EQ(std::string(bytes, 2), "01");
  EXPECT_EQ(_llseek(first, 0, 1), 3);
  // A refused seek leaves the pointer where it was.
  EXPECT_EQ(_llseek(first, -4, 1), HFILE_ERROR);
  // The refused seek would have led to 3 - 4 = -1. The read therefore carries on at 3 and returns
  // "34".
  EXPECT_EQ(_lread(first, bytes, 2), 2u);
  EXPECT_EQ(std::string(bytes, 2), "34");
  // Writing past the end fills the gap with zeros; the other handle sees the new end.
  EXPECT_EQ(_llseek(first, 12, 0), 12);
  // The file had 10 bytes. Writing 2 at position 12 makes it 14 long, with zeros at 10 and 11.
  EXPECT_EQ(_lwrite(first, "xy", 2), 2u);
  // 14 - 3 = 11, so the read starts on the second zero of the gap and gets 3 bytes although 4 were
  // asked for.
  EXPECT_EQ(_llseek(second, -3, 2), 11);
  EXPECT_EQ(_lread(second, bytes, 4), 3u);
  EXPECT_EQ(std::string(bytes, 3), std::string("\0xy", 3));
  _lclose(first);
  _lclose(second);
  EXPECT_EQ(readHost(onC("two.dat")), std::string("0123456789\0\0xy", 14));
}

// 150000 bytes is more than two full 64K blocks (131072), so both calls must carry a count that
// does not fit in 16 bits.
TEST_F(DosFileTest, HugeCallsMoveBlocksOver64K) {
  std::vector<char> block(150000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 7);
  HFILE file = _lcreat("C:\\BIG.DAT", 0);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_hwrite(file, block.data(), LONG(block.size())), LONG(block.size()));
  // The write left the pointer at the end, so without this rewind the read would return 0 bytes.
  _llseek(file, 0, 0);
  std::vector<char> back(block.size());
  EXPECT_EQ(_hread(file, back.data(), LONG(back.size())), LONG(back.size()));
  EXPECT_EQ(back, block);
  _lclose(file);
}

// The mode given at opening limits the handle in both directions: a reader cannot write and a
// writer cannot read. Opens that can never work fail at once instead.
TEST_F(DosFileTest, AccessModesAreEnforced) {
  writeHost(onC("r.txt"), "abc");
  HFILE reader = _lopen("C:\\R.TXT", READ);
  ASSERT_NE(reader, HFILE_ERROR);
  EXPECT_EQ(_lwrite(reader, "x", 1), UINT(HFILE_ERROR));
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_ACCESS_DENIED));
  _lclose(reader);
  HFILE writer = _lopen("C:\\R.TXT", WRITE);
  char c;
  EXPECT_EQ(_lread(writer, &c, 1), UINT(HFILE_ERROR));
  _lclose(writer);
  EXPECT_EQ(_lopen("C:\\NONE.TXT", READ), HFILE_ERROR);
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(_lopen("C:\\", READ), HFILE_ERROR);
  // The access modes are 0, 1 and 2, so 3 names none of them and is refused even though the file
  // exists.
  EXPECT_EQ(_lopen("C:\\R.TXT", 3), HFILE_ERROR);
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_INVALID_ACCESS));
  // A file created read-only stays writable through its creating handle only.
  HFILE creator = _lcreat("C:\\RO.DAT", DOS_ATTR_READONLY);
  ASSERT_NE(creator, HFILE_ERROR);
  EXPECT_EQ(_lwrite(creator, "ab", 2), 2u);
  EXPECT_EQ(_lopen("C:\\RO.DAT", WRITE), HFILE_ERROR);
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_ACCESS_DENIED));
  // Creating over a read-only file is refused as well. The "ab" read back below shows that the
  // refused call did not truncate it.
  EXPECT_EQ(_lcreat("C:\\RO.DAT", 0), HFILE_ERROR);
  _lclose(creator);
  EXPECT_EQ(readHost(onC("RO.DAT")), "ab");
}

TEST_F(DosFileTest, OpenFileExistDeleteAndParse) {
  writeHost(onC("Dir/Present.Txt"), "x");
  OFSTRUCT ofs;
  // The filler makes sure that the values checked below, the zero error code among them, were
  // really stored by OpenFile.
  memset(&ofs, 0x55, sizeof ofs);
  HFILE result = OpenFile("c:\\dir\\present.txt", &ofs, OF_EXIST);
  EXPECT_NE(result, HFILE_ERROR);
  EXPECT_EQ(ofs.cBytes, 136);
  EXPECT_EQ(ofs.fFixedDisk, 1);
  EXPECT_EQ(ofs.nErrCode, 0);
  // The stored name is the full path in upper case, whatever the spelling on the host or in the
  // call.
  EXPECT_STREQ(ofs.szPathName, "C:\\DIR\\PRESENT.TXT");
  // OF_EXIST closes the file again.
  EXPECT_EQ(_lclose(result), HFILE_ERROR);

  EXPECT_EQ(OpenFile("C:\\DIR\\ABSENT.TXT", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);
  // A missing directory has its own error code, distinct from a missing file in a directory that
  // exists.
  EXPECT_EQ(OpenFile("C:\\NODIR\\ABSENT.TXT", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_PATH_NOT_FOUND);

  // OF_PARSE qualifies the name and touches nothing.
  ASSERT_EQ(DosSetCurrentDir("C:\\DIR"), 0u);
  // From C:\DIR, ".." leads to the root, giving C:\NEW\FILE.DBF. The result is 0, not a handle, so
  // there is nothing to close.
  EXPECT_EQ(OpenFile("..\\new\\file.dbf", &ofs, OF_PARSE), 0);
  EXPECT_STREQ(ofs.szPathName, "C:\\NEW\\FILE.DBF");
  EXPECT_FALSE(hostExists(onC("new")));

  // The bare name is found in the current directory, C:\DIR. Success is reported as 1, which is
  // not an open handle.
  EXPECT_EQ(OpenFile("present.txt", &ofs, OF_DELETE), 1);
  EXPECT_FALSE(hostExists(onC("Dir/Present.Txt")));
  EXPECT_EQ(OpenFile("present.txt", &ofs, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);
}

TEST_F(DosFileTest, OpenFileCreatesReopensAndVerifies) {
  OFSTRUCT ofs = {};
  HFILE file = OpenFile("C:\\New.Dat", &ofs, OF_CREATE | OF_READWRITE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "12345", 5), 5u);
  _lclose(file);
  EXPECT_TRUE(hostExists(onC("New.Dat")));
  EXPECT_STREQ(ofs.szPathName, "C:\\NEW.DAT");

  // OF_REOPEN takes the name from the structure; OF_VERIFY refuses a file changed since.
  file = OpenFile(nullptr, &ofs, OF_REOPEN | OF_VERIFY | OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  // The packed date is (1980 + 14), month 3, day 15, and the time is midnight. This differs from
  // the stamp of the file just created, which is what the next OF_VERIFY must notice.
  ASSERT_EQ(DosSetFileTime(file, WORD((14 << 9) | (3 << 5) | 15), 0), 0u);
  _lclose(file);
  EXPECT_EQ(OpenFile(nullptr, &ofs, OF_REOPEN | OF_VERIFY | OF_READ), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_INVALID_DATA);

  EXPECT_EQ(OpenFile("C:\\NODIR\\NEW.DAT", &ofs, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_PATH_NOT_FOUND);

  // OF_CREATE on an existing file truncates it.
  file = OpenFile("c:\\new.dat", &ofs, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  // The lower-case name led to the existing New.Dat, so the "12345" written earlier is gone.
  EXPECT_EQ(readHost(onC("New.Dat")), "");
}

TEST_F(DosFileTest, OpenFileSearchesBareNamesInTheWindowsDirectory) {
  writeHost(root_ + "/win/setup.ini", "[x]");
  OFSTRUCT ofs = {};
  HFILE file = OpenFile("SETUP.INI", &ofs, OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  char buffer[4] = {};
  EXPECT_EQ(_lread(file, buffer, 3), 3u);
  EXPECT_STREQ(buffer, "[x]");
  _lclose(file);
  // A name with a directory is not searched, unless OF_SEARCH asks for it.
  EXPECT_EQ(OpenFile("C:\\SETUP.INI", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_NE(OpenFile("C:\\SETUP.INI", &ofs, OF_EXIST | OF_SEARCH), HFILE_ERROR);
  // A bare name to create goes to the current directory.
  file = OpenFile("SETUP.INI", &ofs, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  EXPECT_TRUE(hostExists(onC("SETUP.INI")));
  // Creating did not search: the copy in the Windows directory keeps its contents.
  EXPECT_EQ(readHost(root_ + "/win/setup.ini"), "[x]");
}

// The layout is 1 byte of length, 1 of disk flag, 2 of error code, 4 reserved and 128 of name: 136
// in all.
TEST_F(DosFileTest, OfstructIsStoredInItsWindowsLayout) {
  OFSTRUCT ofs = {};
  ofs.cBytes = 136;
  ofs.fFixedDisk = 1;
  ofs.nErrCode = 0x0102;
  ofs.reserved[0] = 0xAA;
  ofs.reserved[3] = 0xBB;
  strcpy(ofs.szPathName, "C:\\A.DBF");
  BYTE bytes[136];
  WriteOfstruct(&ofs, bytes);
  // The error code is stored low byte first, so 0x0102 becomes 02 01.
  const BYTE head[] = {136, 1, 0x02, 0x01, 0xAA, 0, 0, 0xBB, 'C', ':', '\\', 'A', '.', 'D', 'B', 'F', 0};
  EXPECT_EQ(memcmp(bytes, head, sizeof head), 0);
  OFSTRUCT back;
  memset(bytes + 8, 'x', 128);  // an unterminated name is cut, not overrun
  ReadOfstruct(bytes, &back);
  EXPECT_EQ(back.nErrCode, 0x0102);
  // 127 characters and the terminator fill the 128-byte field exactly.
  EXPECT_EQ(strlen(back.szPathName), 127u);
}

TEST_F(DosFileTest, AttributesDatesAndNames) {
  writeHost(onC("a.txt"), "1");
  WORD attributes = 0;
  ASSERT_EQ(DosGetFileAttr("C:\\A.TXT", &attributes), 0u);
  EXPECT_EQ(attributes, DOS_ATTR_ARCHIVE);
  ASSERT_EQ(DosSetFileAttr("C:\\A.TXT", DOS_ATTR_READONLY), 0u);
  ASSERT_EQ(DosGetFileAttr("C:\\A.TXT", &attributes), 0u);
  EXPECT_TRUE(attributes & DOS_ATTR_READONLY);
  // A read-only file can be neither written nor deleted.
  EXPECT_EQ(_lopen("C:\\A.TXT", READ_WRITE), HFILE_ERROR);
  EXPECT_EQ(DosDelete("C:\\A.TXT"), UINT(ERROR_ACCESS_DENIED));
  EXPECT_EQ(DosSetFileAttr("C:\\A.TXT", DOS_ATTR_DIRECTORY), UINT(ERROR_ACCESS_DENIED));
  // The read-only attribute has to go before the steps below, because this same file is later
  // renamed and deleted as B.TXT.
  ASSERT_EQ(DosSetFileAttr("C:\\A.TXT", 0), 0u);
  EXPECT_EQ(DosGetFileAttr("C:\\NO.TXT", &attributes), UINT(ERROR_FILE_NOT_FOUND));

  HFILE file = _lopen("C:\\A.TXT", READ);
  // 15 March 1994, 09:30:20.
  WORD date = WORD((14 << 9) | (3 << 5) | 15), time = WORD((9 << 11) | (30 << 5) | 10);
  // DOS keeps seconds halved, so the 10 in the time stands for 20 seconds. An even number of
  // seconds comes back unchanged.
  ASSERT_EQ(DosSetFileTime(file, date, time), 0u);
  WORD gotDate = 0, gotTime = 0;
  ASSERT_EQ(DosGetFileTime(file, &gotDate, &gotTime), 0u);
  EXPECT_EQ(gotDate, date);
  EXPECT_EQ(gotTime, time);
  // 30 February fits the bit fields but is not a date, so it is rejected.
  EXPECT_EQ(DosSetFileTime(file, WORD((14 << 9) | (2 << 5) | 30), 0), UINT(ERROR_INVALID_DATA));
  _lclose(file);
  EXPECT_EQ(DosGetFileTime(file, &gotDate, &gotTime), UINT(ERROR_INVALID_HANDLE));

  ASSERT_EQ(DosMakeDir("C:\\Sub"), 0u);
  EXPECT_EQ(DosMakeDir("C:\\SUB"), UINT(ERROR_ACCESS_DENIED));
  EXPECT_EQ(DosMakeDir("C:\\NO\\SUB"), UINT(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(DosRename("c:\\a.txt", "C:\\sub\\b.txt"), 0u);
  EXPECT_TRUE(hostExists(onC("Sub/b.txt")));
  writeHost(onC("c.txt"), "");
  // A rename never replaces an existing file.
  EXPECT_EQ(DosRename("C:\\C.TXT", "C:\\SUB\\B.TXT"), UINT(ERROR_ACCESS_DENIED));
  // The drive letters decide, even though both drives lie under one temporary directory on the
  // host.
  EXPECT_EQ(DosRename("C:\\C.TXT", "D:\\C.TXT"), UINT(ERROR_NOT_SAME_DEVICE));
  EXPECT_EQ(DosRemoveDir("C:\\SUB"), UINT(ERROR_ACCESS_DENIED));  // not empty
  ASSERT_EQ(DosSetCurrentDir("C:\\SUB"), 0u);
  EXPECT_EQ(DosDelete("B.TXT"), 0u);
  // The directory is empty by now, so being current is the one thing that prevents its removal.
  EXPECT_EQ(DosRemoveDir("C:\\SUB"), UINT(ERROR_CURRENT_DIRECTORY));
  ASSERT_EQ(DosSetCurrentDir("\\"), 0u);
  EXPECT_EQ(DosRemoveDir("C:\\SUB"), 0u);
}

TEST_F(DosFileTest, CreateNewFailsOnAnExistingFile) {
  HFILE file = DosCreateFile("C:\\ONCE.DAT", DOS_ATTR_NORMAL, TRUE);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  EXPECT_EQ(DosCreateFile("C:\\once.dat", DOS_ATTR_NORMAL, TRUE), HFILE_ERROR);
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_FILE_EXISTS));
  DOSDISKFREE space;
  // Drives count from 1 here, so 3 is C:, whereas DosSetDrive and DosGetDrive count from 0. 17 is
  // Q:, which the fixture does not map.
  ASSERT_EQ(DosGetDiskFree(3, &space), 0u);
  EXPECT_EQ(space.bytesPerSector, 512);
  EXPECT_GT(space.totalClusters, 0);
  EXPECT_EQ(DosGetDiskFree(17, &space), UINT(ERROR_INVALID_DRIVE));
}

}  // namespace
