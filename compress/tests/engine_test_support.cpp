/*
 * Drives a PressaEngine the way a program would: plan memory, init, feed pieces, finish.
 * Compressing and expanding share one loop, and the output callback gathers what the engine
 * delivers in the result, so a test can compare bytes, block sizes and the code of each phase. The
 * sample makers use seeded generators, so the same arguments give the same bytes on each run. The
 * last helpers handle temporary folders and files.
 */
#include "engine_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace pressa::testing {

// The 16 spare table bytes make room for the shift below, which is at most 15, so the full
// sizes.tables bytes still lie inside the vector.
PlannedEngine::PlannedEngine(const PlanSizes& sizes)
    : work_(sizes.work), output_(sizes.output), tables_(sizes.tables + 16u), outputSize_(sizes.output) {
  EngineMemoryPlan plan;
  // With nothing offered, this call reports only how many blocks are needed; the next one, with
  // that count offered, fills in their limits.
  engine.PlanMemory(plan);
  plan.offered = plan.needed;
  engine.PlanMemory(plan);
  uint8_t* tables = tables_.data();
  while (reinterpret_cast<uintptr_t>(tables) % 16 != 3) ++tables;  // off the boundary on purpose
  plan.blocks[0] = {work_.data(), sizes.work, 0, 0};
  plan.blocks[1] = {output_.data(), sizes.output, 0, 0};
  plan.blocks[2] = {tables, sizes.tables, 0, 0};
  // Hands over the addresses. They point into this object's vectors, so the engine is usable only
  // while those live.
  engine.PlanMemory(plan);
}

uint16_t OutputRecord::receive(void* context, const uint8_t* data, uint16_t length) {
  // The context is the record given to init. Keeping each length separately preserves the block
  // boundaries that the joined bytes lose.
  auto* record = static_cast<OutputRecord*>(context);
  record->bytes.insert(record->bytes.end(), data, data + length);
  record->calls.push_back(length);
  return length;
}

namespace {

RunResult run(PressaEngine& engine, bool compress, const Bytes& input, int16_t method, const char* password,
              size_t pieceSize) {
  RunResult result;
  EngineParams params{method, password};
  result.init = compress ? engine.CompressInit(params, OutputRecord::receive, &result.output)
                         : engine.ExpandInit(params, OutputRecord::receive, &result.output);
  // A refused init ends the run with data and finish still at -1, which tells "not called" from an
  // engine result.
  if (result.init != ENGINE_OK) return result;
  // A piece's length is a uint16_t, hence the cap: 70000 bytes with piece size 0 go in as 65535
  // and 4465.
  size_t step = pieceSize == 0 ? 65535 : std::min<size_t>(pieceSize, 65535);
  // Empty input makes no data call, so without this line its data result would stay at -1.
  result.data = ENGINE_OK;
  for (size_t offset = 0; offset < input.size() && result.data == ENGINE_OK; offset += step) {
    auto length = static_cast<uint16_t>(std::min(step, input.size() - offset));
    result.data = compress ? engine.CompressData(input.data() + offset, length)
                           : engine.ExpandData(input.data() + offset, length);
  }
  // Finish runs even after a failed piece, so a test can see whether the error persists.
  result.finish = compress ? engine.CompressFinish() : engine.ExpandFinish();
  return result;
}

}  // namespace

RunResult compressRun(PressaEngine& engine, const Bytes& input, int16_t method, const char* password,
                      size_t pieceSize) {
  return run(engine, true, input, method, password, pieceSize);
}

RunResult expandRun(PressaEngine& engine, const Bytes& input, int16_t method, const char* password,
                    size_t pieceSize) {
  return run(engine, false, input, method, password, pieceSize);
}

Bytes textSample(size_t size) {
  static const std::string words =
      "the quick brown fox jumps over the lazy dog; CUSTOMER.DBF holds 1024 records, "
      "ORDERS.NDX indexes them by date.\r\n";
  Bytes bytes;
  bytes.reserve(size);
  std::mt19937 random(7);
  while (bytes.size() < size) {
    size_t start = random() % words.size();
    // Copies from a random offset to the end of the words; the size check cuts the last copy so
    // that exactly `size` bytes result.
    for (size_t i = start; i < words.size() && bytes.size() < size; ++i) bytes.push_back(words[i]);
  }
  return bytes;
}

Bytes randomSample(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

Bytes mixedSample(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes text = textSample(4096);
  Bytes bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    // A stretch is 1 to 3000 bytes, with the last cut to what is left.
    size_t stretch = std::min<size_t>(size - bytes.size(), 1 + random() % 3000);
    switch (random() % 5) {
      case 0: {
        size_t start = random() % (text.size() - 1);
        for (size_t i = 0; i < stretch; ++i) bytes.push_back(text[(start + i) % text.size()]);
        break;
      }
      case 1: bytes.insert(bytes.end(), stretch, static_cast<uint8_t>(random())); break;
      case 2: bytes.insert(bytes.end(), stretch, 0x90); break;
      case 3: bytes.insert(bytes.end(), stretch, 0); break;
      default:
        for (size_t i = 0; i < stretch; ++i) bytes.push_back(static_cast<uint8_t>(random()));
    }
  }
  return bytes;
}

std::filesystem::path makeTemporaryFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so the path has to be in a writable string.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pressa::testing
