// Data files under faults: an append that finds the disk full, and a program that dies with
// records in its buffer. The file must end after the records its header counts, with the
// end-of-file mark, for the engine and for readers that go by the file's size (dbfread).
#include <filesystem>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

constexpr int kTextLength = 27;  // records of 28 bytes, 18 to the buffer
constexpr DWORD kHeaderLength = 66;
constexpr LONG kFlushed = 10;

std::string textOf(LONG i) { return padded("R" + std::to_string(i), kTextLength); }

class DbkitDbfFaultTest : public DbkitTest {
 protected:
  // A program that appends kFlushed records and flushes them, then runs `more` on the open handle
  // and ends with its answer (closing only when `more` does).
  int appendInChild(const std::function<int(WORD)>& more) {
    DbfFieldDef f[] = {field("TEXT", 'C', kTextLength)};
    EXPECT_EQ(DBFCREAT(dos("F.DBF").c_str(), 1, f), 0u);
    return inChild([&] {
      WORD h = 0;
      if (DBFOPEN(dos("F.DBF").c_str(), 0, &h) != 0) return 100;
      for (LONG i = 1; i <= kFlushed; ++i) {
        if (DBPUTR(h, DBKIT_APPEND, textOf(i).c_str()) != 0) return 101;
      }
      if (DBFLUSH(h) != 0) return 102;
      return more(h);
    });
  }

  // The file holds exactly the flushed records: by its bytes, through the engine and for dbfread.
  void expectFlushedRecords() {
    const std::vector<uint8_t> b = bytes("F.DBF");
    ASSERT_EQ(b.size(), kHeaderLength + kFlushed * (kTextLength + 1) + 1);
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(le32(b, 4), uint32_t(kFlushed));
    WORD h = 0;
    ASSERT_EQ(DBFOPEN(dos("F.DBF").c_str(), DBKIT_OPEN_READ_ONLY, &h), 0u);
    DWORD count = 0;
    EXPECT_EQ(DBSIZE(h, &count), 0u);
    EXPECT_EQ(count, DWORD(kFlushed));
    std::string expected;
    for (LONG i = 1; i <= kFlushed; ++i) {
      char rec[kTextLength];
      BYTE deleted = 1;
      ASSERT_EQ(DBGETR(h, i, rec, &deleted), 0u);
      EXPECT_EQ(std::string(rec, kTextLength), textOf(i));
      expected += "R" + std::to_string(i) + "\n";
    }
    EXPECT_EQ(DBFCLOSE(h), 0u);
    if (!havePythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
    bool ok = false;
    const std::string out = run("/usr/bin/python3 -c \"import dbfread\n"
                                "for r in dbfread.DBF('" + host("F.DBF") + "', encoding='latin-1'): print(r['TEXT'])\" 2>&1",
                                &ok);
    EXPECT_TRUE(ok) << out;
    EXPECT_EQ(out, expected);
  }
};

TEST_F(DbkitDbfFaultTest, AnAppendThatFindsTheDiskFullIsCutOff) {
  const int answer = appendInChild([&](WORD h) {
    limitFileSize(std::filesystem::file_size(host("F.DBF")) + 40);  // room for part of one record
    UINT failed = 0;
    for (LONG i = kFlushed + 1; i <= kFlushed + 18 && failed == 0; ++i) failed = DBPUTR(h, DBKIT_APPEND, textOf(i).c_str());
    const UINT detail = DBGETERRCODE();
    return static_cast<int>(failed == 4 && detail == 1206 ? DBFCLOSE(h) : 99);
  });
  EXPECT_EQ(answer, 0);
  expectFlushedRecords();
}

TEST_F(DbkitDbfFaultTest, AProgramDyingWithRecordsInItsBufferLeavesThoseFlushed) {
  const int answer = appendInChild([&](WORD h) {
    for (LONG i = kFlushed + 1; i <= kFlushed + 5; ++i) {
      if (DBPUTR(h, DBKIT_APPEND, textOf(i).c_str()) != 0) return 1;
    }
    return 0;  // no flush, no close
  });
  EXPECT_EQ(answer, 0);
  expectFlushedRecords();
}

}  // namespace
