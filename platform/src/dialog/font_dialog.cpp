// ChooseFont: face, style and size lists, the effects (strikeout, underline, colour) and a sample.
#include <algorithm>
#include <set>
#include <string>

#include "controls/control_util.h"
#include "dialog/commdlg_common.h"
#include "dialog/template_writer.h"

namespace commdlg {

namespace {

// Lets the user choose a font and writes it back to the caller's CHOOSEFONT. ChooseFont checks the
// structure and has the FontDialog gather the face names before any window opens, so that a lack
// of fonts can be reported as an error. While the dialog runs, the controls hold the choice: Read
// turns them into a LOGFONT, quietly for updateSample after each change and with messages for
// collect when OK is pressed. The caller's structure is written only once Read has accepted the
// input.
constexpr int kSample = stc5;
constexpr int kEffectsGroup = grp1;
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The position encodes the style: bit 0 is italic, and 2 or more is bold. init and Read compute
// with these numbers, so the order must stay, and cmb2 must not be sorted.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};

struct NamedColor {
  const char* name;
  COLORREF color;
};
// init stores each colour as item data of cmb4, so color never needs to look at this table. The
// search in init counts to 16 and has to follow any change in length.
const NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},     {"Olive", RGB(128, 128, 0)},
    {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)}, {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)}, {"Red", RGB(255, 0, 0)},     {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},   {"White", RGB(255, 255, 255)},
};

// The flags decide whether the apply and help buttons and the effects group are present. Of the
// combo boxes only the face list is sorted; styles, sizes and colours keep the order in which init
// adds them.
std::vector<uint8_t> fontTemplate(DWORD flags) {
  using dialog::TemplateWriter;
  DWORD simple = CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_HASSTRINGS;
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 13, 54, 264, 147, "Font", 8, "MS Sans Serif");
  t.Item(dialog::kStaticClass, "&Font:", stc1, SS_LEFT, 6, 3, 40, 9)
      .Item(dialog::kComboBoxClass, "", cmb1, simple | CBS_SORT, 6, 13, 94, 54)
      .Item(dialog::kStaticClass, "Font St&yle:", stc2, SS_LEFT, 108, 3, 44, 9)
      .Item(dialog::kComboBoxClass, "", cmb2, simple, 108, 13, 64, 54)
      .Item(dialog::kStaticClass, "&Size:", stc3, SS_LEFT, 179, 3, 30, 9)
      .Item(dialog::kComboBoxClass, "", cmb3, simple, 179, 13, 32, 54)
      .Item(dialog::kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 6, 40, 14)
      .Item(dialog::kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 23, 40, 14);
  if (flags & CF_APPLY) t.Item(dialog::kButtonClass, "&Apply", psh3, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 40, 40, 14);
  if (flags & CF_SHOWHELP) t.Item(dialog::kButtonClass, "&Help", pshHelp, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 57, 40, 14);
  if (flags & CF_EFFECTS) {
    t.Item(dialog::kButtonClass, "Effects", kEffectsGroup, BS_GROUPBOX | WS_GROUP, 6, 72, 84, 64)
        .Item(dialog::kButtonClass, "Stri&keout", chx1, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 82, 49, 10)
        .Item(dialog::kButtonClass, "&Underline", chx2, BS_AUTOCHECKBOX, 10, 94, 51, 10)
        .Item(dialog::kStaticClass, "&Color:", stc4, SS_LEFT, 10, 106, 30, 9)
        .Item(dialog::kComboBoxClass, "", cmb4, CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_BORDER, 10, 116, 74, 100);
  }
  t.Item(dialog::kButtonClass, "Sample", grp2, BS_GROUPBOX | WS_GROUP, 98, 72, 160, 49)
      .Item(dialog::kStaticClass, "AaBbYyZz", kSample, SS_CENTER | SS_NOPREFIX, 104, 88, 149, 24);
  return t.Bytes();
}

// Called once for each font that EnumFonts reports. data points to the pair built in collectFaces:
// the set to fill and the caller's flags. The set drops a face reported twice.
int CALLBACK collectFace(const LOGFONT* font, const TEXTMETRIC* tm, int, LPARAM data) {
  auto* ctx = reinterpret_cast<std::pair<std::set<std::string>*, DWORD>*>(data);
  // A skipped font still returns 1, because 0 would end the enumeration.
  if ((ctx->second & CF_FIXEDPITCHONLY) && (tm->tmPitchAndFamily & 1)) return 1;  // bit 0 set: variable pitch
  ctx->first->insert(font->lfFaceName);
  return 1;
}

// Handles the messages of one dialog run. It keeps the caller's structure by pointer and owns the
// font shown in the sample.
class FontDialog : public Handler {
 public:
  explicit FontDialog(CHOOSEFONT* cf) : cf_(cf) {}

  // Called before the dialog opens; the faces found are kept, and init uses them without
  // enumerating again.
  bool hasFaces() {
    collectFaces();
    return !faces_.empty();
  }

  BOOL Handle(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        init(dlg);
        return TRUE;
      case WM_DESTROY:
        // The font belongs to this object, not to the static control, so it is deleted here.
        // Zeroing the handle prevents a second delete.
        if (sampleFont_) DeleteObject(sampleFont_);
        sampleFont_ = 0;
        return FALSE;
      case WM_CTLCOLOR:
        // The low word of lParam is the control being painted. Only the sample gets the chosen
        // colour; the other controls keep their defaults.
        if (static_cast<HWND>(LOWORD(lParam)) == GetDlgItem(dlg, kSample)) {
          SetTextColor(static_cast<HDC>(wParam), color(dlg));
          SetBkColor(static_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
          return static_cast<BOOL>(PltSysColorBrush(COLOR_WINDOW));
        }
        return FALSE;
      case WM_COMMAND: {
        int code = static_cast<int16_t>(HIWORD(lParam));
        if (wParam == IDOK) {
          // When collect refuses the input it has already shown a message, and the dialog stays
          // open.
          if (collect(dlg)) EndDialog(dlg, IDOK);
          return TRUE;
        }
        if (wParam == IDCANCEL) {
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        }
        // Typing in an edit part counts as well as picking from a list, so the sample follows
        // sizes that are not listed.
        if ((wParam == cmb1 || wParam == cmb2 || wParam == cmb3 || wParam == cmb4) &&
            (code == CBN_SELCHANGE || code == CBN_EDITCHANGE))
          updateSample(dlg);
        if ((wParam == chx1 || wParam == chx2) && code == BN_CLICKED) updateSample(dlg);
        return FALSE;
      }
      default:
        return FALSE;
    }
  }

 private:
  // The caller's printer DC, or 0 when the screen should be used. Both the flag and a handle are
  // needed.
  HDC infoDC() { return (cf_->Flags & CF_PRINTERFONTS) && cf_->hDC ? cf_->hDC : 0; }
  int dpi() {
    HDC dc = infoDC();
    // At least 1, because init divides by this value when it turns a height into points.
    if (dc) return std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    HDC screen = GetDC(0);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    return std::max(1, dpi);
  }

  void collectFaces() {
    faces_.clear();
    // Only a DC obtained here is released below; the printer DC remains the caller's.
    HDC dc = infoDC() ? infoDC() : GetDC(0);
    std::pair<std::set<std::string>*, DWORD> ctx{&faces_, cf_->Flags};
    EnumFonts(dc, nullptr, collectFace, reinterpret_cast<LPARAM>(&ctx));
    if (!infoDC()) ReleaseDC(0, dc);
  }

  void init(HWND dlg) {
    if (faces_.empty()) collectFaces();
    for (const std::string& f : faces_) SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    for (const char* s : kStyles) SendDlgItemMessage(dlg, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (int size : kSizes) {
      // Hides listed sizes outside the limits. A typed size does not pass through here, so Read
      // checks the range again.
      if ((cf_->Flags & CF_LIMITSIZE) && (size < cf_->nSizeMin || size > cf_->nSizeMax)) continue;
      std::string s = std::to_string(size);
      SendDlgItemMessage(dlg, cmb3, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    for (const NamedColor& c : kColors) {
      LRESULT i = SendDlgItemMessage(dlg, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
      // Uses the index that CB_ADDSTRING returned, so the colour stays with its name wherever the
      // item landed.
      SendDlgItemMessage(dlg, cmb4, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(c.color));
    }
    // A colour that is not in the table selects entry 0, Black. The top byte of rgbColors is
    // ignored in the comparison.
    int colorIndex = 0;
    for (int i = 0; i < 16; ++i)
      if (kColors[i].color == (cf_->rgbColors & 0xFFFFFF)) colorIndex = i;
    SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, static_cast<WPARAM>(colorIndex), 0);
    const LOGFONT* lf = cf_->lpLogFont;
    if ((cf_->Flags & CF_INITTOLOGFONTSTRUCT) && lf) {
      SendDlgItemMessage(dlg, cmb1, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lf->lfFaceName));
      // Weight 700 with italic gives 2 + 1 = 3, "Bold Italic". Weights from 600 up count as bold.
      int style = (lf->lfWeight >= 600 ? 2 : 0) + (lf->lfItalic ? 1 : 0);
      SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
      // Either sign of the height is read as a size in pixels: -16 at 96 dots per inch gives 16 *
      // 72 / 96 = 12 points.
      int points = lf->lfHeight < 0 ? MulDiv(-lf->lfHeight, 72, dpi()) : MulDiv(lf->lfHeight, 72, dpi());
      // A height of 0 gives no size, so the field is left as it is.
      if (points > 0) SetDlgItemInt(dlg, cmb3, static_cast<UINT>(points), FALSE);
      CheckDlgButton(dlg, chx1, lf->lfStrikeOut ? 1 : 0);
      CheckDlgButton(dlg, chx2, lf->lfUnderline ? 1 : 0);
    } else {
      // Without a font to start from: the first face, Regular, 10 points.
      SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 0, 0);
      SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, 0, 0);
      SetDlgItemInt(dlg, cmb3, 10, FALSE);
    }
    // Comes after the selection above, which would otherwise fill the face in again.
    if (cf_->Flags & CF_NOFACESEL) SetDlgItemText(dlg, cmb1, "");
    // Comes last because it reads all the controls set above.
    updateSample(dlg);
  }

  COLORREF color(HWND dlg) {
    LRESULT sel = SendDlgItemMessage(dlg, cmb4, CB_GETCURSEL, 0, 0);
    // With nothing selected, the caller's own colour stands.
    if (sel < 0) return cf_->rgbColors;
    return static_cast<COLORREF>(SendDlgItemMessage(dlg, cmb4, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
  }

  // The chosen font from the controls; false (with a message) when the size is not a number in range.
  bool Read(HWND dlg, LOGFONT* lf, int* points, bool quiet) {
    *lf = LOGFONT{};
    std::string face = itemText(dlg, cmb1);
    // The edit part can be empty while a list item is selected; that item's text is then used.
    // Under CF_NOFACESEL an empty face is a valid answer and is left empty.
    if (face.empty() && !(cf_->Flags & CF_NOFACESEL)) {
      int sel = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0));
      if (sel >= 0) {
        char buf[LF_FACESIZE] = {};
        SendDlgItemMessage(dlg, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
        face = buf;
      }
    }
    BOOL ok = FALSE;
    *points = static_cast<int>(GetDlgItemInt(dlg, cmb3, &ok, FALSE));
    // Without CF_LIMITSIZE any whole size from 1 to 999 is accepted, listed or not.
    int lo = (cf_->Flags & CF_LIMITSIZE) ? cf_->nSizeMin : 1, hi = (cf_->Flags & CF_LIMITSIZE) ? cf_->nSizeMax : 999;
    if (!ok || *points < lo || *points > hi) {
      if (!quiet) {
        std::string text = "Size must be between " + std::to_string(lo) + " and " + std::to_string(hi) + " points.";
        MessageBox(dlg, text.c_str(), "Font", MB_OK | MB_ICONEXCLAMATION);
      }
      return false;
    }
    // Without this flag a typed face that was not enumerated is accepted. An empty face passes in
    // either case.
    if ((cf_->Flags & CF_FORCEFONTEXIST) && !face.empty() && !faces_.count(face)) {
      if (!quiet) MessageBox(dlg, "There is no font with that name.\nChoose a font from the list of fonts.", "Font", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    int style = static_cast<int>(SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0));
    // No selected style counts as Regular.
    if (style < 0) style = 0;
    // Negative, meaning character height rather than cell height. 12 points give -16 at 96 dots
    // per inch, and -50 on a printer with 300.
    lf->lfHeight = static_cast<int16_t>(-MulDiv(*points, dpi(), 72));
    // The reverse of the sum in init: 3 gives bold here and italic from bit 0.
    lf->lfWeight = static_cast<int16_t>(style >= 2 ? FW_BOLD : FW_NORMAL);
    lf->lfItalic = (style & 1) ? 1 : 0;
    lf->lfUnderline = IsDlgButtonChecked(dlg, chx2) ? 1 : 0;
    lf->lfStrikeOut = IsDlgButtonChecked(dlg, chx1) ? 1 : 0;
    lf->lfCharSet = ANSI_CHARSET;
    // Cuts a longer typed name to fit the fixed array, terminator included.
    lstrcpyn(lf->lfFaceName, face.c_str(), LF_FACESIZE);
    return true;
  }

  void updateSample(HWND dlg) {
    LOGFONT lf;
    int points;
    // Quiet, because this runs while the user is still typing; a half-entered or invalid size
    // leaves the previous sample in place.
    if (!Read(dlg, &lf, &points, true)) return;
    if (sampleFont_) DeleteObject(sampleFont_);
    // The sample is shown at the screen's resolution.
    HDC screen = GetDC(0);
    // Replaces the height from Read, which may be for the printer: 12 points at 300 dots per inch
    // would be 50 pixels, far too large beside the other controls.
    lf.lfHeight = static_cast<int16_t>(-MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(0, screen);
    sampleFont_ = CreateFontIndirect(&lf);
    SendDlgItemMessage(dlg, kSample, WM_SETFONT, sampleFont_, TRUE);
  }

  // Writes the choice into the caller's structure. Read runs first, so a refused size or face
  // changes nothing there.
  bool collect(HWND dlg) {
    LOGFONT lf;
    int points;
    if (!Read(dlg, &lf, &points, false)) return false;
    if (cf_->lpLogFont) *cf_->lpLogFont = lf;
    // In tenths of a point: 12 is stored as 120.
    cf_->iPointSize = static_cast<int16_t>(points * 10);
    cf_->rgbColors = color(dlg);
    cf_->nFontType = (infoDC() ? PRINTER_FONTTYPE : SCREEN_FONTTYPE) | (lf.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                     (lf.lfItalic ? ITALIC_FONTTYPE : 0);
    if ((cf_->Flags & CF_USESTYLE) && cf_->lpszStyle) {
      int style = static_cast<int>(SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0));
      // The clamp turns a missing selection, -1, into "Regular", as Read does. The copy has no
      // length limit, so the caller's buffer must hold 12 bytes for "Bold Italic" and its
      // terminator.
      lstrcpy(cf_->lpszStyle, kStyles[std::clamp(style, 0, 3)]);
    }
    return true;
  }

  CHOOSEFONT* cf_;
  // Filled by collectFaces; besides feeding the list it is what CF_FORCEFONTEXIST is checked
  // against.
  std::set<std::string> faces_;
  // 0 until the first sample is made, and again after WM_DESTROY.
  HFONT sampleFont_ = 0;
};

}  // namespace

}  // namespace commdlg

PLT_API BOOL ChooseFont(LPCHOOSEFONT cf) {
  if (!cf || !commdlg::checkCall(cf->lStructSize, cf->Flags, CF_ENABLEHOOK, cf->lpfnHook)) return FALSE;
  // Refused before the dialog opens, since no size could satisfy such limits.
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
    commdlg::setError(CFERR_MAXLESSTHANMIN);
    return FALSE;
  }
  // The window calls into this object through run.handler, so it has to live until runDialog
  // returns.
  commdlg::FontDialog handler(cf);
  if (!handler.hasFaces()) {
    commdlg::setError(CFERR_NOFONTS);
    return FALSE;
  }
  commdlg::Run run = commdlg::makeRun(cf->hwndOwner, cf->hInstance, cf->Flags, CF_ENABLETEMPLATE, CF_ENABLETEMPLATEHANDLE,
                                      CF_ENABLEHOOK, cf->lpTemplateName, cf->hInstance, cf->lpfnHook,
                                      reinterpret_cast<LPARAM>(cf));
  run.builtIn = commdlg::fontTemplate(cf->Flags);
  run.handler = &handler;
  return commdlg::runDialog(run) == IDOK;
}
