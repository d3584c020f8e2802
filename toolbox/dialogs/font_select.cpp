// The font selection dialog (see pltdll/dialogs.h): faces and sizes of the owner's screen or of
// the default printer, style boxes, and the chosen LOGFONT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/startup.h"
#include "dialogs/list_items.h"
#include "pltdll/dialogs.h"
#include "win16.h"

namespace {

// Lets the user pick a face, size and styles, and turns the choice into a LOGFONT. Choosing the
// screen or printer refills the faces; a selected face then refills the sizes, and a selected size
// fills the edit that is read on OK. ENUMTHEFONTS collects the fonts for both lists. Everything
// meets in one shared state object, so DLGFONTSELECT must set the owner and FONTSELECT the dialog
// handle before a list is filled. On OK the font is built from the controls and handed to the
// caller after the dialog has closed.
constexpr int kFaceList = 600, kFaceEdit = 601, kSizeList = 602, kSizeEdit = 603;
constexpr int kBold = 604, kItalic = 605, kUnderline = 606, kStrikeout = 608, kPrinterFonts = 609;
constexpr int kOk = 100, kCancel = 2;
constexpr int kFaceField = 29;
constexpr int kFaceNameLimit = 30;
constexpr int kStandardSizes[] = {6, 8, 10, 12, 14, 16, 18, 20, 24, 32, 40};
constexpr WORD kRasterFont = 1;
constexpr int kCanScaleRaster = 0x4000;
constexpr int kStyleCapabilities[][2] = {{kBold, 0x0200}, {kItalic, 0x0400}, {kUnderline, 0x0800}, {kStrikeout, 0x1000}};

struct FontEntry {
  WORD type;
  LOGFONT font;
  TEXTMETRIC metrics;
};

struct FontList {
  std::vector<FontEntry> entries;
};

// One size of the size list: its text and the entry of the face that has it (-1 for a standard
// size of a scalable face), in the order shown.
struct SizeItem {
  double points;
  int entry;
};

// The dialog's state, one for the library: one font dialog is open at a time.
struct FontDialog {
  HWND owner = 0;
  HWND dialog = 0;
  FontList faces;
  FontList sizes;
  // Runs parallel to the size list box: an index in one is an index in the other.
  std::vector<SizeItem> sizeItems;
  int textCaps = 0;
  int pixelsY = 96;
  LOGFONT result{};
  WORD resultType = 0;
  bool chosen = false;
};
FontDialog state;

bool printerFonts() { return IsDlgButtonChecked(state.dialog, kPrinterFonts) != 0; }

// The context of the enumeration, released or deleted by `done`.
HDC enumerationContext() {
  HDC dc = printerFonts() ? PRINTERGETIC() : GetDC(state.owner);
  if (dc == 0) return 0;
  // Window and viewport extents are equal, so a logical unit is one device pixel and the font
  // metrics can be divided by pixelsY.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, LOGPIXELSX));
  SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, LOGPIXELSX));
  state.textCaps = GetDeviceCaps(dc, TEXTCAPS);
  state.pixelsY = GetDeviceCaps(dc, LOGPIXELSY);
  return dc;
}

// Reads the printer box again to tell the kind of context, so the box must not change between
// enumerationContext and here.
void done(HDC dc) {
  if (printerFonts()) DeleteDC(dc);
  else ReleaseDC(state.owner, dc);
}

// With the printer the style boxes follow its capabilities and the styles its fonts carry.
void enableStyles(const FontList& list) {
  bool printer = printerFonts();
  for (const auto& [box, capability] : kStyleCapabilities) {
    // On the screen every style is allowed. On a printer a box is enabled by the device's
    // capability or by any listed font that already has the style.
    bool on = !printer || (state.textCaps & capability) != 0;
    for (const FontEntry& e : list.entries) {
      if (!printer) break;
      on = on || (box == kBold && e.font.lfWeight >= FW_BOLD) || (box == kItalic && e.font.lfItalic) ||
           (box == kUnderline && e.font.lfUnderline) || (box == kStrikeout && e.font.lfStrikeOut);
    }
    EnableWindow(GetDlgItem(state.dialog, box), on);
  }
}

// Gives at most two decimals without trailing zeros: 10.00 becomes "10", 10.50 becomes "10.5". The
// decimal point stops the loop, so the zero of 10 survives.
std::string sizeText(double points) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", points);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

// Judged by the first enumerated entry alone: a face that is not raster scales, a raster face only
// if the device can scale it. With no entries the standard sizes are offered.
bool scalable() {
  return state.sizes.entries.empty() || (state.sizes.entries.front().type & kRasterFont) == 0 ||
         (state.textCaps & kCanScaleRaster) != 0;
}

void listSizes() {
  HWND list = GetDlgItem(state.dialog, kSizeList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  state.sizes.entries.clear();
  state.sizeItems.clear();
  char face[kFaceField + 1] = {};
  if (!LISTGETTEXT(GetDlgItem(state.dialog, kFaceList), face, sizeof face, 0)) return;
  std::string name = face;
  // Removes the blanks LISTGETTEXT pads with, so that EnumFonts gets the bare face name; if all
  // are blanks, npos + 1 is 0 and the name becomes empty.
  name.erase(name.find_last_not_of(' ') + 1);
  HDC dc = enumerationContext();
  if (dc == 0) return;
  EnumFonts(dc, name.c_str(), reinterpret_cast<FONTENUMPROC>(ENUMTHEFONTS), reinterpret_cast<LPARAM>(&state.sizes));
  bool printer = printerFonts();
  if (!scalable()) {
    for (size_t i = 0; i < state.sizes.entries.size(); ++i) {
      const TEXTMETRIC& m = state.sizes.entries[i].metrics;
      // A height of 16 with internal leading 3 at 96 pixels per inch is 13 * 72 / 96 = 9.75,
      // rounded to 10 points.
      double points = MulDiv(m.tmHeight - m.tmInternalLeading, 72, state.pixelsY);
      // Printer sizes are rounded to quarter points: 43 pixels at 300 per inch are 10.32, times 4
      // plus 0.5 is 41.78, cut to 41, which gives 10.25.
      if (printer) points = static_cast<int>((m.tmHeight - m.tmInternalLeading) * 72.0 / state.pixelsY * 4 + 0.5) / 4.0;
      size_t at = 0;
      while (at < state.sizeItems.size() && state.sizeItems[at].points < points) ++at;
      // Sizes are kept ascending and a repeated size is dropped, so the first font enumerated with
      // it is the one used.
      if (at < state.sizeItems.size() && state.sizeItems[at].points == points) continue;
      state.sizeItems.insert(state.sizeItems.begin() + static_cast<long>(at), SizeItem{points, static_cast<int>(i)});
    }
  } else {
    for (int size : kStandardSizes) state.sizeItems.push_back(SizeItem{static_cast<double>(size), -1});
  }
  for (const SizeItem& item : state.sizeItems) {
    // The strings must stand in the order of sizeItems, because buildFont uses the selected index
    // on that vector.
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sizeText(item.points).c_str()));
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // Printer styles depend on the selected face, so they are set here for each face; for the screen
  // listFaces sets them once.
  if (printer) enableStyles(state.sizes);
  done(dc);
}

void showSelectedSize() {
  char size[16] = {};
  LISTGETTEXT(GetDlgItem(state.dialog, kSizeList), size, sizeof size, 0);
  std::string text = size;
  text.erase(text.find_last_not_of(' ') + 1);
  SetDlgItemText(state.dialog, kSizeEdit, text.c_str());
}

void showSelectedFace() {
  char face[kFaceField + 1] = {};
  LISTGETTEXT(GetDlgItem(state.dialog, kFaceList), face, sizeof face, 0);
  SetDlgItemText(state.dialog, kFaceEdit, face);
  // The sizes must be listed before the selected one can be shown.
  listSizes();
  showSelectedSize();
}

void listFaces() {
  HWND list = GetDlgItem(state.dialog, kFaceList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  state.faces.entries.clear();
  HDC dc = enumerationContext();
  if (dc != 0) {
    // Without a face name EnumFonts reports one font for each face, and repeated names are
    // filtered out below.
    EnumFonts(dc, nullptr, reinterpret_cast<FONTENUMPROC>(ENUMTHEFONTS), reinterpret_cast<LPARAM>(&state.faces));
    std::vector<std::string> seen;
    for (const FontEntry& e : state.faces.entries) {
      std::string face(e.font.lfFaceName, strnlen(e.font.lfFaceName, LF_FACESIZE));
      bool known = false;
      for (const std::string& s : seen) known = known || s == face;
      if (known) continue;
      seen.push_back(face);
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    }
    if (!printerFonts()) enableStyles(state.faces);
    done(dc);
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // LB_SETCURSEL sends no selection notification, so the dependent size list and edits are
  // refreshed by this call.
  showSelectedFace();
}

void toggle(int box) { CheckDlgButton(state.dialog, box, IsDlgButtonChecked(state.dialog, box) ? 0 : 1); }

// The font of the choice; false without a selected size.
bool buildFont() {
  LRESULT selected = SendMessage(GetDlgItem(state.dialog, kSizeList), LB_GETCURSEL, 0, 0);
  // The entries are tested too, since standard sizes are listed even when no font was enumerated,
  // and the code below needs a first entry.
  if (selected == LB_ERR || selected >= static_cast<LRESULT>(state.sizeItems.size()) || state.sizes.entries.empty()) {
    return false;
  }
  bool canScale = scalable();
  const FontEntry& chosen = canScale || state.sizeItems[selected].entry < 0 ? state.sizes.entries.front()
                                                                           : state.sizes.entries[state.sizeItems[selected].entry];
  LOGFONT font = chosen.font;
  WORD type = chosen.type;
  // For a scalable face the first entry is only a base: its styles are reset, so the boxes alone
  // decide them. A raster font keeps the styles it was enumerated with.
  if (canScale) {
    font.lfEscapement = font.lfOrientation = 0;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    font.lfCharSet = 255;
    font.lfOutPrecision = font.lfClipPrecision = 0;
    font.lfQuality = 1;
    char face[kFaceNameLimit + 1] = {};
    LISTGETTEXT(GetDlgItem(state.dialog, kFaceList), face, sizeof face, 0);
    std::string name = face;
    name.erase(name.find_last_not_of(' ') + 1);
    std::memset(font.lfFaceName, 0, LF_FACESIZE);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed field, which keeps the
    // terminator.
    name.copy(font.lfFaceName, std::min<size_t>(name.size(), LF_FACESIZE - 1));
  }
  char typed[16] = {};
  GetDlgItemText(state.dialog, kSizeEdit, typed, sizeof typed);
  int n = std::atoi(typed);
  int m = static_cast<int>(state.sizeItems[selected].points);
  // A raster font keeps its enumerated height unless another whole size was typed; "10.5" reads as
  // 10 and matches a listed 10.5 cut to 10.
  if ((n != 0 && n != m) || canScale) {
    HDC screen = GetDC(state.dialog);
    // Points become screen pixels: 12 points at 96 per inch give 16.
    font.lfHeight = static_cast<int16_t>(MulDiv(n, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(state.dialog, screen);
    // A width of 0 lets the font mapper choose one that suits the new height.
    if (canScale) font.lfWidth = 0;
  }
  // The boxes only add styles; an unchecked box does not remove a raster font's own.
  if (IsDlgButtonChecked(state.dialog, kBold)) font.lfWeight = FW_BOLD;
  if (IsDlgButtonChecked(state.dialog, kUnderline)) font.lfUnderline = 1;
  if (IsDlgButtonChecked(state.dialog, kItalic)) font.lfItalic = 1;
  if (IsDlgButtonChecked(state.dialog, kStrikeout)) font.lfStrikeOut = 1;
  state.result = font;
  state.resultType = type;
  return true;
}

}  // namespace

// Copies each font, as the pointers hold only during the callback. Returning 0 stops the
// enumeration, and running out of memory does the same instead of throwing through the caller.
PLT_API int ENUMTHEFONTS(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType, LPARAM data) {
  auto* list = reinterpret_cast<FontList*>(data);
  if (list == nullptr || font == nullptr || metrics == nullptr) return 0;
  try {
    list->entries.push_back(FontEntry{static_cast<WORD>(fontType), *font, *metrics});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

PLT_API BOOL FONTSELECT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      state.dialog = dialog;
      state.faces.entries.clear();
      state.sizes.entries.clear();
      listFaces();
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kFaceList:
          if (HIWORD(lParam) == LBN_SELCHANGE) showSelectedFace();
          return TRUE;
        case kSizeList:
          if (HIWORD(lParam) == LBN_SELCHANGE) showSelectedSize();
          return TRUE;
        case kBold: case kItalic: case kUnderline: case kStrikeout:
          toggle(static_cast<int>(wParam));
          return TRUE;
        case kPrinterFonts:
          // The box must change before listFaces, which reads it to choose between screen and
          // printer.
          toggle(kPrinterFonts);
          SetDlgItemText(dialog, kFaceEdit, "");
          SetDlgItemText(dialog, kSizeEdit, "");
          listFaces();
          return TRUE;
        case kOk:
          state.chosen = buildFont();
          EndDialog(dialog, 1);
          return TRUE;
        case kCancel:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

PLT_API SHORT DLGFONTSELECT(HWND owner, LOGFONT* font, LPWORD fontType) {
  if (pltdll::libraryInstance() == 0 || font == nullptr) return 0;
  state.owner = owner;
  state.chosen = false;
  int answer = DialogBox(pltdll::libraryInstance(), "FONT", owner, FONTSELECT);
  state.faces.entries.clear();
  state.sizes.entries.clear();
  state.sizeItems.clear();
  if (answer != 1) return 0;
  // An answer of 1 means OK was pressed; the font and type are written only if buildFont
  // succeeded.
  if (state.chosen) {
    *font = state.result;
    if (fontType != nullptr) *fontType = state.resultType;
  }
  return 1;
}
