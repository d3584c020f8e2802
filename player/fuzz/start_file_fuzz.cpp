// Fuzz target: any command line through the player's start-file rules. The chosen name always fits
// its 80-byte field and the rules never read outside the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../start_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\0'));
  bool helper = size > 0 && (data[0] & 1) != 0;
  view::HASDEBUGSWITCH(line);
  std::string name = view::chooseStartName(line, helper);
  if (name.empty() || name.size() >= view::kStartNameWidth) std::abort();
  view::StartFileSystem system;
  system.exists = [](const std::string& n) { return n.size() % 2 == 0; };
  system.firstFormOfPack = [](const std::string& n) { return n.size() % 3 == 0 ? n : std::string(); };
  system.fullPath = [](const std::string& n) { return n; };
  view::checkStartFile(name, system);
  return 0;
}
