// Runs python3-dbfread (Debian's, for /usr/bin/python3) over the records of a dBase file, so tests
// check what they wrote with a reader of their own.
#pragma once

#include <cstdio>
#include <string>

namespace peltra_testing {

// Runs `loop` (Python, on one line) once per record `r` of the host file, the records read with
// the given DBF options (for example "encoding='cp850'"); its output, and in *ok whether python3
// ended well.
inline std::string runDbfread(const std::string& file, const std::string& options, const std::string& loop, bool* ok) {
  std::string command = "/usr/bin/python3 -c \"import dbfread\nfor r in dbfread.DBF('" + file + "'" +
                        (options.empty() ? "" : ", " + options) + "): " + loop + "\" 2>&1";
  std::string out;
  *ok = false;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  *ok = pclose(pipe) == 0;
  return out;
}

}  // namespace peltra_testing
