// The style dialogs (see style_dialogs.h).
#include "designer/style_dialogs.h"

#include <cstring>
#include <string>

#include "designer/attributes_dialog.h"
#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/menu_objects.h"
#include "designer/small_dialogs.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Border style dialog.
constexpr int kNoFrame = 120, kSunken = 121, kRaised = 122, kEtched = 123;
constexpr int kLeft = 101, kRight = 102, kTop = 104, kBottom = 108, kAllSides = 115;
// kSidesGiven marks a frame whose side bits are to be taken as they stand. Without it openBorder
// counts all four sides as drawn, so a high word of 0x0002 becomes 0x8F02.
constexpr WORD kSidesGiven = 0x8000, kAllSideBits = 0x0F00;
// Text style dialogs.
constexpr int kAlignLeft = 130, kAlignRight = 131, kAlignCentre = 132;
constexpr int kAlignTop = 140, kAlignBottom = 141, kAlignMiddle = 142, kAlignCentredBoth = 143;
constexpr int kSingleLine = 150, kReliefNone = 120, kRelief2 = 121, kRelief4 = 122;
constexpr int kValueReliefNone = 303, kValueRelief2 = 304, kValueRelief4 = 305;
// Window style dialog.
constexpr int kCaption = 200, kWidth = 210, kHeight = 211, kX = 212, kY = 213, kBorderFirst = 201, kBorderLast = 204;
// CheckRadioButton clears every id between the first and last it is given, so these four must stay
// consecutive. The border ids 201 to 204 must too, since border kind 0 to 3 is the id minus
// kBorderFirst.
constexpr int kPopup = 205, kChild = 206, kMdiFrame = 207, kMdiChild = 208;
constexpr int kMinBox = 111, kSysMenu = 112, kMaxBox = 113, kDefaultPos = 114, kDefaultSize = 115;
constexpr int kHScroll = 222, kVScroll = 223, kClip = 224, kFormEvents = 220, kBackColour = 221;

// The dialog procedures receive no pointer to their data and find the work copy here. It has to be
// filled before DialogBox runs, and as there is just one copy, two object style dialogs cannot be
// open together.
StyleWork& work() { return state().styles; }


DWORD frameOf(const uint8_t* style) { return getU32(style, style::kFrameStyle); }
void setFrame(uint8_t* style, DWORD frame) { putU32(style, style::kFrameStyle, frame); }
WORD alignmentOf(const uint8_t* style) { return getU16(style, style::kAlignment); }
void setAlignment(uint8_t* style, WORD alignment) { putU16(style, style::kAlignment, alignment); }

// The casts bring the int that | and & yield for a WORD back to T. Callers spell out T because a
// literal such as 0x100 would otherwise be deduced as int and clash with the WORD.
template <typename T>
T withBits(T word, T bits, bool on) { return on ? static_cast<T>(word | bits) : static_cast<T>(word & ~bits); }

// The steps every object style dialog shares: the work copies from the defaults or the current
// object, the dialog, and the result back where it came from.
WORD runStyleDialog(HWND formWindow, bool defaults, int templateId, DLGPROC proc, size_t bytes) {
  StyleWork& w = work();
  int index = currentObject(formWindow);
  bool useDefaults = defaults || index < 0;
  HGLOBAL props = 0;
  std::memset(w.style, 0, sizeof w.style);
  if (useDefaults) {
    // A data field asks for two style records, so the defaults are written into both the label's
    // and the value's.
    for (size_t at = 0; at < bytes; at += style::kSize) {
      setFrame(w.style + at, task().designer.frameStyle);
      setAlignment(w.style + at, task().designer.alignment);
    }
  } else {
    {
      FormView form(formOfWindow(formWindow));
      if (form.inUse(index)) props = form.object(index).props();
    }
    // An object whose block is smaller than the records asked for ends here, before a dialog
    // opens. The lock's scope closes after the copy, so the block is not held while the dialog
    // runs.
    platform::LockedBlock<> block{props};
    if (!block || GlobalSize(props) < bytes) return 0;
    std::memcpy(w.style, block.get(), bytes);
  }
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  // Cancel gives 0 and a dialog that cannot be created gives -1. Either way nothing is written
  // back, since the procedures change only the work copy.
  if (DialogBox(instance, MAKEINTRESOURCE(templateId), formWindow, proc) != 1) return 0;
  if (defaults) {
    task().designer.frameStyle = frameOf(w.style);
    task().designer.alignment = alignmentOf(w.style);
  } else if (!useDefaults) {
    // The handle is locked and measured anew, because the modal dialog dispatched messages in
    // between and the earlier pointer is no longer held.
    platform::LockedBlock<> block{props};
    if (!block || GlobalSize(props) < bytes) return 0;
    std::memcpy(block.get(), w.style, bytes);
  }
  return 1;
}

// --- border style

void showAllSides(HWND dialog) {
  // The "all" box is derived from the four sides, so it has to be recomputed after each change to
  // one of them.
  check(dialog, kAllSides, checked(dialog, kLeft) && checked(dialog, kRight) && checked(dialog, kTop) && checked(dialog, kBottom));
}

void openBorder(HWND dialog) {
  uint8_t* style = work().style;
  DWORD frame = frameOf(style);
  WORD high = HIWORD(frame);
  if ((high & kSidesGiven) == 0) high = static_cast<WORD>(high | kSidesGiven | kAllSideBits);
  // The completed side bits go into the work copy at once. storeBorder starts from that copy and
  // changes single bits, so kSidesGiven survives to the stored result.
  setFrame(style, MAKELONG(LOWORD(frame), high));
  // If several effect bits are set, sunken wins over raised and raised over etched: 0x8F06 shows
  // as sunken. Storing then leaves only the bit of the chosen button.
  int choice = (high & 2) ? kSunken : (high & 4) ? kRaised : (high & 1) ? kEtched : kNoFrame;
  CheckRadioButton(dialog, kNoFrame, kEtched, choice);
  check(dialog, kLeft, high & 0x100);
  check(dialog, kRight, high & 0x200);
  check(dialog, kTop, high & 0x400);
  check(dialog, kBottom, high & 0x800);
  showAllSides(dialog);
}

// Only the side and effect bits change; the low word, where the text relief lives, is put back as
// it was. With 0x8F02 in the high word, unchecking left and choosing raised gives 0x8E04.
void storeBorder(HWND dialog) {
  uint8_t* style = work().style;
  DWORD frame = frameOf(style);
  WORD high = HIWORD(frame);
  bool all = checked(dialog, kAllSides);
  high = withBits<WORD>(high, 0x100, all || checked(dialog, kLeft));
  high = withBits<WORD>(high, 0x200, all || checked(dialog, kRight));
  high = withBits<WORD>(high, 0x400, all || checked(dialog, kTop));
  high = withBits<WORD>(high, 0x800, all || checked(dialog, kBottom));
  high = withBits<WORD>(high, 2, checked(dialog, kSunken));
  high = withBits<WORD>(high, 4, checked(dialog, kRaised));
  high = withBits<WORD>(high, 1, checked(dialog, kEtched));
  setFrame(style, MAKELONG(LOWORD(frame), high));
}

// --- text styles

int reliefChoice(WORD low, int none) { return (low & 2) ? none + 1 : (low & 4) ? none + 2 : none; }

void openText(HWND dialog, bool dataField) {
  // The work copy starts with the label's record; for a data field the value's record follows at
  // style::kSize.
  const uint8_t* label = work().style;
  WORD align = alignmentOf(label);
  // Left and top have no bit of their own: they are what remains when neither 1 nor 2, or neither
  // 4 nor 8, is set. An alignment of 0x22 thus opens as right, top and single line.
  CheckRadioButton(dialog, kAlignLeft, kAlignCentre, (align & 1) ? kAlignCentre : (align & 2) ? kAlignRight : kAlignLeft);
  int vertical = (align & 4) ? kAlignMiddle : (align & 8) ? kAlignBottom : kAlignTop;
  // A data field has an extra button for centred both ways. Alignment 5 selects it there, while
  // the plain text dialog shows the same value as centre plus middle.
  if (dataField && (align & 4) && (align & 1)) vertical = kAlignCentredBoth;
  CheckRadioButton(dialog, kAlignTop, dataField ? kAlignCentredBoth : kAlignMiddle, vertical);
  CheckRadioButton(dialog, kReliefNone, kRelief4, reliefChoice(LOWORD(frameOf(label)), kReliefNone));
  if (dataField)
    CheckRadioButton(dialog, kValueReliefNone, kValueRelief4,
                     reliefChoice(LOWORD(frameOf(label + style::kSize)), kValueReliefNone));
  check(dialog, kSingleLine, align & 0x20);
}

// Touches bits 2 and 4 of the low word only, so the border sides and effect in the high word stay
// as they are.
void storeRelief(uint8_t* style, bool relief2, bool relief4) {
  DWORD frame = frameOf(style);
  WORD low = withBits<WORD>(withBits<WORD>(LOWORD(frame), 2, relief2), 4, relief4);
  setFrame(style, MAKELONG(low, HIWORD(frame)));
}

void storeText(HWND dialog, bool dataField) {
  uint8_t* label = work().style;
  WORD align = alignmentOf(label);
  if (dataField && checked(dialog, kAlignCentredBoth)) {
    // This button overrides the horizontal group, which is not read at all. Right, bottom and
    // single line, 0x2A, becomes 0x25: bits 1 and 4 come in, 2 and 8 go out, and 0x20 is
    // untouched.
    align = static_cast<WORD>((align | 1 | 4) & ~(2 | 8));
  } else {
    align = withBits<WORD>(align, 1, checked(dialog, kAlignCentre));
    align = withBits<WORD>(align, 2, checked(dialog, kAlignRight));
    align = withBits<WORD>(align, 4, checked(dialog, kAlignMiddle));
    align = withBits<WORD>(align, 8, checked(dialog, kAlignBottom));
  }
  align = withBits<WORD>(align, 0x20, checked(dialog, kSingleLine));
  setAlignment(label, align);
  storeRelief(label, checked(dialog, kRelief2), checked(dialog, kRelief4));
  if (dataField) storeRelief(label + style::kSize, checked(dialog, kValueRelief2), checked(dialog, kValueRelief4));
}

// Serves both text dialogs; dataField decides whether the second record and the extra button take
// part. Button clicks are not tracked: the controls are read once, at OK.
BOOL textStyleProc(HWND dialog, UINT message, WPARAM wParam, bool dataField) {
  if (message == WM_INITDIALOG) {
    openText(dialog, dataField);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    storeText(dialog, dataField);
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

// --- form window style

constexpr DWORD kPopupBit = 0x80000000, kChildBit = 0x40000000, kMinimizeBit = 0x20000000, kMaximizeBit = 0x01000000;
constexpr DWORD kMinimizeBox = 0x00020000, kMaximizeBox = 0x00010000, kClipBit = 0x02000000;
constexpr DWORD kHScrollBit = 0x00100000, kVScrollBit = 0x00200000;

// The order of tests matters, because a sizable window with a caption carries both 4 and 0x80:
// 0x00CC0000 must give 2, while 0x00C80000 gives 1. The result undoes rebuiltWindowStyle, with
// which it has to stay in step.
int borderKindOf(DWORD style) {
  if (style & 1) return 0;
  WORD high = HIWORD(style);
  if (high & 4) return 2;
  if (high & 0x80) return 1;
  return 3;
}

void clearBoxes(HWND dialog) {
  FormStyleWork& f = state().formStyle;
  // The minimized and maximized states go together with their boxes, so that no such state is left
  // in the work style without its box.
  f.style &= ~(kMinimizeBox | kMinimizeBit | kMaximizeBox | kMaximizeBit);
  check(dialog, kMinBox, false);
  check(dialog, kMaxBox, false);
  enable(dialog, kMinBox, false);
  enable(dialog, kMaxBox, false);
}

void showDefaultBoxes(HWND dialog, bool on) {
  for (int id : {kDefaultPos, kDefaultSize}) {
    check(dialog, id, on);
    ShowWindow(GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE);
  }
}

void openFormStyle(HWND dialog) {
  FormStyleWork& f = state().formStyle;
  SetDlgItemText(dialog, kCaption, f.caption);
  SendDlgItemMessage(dialog, kCaption, EM_LIMITTEXT, 40, 0);
  // Four characters include the sign, so a typed position can run from -999 to 9999.
  for (int id : {kWidth, kHeight, kX, kY}) SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 4, 0);
  SetDlgItemInt(dialog, kWidth, f.width, FALSE);
  SetDlgItemInt(dialog, kHeight, f.height, FALSE);
  SetDlgItemInt(dialog, kX, static_cast<UINT>(f.x), TRUE);
  SetDlgItemInt(dialog, kY, static_cast<UINT>(f.y), TRUE);
  // The MDI flags are tested before the child bit, since an MDI child has that bit as well and
  // would otherwise show as a plain child.
  int kind = (f.flags & kFormMdiFrame) ? kMdiFrame : (f.flags & kFormMdiChild) ? kMdiChild : (f.style & kChildBit) ? kChild : kPopup;
  CheckRadioButton(dialog, kPopup, kMdiChild, kind);
  check(dialog, kDefaultPos, f.flags & kFormDefaultPosition);
  check(dialog, kDefaultSize, f.flags & kFormDefaultSize);
  // The default position and size choices are offered for an MDI child only; chooseKind shows and
  // hides them by the same rule.
  if ((f.flags & kFormMdiChild) == 0) {
    ShowWindow(GetDlgItem(dialog, kDefaultPos), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, kDefaultSize), SW_HIDE);
  }
  CheckRadioButton(dialog, kBorderFirst, kBorderLast, kBorderFirst + f.borderKind);
  check(dialog, kClip, f.style & kClipBit);
  check(dialog, kHScroll, f.style & kHScrollBit);
  check(dialog, kVScroll, f.style & kVScrollBit);
  check(dialog, kMinBox, f.style & kMinimizeBox);
  check(dialog, kMaxBox, f.style & kMaximizeBox);
  check(dialog, kSysMenu, f.systemMenu);
  // A form without a border cannot have a system menu: rebuiltWindowStyle ignores the menu for
  // kind 3, and the dialog shows the same.
  if (f.borderKind == 3) {
    f.systemMenu = false;
    for (int id : {kMinBox, kSysMenu, kMaxBox}) {
      check(dialog, id, false);
      enable(dialog, id, false);
    }
  } else if (f.borderKind == 0) {
    for (int id : {kMinBox, kMaxBox}) {
      check(dialog, id, false);
      enable(dialog, id, false);
    }
  } else {
    enable(dialog, kSysMenu, true);
    if (f.systemMenu) {
      enable(dialog, kMinBox, true);
      enable(dialog, kMaxBox, true);
    }
  }
}

void chooseBorder(HWND dialog, int kind) {
  FormStyleWork& f = state().formStyle;
  f.borderKind = kind;
  CheckRadioButton(dialog, kBorderFirst, kBorderLast, kBorderFirst + kind);
  if (kind == 1 || kind == 2) {
    for (int id : {kSysMenu, kMinBox, kMaxBox}) enable(dialog, id, true);
    return;
  }
  // Only kinds 0 and 3 get here, and neither offers minimize or maximize boxes. Kind 0 may still
  // have a system menu, kind 3 may not.
  clearBoxes(dialog);
  if (kind == 3) {
    check(dialog, kSysMenu, false);
    enable(dialog, kSysMenu, false);
    f.systemMenu = false;
  } else {
    enable(dialog, kSysMenu, true);
  }
}

void chooseKind(HWND dialog, int id) {
  FormStyleWork& f = state().formStyle;
  CheckRadioButton(dialog, kPopup, kMdiChild, id);
  bool child = id == kChild || id == kMdiChild;
  // Popup and child exclude each other, so setting one bit clears the other. An MDI frame counts
  // as a popup, an MDI child as a child.
  f.style = child ? (f.style & ~kPopupBit) | kChildBit : (f.style & ~kChildBit) | kPopupBit;
  if (id == kPopup || id == kChild) {
    f.flags &= static_cast<WORD>(~(kFormMdiChild | kFormMdiFrame | kFormDefaultSize | kFormDefaultPosition));
    showDefaultBoxes(dialog, false);
    return;
  }
  if (id == kMdiFrame) {
    f.flags = static_cast<WORD>((f.flags | kFormMdiFrame) & ~(kFormMdiChild | kFormDefaultSize | kFormDefaultPosition));
    showDefaultBoxes(dialog, false);
  } else {
    f.flags = static_cast<WORD>((f.flags | kFormMdiChild | kFormDefaultSize | kFormDefaultPosition) & ~kFormMdiFrame);
    showDefaultBoxes(dialog, true);
  }
  // Both MDI kinds are brought to the sizable border, with system menu and both boxes on. The user
  // can still change these afterwards.
  if (f.borderKind != 2) chooseBorder(dialog, 2);
  if (!f.systemMenu) {
    f.systemMenu = true;
    check(dialog, kSysMenu, true);
  }
  f.style |= kMinimizeBox | kMaximizeBox;
  for (int box : {kMinBox, kMaxBox}) {
    enable(dialog, box, true);
    check(dialog, box, true);
  }
}

void toggleSystemMenu(HWND dialog) {
  FormStyleWork& f = state().formStyle;
  f.systemMenu = !f.systemMenu;
  check(dialog, kSysMenu, f.systemMenu);
  // The boxes depend on the system menu, because rebuiltWindowStyle drops their bits without it.
  // Border kind 0 gets none even when the menu is on.
  if (f.systemMenu && f.borderKind != 0) {
    enable(dialog, kMinBox, true);
    enable(dialog, kMaxBox, true);
  } else {
    clearBoxes(dialog);
  }
}

// The form's own events are edited through a menu object named "Main", which is made on first use.
// This acts on the form itself and not on the work copy, so cancelling the style dialog does not
// undo it.
void runFormEvents(HWND dialog) {
  HWND form = state().formStyle.window;
  overDisabled(dialog, dialog, [form] {
    int index = FINDMENUOBJECT(form, "Main");
    if (index < 0) index = ADDMENUOBJECT(form, "Main");
    if (index >= 0) ATTRIBUTESDLG(form, index);
  });
}

void chooseBackColour(HWND dialog) {
  FormStyleWork& f = state().formStyle;
  overDisabled(dialog, dialog, [&f, dialog] {
    // The colour dialog works on the shared slot, which is loaded first and read back only on
    // confirmation. The form's record gets the colour later, when the style dialog is confirmed.
    state().colourSlot = f.colour;
    if (CHOOSEDESIGNERCOLOR(dialog) == 1) f.colour = state().colourSlot;
  });
}

// Only the edit fields are collected here; the buttons have updated the work copy with each click.
// GetDlgItemInt answers 0 for an empty or unreadable number, so such a field is stored as 0.
void readFormStyle(HWND dialog) {
  FormStyleWork& f = state().formStyle;
  std::memset(f.caption, 0, sizeof f.caption);
  GetDlgItemText(dialog, kCaption, f.caption, sizeof f.caption);
  f.width = static_cast<WORD>(GetDlgItemInt(dialog, kWidth, nullptr, FALSE));
  f.height = static_cast<WORD>(GetDlgItemInt(dialog, kHeight, nullptr, FALSE));
  f.x = static_cast<int16_t>(GetDlgItemInt(dialog, kX, nullptr, TRUE));
  f.y = static_cast<int16_t>(GetDlgItemInt(dialog, kY, nullptr, TRUE));
}

}  // namespace

namespace plt::designer {

DWORD rebuiltWindowStyle(int borderKind, bool systemMenu, DWORD work) {
  // Both tables are indexed by border kind and give the high word's border and caption bits. An
  // unknown kind is turned into 3, which has none.
  static constexpr WORD kHighWithMenu[4] = {0xC0, 0xC8, 0xCC, 0};
  static constexpr WORD kHighWithoutMenu[4] = {0, 0x80, 0x04, 0};
  if (borderKind < 0 || borderKind > 3) borderKind = 3;
  WORD low = borderKind == 0 ? 1 : 0;
  WORD high = systemMenu && borderKind != 3 ? kHighWithMenu[borderKind] : kHighWithoutMenu[borderKind];
  // Only popup, child, clip and the two scroll bar bits are carried over, and the box bits only
  // with a system menu; everything else in the old style is dropped. Kind 2 with a menu and work
  // style 0x80230000 gives 0xCC, 0x8020 and 3 together: 0x80EF0000.
  high = static_cast<WORD>(high | (HIWORD(work) & (0x8000 | 0x4000 | 0x200 | 0x10 | 0x20)));
  if (systemMenu && borderKind != 3) high = static_cast<WORD>(high | (HIWORD(work) & (2 | 1)));
  return MAKELONG(low, high);
}

}  // namespace plt::designer

WORD EDITFRAMESTYLE(HWND formWindow, bool defaults) {
  return runStyleDialog(formWindow, defaults, 398, BORDERSTYLEDLGPROC, style::kSize);
}

WORD EDITTEXTSTYLE(HWND formWindow, bool defaults) {
  int index = currentObject(formWindow);
  // A data field has two style records, so it is sent to the dialog that edits both.
  if (!defaults && objectSnapshot(formOfWindow(formWindow), index).kind == kKindDataField)
    return EDITDATAFIELDSTYLE(formWindow, defaults);
  return runStyleDialog(formWindow, defaults, 397, TEXTSTYLEDLGPROC, style::kSize);
}

WORD EDITDATAFIELDSTYLE(HWND formWindow, bool defaults) {
  return runStyleDialog(formWindow, defaults, 395, DATAFLDSTYLEPROC, 2 * style::kSize);
}

PLT_API BOOL BORDERSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    openBorder(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kLeft: case kRight: case kTop: case kBottom:
      toggle(dialog, static_cast<int>(wParam));
      showAllSides(dialog);
      return TRUE;
    case kAllSides: {
      toggle(dialog, kAllSides);
      bool on = checked(dialog, kAllSides);
      // The four sides follow the "all" box in both directions: unchecking it clears every side.
      for (int id : {kLeft, kRight, kTop, kBottom}) check(dialog, id, on);
      return TRUE;
    }
    case IDOK:
      storeBorder(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

PLT_API BOOL TEXTSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  return textStyleProc(dialog, message, wParam, false);
}

PLT_API BOOL DATAFLDSTYLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  return textStyleProc(dialog, message, wParam, true);
}

WORD EDITFORMWINDOWSTYLE(HWND formWindow) {
  FormStyleWork& f = state().formStyle;
  HGLOBAL record = formOfWindow(formWindow);
  bool hasMenu = false;
  {
    FormView form(record);
    if (!form.valid()) return 0;
    f.window = formWindow;
    std::memset(f.caption, 0, sizeof f.caption);
    const std::string caption = form.caption();
    std::memcpy(f.caption, caption.data(), caption.size());
    f.x = form.left();
    f.y = form.top();
    f.width = static_cast<WORD>(form.width());
    f.height = static_cast<WORD>(form.height());
    f.colour = form.backColor();
    f.flags = form.flags();
    f.style = form.style();
  }
  f.borderKind = borderKindOf(f.style);
  // Both bits of 0xC0 are needed. A thin border without a caption has 0x80 alone and must not
  // count as having a system menu.
  f.systemMenu = (HIWORD(f.style) & 0xC0) == 0xC0;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  // The dialog edits only the work fields, so returning here on cancel leaves the record's style,
  // place and colour alone.
  if (DialogBox(instance, "WSTYLE", formWindow, WSTYLEDLGPROC) != 1) return 0;
  // The form is looked up again rather than kept across the dialog, during which the events button
  // may have added an object to it.
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return 0;
  form.setCaption(std::string_view(f.caption, strnlen(f.caption, sizeof f.caption)));
  form.setFlags(f.flags);
  form.setLeft(f.x);
  form.setTop(f.y);
  form.setWidth(static_cast<int16_t>(f.width));
  form.setHeight(static_cast<int16_t>(f.height));
  form.setBackColor(f.colour);
  DWORD style = rebuiltWindowStyle(f.borderKind, f.systemMenu, f.style);
  form.setStyle(style);
  hasMenu = form.menuHandle() != 0;
  // The client size is derived from the outer size. With a 4 pixel frame, a 20 pixel caption and
  // menu and 17 pixel scroll bars, 300 by 200 gives 292 by 172, then 152 high with a menu, and 276
  // by 136 with both bars.
  int clientWidth = f.width - 2 * GetSystemMetrics(SM_CXFRAME);
  int clientHeight = f.height - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION);
  if (hasMenu) clientHeight -= GetSystemMetrics(SM_CYMENU);
  if (style & kVScrollBit) clientWidth += 1 - GetSystemMetrics(SM_CXVSCROLL);
  if (style & kHScrollBit) clientHeight += 1 - GetSystemMetrics(SM_CYHSCROLL);
  form.setClientWidth(static_cast<int16_t>(clientWidth));
  form.setClientHeight(static_cast<int16_t>(clientHeight));
  return 1;
}

PLT_API BOOL WSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  FormStyleWork& f = state().formStyle;
  if (message == WM_INITDIALOG) {
    openFormStyle(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  int id = static_cast<int>(wParam);
  switch (id) {
    case kMinBox:
      toggle(dialog, kMinBox);
      // Unchecking also clears the minimized state, as clearBoxes does; the maximize box below
      // works the same way.
      f.style = checked(dialog, kMinBox) ? f.style | kMinimizeBox : f.style & ~(kMinimizeBox | kMinimizeBit);
      return TRUE;
    case kMaxBox:
      toggle(dialog, kMaxBox);
      f.style = checked(dialog, kMaxBox) ? f.style | kMaximizeBox : f.style & ~(kMaximizeBox | kMaximizeBit);
      return TRUE;
    case kSysMenu: toggleSystemMenu(dialog); return TRUE;
    case kDefaultPos:
      toggle(dialog, kDefaultPos);
      f.flags = withBits<WORD>(f.flags, kFormDefaultPosition, checked(dialog, kDefaultPos));
      return TRUE;
    case kDefaultSize:
      toggle(dialog, kDefaultSize);
      f.flags = withBits<WORD>(f.flags, kFormDefaultSize, checked(dialog, kDefaultSize));
      return TRUE;
    case kHScroll: case kVScroll: case kClip: {
      toggle(dialog, id);
      DWORD bit = id == kHScroll ? kHScrollBit : id == kVScroll ? kVScrollBit : kClipBit;
      f.style = withBits<DWORD>(f.style, bit, checked(dialog, id));
      return TRUE;
    }
    case kPopup: case kChild: case kMdiFrame: case kMdiChild: chooseKind(dialog, id); return TRUE;
    case kFormEvents: runFormEvents(dialog); return TRUE;
    case kBackColour: chooseBackColour(dialog); return TRUE;
    case IDOK:
      // The fields have to be read before DialogBox returns, because the controls no longer exist
      // by then.
      readFormStyle(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      // The border buttons are recognised by their id range: 203 becomes kind 2.
      if (id >= kBorderFirst && id <= kBorderLast) {
        chooseBorder(dialog, id - kBorderFirst);
        return TRUE;
      }
      return FALSE;
  }
}
