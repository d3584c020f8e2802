// Support of the example's screen tests: a form of a copy of the example shown by the player
// under Xvfb, clicked once inside its client area while a rectangle of that area is watched for
// the change the click should make.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "example_form_fixture.h"
#include "x_screen.h"

namespace peltra_testing {

struct PlayerClick {
  long backgroundPixels = 0;  // pixels of the form's colour on the screen before the click
  long differing = 0;         // pixels of the watched rectangle that changed after it
};

// Shows FORM of COPY in the player on SERVER, waits until its colour BACKGROUND is on the screen,
// clicks at CLICK (client coordinates of the form's window, placed where the form's header says)
// and watches WATCHED until at least ENOUGH of its pixels changed or a minute passed. The last
// screen is copied to KEEP when it is given, for a look by eye.
inline PlayerClick clickFormInPlayer(const ExampleCopy& copy, const XServer& server, const std::string& form,
                                     uint32_t background, POINT click, RECT watched, long enough,
                                     const std::string& keep = "") {
  namespace fs = std::filesystem;
  PlayerClick result;
  // The player finds the data files in the folder it starts from.
  fs::path here = fs::current_path();
  fs::current_path(copy.dir());
  pid_t app = spawnProgram({buildPath("bin/view"), (copy.dir() / form).string()},
                           {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  fs::current_path(here);
  if (app <= 0) return result;
  std::string dump = (copy.dir() / "screen.xwd").string();
  Screen before, after;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return s.count(background) >= 1000; });
  result.backgroundPixels = before.count(background);
  POINT origin = playerClientPoint(copy.dir() / form, POINT{0, 0});
  int left = origin.x, top = origin.y;
  server.xdotool({"mousemove", std::to_string(left + click.x), std::to_string(top + click.y)});
  server.xdotool({"click", "1"});
  auto watchedDiffers = [&] {
    long differing = 0;
    for (int y = top + watched.top; y < top + watched.bottom; ++y)
      for (int x = left + watched.left; x < left + watched.right; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (result.differing < enough && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (server.shoot(dump, &after)) result.differing = watchedDiffers();
  }
  if (!keep.empty()) {
    std::error_code ignored;
    fs::copy_file(dump, keep, fs::copy_options::overwrite_existing, ignored);
  }
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
  return result;
}

}  // namespace peltra_testing
