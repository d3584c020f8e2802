// Fuzz target for what PLCUSTOM reads from outside: BMP file images of the icon tables and the
// host's style records handed to the Style operations (titles without an end, any style bits).
// The first byte chooses: 0 a BMP image; 1 a style record for the class (second byte) whose
// dialog opens headless and ends at once; anything else, the Flags texts of a style value.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bmp_image.h"
#include "kernel/locked_block.h"
#include "plcustom.h"

namespace {

const ctl::CTLSTYLEPROC kStyles[] = {PLTCHECKBOXSTYLE, PLTRADIOSTYLE, PLTMETERSTYLE, PLTSPINSTYLE,
                                     PLTSTATICSTYLE,   PLTSHADESTYLE, PLTBUTTONSTYLE, PLTCOLORSTYLE, PLTLISTSTYLE};
const ctl::CTLFLAGSPROC kFlags[] = {PLTCHECKBOXFLAGS, PLTRADIOFLAGS,  PLTMETERFLAGS, PLTSPINFLAGS, PLTSTATICFLAGS,
                                    PLTSHADEFLAGS,    PLTBUTTONFLAGS, PLTCOLORFLAGS, PLTTREEFLAGS, PLTLISTFLAGS};

DWORD strToId(LPCSTR text) { return MAKELONG(1, static_cast<WORD>(std::strlen(text))); }
WORD idToStr(WORD id, LPSTR buffer, WORD size) { return static_cast<WORD>(wsprintf(buffer, "%u", id) % size); }

void styleRecord(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const ctl::CTLSTYLEPROC style = kStyles[data[0] % 9];
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kStyleSize);
  std::memcpy(platform::LockedBlock<>(record).get(), data + 1, size - 1 < ctl::kStyleSize ? size - 1 : ctl::kStyleSize);
  style(0, record, strToId, idToStr);
  GlobalFree(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] == 0) {
    plcustom::bmp::Image image;
    if (plcustom::bmp::parseImage(data + 1, size - 1, &image)) {
      HBITMAP bitmap = plcustom::bmp::makeBitmap(image);
      if (bitmap != 0) DeleteObject(bitmap);
    }
  } else if (data[0] == 1) {
    styleRecord(data + 1, size - 1);
  } else {
    DWORD style = 0;
    for (size_t i = 1; i < size && i < 5; ++i) style |= static_cast<DWORD>(data[i]) << (8 * (i - 1));
    char text[160];
    for (ctl::CTLFLAGSPROC flags : kFlags) flags(style, text, static_cast<WORD>(1 + data[0] % sizeof text));
  }
  return 0;
}
