// PCX conversion speed: a 640 x 480 picture of 256 colours and one of 24 bits, decoded from memory
// into a packed DIB, as PCX2MDIB does for a picture object.
#include <benchmark/benchmark.h>

#include <random>

#include "pcx_builder.h"
#include "pcx_memory.h"

namespace {

// A picture of `planes` planes of 8 bits with runs of 1 to 20 equal bytes.
std::vector<uint8_t> picture(uint8_t planes) {
  pcxtest::PcxBuilder pcx;
  pcx.bitsPerPixel = 8;
  pcx.planes = planes;
  pcx.xMax = 639;
  pcx.yMax = 479;
  pcx.bytesPerLine = 640;
  std::mt19937 random(640480);
  for (size_t left = size_t(640) * 480 * planes; left > 0;) {
    const uint8_t count = uint8_t(std::min<size_t>(left, 1 + random() % 20));
    pcx.run(count, uint8_t(random()));
    left -= count;
  }
  if (planes == 1) pcx.trailingPalette.assign(768, 0x40);
  return pcx.bytes();
}

void convertPicture(benchmark::State& state, uint8_t planes) {
  const std::vector<uint8_t> file = picture(planes);
  for (auto _ : state) {
    pcxtest::MemoryInput input(file);
    pcxtest::VectorDibOutput output;
    if (pcx::convert(input, output) != pcx::kOk) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(output.dib.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_Pcx256Colours(benchmark::State& state) { convertPicture(state, 1); }
void BM_Pcx24Bits(benchmark::State& state) { convertPicture(state, 3); }

}  // namespace

BENCHMARK(BM_Pcx256Colours);
BENCHMARK(BM_Pcx24Bits);
