// Helpers of the module table (see module_table.h).
#include "module_table.h"

#include <unistd.h>

#include <cstdlib>

#include "charset.h"

namespace platform {

// Made on the first call, so static objects elsewhere may use it at any stage of start-up. It is
// handed out unlocked: callers take `mutex` themselves before touching `modules`.
ModuleRegistry& moduleRegistry() {
  static ModuleRegistry registry;
  return registry;
}

std::string moduleStem(const char* fileName) {
  std::string name(fileName ? fileName : "");
  size_t separator = name.find_last_of("\\/:");
  if (separator != std::string::npos) name.erase(0, separator + 1);
  // The directory has to go first, or the dot of "C:\X.Y\FOO" would be taken for an extension.
  // Only the last dot counts: "A.B.DLL" gives "A.B", and ".DLL" gives an empty name.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  for (char& c : name) c = char(ansi::toUpper(BYTE(c)));
  return name;
}

std::string programDirectory() {
  static const std::string directory = [] {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return std::string(".");
    std::string exe(path, size_t(length));
    size_t slash = exe.rfind('/');
    // For a program directly in "/", the text before the slash is empty, so the root is named
    // outright.
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
  }();
  return directory;
}

std::string searchFile(const std::vector<std::string>& directories, const char* pathVariable,
                       const std::string& fileName, bool (*accept)(const std::string& path)) {
  std::vector<std::string> all(directories);
  if (const char* list = std::getenv(pathVariable)) {
    std::string rest(list);
    // Empty entries are skipped: "/a::/b" adds "/a" and "/b".
    for (size_t start = 0; start <= rest.size();) {
      size_t colon = rest.find(':', start);
      if (colon == std::string::npos) colon = rest.size();
      if (colon > start) all.push_back(rest.substr(start, colon - start));
      start = colon + 1;
    }
  }
  for (const std::string& directory : all) {
    std::string path = directory + "/" + fileName;
    if (accept(path)) return path;
  }
  return "";
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = char(ansi::toLower(BYTE(c)));
  return text;
}

}  // namespace platform
