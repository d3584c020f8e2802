// The player as a program, headless: how it ends when its start form cannot be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

std::string buildPath(const std::string& relative) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

struct Outcome {
  int status;          // exit code, 128 for a signal, -1 when it did not end in time
  std::string errors;  // what it wrote to standard error
};

class PlayerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(view_.c_str(), X_OK) != 0) GTEST_SKIP() << "player not built";
    dir_ = fs::temp_directory_path() / ("peltra_player_run_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "win");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // Runs the player on the arguments in the test folder; it must end within 30 seconds.
  Outcome run(const std::vector<std::string>& arguments, const std::vector<std::string>& env = {}) {
    std::vector<std::string> args{view_};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> fullEnv{"PELTRA_DISPLAY=headless", "PELTRA_WINDIR=" + (dir_ / "win").string(),
                                     "PELTRA_DRIVE_C=" + dir_.string(), "UBSAN_OPTIONS=print_stacktrace=1"};
    fullEnv.insert(fullEnv.end(), env.begin(), env.end());
    std::string errorFile = (dir_ / "stderr.txt").string();
    fs::path here = fs::current_path();
    fs::current_path(dir_);
    pid_t pid = peltra_testing::spawnProgram(args, fullEnv, errorFile);
    fs::current_path(here);
    if (pid <= 0) return {-2, "not started"};
    int status = peltra_testing::waitForExit(pid, 30000);
    if (status < 0) {
      kill(pid, SIGKILL);
      peltra_testing::waitForExit(pid, 5000);
    }
    std::ifstream in(errorFile);
    return {status, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  }
  fs::path dir_;
  std::string view_ = buildPath("bin/view");
};

// A form the reader refuses and a form that is not there: the player ends with exit code 1
// instead of staying in its message loop with nothing to show.
TEST_F(PlayerRunTest, AStartFormThatCannotBeOpenedEndsThePlayerWithAnError) {
  std::string example = buildPath("examples/forms/MAIN.PLT");
  std::vector<char> cut(40, 'P');
  std::ifstream whole(example, std::ios::binary);
  if (whole) whole.read(cut.data(), static_cast<std::streamsize>(cut.size()));
  std::ofstream(dir_ / "CUT.PLT", std::ios::binary).write(cut.data(), static_cast<std::streamsize>(cut.size()));
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
  } cases[] = {{"truncated form", {"CUT.PLT"}}, {"missing form", {"MISSING.PLT"}}, {"missing pack", {"NOAPP"}}};
  for (const Case& c : cases) {
    Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, 1) << c.what << "\n" << result.errors;
    EXPECT_EQ(result.errors, "") << c.what;
  }
}

}  // namespace
