// The demo program examples/hello: headless with a screenshot, and in a real SDL2 window under Xvfb
// with a screenshot of the X display taken by xwd.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "child_process.h"
#include "x_screen.h"

namespace {

using namespace peltra_testing;

// The demo lies in the build's bin folder, beside this test's own tests folder.
std::string HelloPath() {
  if (const char* build = std::getenv("PELTRA_BUILD_DIR")) return std::string(build) + "/bin/hello";
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string exe(self, static_cast<size_t>(n));
  size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash) + "/../bin/hello";
}

// A file of this process in the tests' temporary folder.
std::string temporaryFile(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr ? folder : "/tmp") + "/peltra_" + name + "_" + std::to_string(getpid());
}

TEST(Demo, HeadlessRunWritesTheScreenAndEndsOnItsOwn) {
  std::string hello = HelloPath();
  if (hello.empty() || access(hello.c_str(), X_OK) != 0) GTEST_SKIP() << "hello not built";
  std::string shot = temporaryFile("hello") + ".png";
  // Leaks of the demo process (fontconfig's and SDL's caches among them) are not what this checks.
  pid_t pid = spawnProgram({hello}, {"PELTRA_DISPLAY=headless", "PELTRA_SCREENSHOT=" + shot, "PELTRA_EXIT_AFTER=300",
                              "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);
  int status = waitForExit(pid, 20000);
  if (status < 0) kill(pid, SIGKILL);
  EXPECT_EQ(status, 0);
  struct stat st {};
  ASSERT_EQ(stat(shot.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 1000);
  unlink(shot.c_str());
}

TEST(Demo, SdlWindowUnderXvfbShowsCaptionAndClientArea) {
  std::string hello = HelloPath();
  if (hello.empty() || access(hello.c_str(), X_OK) != 0) GTEST_SKIP() << "hello not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  pid_t app = spawnProgram({hello}, {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", "PELTRA_EXIT_AFTER=30000",
                                     "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(app, 0);
  std::string dump = temporaryFile("xwd") + ".xwd";
  Screen screen;
  long caption = 0, band = 0;
  // The demo may start slowly on a loaded machine: look for up to 28 seconds of its 30.
  for (int attempt = 0; attempt < 112 && (caption < 1000 || band < 1000); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (!server.shoot(dump, &screen)) continue;
    caption = screen.count(0x000080);  // the active caption
    band = screen.count(0x008080);     // the band the demo paints
  }
  int appStatus = waitForExit(app, 40000);
  if (appStatus < 0) kill(app, SIGKILL);
  unlink(dump.c_str());
  EXPECT_GT(caption, 1000) << "of " << screen.pixels.size() << " pixels";
  EXPECT_GT(band, 1000);
  EXPECT_EQ(appStatus, 0);
}

}  // namespace
