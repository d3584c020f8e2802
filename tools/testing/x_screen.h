// Tests that drive a program in a real X server (Xvfb): finding the X tools, running one to its
// end, and the screen's pixels as xwd dumps them.
#pragma once

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace peltra_testing {

// The full path of a tool in the usual folders, "" when it is not installed.
inline std::string findTool(const char* name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    std::string candidate = std::string(dir) + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs a tool to its end (at most 10 s); its exit status, or -1.
inline int runTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  pid_t pid = spawnProgram(args, env);
  return pid > 0 ? waitForExit(pid, 10000) : -1;
}

// The pixels (RGB) of a root window dump written by xwd (ZPixmap, 32 or 24 bits per pixel: with
// the windows of two programs on the screen xwd may write three bytes a pixel).
struct Screen {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(uint32_t x, uint32_t y) const { return x < width && y < height ? pixels[y * width + x] : 0; }
  // How many pixels have the colour.
  long count(uint32_t colour) const {
    long n = 0;
    for (uint32_t p : pixels) n += p == colour;
    return n;
  }
};

inline uint32_t big32(const uint8_t* b) {
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// Reads an xwd dump; false when the file is missing, short or of another layout. The file is read
// in one piece and decoded through plain pointers: the tests shoot the screen every 250 ms, and in
// the sanitised build a byte-by-byte read took most of a test's processor time, enough to miss its
// deadlines on a loaded machine.
inline bool readDump(const std::string& file, Screen* screen) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff length = in.tellg();
  if (length < 100) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
  const uint8_t* b = bytes.data();
  uint32_t headerSize = big32(b), format = big32(b + 8), width = big32(b + 16), height = big32(b + 20);
  uint32_t byteOrder = big32(b + 28), bpp = big32(b + 44), stride = big32(b + 48), colours = big32(b + 76);
  size_t start = headerSize + size_t(colours) * 12;
  const size_t pixelBytes = bpp / 8;
  if (format != 2 || (bpp != 32 && bpp != 24) || stride < size_t(width) * pixelBytes ||
      start + size_t(stride) * height > bytes.size()) {
    return false;
  }
  screen->width = width;
  screen->height = height;
  screen->pixels.resize(size_t(width) * height);
  uint32_t* out = screen->pixels.data();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = b + start + size_t(y) * stride;
    for (uint32_t x = 0; x < width; ++x, row += pixelBytes) {
      uint32_t v = pixelBytes == 3 ? (byteOrder != 0 ? uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2]
                                                     : uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0])
                   : byteOrder != 0 ? big32(row)
                                    : (uint32_t(row[3]) << 24 | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0]);
      *out++ = v & 0xFFFFFF;
    }
  }
  return true;
}

// An Xvfb server of 1024x768x24 on a display it chooses itself among the free ones (so that tests
// started together never share one), for the lifetime of the object, with xwd to read its screen
// and xdotool to give it input. Not ready() when a tool is missing or the server does not start;
// problem() says which.
class XServer {
 public:
  XServer() : xdotool_(findTool("xdotool")) {
    std::string xvfb = findTool("Xvfb");
    if (xvfb.empty() || findTool("xwd").empty() || xdotool_.empty()) {
      problem_ = "Xvfb, xwd or xdotool not installed";
      return;
    }
    problem_ = "Xvfb did not start";
    // The server writes its display number to the pipe once it accepts connections.
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = spawnProgram({xvfb, "-displayfd", std::to_string(ends[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
    close(ends[1]);
    std::string number;
    pollfd wanted{ends[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&wanted, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    ready_ = !number.empty();
    display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitForExit(pid_, 5000);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool ready() const { return ready_; }
  const std::string& problem() const { return problem_; }
  const std::string& display() const { return display_; }
  // Runs xdotool on the server's display with the arguments.
  int xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> command{xdotool_};
    command.insert(command.end(), args.begin(), args.end());
    return runTool(command, {"DISPLAY=" + display_});
  }
  // The screen as xwd dumps it into `dump`; false when it could not be read.
  bool shoot(const std::string& dump, Screen* screen) const {
    runTool({findTool("xwd"), "-root", "-silent", "-display", display_, "-out", dump});
    return readDump(dump, screen);
  }
  // Shoots the screen until `ready` holds for it and the next shot, 250 ms later, is the same (the
  // program has finished painting), for at most a minute; false when that did not happen. Input
  // given before a window has finished appearing can be lost.
  template <typename Ready>
  bool waitForSettledScreen(const std::string& dump, Screen* screen, Ready ready) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<uint32_t> previous;
    while (std::chrono::steady_clock::now() < deadline) {
      if (shoot(dump, screen) && ready(*screen)) {
        if (previous == screen->pixels) return true;
        previous = screen->pixels;
      } else {
        previous.clear();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
  }

 private:
  std::string xdotool_;
  std::string problem_;
  std::string display_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

// Stops a program: SIGTERM, then SIGKILL when it has not ended after 5 s.
inline void stopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  if (waitForExit(pid, 5000) < 0) {
    kill(pid, SIGKILL);
    waitForExit(pid, 5000);
  }
}

}  // namespace peltra_testing
