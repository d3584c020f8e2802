// The face and size lists of the designer's own font dialog "FontDlg": at most 24 faces of the
// screen and at most 25 sizes of the chosen face (the standard sizes of a scalable face, the
// available ones of a raster face), measured in a twips mapping.
#pragma once

#include <string>
#include <vector>

#include "gdi/types.h"
#include "wintypes.h"

namespace plt::designer {

struct FontFace {
  std::string name;  // at most 31 characters
  BYTE charSet = 0;
};

struct FontSize {
  WORD type = 0;
  int height = 0;  // twips
  int width = 0;
  int points = 0;
  BYTE pitchAndFamily = 0;
};

struct FontLists {
  std::vector<FontFace> faces;
  std::vector<FontSize> sizes;
  int face = 0, size = 0, style = 0;  // the chosen entries and effect bits (1, 2, 4, 8)
  int height = 0, width = 0, points = 0;
};

// The height in twips of a standard size of a scalable face of the pitch and family byte.
int standardSizeHeight(int points, BYTE pitchAndFamily);
// Fills the size list of the face: standard sizes when it is scalable, else its raster sizes.
void listFontSizes(HDC dc, const std::string& face);

}  // namespace plt::designer

// Fills the face and size lists and chooses "Helv" (when present) at 10 points; the point size of
// the chosen size.
PLT_API int _INITFONTLIST(HWND window);
PLT_API int ENUMFUNC(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType, LPARAM mode);
PLT_API BOOL FONTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
