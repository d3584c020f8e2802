// The rewriting of host variables :HVn into PostgreSQL's $n over any statement text: quotes,
// comments and casts that do not end, huge numbers.
#include <cstdint>
#include <string>

#include "pg/pg_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t highest = 0;
  std::string text = pgdriver::withNumberedParameters(std::string(reinterpret_cast<const char*>(data), size), highest);
  if (highest > 100000) __builtin_trap();
  return 0;
}
