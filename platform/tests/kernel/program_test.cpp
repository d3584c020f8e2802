#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "search_path_fixture.h"
#include "user.h"
#include "win16.h"

namespace fs = std::filesystem;

namespace {

// A temporary PELTRA_BINPATH with two small programs: "echoargs" writes its arguments (after the
// first, the output file) and PELTRA_CMDSHOW to that file and exits with 3; "waitfor" runs until
// the file named by its argument exists.
class Programs : public SearchPathDirectory {
 protected:
  Programs() : SearchPathDirectory("PELTRA_BINPATH") {}

  void SetUp() override {
    SearchPathDirectory::SetUp();
    writeProgram("echoargs",
                 "out=\"$1\"; shift\nprintf '[%s]\\n' \"$@\" > \"$out\"\necho \"$PELTRA_CMDSHOW\" >> \"$out\"\nexit 3\n");
    writeProgram("waitfor", "while [ ! -e \"$1\" ]; do sleep 0.01; done\n");
    std::ofstream(directory_ / "plain") << "not executable\n";
  }
  void writeProgram(const std::string& name, const std::string& body) {
    std::ofstream(directory_ / name) << "#!/bin/sh\n" << body;
    fs::permissions(directory_ / name, fs::perms::owner_all);
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(Programs, StartsWithBlankSeparatedArgumentsAndNoShell) {
  fs::path out = directory_ / "out.txt";
  std::string command = "C:\\PELTRA\\ECHOARGS.EXE " + out.string() + "  one\t$HOME;rm  'three' *";
  HINSTANCE program = WinExec(command.c_str(), SW_SHOWMINIMIZED);
  ASSERT_GE(program, 32);
  EXPECT_EQ(PltWaitForProgram(program, 10000), 3);
  EXPECT_EQ(contents(out), "[one]\n[$HOME;rm]\n['three']\n[*]\n2\n");
  EXPECT_EQ(GetModuleUsage(program), 0);
  EXPECT_EQ(PltWaitForProgram(program, 0), -2);  // its end was collected
}

TEST_F(Programs, CallersPollGetModuleUsageUntilTheProgramEnds) {
  fs::path flag = directory_ / "flag";
  HINSTANCE program = WinExec(("waitfor " + flag.string()).c_str(), SW_SHOWNORMAL);
  ASSERT_GE(program, 32);
  EXPECT_EQ(GetModuleUsage(program), 1);
  EXPECT_EQ(PltWaitForProgram(program, 30), -1);  // still running
  std::ofstream(flag) << "go";
  // Windows 3.x callers polled like this; the test bounds the wait to ten seconds.
  for (int i = 0; i < 10000 && GetModuleUsage(program) != 0; ++i) usleep(1000);
  EXPECT_EQ(GetModuleUsage(program), 0);
  EXPECT_EQ(PltWaitForProgram(program, 0), 0);
}

TEST_F(Programs, Errors) {
  EXPECT_EQ(WinExec("NOSUCH.EXE", SW_SHOW), 2);
  EXPECT_EQ(WinExec("PLAIN.EXE", SW_SHOW), 2);  // not executable
  EXPECT_EQ(WinExec("   ", SW_SHOW), 20);
  EXPECT_EQ(WinExec(nullptr, SW_SHOW), 20);
  EXPECT_EQ(PltWaitForProgram(PltProgramInstance(), 0), -2);  // not a started program
  EXPECT_EQ(PltWaitForProgram(0, 0), -2);
}

}  // namespace

namespace {

// Waits (at most ten seconds) for `path` to exist.
bool awaitFile(const fs::path& path) {
  for (int i = 0; i < 10000 && !fs::exists(path); ++i) usleep(1000);
  return fs::exists(path);
}

// Not a test of its own: the program that the tests below start with WinExec (this test program
// again, with a filter). It writes "ran", yields when PELTRA_TEST_CHILD_YIELD is set and then
// waits for the parent's "go", and writes "done".
TEST(StartedProgram, RunsWhenStartedByWinExec) {
  const char* directory = std::getenv("PELTRA_TEST_CHILD_DIR");
  if (!directory) GTEST_SKIP() << "only run when started by the WinExec tests";
  fs::path dir(directory);
  std::ofstream(dir / "ran") << "ran";
  if (std::getenv("PELTRA_TEST_CHILD_YIELD")) {
    Yield();
    ASSERT_TRUE(awaitFile(dir / "go"));
  }
  std::ofstream(dir / "done") << "done";
}

class FirstTurn : public Programs {
 protected:
  HINSTANCE startChild(bool yields) {
    setenv("PELTRA_TEST_CHILD_DIR", directory_.c_str(), 1);
    if (yields) {
      setenv("PELTRA_TEST_CHILD_YIELD", "1", 1);
    } else {
      unsetenv("PELTRA_TEST_CHILD_YIELD");
    }
    HINSTANCE child = WinExec("PLATFORM_KERNEL_TESTS.EXE --gtest_brief=1 --gtest_filter=StartedProgram.*", SW_HIDE);
    unsetenv("PELTRA_TEST_CHILD_DIR");
    unsetenv("PELTRA_TEST_CHILD_YIELD");
    return child;
  }
};

TEST_F(FirstTurn, WinExecReturnsWhenTheProgramFirstYields) {
  HINSTANCE child = startChild(true);
  ASSERT_GE(child, 32);
  EXPECT_TRUE(fs::exists(directory_ / "ran"));    // it has had its turn...
  EXPECT_FALSE(fs::exists(directory_ / "done"));  // ...up to its first yield
  EXPECT_EQ(GetModuleUsage(child), 1);
  std::ofstream(directory_ / "go") << "go";
  EXPECT_EQ(PltWaitForProgram(child, 30000), 0);
  EXPECT_TRUE(fs::exists(directory_ / "done"));
}

TEST_F(FirstTurn, AProgramThatNeverYieldsHasEndedWhenWinExecReturns) {
  HINSTANCE child = startChild(false);
  ASSERT_GE(child, 32);
  EXPECT_TRUE(fs::exists(directory_ / "done"));  // as PRESSA's output exists when WinExec returns
  EXPECT_EQ(PltWaitForProgram(child, 30000), 0);
}

}  // namespace
