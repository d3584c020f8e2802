// Fuzz target of PLDATE's text readers and writers: the input is a date or time text (cut to 254
// characters as the library reads it) tried in every style, read, converted and added to in
// place. Looks for reads or writes out of bounds; results do not matter.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "pldate.h"

namespace {

constexpr SHORT kDateStyles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 113, 114, 111, 15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  text.resize(std::strlen(text.c_str()));  // a script's text ends at its first zero
  const SHORT amount = size >= 2 ? SHORT(data[0] | data[1] << 8) : 1;
  SHORT a, b, c;
  LONG number;
  char out[32];
  for (SHORT style : kDateStyles) {
    DATETOYMD(text.c_str(), style, &a, &b, &c);
    DATETOHMS(text.c_str(), style, &a, &b, &c);
    DATETOSEC(text.c_str(), style, &number);
    CONVERTDATE(text.c_str(), style, out, 12);
    DATENAME(text.c_str(), style, 7, out);
    for (SHORT part = 0; part <= 10; ++part) {
      DATEPART(text.c_str(), style, part, &a);
      // Only texts that fit the output contract (27 bytes) are changed in place.
      if (text.size() < 27) {
        char inPlace[32] = {};
        std::memcpy(inPlace, text.data(), text.size());
        DATEADD(inPlace, style, part, amount);
      }
    }
  }
  for (SHORT style = 0; style <= 6; ++style) {
    TIMETOHMS(text.c_str(), style, &a, &b, &c);
    TIMETOSEC(text.c_str(), style, &number);
    CONVERTTIME(text.c_str(), style, out, 4);
    if (text.size() < 27) {
      char inPlace[32] = {};
      std::memcpy(inPlace, text.data(), text.size());
      TIMEADD(inPlace, style, 9, amount);
    }
  }
  return 0;
}
