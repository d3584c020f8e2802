// Reads random bytes as a text file line by line, as ReadLine$ and PrintFile do: every line must
// stay within 255 characters without an LF in it, and the reading must come to an end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "forms/paint/text_file_lines.h"
#include "win16.h"

using namespace plt::forms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/plt_text_lines_fuzz_" + std::to_string(getpid()) + ".txt";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
  std::string dosName = "Z:" + path;
  for (bool endAt255 : {false, true}) {
    HFILE file = _lopen(dosName.c_str(), OF_READ);
    if (file == HFILE_ERROR) std::abort();
    // Each line read takes at least one byte or ends the reading.
    for (size_t lines = 0;; ++lines) {
      if (lines > size + 1) std::abort();
      plt::forms::TextLine line = plt::forms::readTextLine(file, endAt255);
      if (line.text.size() > plt::forms::kTextLineLimit || line.text.find('\n') != std::string::npos) std::abort();
      if (line.end != plt::forms::LineEnd::kNewline) break;
    }
    _lclose(file);
  }
  return 0;
}
