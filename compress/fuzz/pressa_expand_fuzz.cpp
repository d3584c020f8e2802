// Fuzz target over the PRESSA expander: the input's first byte chooses the method, the memory plan,
// the piece size and a password; the rest is expanded as a compressed body. Any result code is
// fine; a crash, a hang or a sanitizer report is not. The same bytes are then compressed and
// expanded again, which must give them back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pressa_engine.h"

namespace {

struct Collected {
  std::vector<uint8_t> bytes;
  static uint16_t receive(void* context, const uint8_t* data, uint16_t length) {
    if (length == 0) std::abort();  // the engine never delivers an empty block
    auto* self = static_cast<Collected*>(context);
    self->bytes.insert(self->bytes.end(), data, data + length);
    return length;
  }
};

struct Planned {
  explicit Planned(bool smallest)
      : work(smallest ? 6144 : 18432), output(smallest ? 10240 : 27648), tables(40978) {
    pressa::EngineMemoryPlan plan;
    plan.offered = 3;
    engine.PlanMemory(plan);
    plan.blocks[0] = {work.data(), static_cast<uint16_t>(work.size()), 0, 0};
    plan.blocks[1] = {output.data(), static_cast<uint16_t>(output.size()), 0, 0};
    plan.blocks[2] = {tables.data(), static_cast<uint16_t>(tables.size()), 0, 0};
    if (engine.PlanMemory(plan) != pressa::ENGINE_OK) std::abort();
  }
  std::vector<uint8_t> work, output, tables;
  pressa::PressaEngine engine;
};

int run(pressa::PressaEngine& engine, bool expand, int16_t method, const char* password, const uint8_t* data,
        size_t size, size_t piece, Collected& out) {
  pressa::EngineParams params{method, password};
  int result = expand ? engine.ExpandInit(params, Collected::receive, &out)
                      : engine.CompressInit(params, Collected::receive, &out);
  if (result != pressa::ENGINE_OK) std::abort();
  for (size_t offset = 0; offset < size; offset += piece) {
    auto length = static_cast<uint16_t>(size - offset < piece ? size - offset : piece);
    int data_result = expand ? engine.ExpandData(data + offset, length) : engine.CompressData(data + offset, length);
    if (data_result != pressa::ENGINE_OK) std::abort();  // damage is reported at finish only
  }
  return expand ? engine.ExpandFinish() : engine.CompressFinish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  static const int16_t kMethods[] = {3, 1, 2, 3};
  const int16_t method = kMethods[choice & 3];
  const bool smallest = choice & 0x04;
  static const size_t kPieces[] = {1, 3, 64, 4096};
  const size_t piece = kPieces[(choice >> 3) & 3];
  const char* password = (choice & 0x20) ? "K3Y" : "";
  ++data;
  --size;

  static Planned small(true), usual(false);
  pressa::PressaEngine& engine = smallest ? small.engine : usual.engine;

  Collected expanded;
  int result = run(engine, true, method, password, data, size, piece, expanded);
  if (result != pressa::ENGINE_OK && result != pressa::ENGINE_STREAM_ERROR) std::abort();

  Collected packed, restored;
  if (run(engine, false, method, password, data, size, piece, packed) != pressa::ENGINE_OK) std::abort();
  if (run(engine, true, method, password, packed.bytes.data(), packed.bytes.size(), 65535, restored) !=
      pressa::ENGINE_OK)
    std::abort();
  if (restored.bytes != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
