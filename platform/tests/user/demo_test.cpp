// The demo program examples/hello: headless with a screenshot, and in a real SDL2 window under Xvfb
// with a screenshot of the X display taken by xwd.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string FindTool(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = std::string(path ? path : "") + ":/usr/bin:/usr/local/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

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

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(extraEnv);
  for (char** e = environ; *e; ++e) envStrings.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Waits up to ms for the process; answers its exit status, or -1 when it still runs.
int WaitFor(pid_t pid, int ms) {
  for (int waited = 0; waited <= ms; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Counts the pixels of an XWD dump (ZPixmap, 32 bits per pixel) that have the colour rgb.
long CountColour(const std::string& file, uint32_t rgb, long* total) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 100) return -1;
  uint32_t headerSize = Big32(b, 0), format = Big32(b, 8), width = Big32(b, 16), height = Big32(b, 20);
  uint32_t byteOrder = Big32(b, 28), bpp = Big32(b, 44), stride = Big32(b, 48), colors = Big32(b, 76);
  if (format != 2 || bpp != 32) return -1;
  size_t pixels = headerSize + size_t(colors) * 12;
  if (pixels + size_t(stride) * height > b.size()) return -1;
  long count = 0;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = pixels + size_t(y) * stride + size_t(x) * 4;
      uint32_t v = byteOrder ? Big32(b, at) : (uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
      if ((v & 0xFFFFFF) == rgb) ++count;
    }
  *total = long(width) * height;
  return count;
}

TEST(Demo, HeadlessRunWritesTheScreenAndEndsOnItsOwn) {
  std::string hello = HelloPath();
  if (hello.empty() || access(hello.c_str(), X_OK) != 0) GTEST_SKIP() << "hello not built";
  std::string shot = "/tmp/peltra_hello_" + std::to_string(getpid()) + ".png";
  // Leaks of the demo process (fontconfig's and SDL's caches among them) are not what this checks.
  pid_t pid = Spawn({hello}, {"PELTRA_DISPLAY=headless", "PELTRA_SCREENSHOT=" + shot, "PELTRA_EXIT_AFTER=300",
                              "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);
  int status = WaitFor(pid, 20000);
  if (status < 0) kill(pid, SIGKILL);
  EXPECT_EQ(status, 0);
  struct stat st {};
  ASSERT_EQ(stat(shot.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 1000);
  unlink(shot.c_str());
}

TEST(Demo, SdlWindowUnderXvfbShowsCaptionAndClientArea) {
  std::string xvfb = FindTool("Xvfb"), xwd = FindTool("xwd"), hello = HelloPath();
  if (xvfb.empty() || xwd.empty()) GTEST_SKIP() << "Xvfb or xwd (Debian xvfb, x11-apps) not installed";
  if (hello.empty() || access(hello.c_str(), X_OK) != 0) GTEST_SKIP() << "hello not built";
  // A display number that no X server holds yet.
  int number = 70 + getpid() % 200;
  while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
  std::string display = ":" + std::to_string(number);
  pid_t server = Spawn({xvfb, display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(server, 0);
  std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (access(socket.c_str(), F_OK) != 0) {
    kill(server, SIGTERM);
    WaitFor(server, 5000);
    GTEST_SKIP() << "Xvfb did not start on " << display;
  }
  pid_t app = Spawn({hello}, {"DISPLAY=" + display, "PELTRA_DISPLAY=sdl", "PELTRA_EXIT_AFTER=10000", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(app, 0);
  std::string dump = "/tmp/peltra_xwd_" + std::to_string(getpid()) + ".xwd";
  long caption = 0, band = 0, total = 0;
  // The demo may start slowly on a loaded machine: look for up to nine seconds of its ten.
  for (int attempt = 0; attempt < 36 && (caption < 1000 || band < 1000); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    pid_t shot = Spawn({xwd, "-root", "-silent", "-display", display, "-out", dump}, {});
    if (shot > 0) WaitFor(shot, 5000);
    caption = CountColour(dump, 0x000080, &total);  // the active caption
    band = CountColour(dump, 0x008080, &total);     // the band the demo paints
  }
  int appStatus = WaitFor(app, 15000);
  if (appStatus < 0) kill(app, SIGKILL);
  kill(server, SIGTERM);
  WaitFor(server, 5000);
  unlink(dump.c_str());
  EXPECT_GT(caption, 1000) << "of " << total << " pixels";
  EXPECT_GT(band, 1000);
  EXPECT_EQ(appStatus, 0);
}

}  // namespace
