// Helpers for driving the PRESSA engine in tests: a memory plan of chosen sizes, whole-buffer
// compress and expand runs in pieces of a chosen size, and the output callback's record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pressa_engine.h"

namespace pressa::testing {

using Bytes = std::vector<uint8_t>;

// Block sizes of a memory plan.
struct PlanSizes {
  uint16_t work, output, tables;
  const char* name;
};
inline constexpr PlanSizes kMinimumPlan{6144, 10240, 40978, "minimum"};
inline constexpr PlanSizes kPressaPlan{18432, 27648, 40978, "pressa"};
inline constexpr PlanSizes kMaximumPlan{30720, 45056, 40978, "maximum"};

// An engine with its three blocks allocated and planned. The table block is deliberately placed
// off a 16-byte boundary, so that the engine's alignment is exercised.
class PlannedEngine {
 public:
  explicit PlannedEngine(const PlanSizes& sizes = kPressaPlan);
  PressaEngine engine;
  size_t outputCapacity() const { return outputSize_ - 2; }

 private:
  std::vector<uint8_t> work_, output_, tables_;
  size_t outputSize_;
};

// What the output callback received: every byte and the size of each call.
struct OutputRecord {
  Bytes bytes;
  std::vector<uint16_t> calls;
  static uint16_t receive(void* context, const uint8_t* data, uint16_t length);
};

struct RunResult {
  int init = -1, data = -1, finish = -1;
  OutputRecord output;
};

// Runs one whole compress or expand over `input`, handing it over in pieces of `pieceSize` bytes
// (0: one piece; pieces are at most 65535 bytes), method and password as given.
RunResult compressRun(PressaEngine& engine, const Bytes& input, int16_t method = 3, const char* password = "",
                      size_t pieceSize = 0);
RunResult expandRun(PressaEngine& engine, const Bytes& input, int16_t method = 3, const char* password = "",
                    size_t pieceSize = 0);

// Sample inputs for round trips.
Bytes textSample(size_t size);
Bytes randomSample(size_t size, uint32_t seed);
Bytes mixedSample(size_t size, uint32_t seed);  // text, runs, zeros, 0x90 and random stretches

// Creates a fresh folder under the system's temporary folder, named from `prefix`; empty on failure.
std::filesystem::path makeTemporaryFolder(const char* prefix);

// The whole content of a file (empty when it cannot be read), and a file written with `bytes`.
Bytes readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace pressa::testing
