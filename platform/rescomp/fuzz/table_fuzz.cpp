// Fuzz target: the reader of compiled resource tables, and string lookups through a registered one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "user.h"
#include "user/resource_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<user::ResourceEntry> entries;
  if (!user::parseResourceTable(data, size, &entries)) return 0;
  std::vector<uint8_t> copy(data, data + size);
  if (PltRegisterResources("FUZZ", copy.data(), copy.size(), TRUE)) {
    char buffer[300];
    for (UINT id : {0u, 1u, 15u, 16u, 100u, 4000u}) LoadString(0, id, buffer, sizeof buffer);
    FindResource(0, MAKEINTRESOURCE(1), RT_MENU);
    PltUnregisterResources(copy.data());
  }
  return 0;
}
