// The parts of a DOS path (see path_names.h).
#include "model/path_names.h"

namespace plt {

// Splits DOS paths by position: the name and extension cuts below both start from the index found
// here.
size_t fileNameStart(std::string_view path) {
  size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string fileNameOf(std::string_view path) { return std::string(path.substr(fileNameStart(path))); }

std::string withoutExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  // In "A.B\FILE" the dot at 1 lies before the name at 4, so nothing is cut.
  if (dot != std::string_view::npos && dot >= fileNameStart(path)) path = path.substr(0, dot);
  return std::string(path);
}

}  // namespace plt
