// Fuzz target of the script compiler's source reader and parser: any bytes as a .PLS source.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pls_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pltcomp::compileSource(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
