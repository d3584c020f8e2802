// The parts of a DOS path as the core cuts it: its directory ends at the last "\", "/" or ":".
#pragma once

#include <string>
#include <string_view>

namespace plt {

// Where the file name of the path begins: just after its last "\", "/" or ":" (0 when none).
size_t fileNameStart(std::string_view path);
// The file name of the path without its directory.
std::string fileNameOf(std::string_view path);
// The path without the extension of its file name (from the file name's last "."); a "." in
// the directory is kept.
std::string withoutExtension(std::string_view path);

}  // namespace plt
