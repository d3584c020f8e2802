// The texts a driver turns between the program and a server: any bytes a server answers become an
// ANSI text no longer than they are, a binary value's answer text holds no byte that could end or
// split a row, and every ANSI text without NUL comes back from its UTF-8 form unchanged.
#include <cstdint>
#include <string>

#include "row_text.h"
#include "text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (sqldrivers::textFromServer(bytes).size() > size) __builtin_trap();
  std::string answer = sqldrivers::answerText(sqldrivers::Cell(bytes, true));
  if (answer.find_first_of(std::string("\0\t\r\n", 4)) != std::string::npos) __builtin_trap();
  if (!sqldrivers::holdsBytes(bytes) && sqldrivers::textFromServer(sqldrivers::textToServer(bytes)) != bytes)
    __builtin_trap();
  return 0;
}
