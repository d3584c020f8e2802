// Fuzz target: the .ICO / .CUR reader, as icons and cursors of modules are read.
#include <cstddef>
#include <cstdint>

#include "user/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  user::IconImage image;
  for (bool cursor : {false, true}) {
    if (user::parseIconFile(data, size, cursor, &image)) {
      volatile size_t sum = image.colorDib.size() + image.maskDib.size();
      (void)sum;
    }
  }
  return 0;
}
