// The input box's property and field options dialogs (see input_box_dialog.h).
#include "designer/input_box_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "designer/data_field_pieces.h"
#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/generator_validation.h"
#include "designer/property_dialogs.h"
#include "designer/slot_blocks.h"
#include "forms/objects/line_edit_model.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt::forms;

using namespace plt;
using namespace plt::designer;

namespace {

// "EDITLINE"
constexpr int kBorder = 234, kTypeList = 266, kLength = 242, kLengthLabel = 271, kDecimals = 263,
              kDecimalsLabel = 264, kTemplate = 3, kTemplateLabel = 122, kOptions = 118;
// "OptDlg"
constexpr int kModeList = 119, kFirstLabel = 131, kFirst = 129, kSecondLabel = 126, kSecond = 130, kHelp = 121,
              kCaseAsTyped = 267, kCaseUpper = 268, kCaseLower = 269, kStartsDisabled = 272;
// Name string kTypeNames + n belongs to list position n, so the strings have to stand in the same
// order as the type bits that positionOf counts through.
constexpr UINT kTypeNames = 1511;  // host strings 1511 to 1519
constexpr int kTypes = 9;
// The values serve both as the check mode in the block and as the positions in the mode list, so
// the three names that initOptions adds must keep this order.
constexpr WORD kModeNone = 0, kModeControlled = 1, kModeEvaluated = 2;
constexpr int kLimitWidth = 62, kExpressionWidth = 128, kHelpWidth = 128;
// kLongest also stands in for a stored length of 0: initProperties shows such a block as 255.
constexpr int kLongest = 255, kLongestDecimal = 15, kLongestFormatted = 20;

// The state both dialog procedures share. `block` is the copy that "EDITLINE" edits and `options`
// the copy that "OptDlg" edits; `formWindow` and `index` say which object they belong to. The
// object's own block is written only after "EDITLINE" is confirmed, so cancelling needs no undo.
InputBoxWork& work() { return state().inputBox; }
DWORD flagsOf(const uint8_t* block) { return getU32(block, input_box::kInputFlags); }

// List position n stands for no type bit (0) or bit 1 << (n - 1).
int positionOf(DWORD flags) {
  // A type that is not exactly one of the bits 1 to 128 matches no position and is shown as
  // position 0.
  DWORD type = inputType(flags);
  for (int n = 1; n < kTypes; ++n)
    if (type == (1u << (n - 1))) return n;
  return 0;
}
// The inverse of positionOf: position 4 gives 1 << 3 = 8. Position 0 is handled apart because it
// would shift by -1.
DWORD bitOf(int position) { return position == 0 ? 0 : 1u << (position - 1); }

// Looks at no more than width - 1 bytes, so a field that lacks its terminating zero does not run
// on into the next one.
std::string fixedText(const uint8_t* block, size_t offset, size_t width) {
  const char* p = reinterpret_cast<const char*>(block + offset);
  return std::string(p, strnlen(p, width - 1));
}
// The field is cleared first so that no bytes of a longer old text stay behind the new one, and
// the text is cut to width - 1 to leave room for the zero.
void setFixedText(uint8_t* block, size_t offset, size_t width, const std::string& text) {
  std::memset(block + offset, 0, width);
  putFixedText(block, offset, width, text.substr(0, width - 1).c_str());
}

// An empty or non-numeric field gives 0, the same as a typed 0, because the success flag is not
// asked for.
int number(HWND dialog, int id) { return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, FALSE)); }
void setNumber(HWND dialog, int id, int value) { SetDlgItemInt(dialog, id, static_cast<UINT>(value), FALSE); }

// The template edit and its label; with `focus` the edit gets the focus, its text selected.
void enableTemplate(HWND dialog, bool on, bool focus) {
  enable(dialog, kTemplate, on);
  enable(dialog, kTemplateLabel, on);
  if (on && focus) {
    SetFocus(GetDlgItem(dialog, kTemplate));
    // In Win16 the start and end of the selection travel packed in lParam; 0 to -1 selects the
    // whole text.
    SendDlgItemMessage(dialog, kTemplate, EM_SETSEL, 0, MAKELONG(0, -1));
  }
}

// The length and decimals fields as the input type asks; the values change only with `adjust`.
void followType(HWND dialog, DWORD type, bool adjust) {
  bool lengthOn = true, decimalsOn = false;
  int length = number(dialog, kLength), decimals = 0;
  switch (type) {
    // Coming from 255 characters, a switch to decimal leaves a length of 15 and at most 14
    // decimals.
    case kInputDecimal:
      length = std::min(length, kLongestDecimal);
      decimals = std::min(number(dialog, kDecimals), kLongestDecimal - 1);
      decimalsOn = true;
      break;
    case kInputFormatted: length = std::min(length, kLongestFormatted); break;
    // Date and logic have one possible length, 8 and 1, so the field shows it but is disabled.
    case kInputDate:
      length = 8;
      lengthOn = false;
      break;
    case kInputLogic:
      length = 1;
      lengthOn = false;
      break;
    default: break;
  }
  // While the dialog is being filled `adjust` is false, and the stored numbers stay as loaded.
  // After a change of type they are replaced, which also sets the decimals to 0 for types other
  // than decimal.
  if (adjust) {
    setNumber(dialog, kLength, length);
    setNumber(dialog, kDecimals, decimals);
  }
  enable(dialog, kLength, lengthOn);
  enable(dialog, kLengthLabel, lengthOn);
  enable(dialog, kDecimals, decimalsOn);
  enable(dialog, kDecimalsLabel, decimalsOn);
  enableTemplate(dialog, type == kInputTemplate, adjust);
}

// Fills the dialog from the working copy. The type names must be in the list before a position can
// be selected, and followType comes last because it reads the length and decimals fields set here.
void initProperties(HWND dialog) {
  const uint8_t* b = work().block;
  for (int n = 0; n < kTypes; ++n) {
    char name[40] = {};
    LoadString(task().host.instance, kTypeNames + n, name, sizeof name);
    SendDlgItemMessage(dialog, kTypeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  DWORD flags = flagsOf(b);
  SendDlgItemMessage(dialog, kTypeList, CB_SETCURSEL, static_cast<WPARAM>(positionOf(flags)), 0);
  check(dialog, kBorder, getU16(b, control::kBorder) != 0);
  WORD length = getU16(b, input_box::kMaxLength);
  setNumber(dialog, kLength, length == 0 ? kLongest : length);
  setNumber(dialog, kDecimals, getU16(b, input_box::kDecimals));
  // Three digits still admit 999, which is why storeProperties limits the length once more.
  SendDlgItemMessage(dialog, kLength, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessage(dialog, kDecimals, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessage(dialog, kTemplate, EM_LIMITTEXT, kTemplateCells, 0);
  if (inputType(flags) == kInputTemplate)
    SetDlgItemText(dialog, kTemplate, fixedText(b, input_box::kTemplate, input_box::kTemplateWidth).c_str());
  followType(dialog, inputType(flags), false);
}

// Writes the new type into the working copy at once instead of waiting for OK: the template's
// EN_CHANGE handler and the options dialog both read the type from there.
void changeType(HWND dialog) {
  uint8_t* b = work().block;
  int position = static_cast<int>(SendDlgItemMessage(dialog, kTypeList, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 when nothing is selected; the check also keeps the shift in bitOf in
  // range.
  if (position < 0 || position >= kTypes) return;
  // The option bits stay; only the type bit is exchanged.
  putU32(b, input_box::kInputFlags, (flagsOf(b) & ~kInputTypeBits) | bitOf(position));
  followType(dialog, bitOf(position), true);
}

// Takes the remaining controls into the working copy. The type is not read from the list here,
// since changeType has already put it into the flags.
void storeProperties(HWND dialog) {
  uint8_t* b = work().block;
  putU16(b, control::kBorder, checked(dialog, kBorder) ? 1 : 0);
  DWORD type = inputType(flagsOf(b));
  char text[kTemplateCells + 1] = {};
  // For other types `text` stays empty, so a template left from an earlier type is wiped from the
  // block.
  if (type == kInputTemplate) GetDlgItemText(dialog, kTemplate, text, sizeof text);
  setFixedText(b, input_box::kTemplate, input_box::kTemplateWidth, text);
  int length = number(dialog, kLength), decimals = 0;
  if (type == kInputDecimal) {
    decimals = number(dialog, kDecimals);
    if (decimals >= length) decimals = std::max(length - 1, 0);
    length = std::min(length, kLongestDecimal);
  } else {
    // Brings a typed length such as 999 down to 255.
    length = std::min(length, kLongest);
  }
  putU16(b, input_box::kMaxLength, static_cast<WORD>(length));
  putU16(b, input_box::kDecimals, static_cast<WORD>(decimals));
}

// The options dialog gets its own copy, which already carries a type chosen a moment ago. The copy
// goes back as a whole on confirmation; after a cancel `block` is as it was. Length, decimals,
// template and border typed so far are not in it, but storeProperties takes them from the controls
// later.
void openOptions(HWND dialog) {
  InputBoxWork& w = work();
  std::memcpy(w.options, w.block, input_box::kSize);
  overDisabled(dialog, dialog, [&] {
    if (DialogBox(task().host.instance, "OptDlg", w.formWindow, OPTDLGPROC) != 0)
      std::memcpy(w.block, w.options, input_box::kSize);
  });
}

// The options dialog: the mode's labels and fields.
void showMode(HWND dialog, WORD mode, bool focus) {
  bool on = mode != kModeNone;
  // The first field has two uses: the lower limit of a range, or the whole expression. The second
  // field is enabled only for a range.
  SetDlgItemText(dialog, kFirstLabel, mode == kModeEvaluated ? "expression" : "min");
  enable(dialog, kFirstLabel, on);
  enable(dialog, kFirst, on);
  enable(dialog, kSecondLabel, mode == kModeControlled);
  enable(dialog, kSecond, mode == kModeControlled);
  // The limit depends on the mode because an expression may have 128 characters, while each end of
  // a range has 62.
  SendDlgItemMessage(dialog, kFirst, EM_LIMITTEXT, mode == kModeEvaluated ? kExpressionWidth : kLimitWidth, 0);
  if (on && focus) {
    SetFocus(GetDlgItem(dialog, kFirst));
    SendDlgItemMessage(dialog, kFirst, EM_SETSEL, 0, MAKELONG(0, -1));
  }
}

// Fills the options dialog from `options`. The mode list, the argument fields and the labels must
// agree, so showMode runs at the end with the same mode that was selected in the list.
void initOptions(HWND dialog) {
  uint8_t* o = work().options;
  for (const char* mode : {"None", "Controlled", "Evaluated"})
    SendDlgItemMessage(dialog, kModeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
  DWORD flags = flagsOf(o);
  DWORD type = inputType(flags);
  // Case conversion is offered for every type but decimal, date and password.
  bool caseOn = type != kInputDecimal && type != kInputDate && type != kInputPassword;
  if (!caseOn) {
    // Drops case bits left from an earlier type. Only the options copy changes, so a cancel leaves
    // them in `block`.
    flags &= ~(kInputUpperCase | kInputLowerCase);
    putU32(o, input_box::kInputFlags, flags);
  } else {
    // If both case bits are set, upper case wins.
    CheckRadioButton(dialog, kCaseAsTyped, kCaseLower,
                     flags & kInputUpperCase ? kCaseUpper : flags & kInputLowerCase ? kCaseLower : kCaseAsTyped);
  }
  for (int id : {kCaseAsTyped, kCaseUpper, kCaseLower}) enable(dialog, id, caseOn);
  check(dialog, kStartsDisabled, (flags & kInputDisabled) != 0);
  // The stored mode counts only while the checking bit is set; otherwise the list shows "None". A
  // stored value above 2 is taken as 2, Evaluated.
  WORD mode = (flags & kInputChecked) ? std::min<WORD>(getU16(o, input_box::kCheckMode), kModeEvaluated) : kModeNone;
  SendDlgItemMessage(dialog, kModeList, CB_SETCURSEL, mode, 0);
  // The argument field reaches up to the help text, so the distance between the two offsets is its
  // width.
  std::string argument = fixedText(o, input_box::kCheckArgument, input_box::kHelpText - input_box::kCheckArgument);
  if (mode == kModeControlled) {
    char minimum[64], maximum[64];
    SPLITSEMICOLONPAIR(argument.c_str(), minimum, maximum);
    SetDlgItemText(dialog, kFirst, minimum);
    SetDlgItemText(dialog, kSecond, maximum);
  } else if (mode == kModeEvaluated) {
    SetDlgItemText(dialog, kFirst, argument.c_str());
  }
  SendDlgItemMessage(dialog, kSecond, EM_LIMITTEXT, kLimitWidth, 0);
  SendDlgItemMessage(dialog, kHelp, EM_LIMITTEXT, kHelpWidth, 0);
  // The help text is the last field and runs to the end of the block.
  SetDlgItemText(dialog, kHelp, fixedText(o, input_box::kHelpText, input_box::kSize - input_box::kHelpText).c_str());
  showMode(dialog, mode, false);
}

// OK of the options dialog: the checking passes the designer's options check (which stores the
// mode, its text and the checking bit), then the option bits are taken.
bool confirmOptions(HWND dialog) {
  InputBoxWork& w = work();
  ValidationWork& v = validationWork();
  {
    FormView form(formOfWindow(w.formWindow));
    if (!form.inUse(w.index)) return false;
    lstrcpyn(v.fieldName, FARTEXT(form.object(w.index).name()), sizeof v.fieldName);
  }
  // The check works on a copy of its own. If it gives 0, `options` is unchanged and the dialog
  // stays open for another try.
  std::memcpy(v.inputBox, w.options, input_box::kSize);
  if (GENERATEFIELDCODE(dialog, 1) == 0) return false;
  std::memcpy(w.options, v.inputBox, input_box::kSize);
  // This has to follow the copy back, which would overwrite the bits. The three bits are cleared
  // first so that an unchecked control removes its bit.
  DWORD flags = flagsOf(w.options) & ~(kInputDisabled | kInputUpperCase | kInputLowerCase);
  if (checked(dialog, kStartsDisabled)) flags |= kInputDisabled;
  if (checked(dialog, kCaseUpper)) flags |= kInputUpperCase;
  if (checked(dialog, kCaseLower)) flags |= kInputLowerCase;
  putU32(w.options, input_box::kInputFlags, flags);
  return true;
}

// True when the confirmed block changes what the control holds, so that its text goes.
bool inputChanged(const uint8_t* before, const uint8_t* after) {
  // The flags hold the type and the option bits together, so switching to upper case counts as a
  // change too. Border, check argument and help text are not compared.
  if (flagsOf(before) != flagsOf(after)) return true;
  for (size_t offset : {input_box::kMaxLength, input_box::kDecimals})
    if (getU16(before, offset) != getU16(after, offset)) return true;
  // The flags are equal at this point, so `before` has the template type as well.
  return inputType(flagsOf(after)) == kInputTemplate &&
         lstrcmpi(fixedText(before, input_box::kTemplate, input_box::kTemplateWidth).c_str(),
                  fixedText(after, input_box::kTemplate, input_box::kTemplateWidth).c_str()) != 0;
}

// The block for an object that has none yet: with the flags zero it has list position 0 and no
// options, with a border and a length of 255.
void defaults(uint8_t* block) {
  std::memset(block, 0, input_box::kSize);
  putU16(block, control::kBorder, 1);
  putU16(block, input_box::kOldMaxLength, kLongest);
  putU16(block, input_box::kMaxLength, kLongest);
}

}  // namespace

// Loads the object's block into the shared work, runs the dialog on it and stores the result.
// `index` is kept in the work because confirmOptions needs the object again from within the nested
// dialog.
WORD INPUTBOXPROPERTIESDLG(HWND formWindow) {
  InputBoxWork& w = work();
  w.formWindow = formWindow;
  w.index = currentObject(formWindow);
  HGLOBAL props;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.inUse(w.index)) return 0;
    props = form.object(w.index).props();
  }
  uint8_t before[input_box::kSize];
  // A missing block, or one smaller than the full size, is replaced by the defaults instead of
  // being read in part.
  if (platform::LockedBlock<const uint8_t> p{props}; p && GlobalSize(props) >= input_box::kSize)
    std::memcpy(w.block, p.get(), input_box::kSize);
  else
    defaults(w.block);
  // Taken after the defaults, so a new block is compared with what the dialog first showed.
  std::memcpy(before, w.block, input_box::kSize);
  if (DialogBox(task().host.instance, "EDITLINE", formWindow, EDITLINEDLGPROC) != 1) return 0;
  // Must come before destroyWindowOf, while the control's window still exists.
  if (!inputChanged(before, w.block)) keepCurrentText(formWindow, w.index, false);
  {
    FormView form(formOfWindow(formWindow));
    storeSlotBlock(form.object(w.index), SlotBlock::props, input_box::kSize, w.block, input_box::kSize);
  }
  destroyWindowOf(formWindow, w.index);
  return 1;
}

// In Win16 the control id is the whole of wParam, and the notification is the high word of lParam;
// the cases below rely on that.
PLT_API BOOL EDITLINEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    initProperties(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kTypeList:
      if (HIWORD(lParam) == CBN_SELCHANGE) changeType(dialog);
      return TRUE;
    case kTemplate:
      // For a template the length follows from the text, so it is worked out again on every edit.
      // The type test keeps a change of this field from altering the length of another type.
      if (HIWORD(lParam) == EN_CHANGE && inputType(flagsOf(work().block)) == kInputTemplate) {
        char text[kTemplateCells + 1] = {};
        GetDlgItemText(dialog, kTemplate, text, sizeof text);
        setNumber(dialog, kLength, templateDisplayLength(text));
        enable(dialog, kLength, true);
      }
      return TRUE;
    case kOptions: openOptions(dialog); return TRUE;
    case IDOK:
      // The caller reads `block` as soon as DialogBox returns, so the controls are taken before
      // the dialog ends.
      storeProperties(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

PLT_API BOOL OPTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    initOptions(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kModeList:
      if (HIWORD(lParam) == CBN_SELCHANGE) {
        // The position in the list is the mode itself; -1 means that nothing is selected.
        LRESULT mode = SendDlgItemMessage(dialog, kModeList, CB_GETCURSEL, 0, 0);
        if (mode >= 0) showMode(dialog, static_cast<WORD>(mode), true);
      }
      return TRUE;
    case kHelp:
      if (HIWORD(lParam) == EN_CHANGE) {
        char help[kHelpWidth + 1] = {};
        GetDlgItemText(dialog, kHelp, help, sizeof help);
        // Help goes into `options` with each edit, unlike the case and disabled settings, which
        // are read at OK. confirmOptions copies `options` before the check, so the text must be
        // there by then.
        setFixedText(work().options, input_box::kHelpText, input_box::kSize - input_box::kHelpText, help);
      }
      return TRUE;
    case kCaseAsTyped: case kCaseUpper: case kCaseLower:
      CheckRadioButton(dialog, kCaseAsTyped, kCaseLower, static_cast<int>(wParam));
      return TRUE;
    case IDOK:
      // A refused check leaves the dialog open with its entries.
      if (confirmOptions(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}
