// DBT memo files: creation bytes, storing with line breaks and wrapping, reading back, limits
// of the memo buffer, and files made elsewhere.
#include <cstring>

#include "dbkit_test_support.h"
#include "kernel/locked_block.h"

using namespace dbkit_test;

namespace {

// Stores and reads memo texts in a DBT file, checking both what the calls return and the bytes on
// disk. openMemo creates a new M.DBT and opens it; DBPUTM writes a text and fills a ten-byte field
// with its block number, and get passes that field to DBGETM. Block 0 holds the number of the next
// free block, and texts start on 512-byte boundaries after it. The width and buffer settings are
// global to the library, so tests that change them rely on SetUp to put them back.
class DbkitMemoTest : public DbkitTest {
 protected:
  WORD openMemo(UINT mode = 0) {
    EXPECT_EQ(DBMCREAT(dos("M.DBT").c_str()), 0u);
    WORD h = 0;
    EXPECT_EQ(DBMOPEN(dos("M.DBT").c_str(), mode, &h), 0u);
    return h;
  }
  std::string get(WORD h, const char* field, UINT expected = 0) {
    // One extra byte leaves room for the terminator. The '?' filler keeps a call that writes
    // nothing from looking like an empty memo.
    std::vector<char> text(DBGETMEMOBUF() + 1, '?');
    EXPECT_EQ(DBGETM(h, field, text.data()), expected);
    return text.data();
  }
};

TEST_F(DbkitMemoTest, NewFileAndTwoLetters) {
  WORD h = openMemo();
  auto fresh = bytes("M.DBT");
  // A new file is one 512-byte header block plus a single end mark, and its next free block is 1.
  ASSERT_EQ(fresh.size(), 513u);
  EXPECT_EQ(le32(fresh, 0), 1u);
  EXPECT_EQ(fresh[512], 0x1A);
  char field[10];
  ASSERT_EQ(DBPUTM(h, "AB", field), 0u);
  // The block number is right-justified in ten bytes with no terminator, so the field is compared
  // by length.
  EXPECT_EQ(std::string(field, 10), "         1");
  ASSERT_EQ(DBMCLOSE(h), 0u);
  auto b = bytes("M.DBT");
  EXPECT_EQ(le32(b, 0), 2u);
  // Block 1 starts at byte 512; the text is followed by two end marks.
  EXPECT_EQ(std::string(b.begin() + 512, b.begin() + 516), "AB\x1A\x1A");
}

TEST_F(DbkitMemoTest, LineBreaksAndWrapping) {
  WORD h = openMemo();
  // At width 66, 510 letters take 7 breaks, so 510 + 14 + 2 end marks is 526. In the third case
  // the text's own line break falls exactly at the width and serves as the wrap: 66 + 2 + 1 + 2 is
  // 71.
  struct Case {
    const char* what;
    std::string text;
    size_t storedBytes;  // with the two end marks
    size_t breaks;
  } cases[] = {
      {"510 characters wrap seven times", std::string(510, 'x'), 526, 7},
      {"a CR LF is stored as 0x8D 0x0A", "one\r\ntwo", 10, 1},
      {"66 characters then CR LF: no extra break", std::string(66, 'y') + "\r\nz", 71, 1},
      {"high-bit pairs count as breaks", "a\x8D\nb", 6, 1},
  };
  DWORD block = 1;
  for (const Case& c : cases) {
    char field[10];
    ASSERT_EQ(DBPUTM(h, c.text.c_str(), field), 0u) << c.what;
    EXPECT_EQ(std::stoul(std::string(field, 10)), block) << c.what;
    std::string back = get(h, field);
    size_t breaks = 0;
    for (size_t i = 0; i + 1 < back.size(); ++i) breaks += back[i] == '\x8D' && back[i + 1] == '\n';
    // DBGETM does not return the two end marks, so they are added back here.
    EXPECT_EQ(back.size() + 2, c.storedBytes) << c.what;
    EXPECT_EQ(breaks, c.breaks) << c.what;
    // Rounds up to whole blocks: 526 bytes take 2 and the other texts 1 each, so the numbers run
    // 1, 3, 4, 5 and the header ends at 6.
    block += static_cast<DWORD>((c.storedBytes + 511) / 512);
  }
  ASSERT_EQ(DBMCLOSE(h), 0u);
  EXPECT_EQ(le32(bytes("M.DBT"), 0), block);
}

TEST_F(DbkitMemoTest, BufferLimitsAndEmptyText) {
  WORD h = openMemo();
  DBSETMEMOWIDTH(0);  // no wrapping
  char field[10];
  ASSERT_EQ(DBPUTM(h, std::string(6000, 'q').c_str(), field), 0u);
  // A memo that is too long is still delivered as far as the buffer goes, but the call answers 1.
  EXPECT_EQ(get(h, field, 1), std::string(5000, 'q'));  // 5000 stored bytes are too many
  EXPECT_EQ(DBGETERRCODE(), 4305u);
  ASSERT_EQ(DBPUTM(h, std::string(4999, 'r').c_str(), field), 0u);
  EXPECT_EQ(get(h, field), std::string(4999, 'r'));
  const size_t before = bytes("M.DBT").size();
  // The filler proves that DBPUTM itself writes the ten blanks. An empty text takes no block, so
  // the file does not grow.
  memset(field, 'x', sizeof field);
  ASSERT_EQ(DBPUTM(h, "", field), 0u);
  EXPECT_EQ(std::string(field, 10), std::string(10, ' '));
  EXPECT_EQ(bytes("M.DBT").size(), before);
  EXPECT_EQ(DBGETM(h, "   12x    ", field), 1u);
  EXPECT_EQ(DBGETERRCODE(), 4301u);
  ASSERT_EQ(DBMCLOSE(h), 0u);
}

TEST_F(DbkitMemoTest, RefusesFilesWithoutAUsableHeader) {
  // The first file has its full size but a next free block of 0; the second has only two bytes,
  // too few for the four-byte number.
  std::vector<uint8_t> zeroNext(513, 0);
  zeroNext[512] = 0x1A;
  for (const auto& data : {zeroNext, std::vector<uint8_t>{1, 0}}) {
    writeBytes("BAD.DBT", data);
    // Starting from 7 shows that a failed open sets the handle to 0.
    WORD h = 7;
    EXPECT_EQ(DBMOPEN(dos("BAD.DBT").c_str(), 0, &h), 1u);
    EXPECT_EQ(DBGETERRCODE(), 4104u);
    EXPECT_EQ(h, 0);
  }
  WORD h = 0;
  EXPECT_EQ(DBMOPEN(dos("NONE.DBT").c_str(), 0, &h), 1u);
  EXPECT_EQ(DBGETERRCODE(), 4103u);
}

TEST_F(DbkitMemoTest, ReadNeverPassesTheCallersBlock) {
  WORD h = openMemo();
  DBSETMEMOWIDTH(0);
  char field[10];
  ASSERT_EQ(DBPUTM(h, std::string(3000, 'w').c_str(), field), 0u);
  // The caller sized its block for a memo buffer of 100; another caller then raised the setting.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 101);
  platform::LockedBlock<char> blockLock(block);
  char* text = blockLock.get();
  DBSETMEMOBUF(5000);
  EXPECT_EQ(DBGETM(h, field, text), 1u);
  EXPECT_EQ(DBGETERRCODE(), 4305u);
  EXPECT_EQ(strlen(text), 100u);
  // The text is measured before this point, since the pointer is only good while the block is
  // locked.
  blockLock.unlock();
  GlobalFree(block);
  ASSERT_EQ(DBMCLOSE(h), 0u);
}

TEST_F(DbkitMemoTest, SharedHandleWritesTheNextFreeBlockAtOnce) {
  WORD h = openMemo(DBKIT_OPEN_SHARED);
  char field[10];
  ASSERT_EQ(DBPUTM(h, "shared", field), 0u);
  // The header is read while the handle is still open: another program sharing the file would need
  // the new number to avoid writing to the same block.
  EXPECT_EQ(le32(bytes("M.DBT"), 0), 2u);
  EXPECT_EQ(DBLOCKM(h, DB_TLOCK), 1u);
  EXPECT_EQ(DBGETERRCODE(), 8102u);
  EXPECT_EQ(DBLOCKM(h, DB_TEST), 26u);
  // Kind 2 selects a memo handle, where the table tests pass 0. In automatic mode an explicit lock
  // is refused, but DB_TEST still works.
  ASSERT_EQ(DBLKMTD(2, h, DB_MANLK), 0u);
  EXPECT_EQ(DBLOCKM(h, DB_TLOCK), 0u);
  EXPECT_EQ(DBLOCKM(h, DB_TLOCK), 21u);
  EXPECT_EQ(DBLOCKM(h, DB_UNLOCK), 0u);
  EXPECT_EQ(DBLOCKM(h, DB_UNLOCK), 25u);
  ASSERT_EQ(DBMCLOSE(h), 0u);
  EXPECT_EQ(DBMCLOSE(h), 1u);
  EXPECT_EQ(DBGETERRCODE(), 4290u);
}

TEST_F(DbkitMemoTest, ReadsTheFixtureMemos) {
  std::string dir = fixturesDir();
  if (dir.empty() || !std::filesystem::exists(dir)) GTEST_SKIP() << "no fixtures";
  ASSERT_EQ(DosMapDrive('F', dir.c_str()), 0u);
  WORD dbf = 0, dbt = 0;
  ASSERT_EQ(DBFOPEN("F:\\TEST.DBF", DBKIT_OPEN_READ_ONLY, &dbf), 0u);
  ASSERT_EQ(DBMOPEN("F:\\TEST.DBT", DBKIT_OPEN_READ_ONLY, &dbt), 0u);
  WORD offset, width, decimals, number;
  char type;
  ASSERT_EQ(DBGETFNM(dbf, "NOTE", &number, &offset, &type, &width, &decimals), 0u);
  WORD length, count;
  DBGETFI(dbf, &length, &count);
  DWORD records = 0;
  DBSIZE(dbf, &records);
  int memos = 0;
  for (DWORD r = 1; r <= records; ++r) {
    std::vector<char> rec(length);
    BYTE deleted;
    ASSERT_EQ(DBGETR(dbf, static_cast<LONG>(r), rec.data(), &deleted), 0u);
    std::string memoField(rec.data() + offset, 10);
    // A blank field means the record has no memo.
    if (memoField.find_first_not_of(' ') == std::string::npos) continue;
    std::string text = get(dbt, memoField.c_str());
    EXPECT_FALSE(text.empty()) << r;
    ++memos;
  }
  // Without this the test would pass on a table whose memo fields are all blank.
  EXPECT_GT(memos, 0);
  EXPECT_EQ(DBMCLOSE(dbt), 0u);
  EXPECT_EQ(DBFCLOSE(dbf), 0u);
  // TearDown unmaps only T:, so F: is released here.
  DosMapDrive('F', nullptr);
}

}  // namespace
