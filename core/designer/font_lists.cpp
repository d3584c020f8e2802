// The font dialog's face and size lists (see font_lists.h).
#include "designer/font_lists.h"

#include <cstdio>
#include <cstring>

#include "designer/designer_state.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Lists the faces and sizes that a font dialog offers and records what the user picks. The lists
// and the chosen entries live in the designer state, shared by the enumeration callback, the setup
// routine and the dialog procedure. _INITFONTLIST resets and fills them and must run before the
// dialog opens, because FONTDLGPROC fills its face list from what it finds there. ENUMFUNC
// collects faces or sizes according to the mode passed as its last argument, and a face change in
// the dialog runs the size enumeration again.
constexpr size_t kMostFaces = 24, kMostSizes = 25;
constexpr int kStandardPoints[kMostSizes] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20,
                                             22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80};
enum EnumMode : LPARAM { kFaces = 0, kScalableSizes = 1, kRasterSizes = 2 };
constexpr int kFaceList = 201, kSizeList = 202, kPlain = 250;
constexpr int kStyleBoxes[4] = {251, 252, 254, 258};

FontLists& lists() { return state().fontLists; }

// A display context of the window mapped to twips.
class TwipsContext {
 public:
  // Maps 1440 logical units to one inch of device pixels, so text metrics read through this
  // context are in twips: at 96 dpi a pixel is 15 units. The mapping mode comes first because the
  // extents only take effect in a scalable mode.
  explicit TwipsContext(HWND window) : window_(window), dc_(GetDC(window)) {
    SetMapMode(dc_, MM_ANISOTROPIC);
    SetWindowExt(dc_, 1440, 1440);
    SetViewportExt(dc_, GetDeviceCaps(dc_, LOGPIXELSX), GetDeviceCaps(dc_, LOGPIXELSY));
  }
  ~TwipsContext() { ReleaseDC(window_, dc_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The dialog uses the list position as an index into the sizes, so both must keep the same order.
void fillSizeList(HWND dialog) {
  HWND list = GetDlgItem(dialog, kSizeList);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  for (const FontSize& size : lists().sizes) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", size.points);
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// Each box id is 250 plus its bit value, so style 5 checks 251 and 254; the plain box is checked
// only when no bit is set.
void showStyle(HWND dialog, int style) {
  CheckDlgButton(dialog, kPlain, style == 0 ? 1 : 0);
  for (int bit = 0; bit < 4; ++bit) CheckDlgButton(dialog, kStyleBoxes[bit], (style >> bit) & 1);
}

}  // namespace

namespace plt::designer {

// A point is 20 twips, and the family bits add an allowance that grows with the size: 12 points
// give 240 + 60 = 300 with bit 0x20, but 240 + 45 = 285 with 0x10 alone. The 0x20 test comes
// first, so a byte of 0x30 takes the larger allowance.
int standardSizeHeight(int points, BYTE pitchAndFamily) {
  int height = 20 * points;
  if (pitchAndFamily & 0x20) {
    height += points < 8 ? 20 : points <= 10 ? 40 : points < 14 ? 60 : points <= 32 ? 80 : points <= 48 ? 120 : 200;
  } else if (pitchAndFamily & (0x10 | 0x40)) {
    height += points < 8 ? 20 : points <= 10 ? 40 : points <= 24 ? 45 : points <= 32 ? 60 : points <= 48 ? 90 : 120;
  }
  return height;
}

// The first pass skips raster fonts, so an empty list after it means the face has no scalable font
// and the second pass is needed.
void listFontSizes(HDC dc, const std::string& face) {
  lists().sizes.clear();
  EnumFonts(dc, face.c_str(), ENUMFUNC, kScalableSizes);
  if (lists().sizes.empty()) EnumFonts(dc, face.c_str(), ENUMFUNC, kRasterSizes);
}

}  // namespace plt::designer

PLT_API int ENUMFUNC(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType, LPARAM mode) {
  PLT_ENTRY(0);
  FontLists& l = lists();
  bool raster = (fontType & RASTER_FONTTYPE) != 0;
  // Adding 10 before dividing rounds to the nearest point: 195 twips without leading give 205 / 20
  // = 10.
  int points = (metrics->tmHeight - metrics->tmInternalLeading + 10) / 20;
  switch (mode) {
    case kFaces: {
      // Returning 0 ends the enumeration, returning 1 asks for the next font.
      if (l.faces.size() >= kMostFaces) return 0;
      for (const FontFace& face : l.faces)
        if (lstrcmpi(face.name.c_str(), font->lfFaceName) == 0) return 1;
      l.faces.push_back(FontFace{std::string(font->lfFaceName, strnlen(font->lfFaceName, 31)), font->lfCharSet});
      return 1;
    }
    case kScalableSizes:
      if (raster) return 1;
      // The first scalable font fills the list completely, so the next one stops the enumeration
      // here.
      if (l.sizes.size() >= kMostSizes) return 0;
      l.sizes.clear();
      for (int standard : kStandardPoints)
        l.sizes.push_back(FontSize{static_cast<WORD>(fontType), standardSizeHeight(standard, font->lfPitchAndFamily), 0,
                                   standard, font->lfPitchAndFamily});
      return 1;
    case kRasterSizes: {
      if (!raster) return 1;
      FontSize size{static_cast<WORD>(fontType), metrics->tmHeight, metrics->tmAveCharWidth, points, font->lfPitchAndFamily};
      for (FontSize& listed : l.sizes) {
        if (listed.points != points) continue;
        // A point size is listed once; a later font of another type replaces the entry, one of the
        // same type is ignored.
        if (listed.type != size.type) listed = size;
        return 1;
      }
      if (l.sizes.size() >= kMostSizes) return 0;
      l.sizes.push_back(size);
      return 1;
    }
    default: return 0;
  }
}

PLT_API int _INITFONTLIST(HWND window) {
  PLT_ENTRY(0);
  FontLists& l = lists();
  l = FontLists{};
  TwipsContext dc(window);
  EnumFonts(dc.get(), nullptr, ENUMFUNC, kFaces);
  // Without a match the index stays 0, the first face.
  for (size_t i = 0; i < l.faces.size(); ++i)
    if (lstrcmpi(l.faces[i].name.c_str(), "Helv") == 0) l.face = static_cast<int>(i);
  if (!l.faces.empty()) listFontSizes(dc.get(), l.faces[static_cast<size_t>(l.face)].name);
  for (size_t i = 0; i < l.sizes.size(); ++i) {
    if (l.sizes[i].points == 10) {
      l.size = static_cast<int>(i);
      break;
    }
  }
  if (l.sizes.empty()) return 0;
  const FontSize& chosen = l.sizes[static_cast<size_t>(l.size)];
  l.height = chosen.height;
  l.width = chosen.width;
  l.points = chosen.points;
  return l.points;
}

PLT_API BOOL FONTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  FontLists& l = lists();
  // The working copy of the effect bits; the boxes change only this, and the chosen style takes it
  // over on OK.
  int& style = state().fontDialogStyle;
  if (message == WM_INITDIALOG) {
    HWND faces = GetDlgItem(dialog, kFaceList);
    for (const FontFace& face : l.faces) SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.name.c_str()));
    SendMessage(faces, CB_SETCURSEL, static_cast<WPARAM>(l.face), 0);
    fillSizeList(dialog);
    SendDlgItemMessage(dialog, kSizeList, CB_SETCURSEL, static_cast<WPARAM>(l.size), 0);
    style = l.style;
    showStyle(dialog, style);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kFaceList: {
      if (HIWORD(lParam) != CBN_SELCHANGE) return TRUE;
      LRESULT face = SendDlgItemMessage(dialog, kFaceList, CB_GETCURSEL, 0, 0);
      // A negative index means that nothing is selected.
      if (face < 0 || static_cast<size_t>(face) >= l.faces.size()) return TRUE;
      TwipsContext dc(dialog);
      listFontSizes(dc.get(), l.faces[static_cast<size_t>(face)].name);
      fillSizeList(dialog);
      // The old position may not exist in the new list, so the first size is selected.
      SendDlgItemMessage(dialog, kSizeList, CB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case kPlain:
      style = 0;
      showStyle(dialog, style);
      return TRUE;
    case 251: case 252: case 254: case 258:
      // The id minus 250 is the bit itself, so 254 toggles bit 4.
      style ^= static_cast<int>(wParam) - kPlain;
      showStyle(dialog, style);
      return TRUE;
    case IDOK: {
      LRESULT face = SendDlgItemMessage(dialog, kFaceList, CB_GETCURSEL, 0, 0);
      LRESULT size = SendDlgItemMessage(dialog, kSizeList, CB_GETCURSEL, 0, 0);
      // The dialog stays open until both lists have a selection.
      if (face < 0 || size < 0) {
        MessageBox(dialog, face < 0 ? "No font selected" : "No size selected", "Select Font", MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
      }
      l.face = static_cast<int>(face);
      l.size = static_cast<int>(size);
      l.style = style;
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}
