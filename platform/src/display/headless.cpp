// The headless back-end: the screen image stays in memory; input comes only from the test API.
#include <chrono>
#include <thread>

#include "display/display.h"

namespace display {

namespace {

class Headless : public Backend {
 public:
  const char* name() const override { return "headless"; }
  void present() override {}
  void poll() override {}
  void wait(int ms) override {
    int slice = (ms < 0 || ms > 100) ? 100 : ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(slice));
  }
  void setCursorShape(int) override {}
};

}  // namespace

std::unique_ptr<Backend> makeHeadless() { return std::make_unique<Headless>(); }

}  // namespace display
