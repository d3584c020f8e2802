// The style dialogs of the check box, radio, meter, spin, static, shade and push button: one
// protocol (title, optional id field, the three window-style check boxes) with each class's own
// radio buttons and check boxes for its low-word style bits.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Window property that carries the parameter handle from WM_INITDIALOG to storeStyle; WM_DESTROY
// removes it.
constexpr LPCSTR kParamProperty = "Param";
constexpr int kTitleEdit = 101;
constexpr int kIdEdit = 102;
constexpr int kTabStopCheck = 107;
constexpr int kDisabledCheck = 108;
constexpr int kGroupCheck = 109;
constexpr int kCustomColourCheck = 154;

struct HighBit {
  int check;
  DWORD bit;
};
constexpr HighBit kHighBits[] = {
    {kTabStopCheck, WS_TABSTOP}, {kDisabledCheck, WS_DISABLED}, {kGroupCheck, WS_GROUP}};

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }
void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? 1 : 0); }
// Checks the first choice whose condition holds, the last one when none does.
void choose(HWND dialog, std::initializer_list<std::pair<int, bool>> choices) {
  int chosen = 0;
  // The id is taken before its condition is tested, so running off the end leaves the last one
  // chosen. Callers therefore put their default last with a plain true, and earlier entries win
  // when several style bits are set.
  for (const auto& [id, condition] : choices) {
    chosen = id;
    if (condition) break;
  }
  // Only the chosen button is set and none is cleared, which suits a dialog that has just been
  // created.
  check(dialog, chosen, true);
}

// One dialog's variations on the common protocol. `show` and `rebuild` are a pair: show turns the
// low style word into control states at start, rebuild turns them back on OK. A bit that rebuild
// does not produce is lost from the low word, so a new style bit has to be added to both.
struct StyleDialog {
  bool standardLabels;     // labels are standard statics, painted on the grey brush
  bool transparentLabels;  // the spin dialog's labels draw without a background
  bool idField;
  bool customColours;      // the template has the "Custom colors" check box
  void (*show)(HWND dialog, WORD style);
  WORD (*rebuild)(HWND dialog);
};

void showCheckBox(HWND d, WORD s) {
  // Types other than 3 all show as button 103, which rebuildCheckBox stores as 2.
  choose(d, {{104, (s & PCB_TYPEMASK) == 3}, {103, true}});
  choose(d, {{106, (s & CB_1) != 0}, {105, true}});
  check(d, 110, (s & PCB_LEFTTEXT) != 0);
}
WORD rebuildCheckBox(HWND d) {
  WORD s = checked(d, 104) ? 3 : 2;
  if (checked(d, 106)) s |= CB_1;
  if (checked(d, 110)) s |= PCB_LEFTTEXT;
  return s;
}

void showRadio(HWND d, WORD s) {
  // As with the check box, only one type is told apart: 9 selects button 104, and the rest show as
  // 103 and are stored as 4.
  choose(d, {{104, (s & PCB_TYPEMASK) == 9}, {103, true}});
  choose(d, {{106, (s & RB_1) != 0}, {105, true}});
  check(d, 110, (s & PCB_LEFTTEXT) != 0);
}
WORD rebuildRadio(HWND d) {
  WORD s = checked(d, 104) ? 9 : 4;
  if (checked(d, 106)) s |= RB_1;
  if (checked(d, 110)) s |= PCB_LEFTTEXT;
  return s;
}

void showButton(HWND d, WORD s) { choose(d, {{139, (s & 0xFF) == 1}, {138, true}}); }
// The low word becomes exactly 0 or 1; whatever else it held is dropped.
WORD rebuildButton(HWND d) { return checked(d, 139) ? 1 : 0; }

void showMeter(HWND d, WORD s) {
  // A style with more than one border bit shows the first match in this order, and OK then stores
  // only that one.
  choose(d, {{146, (s & MTS_FRAMED) != 0}, {147, (s & MTS_LOWERED) != 0}, {148, (s & MTS_RAISED) != 0}, {145, true}});
  choose(d, {{144, (s & MTS_VERT) != 0}, {143, true}});
  check(d, 149, (s & MTS_USERTEXT) != 0);
}
WORD rebuildMeter(HWND d) {
  WORD s = 0;
  if (checked(d, 145)) s = 0;
  else if (checked(d, 147)) s = MTS_LOWERED;
  else if (checked(d, 148)) s = MTS_RAISED;
  else if (checked(d, 146)) s = MTS_FRAMED;
  if (checked(d, 144)) s |= MTS_VERT;
  if (checked(d, 149)) s |= MTS_USERTEXT;
  return s;
}

void showSpin(HWND d, WORD s) { choose(d, {{151, (s & SPS_HORIZ) != 0}, {150, true}}); }
WORD rebuildSpin(HWND d) { return checked(d, 151) ? SPS_HORIZ : 0; }

void showStatic(HWND d, WORD s) {
  const WORD type = s & SS_TYPEMASK;
  choose(d, {{116, type == PSS_ICON}, {117, type == PSS_BITMAP}, {115, true}});
  choose(d, {{119, (s & SS_LOWEREDTEXT) != 0}, {120, (s & SS_RAISEDTEXT) != 0}, {118, true}});
  // Centre is tested before right, and bottom before vertical centre in the next line. textFormat
  // in static.cpp resolves conflicting bits in the same order, so the dialog shows the alignment
  // that paint uses.
  choose(d, {{122, (s & PSS_CENTER) != 0}, {123, (s & PSS_RIGHT) != 0}, {121, true}});
  choose(d, {{126, (s & SS_BOTTOM) != 0}, {125, (s & SS_VCENTER) != 0}, {124, true}});
  choose(d, {{112, (s & SS_LOWERED) != 0}, {113, (s & SS_RAISED) != 0}, {114, (s & SS_FRAMED) != 0}, {111, true}});
  check(d, 127, type == PSS_LEFTNOWORDWRAP);
  check(d, 128, (s & PSS_NOPREFIX) != 0);
  check(d, 129, (s & SS_SINGLELINE) != 0);
  check(d, 130, (s & SS_EXPANDTABS) != 0);
}
WORD rebuildStatic(HWND d) {
  // For an icon or a bitmap the type is the whole low word: the text, alignment, border and option
  // controls are ignored.
  if (checked(d, 116)) return PSS_ICON;
  if (checked(d, 117)) return PSS_BITMAP;
  WORD s = 0;
  if (checked(d, 119)) s |= SS_LOWEREDTEXT;
  else if (checked(d, 120)) s |= SS_RAISEDTEXT;
  if (checked(d, 122)) s |= PSS_CENTER;
  else if (checked(d, 123)) s |= PSS_RIGHT;
  if (checked(d, 125)) s |= SS_VCENTER;
  else if (checked(d, 126)) s |= SS_BOTTOM;
  if (checked(d, 112)) s |= SS_LOWERED;
  else if (checked(d, 113)) s |= SS_RAISED;
  else if (checked(d, 114)) s |= SS_FRAMED;
  // The type is a field of several bits, not a flag, so it is cleared before the new value goes
  // in. Bits set earlier that lie inside SS_TYPEMASK are replaced by this type.
  if (checked(d, 127)) s = static_cast<WORD>((s & ~SS_TYPEMASK) | PSS_LEFTNOWORDWRAP);
  if (checked(d, 128)) s |= PSS_NOPREFIX;
  if (checked(d, 129)) s |= SS_SINGLELINE;
  if (checked(d, 130)) s |= SS_EXPANDTABS;
  return s;
}

void showShade(HWND d, WORD s) {
  choose(d, {{137, (s & CVS_VERT) != 0}, {136, (s & CVS_HORIZ) != 0}, {135, true}});
  choose(d, {{132, (s & CVS_FRAMED) != 0}, {133, (s & CVS_LOWERED) != 0}, {134, (s & CVS_RAISED) != 0}, {131, true}});
}
WORD rebuildShade(HWND d) {
  WORD s = 0;
  if (checked(d, 137)) s |= CVS_VERT;
  else if (checked(d, 136)) s |= CVS_HORIZ;
  if (checked(d, 132)) s |= CVS_FRAMED;
  else if (checked(d, 133)) s |= CVS_LOWERED;
  else if (checked(d, 134)) s |= CVS_RAISED;
  return s;
}

// The values follow StyleDialog's member order, and two swapped flags would still compile. The
// first four dialogs have standard labels and the colour check box; the last three have the id
// field instead.
const StyleDialog kCheckBoxDialog = {true, false, false, true, showCheckBox, rebuildCheckBox};
const StyleDialog kRadioDialog = {true, false, false, true, showRadio, rebuildRadio};
const StyleDialog kMeterDialog = {true, false, false, true, showMeter, rebuildMeter};
const StyleDialog kSpinDialog = {true, true, false, true, showSpin, rebuildSpin};
const StyleDialog kStaticDialog = {false, false, true, false, showStatic, rebuildStatic};
const StyleDialog kShadeDialog = {false, false, true, false, showShade, rebuildShade};
const StyleDialog kButtonDialog = {false, false, true, false, showButton, rebuildButton};

void initDialog(HWND dialog, const StyleDialog& kind, HGLOBAL params) {
  if (kind.standardLabels) makeLabelBrush(dialog);
  // The property is set before the record is checked. With an invalid record the dialog still
  // opens, but its fields are not filled, and storeStyle makes the same check and writes nothing.
  SetProp(dialog, kParamProperty, params);
  CENTERDIALOG(dialog, GetParent(dialog));
  LockedStyle record(params);
  if (!record.valid()) return;
  char text[ctl::kTitleSize] = {};
  // One byte less than the buffer is copied into zeroed memory, so the text is terminated even if
  // the record's title fills its field.
  std::memcpy(text, record.styleBytes() + ctl::kStyleTitle, ctl::kTitleSize - 1);
  SetDlgItemText(dialog, kTitleEdit, text);
  if (kind.idField) {
    char id[ctl::kTitleSize] = {};
    // The conversion function comes from the parameter block and may be null, which leaves the id
    // field empty. The last byte is forced to zero afterwards in case the function filled the
    // buffer.
    auto idToStr = ctl::getProc<ctl::IDTOSTRPROC>(record.paramBytes(), ctl::kParamIdToStr);
    if (idToStr != nullptr) idToStr(ctl::getWord(record.styleBytes(), ctl::kStyleId), id, sizeof id);
    id[sizeof id - 1] = '\0';
    SetDlgItemText(dialog, kIdEdit, id);
  }
  const DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle);
  kind.show(dialog, LOWORD(style));
  // These flags live in the high word of the style, so they are tested on the full 32 bits,
  // whereas show received the low word alone.
  for (const HighBit& h : kHighBits) check(dialog, h.check, (style & h.bit) != 0);
  if (kind.customColours) check(dialog, kCustomColourCheck, (style & CUST_COLOR) != 0);
}

void storeStyle(HWND dialog, const StyleDialog& kind) {
  LockedStyle record(GetProp(dialog, kParamProperty));
  if (!record.valid()) return;
  char text[ctl::kTitleSize] = {};
  GetDlgItemText(dialog, kTitleEdit, text, sizeof text);
  ctl::putText(record.styleBytes(), ctl::kStyleTitle, ctl::kTitleSize, text);
  if (kind.idField) {
    char id[ctl::kTitleSize] = {};
    GetDlgItemText(dialog, kIdEdit, id, sizeof id);
    auto strToId = ctl::getProc<ctl::STRTOIDPROC>(record.paramBytes(), ctl::kParamStrToId);
    // The number is in the high word of the function's result. Without a function the record keeps
    // its old id.
    if (strToId != nullptr) ctl::putWord(record.styleBytes(), ctl::kStyleId, HIWORD(strToId(id)));
  }
  // The high word is kept and the low one rebuilt from the controls. An old 0x50010003 with a new
  // low word of 2 and the tab stop still checked gives 0x50010002; unchecking the tab stop gives
  // 0x50000002. The 0x50000000 part has no check box and passes through.
  DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle) & 0xFFFF0000;
  WORD low = kind.rebuild(dialog);
  if (kind.customColours && checked(dialog, kCustomColourCheck)) low |= CUST_COLOR;
  style |= low;
  for (const HighBit& h : kHighBits) {
    if (checked(dialog, h.check)) style |= h.bit;
    else style &= ~h.bit;
  }
  ctl::putDword(record.styleBytes(), ctl::kStyleStyle, style);
}

BOOL styleDialogProc(const StyleDialog& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, kind, static_cast<HGLOBAL>(lParam));
      return TRUE;
    case WM_CTLCOLOR: return labelBrush(dialog, wParam, lParam, kind.transparentLabels);
    case WM_COMMAND:
      if (wParam == IDOK) {
        // The controls and the property must be read while the dialog still exists, so storing
        // comes before EndDialog. The caller receives 1 for OK and 0 for Cancel, which leaves the
        // record unchanged.
        storeStyle(dialog, kind);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY: {
      // The brush and the property last as long as the dialog and go whichever button closed it.
      // The parameter block is not freed here.
      deleteLabelBrush(dialog);
      RemoveProp(dialog, kParamProperty);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

// A dialog procedure gets no argument that says which class it serves, so each class needs an
// exported function of its own that binds its StyleDialog.
#define PLCUSTOM_STYLE_DIALOG(NAME, KIND)                                              \
  PLT_API BOOL NAME(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {       \
    return styleDialogProc(KIND, dialog, message, wParam, lParam);                    \
  }

PLCUSTOM_STYLE_DIALOG(PLTCHECKBOXDLGFN, kCheckBoxDialog)
PLCUSTOM_STYLE_DIALOG(PLTRADIODLGFN, kRadioDialog)
PLCUSTOM_STYLE_DIALOG(PLTMETERDLGFN, kMeterDialog)
PLCUSTOM_STYLE_DIALOG(PLTSPINDLGFN, kSpinDialog)
PLCUSTOM_STYLE_DIALOG(PLTSTATICDLGFN, kStaticDialog)
PLCUSTOM_STYLE_DIALOG(PLTSHADEDLGFN, kShadeDialog)
PLCUSTOM_STYLE_DIALOG(PLTBUTTONDLGFN, kButtonDialog)
