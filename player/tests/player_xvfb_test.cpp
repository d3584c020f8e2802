// The player in a real X server (Xvfb): a normal end, by Alt+F4 on its window or on its own after
// PELTRA_EXIT_AFTER, tears the SDL window down cleanly: exit code 0 and nothing on standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "x_screen.h"

namespace {

namespace fs = std::filesystem;
using namespace peltra_testing;

std::string buildPath(const std::string& relative) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlayerXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(view_.c_str(), X_OK) != 0) GTEST_SKIP() << "player not built";
    if (!server_.ready()) GTEST_SKIP() << server_.problem();
    dir_ = fs::temp_directory_path() / ("peltra_player_xvfb_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "win");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // The empty player window (no start form) in the server; leaks of the X and D-Bus client
  // libraries are theirs, as in the other Xvfb tests.
  pid_t start(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env{"DISPLAY=" + server_.display(), "PELTRA_DISPLAY=sdl",
                                 "PELTRA_WINDIR=" + (dir_ / "win").string(), "PELTRA_DRIVE_C=" + dir_.string(),
                                 "ASAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    fs::path here = fs::current_path();
    fs::current_path(dir_);
    pid_t pid = spawnProgram({view_}, env, (dir_ / "stderr.txt").string());
    fs::current_path(here);
    return pid;
  }
  // Waits for the end (at most 30 s, then the program is killed); its exit status.
  static int ended(pid_t pid) {
    int status = waitForExit(pid, 30000);
    if (status < 0) stopProgram(pid);
    return status;
  }

  XServer server_;
  fs::path dir_;
  std::string view_ = buildPath("bin/view");
};

TEST_F(PlayerXvfbTest, AltF4ClosesThePlayerCleanly) {
  pid_t pid = start({});
  ASSERT_GT(pid, 0);
  Screen screen;
  // The player's main window is white.
  EXPECT_TRUE(server_.waitForSettledScreen((dir_ / "screen.xwd").string(), &screen,
                                           [](const Screen& s) { return s.count(0xFFFFFF) >= 10000; }));
  server_.xdotool({"mousemove", "300", "300"});
  server_.xdotool({"key", "alt+F4"});
  EXPECT_EQ(ended(pid), 0);
  EXPECT_EQ(fileText(dir_ / "stderr.txt"), "");
}

TEST_F(PlayerXvfbTest, AnEndAfterTheGivenTimeIsClean) {
  pid_t pid = start({"PELTRA_EXIT_AFTER=1000"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ended(pid), 0);
  EXPECT_EQ(fileText(dir_ / "stderr.txt"), "");
}

}  // namespace
