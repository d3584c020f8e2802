// Fuzz target of the script compiler on long, deeply nested sources grown from short inputs.
// The input is a repeat count (two bytes, little-endian, at most 5,000) and then up to five parts
// separated by byte 1: head, opening, middle, closing, tail. The source is the head, the opening
// repeated, the middle, the closing repeated, and the tail ("SUB A()\n" \1 "IF 1 THEN\n" \1 ...).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pls_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t times = (data[0] | static_cast<size_t>(data[1]) << 8) % 5001;
  std::vector<std::string> parts(1);
  for (size_t k = 2; k < size; ++k) {
    if (data[k] == 1 && parts.size() < 5) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[k]);
    }
  }
  parts.resize(5);
  std::string source = parts[0];
  for (size_t k = 0; k < times; ++k) source += parts[1];
  source += parts[2];
  for (size_t k = 0; k < times; ++k) source += parts[3];
  source += parts[4];
  pltcomp::compileSource(source);
  return 0;
}
