// The resource compiler: turns a resource script into the compiled table that a module carries
// (layout in platform/src/user/resource_table.h; format of the script in README.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct Result {
  bool ok = false;
  std::string error;                // "script.rc:12: message" when !ok
  std::vector<uint8_t> table;       // the compiled table
  std::vector<std::string> inputs;  // files read besides the script (for the build's dependencies)
};

// text is the script; baseDir is where its image files lie; name is used in error messages.
Result compile(const std::string& text, const std::string& baseDir, const std::string& name);

// The C++ source that carries the table into a module and registers it when the module loads.
std::string generateSource(const std::vector<uint8_t>& table, const std::string& moduleName, bool isProgram);

}  // namespace rescomp
