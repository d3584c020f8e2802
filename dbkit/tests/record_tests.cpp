// Record operations through the record buffer: batches, inserts and removals in the middle,
// tagging, the caller's buffer, the refusals, and a model-based run of random operations.
#include <functional>
#include <random>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

// Every record takes 101 bytes on disk, a flag byte and then 100 of text. With one field the
// records begin at offset 66, so record n starts at 66 + (n - 1) * 101; the tests index the raw
// file on that basis.
class DbkitRecordTest : public DbkitTest {
 protected:
  // A file whose records are 100 bytes of text (record length 101).
  WORD create(const std::string& name, UINT mode = 0) {
    DbfFieldDef f[] = {field("TEXT", 'C', 100)};
    EXPECT_EQ(DBFCREAT(dos(name).c_str(), 1, f), 0u);
    WORD h = 0;
    EXPECT_EQ(DBFOPEN(dos(name).c_str(), mode, &h), 0u);
    return h;
  }
  static std::string text(const std::string& s) { return padded(s, 100); }
  // The '?' fill exposes bytes the call leaves unwritten. Trailing blanks are cut so results
  // compare with short literals; an all-blank record gives npos + 1 = 0 and so an empty string.
  std::string read(WORD h, LONG recno, BYTE* deleted = nullptr) {
    std::string rec(100, '?');
    BYTE flag = 0;
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(DBGETR(h, recno, rec.data(), &flag), 0u) << recno;
    if (deleted) *deleted = flag;
    return rec.substr(0, rec.find_last_not_of(' ') + 1);
  }
  DWORD size(WORD h) {
    DWORD n = 0;
    EXPECT_EQ(DBSIZE(h, &n), 0u);
    return n;
  }
};

TEST_F(DbkitRecordTest, AppendsCollectInTheBufferUntilItIsFull) {
  WORD h = create("A.DBF");
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 512);  // five records of 101 bytes and the mark
  ASSERT_EQ(DBDBFBUF(h, 512, block), 0u);
  const size_t empty = bytes("A.DBF").size();
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(DBPUTR(h, i, text("R" + std::to_string(i)).c_str()), 0u);
  // The four appends are still only in the buffer: the file has not grown, yet DBSIZE already
  // counts them.
  EXPECT_EQ(bytes("A.DBF").size(), empty);
  EXPECT_EQ(size(h), 4u);
  ASSERT_EQ(DBPUTR(h, 5, text("R5").c_str()), 0u);
  auto b = bytes("A.DBF");
  // The empty file already ends with its mark, so five records add exactly 505 bytes and the mark
  // moves to the new end.
  EXPECT_EQ(b.size(), empty + 5 * 101);
  EXPECT_EQ(le32(b, 4), 5u);
  EXPECT_EQ(b.back(), 0x1A);
  EXPECT_EQ(read(h, 3), "R3");
  EXPECT_EQ(DBFCLOSE(h), 0u);
  // Freed only after the close, because the handle uses the block as its buffer until then.
  GlobalFree(block);
}

TEST_F(DbkitRecordTest, InsertRemoveAndBatches) {
  WORD h = create("I.DBF");
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(DBPUTR(h, DBKIT_APPEND, text("R" + std::to_string(i)).c_str()), 0u);
  LONG appended = 0;
  DBGETAPPENDED(&appended);
  EXPECT_EQ(appended, 3);
  ASSERT_EQ(DBPUTR(h, 2, text("NEW2").c_str()), 0u);  // flushes the appends, starts an insert
  ASSERT_EQ(DBPUTR(h, 3, text("NEW3").c_str()), 0u);  // joins the insert batch
  // The header still says 3 while both inserts wait in the buffer.
  EXPECT_EQ(le32(bytes("I.DBF"), 4), 3u);
  ASSERT_EQ(DBPUTR(h, 6, text("NEW6").c_str()), 0u);  // flushes the batch of two
  // Only the batch of two has been written. NEW6 went to count + 1 = 6, which makes it an append,
  // and it stays pending until the flush below.
  EXPECT_EQ(le32(bytes("I.DBF"), 4), 5u);
  ASSERT_EQ(DBFLUSH(h), 0u);
  // R1 R2 R3 becomes R1 NEW2 R2 R3 after the insert at 2, then R1 NEW2 NEW3 R2 R3 after the insert
  // at 3, and NEW6 goes last.
  const char* order[] = {"R1", "NEW2", "NEW3", "R2", "R3", "NEW6"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(read(h, i + 1), order[i]);
  const size_t length = bytes("I.DBF").size();
  ASSERT_EQ(DBRMVR(h, 1), 0u);
  EXPECT_EQ(size(h), 5u);
  auto b = bytes("I.DBF");
  // Removal moves the later records down and puts the mark after the fifth, at 66 + 505 = 571, but
  // does not shorten the file. The end of the data therefore has to be found from the count, not
  // from the file size.
  EXPECT_EQ(b.size(), length);
  EXPECT_EQ(b[66 + 5 * 101], 0x1A);
  EXPECT_EQ(read(h, 1), "NEW2");
  EXPECT_EQ(read(h, 5), "NEW6");
  EXPECT_EQ(DBFCLOSE(h), 0u);
}

TEST_F(DbkitRecordTest, ChangesTagsAndRecalls) {
  WORD h = create("C.DBF");
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(DBPUTR(h, i, text("R" + std::to_string(i)).c_str()), 0u);
  // A change inside the pending append batch stays an append.
  ASSERT_EQ(DBUPDR(h, 2, text("TWO").c_str()), 0u);
  ASSERT_EQ(DBDELETE(h, 3), 0u);
  ASSERT_EQ(DBFLUSH(h), 0u);
  BYTE deleted = 0;
  EXPECT_EQ(read(h, 2, &deleted), "TWO");
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(read(h, 3, &deleted), "R3");
  EXPECT_EQ(deleted, 1);
  ASSERT_EQ(DBRECALL(h, 3), 0u);
  EXPECT_EQ(read(h, 3, &deleted), "R3");
  EXPECT_EQ(deleted, 0);
  ASSERT_EQ(DBDELETE(h, 1), 0u);
  ASSERT_EQ(DBUPDR(h, 1, text("ONE").c_str()), 0u);  // rewriting makes it active again
  ASSERT_EQ(DBFCLOSE(h), 0u);
  auto b = bytes("C.DBF");
  EXPECT_EQ(b[66], ' ');
  // Offset 167 is the flag byte of record 2. The file is closed at this point, so the edit is seen
  // by the next open.
  b[66 + 101] = '#';  // any flag but a blank reads as deleted
  writeBytes("C.DBF", b);
  ASSERT_EQ(DBFOPEN(dos("C.DBF").c_str(), 0, &h), 0u);
  EXPECT_EQ(read(h, 1, &deleted), "ONE");
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(read(h, 2, &deleted), "TWO");
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(DBFCLOSE(h), 0u);
}

TEST_F(DbkitRecordTest, RefusedOperations) {
  WORD h = create("R.DBF");
  // With one record in the file, 2 is the append position, so 3 is the first number a put must
  // refuse.
  ASSERT_EQ(DBPUTR(h, 1, text("X").c_str()), 0u);
  char rec[100] = {};
  BYTE deleted;
  struct Case {
    const char* what;
    // Held as a callable so that each operation runs inside the loop, directly before its error
    // code is read; calls made while filling the table would leave only the last code.
    std::function<UINT()> call;
    UINT result, detail;
  } cases[] = {
      {"read 0", [&] { return DBGETR(h, 0, rec, &deleted); }, 3, 401},
      {"read count + 1", [&] { return DBGETR(h, 2, rec, &deleted); }, 3, 401},
      {"put beyond count + 1", [&] { return DBPUTR(h, 3, rec); }, 3, 501},
      {"put 0", [&] { return DBPUTR(h, 0, rec); }, 3, 501},
      {"update 2", [&] { return DBUPDR(h, 2, rec); }, 3, 702},
      {"delete 0", [&] { return DBDELETE(h, 0); }, 3, 702},
      {"remove 5", [&] { return DBRMVR(h, 5); }, 3, 602},
      {"buffer not above the record", [&] { return DBDBFBUF(h, 101, 0); }, 1, 902},
      {"buffer block missing", [&] { return DBDBFBUF(h, 4096, 0); }, 1, 903},
      {"lock on an exclusive file", [&] { return DBLOCKD(h, DB_TLOCK); }, 1, 8051},
      {"not a handle", [&] { return DBGETR(99, 1, rec, &deleted); }, 1, 390},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_EQ(DBGETERRCODE(), c.detail) << c.what;
  }
  // None of the refused calls may have changed the record or made the handle unusable.
  EXPECT_EQ(read(h, 1), "X");
  EXPECT_EQ(DBFCLOSE(h), 0u);
}

TEST_F(DbkitRecordTest, CallersBufferBoundsTheBatch) {
  WORD h = create("B.DBF");
  // Two records and the mark need 2 * 101 + 1 = 203 bytes; a third would need 304, more than the
  // 300 given.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 300);  // two records per buffer
  ASSERT_EQ(DBDBFBUF(h, 300, block), 0u);
  const size_t empty = bytes("B.DBF").size();
  ASSERT_EQ(DBPUTR(h, 1, text("A").c_str()), 0u);
  EXPECT_EQ(bytes("B.DBF").size(), empty);
  ASSERT_EQ(DBPUTR(h, 2, text("B").c_str()), 0u);
  EXPECT_EQ(bytes("B.DBF").size(), empty + 2 * 101);
  ASSERT_EQ(DBPUTR(h, 3, text("C").c_str()), 0u);
  EXPECT_EQ(read(h, 1), "A");
  EXPECT_EQ(read(h, 3), "C");
  ASSERT_EQ(DBFCLOSE(h), 0u);
  EXPECT_EQ(GlobalSize(block), 300u);  // still the caller's
  GlobalFree(block);
}

TEST_F(DbkitRecordTest, ShortFileGivesReadFailureNotGarbage) {
  WORD h = create("S.DBF");
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(DBPUTR(h, i, text("R").c_str()), 0u);
  ASSERT_EQ(DBFCLOSE(h), 0u);
  auto b = bytes("S.DBF");
  // Offset 4 holds the low byte of the 32-bit count. The other three bytes are zero for a count of
  // 3, so the header now reads 200.
  b[4] = 200;  // the header claims 200 records
  writeBytes("S.DBF", b);
  ASSERT_EQ(DBFOPEN(dos("S.DBF").c_str(), 0, &h), 0u);
  char rec[100];
  BYTE deleted;
  // Record 150 lies within the claimed count, so it passes the range check that gives 3 and 401
  // elsewhere, and fails only when the bytes are read.
  EXPECT_EQ(DBGETR(h, 150, rec, &deleted), 1u);
  EXPECT_EQ(DBGETERRCODE(), 403u);
  EXPECT_EQ(DBRMVR(h, 2), 4u);  // the tail the count promises is not there
  EXPECT_EQ(DBGETERRCODE(), 1225u);
  EXPECT_EQ(DBFCLOSE(h), 0u);
}

// Random sequences of every record operation against an in-memory model of the file, in
// exclusive and shared handles with buffers of one record, a few records and many.
struct ModelConfig {
  const char* name;
  UINT mode;
  bool explicitShared;
  DWORD callerBuffer;  // 0 = the handle's own buffer
};
// GoogleTest finds this through the parameter's namespace and prints the name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ModelConfig& c, std::ostream* os) { *os << c.name; }

class DbkitRecordModelTest : public DbkitRecordTest, public ::testing::WithParamInterface<ModelConfig> {};

TEST_P(DbkitRecordModelTest, RandomOperationsMatchTheModel) {
  const ModelConfig config = GetParam();
  DbfFieldDef f[] = {field("NAME", 'C', 7), field("NUM", 'N', 5)};
  ASSERT_EQ(DBFCREAT(dos("M.DBF").c_str(), 2, f), 0u);
  WORD h = 0;
  ASSERT_EQ(DBFOPEN(dos("M.DBF").c_str(), config.mode, &h), 0u);
  const bool shared = config.mode & DBKIT_OPEN_SHARED;
  if (config.explicitShared) ASSERT_EQ(DBLKMTD(0, h, DB_MANLK), 0u);
  HGLOBAL block = 0;
  if (config.callerBuffer) {
    block = GlobalAlloc(GMEM_MOVEABLE, config.callerBuffer);
    // For the 40-byte case, three records of 13 bytes and the mark fit exactly: 3 * 13 + 1 = 40.
    ASSERT_EQ(DBDBFBUF(h, config.callerBuffer, block), 0u);
  }
  struct Rec {
    bool deleted;
    std::string text;
  };
  std::vector<Rec> model;
  // The seed depends only on the configuration, so a failing step number can be reproduced by
  // running the same case again.
  std::mt19937 rng(12345u + config.mode * 7u + config.callerBuffer);
  auto randomText = [&]() {
    std::string s(12, ' ');
    for (char& c : s) c = static_cast<char>('A' + rng() % 26);
    return s;
  };
  // Gives a record number from 1 to the count. The model must not be empty, or the modulo divides
  // by zero; the first branch of the loop ensures this by appending whenever it is.
  auto pick = [&]() { return static_cast<LONG>(rng() % model.size()) + 1; };
  for (int step = 0; step < 1500; ++step) {
    const int op = static_cast<int>(rng() % 10);
    std::string t = randomText();
    if (op <= 2 || model.empty()) {
      ASSERT_EQ(DBPUTR(h, DBKIT_APPEND, t.c_str()), 0u) << step;
      model.push_back({false, t});
    } else if (op == 3 && !shared) {
      LONG at = pick();
      ASSERT_EQ(DBPUTR(h, at, t.c_str()), 0u) << step;
      model.insert(model.begin() + (at - 1), Rec{false, t});
    } else if (op == 4) {
      LONG at = pick();
      ASSERT_EQ(DBUPDR(h, at, t.c_str()), 0u) << step;
      // An update also clears the deleted mark, as a put of a new record does.
      model[at - 1] = {false, t};
    } else if (op == 5) {
      LONG at = pick();
      ASSERT_EQ(DBDELETE(h, at), 0u) << step;
      model[at - 1].deleted = true;
    } else if (op == 6) {
      LONG at = pick();
      ASSERT_EQ(DBRECALL(h, at), 0u) << step;
      model[at - 1].deleted = false;
    } else if (op == 7 && !shared) {
      LONG at = pick();
      ASSERT_EQ(DBRMVR(h, at), 0u) << step;
      model.erase(model.begin() + (at - 1));
    } else if (op == 8) {
      ASSERT_EQ(DBFLUSH(h), 0u) << step;
    } else {
      LONG at = pick();
      std::string rec(12, '?');
      // Starts at a nonzero value, so a flag the call fails to set shows up as deleted on an
      // active record.
      BYTE deleted = 9;
      ASSERT_EQ(DBGETR(h, at, rec.data(), &deleted), 0u) << step;
      ASSERT_EQ(rec, model[at - 1].text) << step;
      ASSERT_EQ(deleted != 0, model[at - 1].deleted) << step;
    }
    DWORD count = 0;
    // The count must include records still pending in the buffer, so it is compared after every
    // step and not just after flushes.
    ASSERT_EQ(DBSIZE(h, &count), 0u);
    ASSERT_EQ(count, model.size()) << step;
  }
  ASSERT_EQ(DBFCLOSE(h), 0u);
  if (block) GlobalFree(block);
  // Reopened with the default mode and buffer, so the comparison below sees only what reached the
  // file.
  ASSERT_EQ(DBFOPEN(dos("M.DBF").c_str(), 0, &h), 0u);
  DWORD count = 0;
  ASSERT_EQ(DBSIZE(h, &count), 0u);
  ASSERT_EQ(count, model.size());
  for (size_t i = 0; i < model.size(); ++i) {
    std::string rec(12, '?');
    BYTE deleted = 9;
    ASSERT_EQ(DBGETR(h, static_cast<LONG>(i + 1), rec.data(), &deleted), 0u);
    ASSERT_EQ(rec, model[i].text) << i;
    ASSERT_EQ(deleted != 0, model[i].deleted) << i;
  }
  ASSERT_EQ(DBFCLOSE(h), 0u);
  auto b = bytes("M.DBF");
  // A second field adds 32 bytes to the header, so records start at 98; 100 records would put the
  // mark at 98 + 1300 = 1398. The position is computed because removals can leave old bytes after
  // the mark.
  EXPECT_EQ(b[66 + 32 + model.size() * 13], 0x1A);
}

// The last argument names each case after its configuration. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Configurations, DbkitRecordModelTest,
    ::testing::Values(ModelConfig{"ExclusiveBuffered", 0, false, 0},
                      ModelConfig{"ExclusiveUnbuffered", DBKIT_OPEN_UNBUFFERED, false, 0},
                      ModelConfig{"ExclusiveThreeRecords", 0, false, 40},
                      ModelConfig{"ExclusiveLargeBuffer", 0, false, 20000},
                      ModelConfig{"SharedAutomatic", DBKIT_OPEN_SHARED, false, 0},
                      ModelConfig{"SharedExplicitLarge", DBKIT_OPEN_SHARED, true, 4096}),
    [](const ::testing::TestParamInfo<ModelConfig>& info) { return std::string(info.param.name); });

}  // namespace
