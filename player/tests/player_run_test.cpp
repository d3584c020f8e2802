// The player as a program, headless: how it ends when its start form cannot be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

std::string buildPath(const std::string& relative) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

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
  peltra_testing::ProgramRun run(const std::vector<std::string>& arguments) {
    std::vector<std::string> args{view_};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env{"PELTRA_DISPLAY=headless", "PELTRA_WINDIR=" + (dir_ / "win").string(),
                                 "PELTRA_DRIVE_C=" + dir_.string(), "UBSAN_OPTIONS=print_stacktrace=1"};
    fs::path here = fs::current_path();
    fs::current_path(dir_);
    peltra_testing::ProgramRun result = peltra_testing::runToEnd(args, env, (dir_ / "stderr.txt").string(), 30000);
    fs::current_path(here);
    return result;
  }
  fs::path dir_;
  std::string view_ = buildPath("bin/view");
};

// A form the reader refuses, a form that is not there (by its name or its host path) and a folder: the player ends with exit code 1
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
  } cases[] = {{"truncated form", {"CUT.PLT"}},
               {"missing form", {"MISSING.PLT"}},
               {"missing pack", {"NOAPP"}},
               {"folder by its host path", {(dir_ / "forms").string()}},
               {"missing form by its host path", {(dir_ / "forms" / "NOTHERE.PLT").string()}},
               {"folder named like a form", {"SUB.PLT"}}};
  fs::create_directories(dir_ / "forms");
  fs::create_directories(dir_ / "SUB.PLT");
  for (const Case& c : cases) {
    peltra_testing::ProgramRun result = run(c.arguments);
    EXPECT_EQ(result.status, 1) << c.what << "\n" << result.errors;
    EXPECT_EQ(result.errors, "") << c.what;
  }
}

}  // namespace
