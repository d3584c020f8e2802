// The compiled resource table of a module, as platform/rescomp writes it:
//   "PRES"  4 bytes magic
//   u16     version (1)
//   u16     entry count
//   entries: type key, name key, u32 data offset (from the table's start), u32 data size
//   key:    u8 0 then u16 ordinal, or u8 1 then u8 length and that many upper-case characters
// followed by the data. All numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace user {

struct ResourceKey {
  bool isName = false;
  uint16_t ordinal = 0;
  std::string name;  // upper case
};

struct ResourceEntry {
  ResourceKey type;
  ResourceKey name;
  uint32_t offset = 0;
  uint32_t size = 0;
};

// Parses and checks a table: every key inside the bytes, every data range inside the table.
// Answers false (entries unspecified) for a malformed table.
bool parseResourceTable(const uint8_t* data, size_t size, std::vector<ResourceEntry>* entries);

// "#123" and MAKEINTRESOURCE(123) give ordinal 123; other names are upper-cased.
ResourceKey keyOf(const char* nameOrId);
bool keyMatches(const ResourceKey& a, const ResourceKey& b);

// Whether a resource table is registered for the module `name` (upper case), other than the
// running program's own.
bool hasLibraryResources(const std::string& name);

}  // namespace user
