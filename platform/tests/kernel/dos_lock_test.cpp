// Region locks and share modes: per handle, across handles of one process and across processes.
#include <sys/wait.h>

#include <cstdio>

#include "dos_fixture.h"

namespace {

// A child process that opens the file itself, runs `hold` on its own handle, reports the result
// through a pipe and keeps its handle until the parent writes to the second pipe.
class Child {
 public:
  template <typename Hold>
  Child(const char* path, Hold hold) {
    if (pipe(report_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      UINT result = hold(path);
      char byte = char(result);
      if (write(report_[1], &byte, 1) != 1) _exit(2);
      if (read(release_[0], &byte, 1) < 0) _exit(2);
      _exit(0);
    }
    char byte = char(0xFF);
    if (read(report_[0], &byte, 1) == 1) result_ = UINT(BYTE(byte));
  }

  UINT result() const { return result_; }

  // Lets the child close its handle and end.
  void release() {
    if (pid_ <= 0) return;
    char byte = 0;
    if (write(release_[1], &byte, 1) != 1) return;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  ~Child() {
    release();
    for (int fd : {report_[0], report_[1], release_[0], release_[1]}) close(fd);
  }

 private:
  int report_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  UINT result_ = 0xFF;
};

using DosLockTest = DosDisk;

TEST_F(DosLockTest, ALockBelongsToItsHandle) {
  writeHost(onC("shared.dbf"), std::string(100, 'x'));
  HFILE first = _lopen("C:\\SHARED.DBF", READ_WRITE | OF_SHARE_DENY_NONE);
  HFILE second = _lopen("C:\\SHARED.DBF", READ_WRITE | OF_SHARE_DENY_NONE);
  HFILE third = _lopen("C:\\SHARED.DBF", READ | OF_SHARE_DENY_NONE);
  ASSERT_NE(first, HFILE_ERROR);
  ASSERT_NE(second, HFILE_ERROR);
  ASSERT_NE(third, HFILE_ERROR);

  EXPECT_EQ(DosLockRegion(first, 10, 5), 0u);
  // Far beyond the end of the file, as the dBase engine locks.
  EXPECT_EQ(DosLockRegion(first, 0xEFFFFFFFu, 1), 0u);
  EXPECT_EQ(DosLockRegion(second, 14, 10), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(DosLockRegion(second, 0xEFFFFFFFu, 1), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(DosLockRegion(second, 15, 10), 0u);
  // A locked region can be neither read nor written through another handle; its owner can.
  char bytes[8];
  EXPECT_EQ(_llseek(second, 8, 0), 8);
  EXPECT_EQ(_lread(second, bytes, 4), UINT(HFILE_ERROR));
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(_lwrite(second, "abcd", 4), UINT(HFILE_ERROR));
  EXPECT_EQ(_lread(second, bytes, 2), 2u);  // bytes 8 and 9 are free
  EXPECT_EQ(_llseek(first, 10, 0), 10);
  EXPECT_EQ(_lwrite(first, "LOCK", 4), 4u);
  // The same handle may not lock over its own region either.
  EXPECT_EQ(DosLockRegion(first, 12, 1), UINT(ERROR_LOCK_VIOLATION));
  // Closing another handle on the file keeps the lock.
  EXPECT_EQ(_lclose(third), 0);
  EXPECT_EQ(DosLockRegion(second, 10, 1), UINT(ERROR_LOCK_VIOLATION));

  // An unlock must name a region of this handle exactly.
  EXPECT_EQ(DosUnlockRegion(first, 10, 4), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(DosUnlockRegion(second, 10, 5), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(DosUnlockRegion(first, 10, 5), 0u);
  EXPECT_EQ(DosUnlockRegion(first, 10, 5), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(DosLockRegion(second, 10, 5), 0u);
  // Closing a handle releases its locks.
  EXPECT_EQ(_lclose(second), 0);
  EXPECT_EQ(DosLockRegion(first, 10, 20), 0u);
  EXPECT_EQ(DosLockRegion(first, 50, 0), UINT(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(DosLockRegion(HFILE(999), 0, 1), UINT(ERROR_INVALID_HANDLE));
  _lclose(first);
}

TEST_F(DosLockTest, ALockOfAnotherProcessExcludesThisOne) {
  writeHost(onC("shared.dbf"), "data");
  Child child("C:\\SHARED.DBF", [](const char* path) {
    HFILE file = _lopen(path, READ_WRITE | OF_SHARE_DENY_NONE);
    return file == HFILE_ERROR ? 99u : DosLockRegion(file, 1000000000u, 1);
  });
  ASSERT_EQ(child.result(), 0u);
  HFILE file = _lopen("C:\\SHARED.DBF", READ_WRITE | OF_SHARE_DENY_NONE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(DosLockRegion(file, 1000000000u, 1), UINT(ERROR_LOCK_VIOLATION));
  // A second handle of this process closing changes nothing for the child's lock.
  HFILE other = _lopen("C:\\SHARED.DBF", READ | OF_SHARE_DENY_NONE);
  _lclose(other);
  EXPECT_EQ(DosLockRegion(file, 1000000000u, 1), UINT(ERROR_LOCK_VIOLATION));
  child.release();
  EXPECT_EQ(DosLockRegion(file, 1000000000u, 1), 0u);
  _lclose(file);
}

TEST_F(DosLockTest, AnIndependentProgramsLockExcludesThisOne) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 missing";
  writeHost(onC("ext.dbf"), "data");
  // Python takes an OFD write lock on bytes 100..109 and holds it until its input closes.
  std::string script =
      "import fcntl,struct,sys,os\n"
      "f=open(sys.argv[1],'r+b')\n"
      "fcntl.fcntl(f, fcntl.F_OFD_SETLK, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, 100, 10, 0))\n"
      "print('locked', flush=True)\n"
      "sys.stdin.read()\n";
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    execl("/usr/bin/python3", "python3", "-c", script.c_str(), onC("ext.dbf").c_str(), nullptr);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  char line[16] = {};
  ASSERT_GT(read(fromChild[0], line, sizeof line - 1), 0);
  ASSERT_EQ(std::string(line).substr(0, 6), "locked");
  HFILE file = _lopen("C:\\EXT.DBF", READ_WRITE);
  EXPECT_EQ(DosLockRegion(file, 105, 1), UINT(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(DosLockRegion(file, 110, 1), 0u);
  close(toChild[1]);
  waitpid(pid, nullptr, 0);
  close(fromChild[0]);
  EXPECT_EQ(DosLockRegion(file, 100, 10), 0u);
  _lclose(file);
}

TEST_F(DosLockTest, ShareModesRefuseConflictingOpens) {
  writeHost(onC("mode.dat"), "x");
  const struct {
    int first;
    int second;
    UINT expected;
  } cases[] = {
      {READ | OF_SHARE_DENY_NONE, READ_WRITE | OF_SHARE_DENY_NONE, 0},
      {READ | OF_SHARE_DENY_WRITE, READ | OF_SHARE_DENY_NONE, 0},
      {READ | OF_SHARE_DENY_WRITE, WRITE | OF_SHARE_DENY_NONE, ERROR_SHARING_VIOLATION},
      {READ_WRITE | OF_SHARE_DENY_NONE, READ | OF_SHARE_DENY_WRITE, ERROR_SHARING_VIOLATION},
      {READ | OF_SHARE_DENY_NONE, READ | OF_SHARE_DENY_WRITE, 0},
      {READ | OF_SHARE_EXCLUSIVE, READ | OF_SHARE_DENY_NONE, ERROR_SHARING_VIOLATION},
      {READ | OF_SHARE_DENY_NONE, READ | OF_SHARE_EXCLUSIVE, ERROR_SHARING_VIOLATION},
      {WRITE | OF_SHARE_DENY_READ, WRITE | OF_SHARE_DENY_NONE, 0},
      {WRITE | OF_SHARE_DENY_READ, READ | OF_SHARE_DENY_NONE, ERROR_SHARING_VIOLATION},
      {READ_WRITE | OF_SHARE_COMPAT, READ_WRITE | OF_SHARE_COMPAT, 0},
  };
  for (const auto& c : cases) {
    HFILE first = _lopen("C:\\MODE.DAT", c.first);
    ASSERT_NE(first, HFILE_ERROR);
    HFILE second = _lopen("C:\\MODE.DAT", c.second);
    EXPECT_EQ(second == HFILE_ERROR ? DosGetLastError() : 0u, c.expected)
        << std::hex << c.first << " then " << c.second;
    if (second != HFILE_ERROR) _lclose(second);
    _lclose(first);
  }
  // OpenFile reports the sharing violation in the structure and does not truncate.
  HFILE holder = _lopen("C:\\MODE.DAT", READ | OF_SHARE_EXCLUSIVE);
  OFSTRUCT ofs;
  EXPECT_EQ(OpenFile("C:\\MODE.DAT", &ofs, OF_CREATE | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(readHost(onC("mode.dat")), "x");
  _lclose(holder);
}

TEST_F(DosLockTest, ShareModesHoldAcrossProcesses) {
  writeHost(onC("excl.dat"), "x");
  Child child("C:\\EXCL.DAT", [](const char* path) {
    return _lopen(path, READ_WRITE | OF_SHARE_EXCLUSIVE) == HFILE_ERROR ? DosGetLastError() : 0u;
  });
  ASSERT_EQ(child.result(), 0u);
  EXPECT_EQ(_lopen("C:\\EXCL.DAT", READ | OF_SHARE_DENY_NONE), HFILE_ERROR);
  EXPECT_EQ(DosGetLastError(), UINT(ERROR_SHARING_VIOLATION));
  child.release();
  HFILE file = _lopen("C:\\EXCL.DAT", READ | OF_SHARE_DENY_NONE);
  EXPECT_NE(file, HFILE_ERROR);
  _lclose(file);
}

}  // namespace
