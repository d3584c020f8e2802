// DBF files: creation bytes, refused definitions, opening and its refusals, structure queries,
// close stamps, handle tables and the files that other programs wrote.
#include <cstring>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

// Checks whole DBF files as the library creates, opens, queries and closes them, by comparing raw
// bytes on disk as well as the answers of the calls. The fixture holds the clock at 15 March 1994,
// so the date stamped into a header is known in advance, and a test that needs a later stamp fixes
// the clock again. Damaged files are made by altering the bytes of a good one. Where a call should
// fail, the detail code is read before another library call can replace it.
class DbkitDbfFileTest : public DbkitTest {
 protected:
  void SetUp() override {
    DbkitTest::SetUp();
    PLTDATETIME when = {1994, 3, 15, 0, 9, 30, 0, 0};
    PltClockFix(&when, 1000);
  }
  void TearDown() override {
    // The clock is released before the base class tears down, the reverse of the order in SetUp.
    PltClockRelease();
    DbkitTest::TearDown();
  }
};

TEST_F(DbkitDbfFileTest, CreatesTheHeaderByteForByte) {
  DbfFieldDef f[] = {field("NAME", 'C', 10)};
  ASSERT_EQ(DBFCREAT(dos("ONE.DBF").c_str(), 1, f), 0u);
  auto b = bytes("ONE.DBF");
  ASSERT_EQ(b.size(), 67u);
  // 67 bytes are 32 of fixed header, 32 for the one field, the 0x0D terminator, a zero byte and
  // the end-of-file mark. Bytes not set below must be zero, among them the record count.
  std::vector<uint8_t> expected(67, 0);
  expected[0] = 0x03;
  // The year is stored less 1900.
  expected[1] = 94;
  expected[2] = 3;
  expected[3] = 15;
  expected[8] = 66;
  // The record length is the field's 10 bytes and one for the deletion mark.
  expected[10] = 11;
  memcpy(&expected[32], "NAME", 4);
  expected[43] = 'C';
  expected[48] = 10;
  expected[64] = 0x0D;
  expected[66] = 0x1A;
  EXPECT_EQ(b, expected);
}

TEST_F(DbkitDbfFileTest, FixedLengthsMemoVersionAndLowerCaseTypes) {
  // The lengths given for M, D and L are wrong on purpose: the file must hold 10, 8 and 1 whatever
  // the caller passes. The decimals given for the character field must be dropped as well.
  DbfFieldDef f[] = {field("M", 'm', 99), field("D", 'd', 3), field("L", 'l', 7), field("N", 'N', 7, 2),
                     field("C", 'C', 5, 3)};
  ASSERT_EQ(DBFCREAT(dos("T.DBF").c_str(), 5, f), 0u);
  auto b = bytes("T.DBF");
  // A memo field turns the version byte from 0x03 into 0x83.
  EXPECT_EQ(b[0], 0x83);
  const char types[] = "MDLNC";
  const int lengths[] = {10, 8, 1, 7, 5};
  const int decimals[] = {0, 0, 0, 2, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(b[32 + 32 * i + 11], types[i]);
    EXPECT_EQ(b[32 + 32 * i + 16], lengths[i]);
    EXPECT_EQ(b[32 + 32 * i + 17], decimals[i]);
  }
  EXPECT_EQ(le16(b, 10), 1 + 10 + 8 + 1 + 7 + 5);
}

TEST_F(DbkitDbfFileTest, RefusesBadDefinitions) {
  std::vector<DbfFieldDef> many(129, field("F", 'C', 1));
  std::vector<DbfFieldDef> wide(16, field("W", 'C', 250));
  wide.push_back(field("X", 'C', 1));  // 16 * 250 = 4000, then one more byte
  DbfFieldDef longName = field("N", 'C', 1);
  // Eleven characters are one more than a DBF field name may have.
  memcpy(longName.name, "ELEVENCHARS", 11);
  // `count` goes to the call separately from the vector's size. The row with 256 has a low byte of
  // 0 and so must fail just like a count of none.
  struct Case {
    const char* what;
    std::vector<DbfFieldDef> fields;
    UINT count, result, detail;
  } cases[] = {
      {"no fields", {field("A", 'C', 1)}, 0, 1, 101},
      {"count uses the low byte", {field("A", 'C', 1)}, 256, 1, 101},
      {"129 fields", many, 129, 1, 102},
      {"long name", {longName}, 1, 1, 103},
      {"unknown type", {field("A", 'X', 1)}, 1, 1, 104},
      {"zero length", {field("A", 'C', 0)}, 1, 1, 105},
      {"length 255", {field("A", 'N', 255)}, 1, 1, 105},
      {"4001 bytes", wide, 17, 1, 106},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DBFCREAT(dos("BAD.DBF").c_str(), c.count, c.fields.data()), c.result) << c.what;
    EXPECT_EQ(DBGETERRCODE(), c.detail) << c.what;
  }
  // With the last entry taken off, both lists sit exactly on the limit, 128 fields and 4000 bytes,
  // and must be accepted.
  many.pop_back();
  EXPECT_EQ(DBFCREAT(dos("MANY.DBF").c_str(), 128, many.data()), 0u);
  wide.pop_back();
  EXPECT_EQ(DBFCREAT(dos("WIDE.DBF").c_str(), 16, wide.data()), 0u);
  EXPECT_EQ(DBFCREAT("T:\\NODIR\\X.DBF", 1, many.data()), 1u);
  EXPECT_EQ(DBGETERRCODE(), 107u);
}

TEST_F(DbkitDbfFileTest, StructureQueries) {
  DbfFieldDef f[] = {field("NAME", 'C', 20), field("AGE", 'N', 3), field("BORN", 'D', 8)};
  ASSERT_EQ(DBFCREAT(dos("P.DBF").c_str(), 3, f), 0u);
  WORD h = 0;
  ASSERT_EQ(DBFOPEN(dos("P.DBF").c_str(), 0, &h), 0u);
  WORD length = 0, count = 0;
  ASSERT_EQ(DBGETFI(h, &length, &count), 0u);
  // The length is 20 + 3 + 8, without the deletion byte that the header's record length includes.
  EXPECT_EQ(length, 31);
  EXPECT_EQ(count, 3);
  BYTE month, day, year, n;
  DbfFieldDef table[3];
  ASSERT_EQ(DBGETF(h, &length, &month, &day, &year, &n, table), 0u);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 15);
  EXPECT_EQ(year, 94);
  EXPECT_STREQ(table[2].name, "BORN");
  char name[12];
  WORD offset, width, decimals, number;
  char type;
  ASSERT_EQ(DBGETFNO(h, 3, name, &offset, &type, &width, &decimals), 0u);
  EXPECT_STREQ(name, "BORN");
  // Offsets count from 0 at the first field's text, so BORN follows 20 + 3 bytes.
  EXPECT_EQ(offset, 23);
  EXPECT_EQ(type, 'D');
  ASSERT_EQ(DBGETFNM(h, "AGE", &number, &offset, &type, &width, &decimals), 0u);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(offset, 20);
  // Field names are matched by exact case.
  EXPECT_EQ(DBGETFNM(h, "age", &number, &offset, &type, &width, &decimals), 14u);
  EXPECT_EQ(DBGETERRCODE(), 451u);
  EXPECT_EQ(DBGETFNO(h, 0, name, &offset, &type, &width, &decimals), 1u);
  EXPECT_EQ(DBGETERRCODE(), 461u);
  EXPECT_EQ(DBGETFNO(h, 4, name, &offset, &type, &width, &decimals), 1u);
  ASSERT_EQ(DBFCLOSE(h), 0u);
  // A closed handle must be refused like one that was never opened.
  EXPECT_EQ(DBGETFI(h, &length, &count), 1u);
  EXPECT_EQ(DBGETERRCODE(), 390u);
}

TEST_F(DbkitDbfFileTest, OpenRefusesFilesThatAreNotDbf) {
  DbfFieldDef f[] = {field("A", 'C', 48)};
  ASSERT_EQ(DBFCREAT(dos("GOOD.DBF").c_str(), 1, f), 0u);
  auto good = bytes("GOOD.DBF");
  auto badLength = good;
  // The field needs 48 + 1 = 49 bytes, so a record length of 50 contradicts the field table.
  badLength[10] = 50;
  auto badVersion = good;
  badVersion[0] = 0x8B;
  auto shortHeader = good;
  // 40 bytes end inside the first field's entry, which runs from 32 to 63.
  shortHeader.resize(40);
  auto tinyHeader = good;
  tinyHeader[8] = 20;
  tinyHeader[9] = 0;
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    UINT result, detail;
  } cases[] = {
      {"record length", badLength, 2, 207},   {"version", badVersion, 2, 206},
      {"short header", shortHeader, 1, 205},  {"header below 33", tinyHeader, 1, 205},
      {"nine bytes", std::vector<uint8_t>(good.begin(), good.begin() + 9), 1, 204},
  };
  for (const Case& c : cases) {
    writeBytes("BAD.DBF", c.data);
    // The odd starting value shows that a failed open sets the handle to 0 and does not merely
    // leave it alone.
    WORD h = 77;
    EXPECT_EQ(DBFOPEN(dos("BAD.DBF").c_str(), 0, &h), c.result) << c.what;
    EXPECT_EQ(DBGETERRCODE(), c.detail) << c.what;
    EXPECT_EQ(h, 0) << c.what;
  }
  WORD h = 0;
  EXPECT_EQ(DBFOPEN(dos("MISSING.DBF").c_str(), 0, &h), 1u);
  EXPECT_EQ(DBGETERRCODE(), 203u);
}

TEST_F(DbkitDbfFileTest, ForeignHeaderLengthIsTakenFromTheFile) {
  // Header of 33 + 32 bytes (no 0x00 after the terminator) and one record.
  std::vector<uint8_t> b(65, 0);
  b[0] = 0x03;
  b[4] = 1;
  b[8] = 65;
  b[10] = 4;
  memcpy(&b[32], "CODE", 4);
  b[43] = 'C';
  b[48] = 3;
  b[64] = 0x0D;
  // The leading blank is the deletion mark of a record not deleted; with XYZ it makes the four
  // bytes set as record length.
  for (char c : std::string(" XYZ")) b.push_back(static_cast<uint8_t>(c));
  writeBytes("F.DBF", b);
  WORD h = 0;
  ASSERT_EQ(DBFOPEN(dos("F.DBF").c_str(), 0, &h), 0u);
  char rec[3];
  // Starting from 9, a result of 0 proves that the flag was written.
  BYTE deleted = 9;
  ASSERT_EQ(DBGETR(h, 1, rec, &deleted), 0u);
  EXPECT_EQ(std::string(rec, 3), "XYZ");
  EXPECT_EQ(deleted, 0);
  // Appending to a file without an end-of-file mark writes record and mark.
  ASSERT_EQ(DBPUTR(h, 2, "ABC"), 0u);
  // Record 1 does not continue the batch that began at 2, whose next number is 3, so ABC is
  // flushed first. The insert then moves both records up by four bytes, and the order becomes NEW,
  // XYZ, ABC.
  ASSERT_EQ(DBPUTR(h, 1, "NEW"), 0u);
  ASSERT_EQ(DBFCLOSE(h), 0u);
  auto after = bytes("F.DBF");
  EXPECT_EQ(std::string(after.begin() + 65, after.end()), " NEW XYZ ABC\x1A");
  EXPECT_EQ(le32(after, 4), 3u);
}

TEST_F(DbkitDbfFileTest, CloseWritesDateAndCountOnlyAfterChanges) {
  DbfFieldDef f[] = {field("A", 'C', 4)};
  ASSERT_EQ(DBFCREAT(dos("D.DBF").c_str(), 1, f), 0u);
  // The clock moves on after creation, so the year byte tells a stamp made at close (96) from the
  // one made at creation (94).
  PLTDATETIME later = {1996, 7, 4, 0, 12, 0, 0, 0};
  PltClockFix(&later, 5000);
  WORD h = 0;
  ASSERT_EQ(DBFOPEN(dos("D.DBF").c_str(), 0, &h), 0u);
  char rec[4];
  BYTE deleted;
  // An empty file has no record 1, and the refused read must not count as a change.
  EXPECT_EQ(DBGETR(h, 1, rec, &deleted), 3u);
  ASSERT_EQ(DBFCLOSE(h), 0u);
  auto unchanged = bytes("D.DBF");
  EXPECT_EQ(unchanged[1], 94);
  ASSERT_EQ(DBFOPEN(dos("D.DBF").c_str(), 0, &h), 0u);
  ASSERT_EQ(DBPUTR(h, DBKIT_APPEND, "ABCD"), 0u);
  ASSERT_EQ(DBFCLOSE(h), 0u);
  auto changed = bytes("D.DBF");
  EXPECT_EQ(changed[1], 96);
  EXPECT_EQ(changed[2], 7);
  EXPECT_EQ(changed[3], 4);
  EXPECT_EQ(le32(changed, 4), 1u);
  // 34 + 32 is the header with one field, 5 the record with its deletion byte, and 1 the
  // end-of-file mark.
  EXPECT_EQ(changed.size(), 34u + 32u + 5u + 1u);
}

TEST_F(DbkitDbfFileTest, TablesGrowBeyondTenHandles) {
  DbfFieldDef f[] = {field("A", 'C', 1)};
  std::vector<WORD> handles;
  // All twelve files stay open together, so each new handle can be compared with those before it.
  for (int i = 0; i < 12; ++i) {
    std::string name = "F" + std::to_string(i) + ".DBF";
    ASSERT_EQ(DBFCREAT(dos(name).c_str(), 1, f), 0u);
    WORD h = 0;
    ASSERT_EQ(DBFOPEN(dos(name).c_str(), 0, &h), 0u) << i;
    for (WORD other : handles) EXPECT_NE(other, h);
    handles.push_back(h);
  }
  for (WORD h : handles) EXPECT_EQ(DBFCLOSE(h), 0u);
}

TEST_F(DbkitDbfFileTest, ReleaseFreesHandleRecordsAndBuffers) {
  DbfFieldDef f[] = {field("A", 'C', 10)};
  ASSERT_EQ(DBFCREAT(dos("R.DBF").c_str(), 1, f), 0u);
  // The handle is still open when DBRELEASE runs, so a return to this number of blocks shows that
  // its memory was freed without DBFCLOSE.
  const UINT before = GlobalLiveBlocks(0, nullptr, 0);
  WORD h = 0;
  ASSERT_EQ(DBFOPEN(dos("R.DBF").c_str(), 0, &h), 0u);
  EXPECT_GT(GlobalLiveBlocks(0, nullptr, 0), before);
  EXPECT_EQ(DBRELEASE(), 0u);
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before);
  WORD length, count;
  EXPECT_EQ(DBGETFI(h, &length, &count), 1u);
  EXPECT_EQ(DBFINIT(), 0u);
}

TEST_F(DbkitDbfFileTest, SettingsAndExitEntry) {
  EXPECT_EQ(DBGETLOCKMODE(), 2u);
  EXPECT_EQ(DBSETMEMOWIDTH(40), 0u);
  EXPECT_EQ(DBGETMEMOWIDTH(), 40u);
  EXPECT_EQ(DBGETMEMOBUF(), 5000u);
  EXPECT_EQ(WEP(0), 1u);
  // Zero is no valid handle, which is why a failed open can return it.
  EXPECT_EQ(DBFCLOSE(0), 1u);
  EXPECT_EQ(DBGETERRCODE(), 390u);
}

// Files written by other dBase programs read as they were written.
TEST_F(DbkitDbfFileTest, ReadsTheSharedFixtures) {
  std::string dir = fixturesDir();
  if (dir.empty() || !std::filesystem::exists(dir)) GTEST_SKIP() << "no fixtures";
  ASSERT_EQ(DosMapDrive('F', dir.c_str()), 0u);
  // A field count of 0 means that the number is not checked for that file.
  struct Expect {
    const char* file;
    WORD fields;
  } files[] = {{"F:\\TEST.DBF", 5}, {"F:\\TYPES.DBF", 0}, {"F:\\NDX-CHAR.DBF", 0}};
  for (const Expect& e : files) {
    WORD h = 0;
    ASSERT_EQ(DBFOPEN(e.file, DBKIT_OPEN_READ_ONLY, &h), 0u) << e.file << " " << DBGETERRCODE();
    WORD length = 0, count = 0;
    DBGETFI(h, &length, &count);
    if (e.fields) EXPECT_EQ(count, e.fields);
    DWORD records = 0;
    ASSERT_EQ(DBSIZE(h, &records), 0u);
    // DBGETR copies the record without its deletion byte, which is the length DBGETFI reports.
    std::vector<char> rec(length);
    for (DWORD r = 1; r <= records; ++r) {
      BYTE deleted;
      ASSERT_EQ(DBGETR(h, static_cast<LONG>(r), rec.data(), &deleted), 0u) << e.file << " " << r;
    }
    EXPECT_EQ(DBFCLOSE(h), 0u);
  }
  WORD h = 0;
  ASSERT_EQ(DBFOPEN("F:\\TEST.DBF", DBKIT_OPEN_READ_ONLY, &h), 0u);
  char name[12];
  WORD offset, width, decimals;
  char type;
  ASSERT_EQ(DBGETFNO(h, 3, name, &offset, &type, &width, &decimals), 0u);
  EXPECT_STREQ(name, "NOTE");
  EXPECT_EQ(type, 'M');
  EXPECT_EQ(DBFCLOSE(h), 0u);
  DosMapDrive('F', nullptr);
}

}  // namespace
