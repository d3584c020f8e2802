// Fuzz target of the PCX converter: any bytes as a PCX file, converted in memory. Looks for
// crashes, reads or writes out of bounds, and leaks; the result code does not matter.
#include <cstddef>
#include <cstdint>

#include "../tests/pcx_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pcxtest::MemoryInput input(data, size);
  pcxtest::VectorDibOutput output;
  pcx::convert(input, output);
  return 0;
}
