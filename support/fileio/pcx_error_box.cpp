// Texts and box of a failed PCX conversion.
#include "fileio/pcx_error_box.h"

#include "win16.h"

namespace fileio {
namespace {

struct ErrorText {
  SHORT code;
  LPCSTR text;  // at most 59 characters
};

constexpr ErrorText kErrorTexts[] = {
    {-1, "The PCX file cannot be opened."},
    {-2, "The BMP file cannot be created."},
    {-4, "The PCX picture cannot be converted."},
    {-5, "The file is not a PCX file."},
};

}  // namespace

LPCSTR pcxErrorCaption() { return "PCX Conversion"; }

LPCSTR pcxErrorText(SHORT code) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.code == code) return entry.text;
  return nullptr;
}

void showPcxError(SHORT code) {
  if (LPCSTR text = pcxErrorText(code)) MessageBox(0, text, pcxErrorCaption(), MB_OK);
}

}  // namespace fileio
