// Locks and sharing: a forked program holding records, the answers of DB_TEST, DB_TLOCK and
// DB_LOCK (with its retries on the test clock), a handle's own lock state, and records held for
// update.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

// Exercises record, count and whole-file locks on a table of ten records, S.DBF, which SetUp
// builds through an exclusive handle and closes again. Tests then open it shared, exclusively, or
// twice at once, and one forks a second process to hold records. They check two things: the direct
// result of a call and, for many refusals, the finer code that DBGETERRCODE gives right
// afterwards. DB_TEST answers 0 when someone else holds the region and 26 when it is free.
// Explicit locks need a shared handle switched to manual locking with DBLKMTD.
class DbkitLockTest : public DbkitTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it maps drive T: and initialises the library, both
    // needed by the calls below.
    DbkitTest::SetUp();
    DbfFieldDef f[] = {field("TEXT", 'C', 10)};
    ASSERT_EQ(DBFCREAT(dos("S.DBF").c_str(), 1, f), 0u);
    WORD h = 0;
    ASSERT_EQ(DBFOPEN(dos("S.DBF").c_str(), 0, &h), 0u);
    // The table starts empty, so each number is one past the current end and the write extends the
    // file, up to ten records.
    for (int i = 1; i <= 10; ++i) ASSERT_EQ(DBPUTR(h, i, padded("R" + std::to_string(i), 10).c_str()), 0u);
    ASSERT_EQ(DBFCLOSE(h), 0u);
  }
  WORD openShared() {
    WORD h = 0;
    EXPECT_EQ(DBFOPEN(dos("S.DBF").c_str(), DBKIT_OPEN_SHARED, &h), 0u);
    return h;
  }
};

TEST_F(DbkitLockTest, AnotherProgramHoldsRecords) {
  // Two pipes order the processes: the child reports on ready once it has tried its lock, and
  // keeps it until the parent writes to done.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WORD h = 0;
    char answer = 'F';
    // The child opens its own handle after the fork. It must choose manual locking before DBLOCKR
    // accepts DB_TLOCK; the range of 3 from record 5 covers 5, 6 and 7.
    if (DBFOPEN(dos("S.DBF").c_str(), DBKIT_OPEN_SHARED, &h) == 0 && DBLKMTD(0, h, DB_MANLK) == 0 &&
        DBLOCKR(h, 5, 3, DB_TLOCK) == 0) {
      answer = 'L';
    }
    (void)!write(ready[1], &answer, 1);
    char go;
    (void)!read(done[0], &go, 1);
    // The child leaves without closing its handle and without running the parent's test clean-up;
    // its exit code repeats whether it got the lock.
    _exit(answer == 'L' ? 0 : 1);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'L');

  WORD h = openShared();
  char rec[10];
  BYTE deleted;
  EXPECT_EQ(DBLOCKR(h, 5, 1, DB_TEST), 0u);
  EXPECT_EQ(DBLOCKR(h, 8, 1, DB_TEST), 26u);
  // The handle is still in automatic mode, so reading a record tries its lock by itself and fails
  // with 20, while record 2, outside the held range, can be read.
  EXPECT_EQ(DBGETR(h, 6, rec, &deleted), 20u);
  EXPECT_EQ(DBGETERRCODE(), 8203u);
  EXPECT_EQ(DBGETR(h, 2, rec, &deleted), 0u);
  EXPECT_EQ(std::string(rec, 10), padded("R2", 10));
  EXPECT_EQ(DBUPDR(h, 7, padded("X", 10).c_str()), 20u);
  // Appending touches record 11, which the child's range does not cover.
  EXPECT_EQ(DBPUTR(h, DBKIT_APPEND, padded("R11", 10).c_str()), 0u);
  DWORD count = 0;
  EXPECT_EQ(DBSIZE(h, &count), 0u);
  EXPECT_EQ(count, 11u);

  // DB_LOCK tries ten more times, one second apart, on the layer's clock.
  PLTDATETIME when = {1994, 3, 15, 0, 9, 30, 0, 0};
  PltClockFix(&when, 1000);
  DBSETLOCKMODE(DB_LOCK);
  EXPECT_EQ(DBGETR(h, 5, rec, &deleted), 20u);
  // The clock is fixed at 1000 ms, and ten waits of 1000 ms bring it to 11000 without the test
  // really waiting.
  EXPECT_EQ(GetTickCount(), 11000u);
  DBSETLOCKMODE(DB_TLOCK);
  PltClockRelease();

  ASSERT_EQ(DBLKMTD(0, h, DB_MANLK), 0u);
  EXPECT_EQ(DBLOCKR(h, 7, 1, DB_TLOCK), 20u);
  // Records held by another program are enough to refuse the whole file.
  EXPECT_EQ(DBLOCKD(h, DB_TLOCK), 20u);
  // Records 1 to 4 end just before the child's range, so the two do not overlap.
  EXPECT_EQ(DBLOCKR(h, 1, 4, DB_TLOCK), 0u);
  EXPECT_EQ(DBLOCKR(h, 0, 0, DB_UNLOCK), 25u);  // record 0 means the count region
  // This must release 1 to 4: a handle holds one range at a time, and the lock on 5 to 7 at the
  // end would otherwise answer 21.
  EXPECT_EQ(DBLOCKR(h, 1, 1, DB_UNLOCK), 0u);

  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  // Waiting for the child to end makes sure its locks are gone before the parent asks for the same
  // records.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(DBLOCKR(h, 5, 3, DB_TLOCK), 0u);
  EXPECT_EQ(DBFCLOSE(h), 0u);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(DbkitLockTest, HandleOwnLockState) {
  WORD h = openShared();
  ASSERT_EQ(DBLKMTD(0, h, DB_MANLK), 0u);
  // The steps form one sequence on a single handle, so each depends on the state left by those
  // before it; inserting or reordering one changes later answers. A detail of 0 means that no
  // error code is compared. Here 21 means something of that kind is already held, 22 to 24 that
  // records, the file or the count region stand in the way, and 25 that there is nothing to
  // release.
  struct Step {
    const char* what;
    std::function<UINT()> call;
    UINT result, detail;
  } steps[] = {
      {"count region", [&] { return DBLOCKR(h, 0, 1, DB_TLOCK); }, 0, 0},
      {"count region again", [&] { return DBLOCKSZ(h, DB_TLOCK); }, 21, 8163},
      {"file over the count lock", [&] { return DBLOCKD(h, DB_LOCK); }, 24, 8053},
      {"count region free", [&] { return DBLOCKSZ(h, DB_UNLOCK); }, 0, 0},
      {"count region not held", [&] { return DBLOCKSZ(h, DB_UNLOCK); }, 25, 8161},
      {"records 5-7", [&] { return DBLOCKR(h, 5, 3, DB_TLOCK); }, 0, 0},
      {"records 9-9 too", [&] { return DBLOCKR(h, 9, 1, DB_TLOCK); }, 21, 8176},
      {"file over records", [&] { return DBLOCKD(h, DB_TLOCK); }, 22, 8054},
      {"release 5-7 by any numbers", [&] { return DBLOCKR(h, 1, 1, DB_UNLOCK); }, 0, 0},
      {"no range held", [&] { return DBLOCKR(h, 1, 1, DB_UNLOCK); }, 25, 8186},
      {"whole file", [&] { return DBLOCKD(h, DB_TLOCK); }, 0, 0},
      {"whole file again", [&] { return DBLOCKD(h, DB_TLOCK); }, 21, 8055},
      {"records under the file", [&] { return DBLOCKR(h, 1, 1, DB_TLOCK); }, 23, 8175},
      {"count under the file", [&] { return DBLOCKSZ(h, DB_TLOCK); }, 23, 8162},
      {"record unlock under the file", [&] { return DBLOCKR(h, 1, 1, DB_UNLOCK); }, 23, 8185},
      {"file free", [&] { return DBLOCKD(h, DB_UNLOCK); }, 0, 0},
      {"file not held", [&] { return DBLOCKD(h, DB_UNLOCK); }, 25, 8056},
      {"unknown mode", [&] { return DBLOCKR(h, 1, 1, 7); }, 1, 8129},
      {"unknown mode on the file", [&] { return DBLOCKD(h, 7); }, 1, 8201},
      {"bad method", [&] { return DBLKMTD(0, h, 2); }, 1, 8001},
      {"bad kind", [&] { return DBLKMTD(3, h, 0); }, 1, 8005},
      {"back to automatic", [&] { return DBLKMTD(0, h, DB_AUTOLK); }, 0, 0},
      {"automatic refuses DB_LOCK", [&] { return DBLOCKD(h, DB_LOCK); }, 1, 8052},
      {"automatic tests", [&] { return DBLOCKD(h, DB_TEST); }, 26, 8202},
      {"automatic refuses record locks", [&] { return DBLOCKR(h, 2, 1, DB_TLOCK); }, 1, 8127},
      {"automatic count test", [&] { return DBLOCKSZ(h, DB_TEST); }, 26, 8202},
      {"automatic refuses count lock", [&] { return DBLOCKSZ(h, DB_TLOCK); }, 1, 8152},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.call(), s.result) << s.what;
    if (s.detail) EXPECT_EQ(DBGETERRCODE(), s.detail) << s.what;
  }
  EXPECT_EQ(DBFCLOSE(h), 0u);
}

TEST_F(DbkitLockTest, ExclusiveHandlesRefuseLockCalls) {
  WORD h = 0;
  ASSERT_EQ(DBFOPEN(dos("S.DBF").c_str(), 0, &h), 0u);
  // The result is 1 throughout, so only the detail code tells which call refused.
  struct Case {
    std::function<UINT()> call;
    UINT detail;
  } cases[] = {
      {[&] { return DBLOCKD(h, DB_TLOCK); }, 8051},  {[&] { return DBLOCKSZ(h, DB_TLOCK); }, 8151},
      {[&] { return DBLOCKR(h, 1, 1, DB_TLOCK); }, 8126}, {[&] { return DBLKMTD(0, h, DB_MANLK); }, 8002},
      {[&] { char r[10]; BYTE d; return DBGETUPD(h, 1, r, &d); }, 8026},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), 1u);
    EXPECT_EQ(DBGETERRCODE(), c.detail);
  }
  EXPECT_EQ(DBFCLOSE(h), 0u);
}

TEST_F(DbkitLockTest, TwoHandlesAppendingGetDifferentRecords) {
  WORD a = openShared();
  WORD b = openShared();
  for (int i = 0; i < 20; ++i) {
    // Even turns use a and odd turns use b, so each handle must notice the records the other one
    // added. Turn 0 gives record 11 and turn 19 gives record 30.
    WORD h = i % 2 ? b : a;
    ASSERT_EQ(DBPUTR(h, DBKIT_APPEND, padded("N" + std::to_string(i), 10).c_str()), 0u);
    LONG appended = 0;
    DBGETAPPENDED(&appended);
    EXPECT_EQ(appended, 11 + i);
  }
  char rec[10];
  BYTE deleted;
  ASSERT_EQ(DBGETR(a, 30, rec, &deleted), 0u);  // written through the other handle
  EXPECT_EQ(std::string(rec, 10), padded("N19", 10));
  DWORD count = 0;
  ASSERT_EQ(DBSIZE(b, &count), 0u);
  EXPECT_EQ(count, 30u);
  EXPECT_EQ(DBFCLOSE(a), 0u);
  EXPECT_EQ(DBFCLOSE(b), 0u);
  auto file = bytes("S.DBF");
  EXPECT_EQ(le32(file, 4), 30u);
  // The file is a 66-byte header, 30 records of one flag byte plus 10 of text, and one closing
  // byte: 397 bytes.
  EXPECT_EQ(file.size(), 66u + 30 * 11 + 1);
}

TEST_F(DbkitLockTest, RecordHeldForUpdate) {
  WORD h = openShared();
  WORD other = openShared();
  char rec[10];
  BYTE deleted;
  ASSERT_EQ(DBGETUPD(h, 4, rec, &deleted), 0u);
  EXPECT_EQ(DBGETUPD(h, 4, rec, &deleted), 21u);
  EXPECT_EQ(DBGETERRCODE(), 8028u);
  EXPECT_EQ(DBLOCKR(other, 4, 1, DB_TEST), 0u);  // held against everyone else
  // Only the held record may be updated. The refusal leaves the hold in place, as the update of
  // record 4 below shows.
  EXPECT_EQ(DBUPDR(h, 5, padded("FIVE", 10).c_str()), 3u);
  EXPECT_EQ(DBGETERRCODE(), 701u);
  ASSERT_EQ(DBUPDR(h, 4, padded("FOUR", 10).c_str()), 0u);
  // The successful update released the record.
  EXPECT_EQ(DBLOCKR(other, 4, 1, DB_TEST), 26u);
  ASSERT_EQ(DBGETR(other, 4, rec, &deleted), 0u);
  EXPECT_EQ(std::string(rec, 10), padded("FOUR", 10));
  EXPECT_EQ(DBGETUPD(h, 4, rec, &deleted), 0u);
  EXPECT_EQ(DBFCLOSE(h), 0u);  // releases the held record
  EXPECT_EQ(DBLOCKR(other, 4, 1, DB_TEST), 26u);
  EXPECT_EQ(DBFCLOSE(other), 0u);
}

}  // namespace
