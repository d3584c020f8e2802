// The player on the example application: headless it opens the main form and ends on its own;
// in a real window under Xvfb a click on the "Hello" button, given with xdotool, changes the
// greeting text as the button's script says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "model/form_file_reader.h"
#include "model/form_record.h"
#include "win16.h"

namespace {

using namespace peltra_testing;

std::string buildPath(const std::string& relative) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

std::string findTool(const char* name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    std::string candidate = std::string(dir) + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

int runTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  pid_t pid = spawnProgram(args, env);
  return pid > 0 ? waitForExit(pid, 10000) : -1;
}

// The pixels (RGB) of a root window dump written by xwd (ZPixmap, 32 bits per pixel).
struct Screen {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(uint32_t x, uint32_t y) const { return x < width && y < height ? pixels[y * width + x] : 0; }
};

uint32_t big32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

bool readDump(const std::string& file, Screen* screen) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 100) return false;
  uint32_t headerSize = big32(b, 0), format = big32(b, 8), width = big32(b, 16), height = big32(b, 20);
  uint32_t byteOrder = big32(b, 28), bpp = big32(b, 44), stride = big32(b, 48), colours = big32(b, 76);
  size_t start = headerSize + size_t(colours) * 12;
  if (format != 2 || bpp != 32 || start + size_t(stride) * height > b.size()) return false;
  screen->width = width;
  screen->height = height;
  screen->pixels.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = start + size_t(y) * stride + size_t(x) * 4;
      uint32_t v = byteOrder != 0 ? big32(b, at)
                                  : (uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
      screen->pixels[size_t(y) * width + x] = v & 0xFFFFFF;
    }
  }
  return true;
}

// The form's layout as the example program makes it: window at 60,60; client objects below.
constexpr int kFormLeft = 60, kFormTop = 60;
POINT clientOrigin() {
  return POINT{static_cast<int16_t>(kFormLeft + GetSystemMetrics(SM_CXFRAME)),
               static_cast<int16_t>(kFormTop + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION))};
}

TEST(ExampleApp, HeadlessPlayerOpensTheMainFormAndEnds) {
  std::string view = buildPath("bin/view"), form = buildPath("examples/forms/MAIN.PLT");
  if (access(view.c_str(), X_OK) != 0 || access(form.c_str(), R_OK) != 0) GTEST_SKIP() << "player or example not built";
  std::string shot = "/tmp/peltra_example_" + std::to_string(getpid()) + ".png";
  pid_t pid = spawnProgram({view, form}, {"PELTRA_DISPLAY=headless", "PELTRA_SCREENSHOT=" + shot, "PELTRA_EXIT_AFTER=500",
                                   "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);
  int status = waitForExit(pid, 20000);
  if (status < 0) kill(pid, SIGKILL);
  EXPECT_EQ(status, 0);
  struct stat st {};
  EXPECT_EQ(stat(shot.c_str(), &st), 0);
  unlink(shot.c_str());
}

// The example's forms name one another without a drive or folder, so the application works
// wherever it is copied or installed.
TEST(ExampleApp, FormsNameEachOtherWithoutAFolder) {
  for (const char* file : {"MAIN.PLT", "SECOND.PLT"}) {
    std::string path = buildPath(std::string("examples/forms/") + file);
    if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "example not built";
    char name[128];
    ASSERT_EQ(HostToDosPath(path.c_str(), name, sizeof name), 0u);
    HGLOBAL record = PLREADPLT(name, 0);
    ASSERT_NE(record, 0) << file;
    {
      plt::FormView form(record);
      for (int i = 0; i < form.count(); ++i) {
        HGLOBAL block = form.object(i).actionBlock();
        const char* bytes = block != 0 ? static_cast<const char*>(GlobalLock(block)) : nullptr;
        if (bytes == nullptr) continue;
        for (size_t field : {plt::action::kFirst, plt::action::kSecond}) {
          std::string argument(bytes + field, strnlen(bytes + field, plt::action::kArgumentWidth));
          EXPECT_EQ(argument.find_first_of(":\\"), std::string::npos) << file << ": " << argument;
        }
        GlobalUnlock(block);
      }
    }
    PLRELEASEPLTSTRUCT(record);
  }
}

TEST(ExampleApp, ClickUnderXvfbChangesTheGreetingAsTheScriptSays) {
  std::string xvfb = findTool("Xvfb"), xwd = findTool("xwd"), xdotool = findTool("xdotool");
  if (xvfb.empty() || xwd.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb, xwd or xdotool not installed";
  std::string view = buildPath("bin/view"), form = buildPath("examples/forms/MAIN.PLT");
  if (access(view.c_str(), X_OK) != 0 || access(form.c_str(), R_OK) != 0) GTEST_SKIP() << "player or example not built";
  int number = 300 + getpid() % 200;
  while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
  std::string display = ":" + std::to_string(number);
  pid_t server = spawnProgram({xvfb, display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(server, 0);
  std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (access(socket.c_str(), F_OK) != 0) {
    kill(server, SIGTERM);
    waitForExit(server, 5000);
    GTEST_SKIP() << "Xvfb did not start on " << display;
  }
  pid_t app = spawnProgram({view, form}, {"DISPLAY=" + display, "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(app, 0);
  std::string dump = "/tmp/peltra_example_" + std::to_string(getpid()) + ".xwd";
  constexpr uint32_t kBackground = 0xE0ECFF;  // RGB(224, 236, 255), the main form's colour
  auto shoot = [&](Screen* screen) {
    runTool({xwd, "-root", "-silent", "-display", display, "-out", dump});
    return readDump(dump, screen);
  };
  auto backgroundPixels = [&](const Screen& s) {
    long n = 0;
    for (uint32_t p : s.pixels) n += p == kBackground;
    return n;
  };
  Screen before, after;
  // Generous deadlines: under a loaded machine the sanitized player takes a while to show up.
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while ((!shoot(&before) || backgroundPixels(before) < 1000) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  POINT origin = clientOrigin();
  int clickX = origin.x + 20 + 55, clickY = origin.y + 70 + 15;  // the middle of "Hello"
  runTool({xdotool, "mousemove", std::to_string(clickX), std::to_string(clickY)}, {"DISPLAY=" + display});
  runTool({xdotool, "click", "1"}, {"DISPLAY=" + display});
  // The greeting box, in screen pixels.
  auto greetingDiffers = [&] {
    long differing = 0;
    for (int y = origin.y + 20; y < origin.y + 60; ++y)
      for (int x = origin.x + 20; x < origin.x + 380; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  long differing = 0;
  deadline = Clock::now() + std::chrono::seconds(60);
  while (differing < 50 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (shoot(&after)) differing = greetingDiffers();
  }
  kill(app, SIGTERM);
  if (waitForExit(app, 5000) < 0) kill(app, SIGKILL), waitForExit(app, 5000);
  kill(server, SIGTERM);
  waitForExit(server, 5000);
  unlink(dump.c_str());
  EXPECT_GT(backgroundPixels(before), 1000) << "the main form was not shown";
  EXPECT_GT(differing, 50) << "the greeting did not change after the click";
}

}  // namespace
