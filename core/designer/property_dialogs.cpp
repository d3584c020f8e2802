// The property dialogs of the object kinds (see property_dialogs.h).
#include "designer/property_dialogs.h"

#include <algorithm>
#include <cstring>

#include "designer/data_field_dialog.h"
#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/input_box_dialog.h"
#include "designer/sheet_dialogs.h"
#include "designer/slot_blocks.h"
#include "designer/small_dialogs.h"
#include "designer/table_definition_dialog.h"
#include "designer/status_line.h"
#include "forms/objects/custom_controls.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Edits the property block of one object through a working copy in state().properties.
// OBJECTPROPERTIESDLG loads the copy, or the kind's defaults, and runs the dialog; the dialog
// procedure sets its controls from the copy and, on OK, a store function writes the choices back
// into it. The copy then goes to the object and its window is destroyed, to be created again with
// the new style. Item lists are the exception: they are written to the object at once, so Cancel
// does not take them back. As there is one working copy, only one such dialog can run at a time.
constexpr int kButtonTypeFirst = 250, kButtonTypeLast = 254;
// Ids repeat between the dialogs: 242 is the sort box of the lists but the number field of the
// edit box, and 251 is also a button type. Each procedure may use only the ids of its own
// template.
constexpr int kSorted = 242, kDropDownEdit = 251, kDropDownList = 252, kEditItems = 239;
constexpr int kExtended = 237, kCaption = 114;
constexpr int kBorder = 234, kHorizontal = 235, kVertical = 236, kNumber = 242;
constexpr UINT kOptionListTitle = 570, kOwnColoursLabel = 521;
// The caption is two bits that must both be set to count, so it is compared against the whole
// mask; the other two are single bits.
constexpr DWORD kCaptionBits = 0x00C00000, kExtendedBit = 0x800, kOwnColours = 0x4000;

PropertyWork& work() { return state().properties; }
uint8_t* block() { return work().control; }
DWORD windowStyle() { return getU32(block(), control::kWindowStyle); }
void setStyle(DWORD value) { putU32(block(), control::kWindowStyle, value); }
WORD word(size_t offset) { return getU16(block(), offset); }
void setWord(size_t offset, WORD value) { putU16(block(), offset, value); }

// Low style bits by button type, indexed by the option byte 0 to 4. Type 4 gives 11 (0xB), the
// value by which OBJECTPROPERTIESDLG recognises a picture button.
constexpr WORD kButtonStyles[5] = {0, 3, 9, 4, 11};

// The defaults of a kind's block when the object has none.
void fillDefaults(int kind) {
  // Clears whatever the previous dialog left; a kind without a case below keeps an all-zero block.
  // The defaults equal what the store functions make of the same choices, for example 0x40210003
  // for an unsorted combo box without an edit field.
  std::memset(block(), 0, control::kSize);
  switch (kind) {
    case kKindButton: setStyle(0x40010000); break;
    case kKindComboBox:
      setStyle(0x40210003);
      setWord(control::kBorder, 1);
      setWord(control::kVScroll, 1);
      break;
    case kKindListBox:
      setStyle(0x40A10183);
      setWord(control::kSort, 1);
      break;
    case kKindOptionList: setStyle(0x40810000); break;
    case kKindEditBox:
      setStyle(0x40810004);
      setWord(control::kBorder, 1);
      break;
    default: break;
  }
}

// Each scroll choice adds the scroll bar together with the matching automatic scrolling bit.
// Border and vertical together give 0x40810004 | 0x00200040 = 0x40A10044.
DWORD editBoxStyle(bool border, bool vertical, bool horizontal) {
  DWORD value = border ? 0x40810004 : 0x40010004;
  if (vertical) value |= 0x00200040;
  if (horizontal) value |= 0x00100080;
  return value;
}

// The low two bits tell the types apart, 2 with an edit field and 3 without, which COMBODLGPROC
// reads back. With an edit field and sorted the result is 0x40210142.
DWORD comboStyle(bool withEdit, bool sorted) {
  return 0x40210000 | (withEdit ? 0x42 : 3) | (sorted ? 0x100 : 0);
}

// The object's items in the multi-line editor; the list-edited flag on OK.
void editItems(HWND dialog) {
  PropertyWork& w = work();
  overDisabled(dialog, dialog, [&w] {
    // The object already holds the new items at this point, so the flag makes OBJECTPROPERTIESDLG
    // drop the window even if the outer dialog is cancelled.
    if (EDITLISTITEMSDLG(w.surface, w.index) == 1) w.listEdited = true;
  });
}

// An option list's items as one text with ";" between them, edited as such.
void editOptionItems(HWND dialog) {
  PropertyWork& w = work();
  HGLOBAL text = GETOBJECTDATATEXTSEP(formOfWindow(w.surface), w.index, ';', '\r');
  overDisabled(dialog, dialog, [&] {
    if (EDITDATATEXTDLG(dialog, &text) == 1) {
      // On OK the text block is handed to _SETDATA and must not be freed here; otherwise it still
      // belongs to this function and is freed below.
      _SETDATA(w.surface, static_cast<int16_t>(w.index), text, kDataText, 0);
      w.listEdited = true;
    } else if (text != 0) {
      GlobalFree(text);
    }
  });
}

// The dialog procedures share their end: OK stores through `store`, Cancel after an edit of the
// items still drops the window so that the new items show.
BOOL endCommand(HWND dialog, WPARAM id, void (*store)(HWND)) {
  if (id == IDOK) {
    // The store function reads the controls, so it runs before the dialog is ended. The 1 given to
    // EndDialog is what OBJECTPROPERTIESDLG takes as confirmation.
    store(dialog);
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

// Keeps only the type, as id minus 250: button 253 stores 3. The window style is derived from it
// later, in OBJECTPROPERTIESDLG, and with no button checked the old type stays.
void storeButton(HWND dialog) {
  for (int id = kButtonTypeFirst; id <= kButtonTypeLast; ++id)
    if (checked(dialog, id)) block()[control::kOptionByte] = static_cast<uint8_t>(id - kButtonTypeFirst);
}

// Sorting is kept twice: the word sets the check box next time, the style bit makes the control
// sort.
void storeCombo(HWND dialog) {
  setWord(control::kSort, checked(dialog, kSorted) ? 1 : 0);
  setStyle(comboStyle(checked(dialog, kDropDownEdit), checked(dialog, kSorted)));
}

// The style is built anew from the boxes, so bits the dialog does not offer are lost. Sorted and
// extended give 0x40A10183 | 0x800 = 0x40A10983.
void storeList(HWND dialog) {
  bool sorted = checked(dialog, kSorted);
  setWord(control::kSort, sorted ? 1 : 0);
  DWORD value = sorted ? 0x40A10183 : 0x40A10181;
  if (checked(dialog, kExtended)) value |= kExtendedBit;
  if (checked(dialog, kCaption)) value |= kCaptionBits;
  setStyle(value);
}

// Shares its template with the list box, but here the box with the caption id means own colours:
// sorted with own colours gives 0x40814002.
void storeOptionList(HWND dialog) {
  bool sorted = checked(dialog, kSorted);
  setWord(control::kSort, sorted ? 1 : 0);
  DWORD value = sorted ? 0x40810002 : 0x40810000;
  if (checked(dialog, kExtended)) value |= kExtendedBit;
  if (checked(dialog, kCaption)) value |= kOwnColours;
  setStyle(value);
}

void storeEditBox(HWND dialog) {
  bool border = checked(dialog, kBorder), vertical = checked(dialog, kVertical), horizontal = checked(dialog, kHorizontal);
  setWord(control::kBorder, border ? 1 : 0);
  setWord(control::kVScroll, vertical ? 1 : 0);
  putU32(block(), control::kHScroll, horizontal ? 1 : 0);
  // For an edit box the sort word holds this number instead of a flag. An empty or unreadable
  // field gives 0.
  setWord(control::kSort, static_cast<WORD>(GetDlgItemInt(dialog, kNumber, nullptr, FALSE)));
  setStyle(editBoxStyle(border, vertical, horizontal));
}

}  // namespace

namespace plt::designer {

namespace {

// The object's stored data becomes `text` (the old text freed), so that it outlives the window.
void replaceDataText(HWND surface, int index, HGLOBAL text) {
  HGLOBAL old = 0;
  {
    FormView form(formOfWindow(surface));
    ObjectSlot object = form.object(index);
    // Formats up to kDataText are a single global block, kept for freeing below; the others are
    // released together with their palette.
    if ((object.dataFormat() & kDataFormatMask) <= kDataText) old = object.data();
    else FREEOBJECTDATA(object.data(), object.palette(), object.dataFormat() & kDataFormatMask);
    object.setData(text);
    // Only the format bits change; the remaining bits of the word are carried over.
    object.setDataFormat(static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | kDataText));
  }
  // The same handle may come back as the new text, and freeing it would leave the object with a
  // dead block.
  if (old != 0 && old != text) GlobalFree(old);
}

}  // namespace

void keepCurrentText(HWND surface, int index, bool evenEmpty) {
  HGLOBAL text = GETOBJECTDATATEXT(formOfWindow(surface), index, 0);
  if (text != 0 && !evenEmpty) {
    platform::LockedBlock<char> kept{text};
    if (!kept || kept[0] == '\0') {
      // A locked block cannot be freed, so the lock goes first. With text set to 0 the object's
      // stored data stays as it was.
      kept.unlock();
      GlobalFree(text);
      text = 0;
    }
  }
  if (text != 0) replaceDataText(surface, index, text);
}

void destroyWindowOf(HWND surface, int index) {
  HWND window;
  {
    FormView form(formOfWindow(surface));
    if (!form.inUse(index)) return;
    window = form.object(index).window();
    // The slot is cleared before the window goes, because DestroyWindow sends messages at once and
    // their handlers must not find the dying handle in the record.
    form.object(index).setWindow(0);
  }
  if (window != 0) DestroyWindow(window);
}

// Must list the same kinds as OBJECTPROPERTIESDLG handles: one missing here is never sent there by
// OBJECTPROPERTIESCOMMAND, and one missing there just returns 0.
bool hasPropertyDialog(WORD kind) {
  switch (kind) {
    case kKindEditBox: case kKindTable: case kKindInputBox: case kKindButton: case kKindListBox:
    case kKindComboBox: case kKindScrollBar: case kKindDataField: case kKindSpreadsheet: case kKindOptionList:
    case kKindCustomControl:
      return true;
    default:
      return false;
  }
}

}  // namespace plt::designer

WORD EDITLISTITEMSDLG(HWND formWindow, int index) {
  HGLOBAL data;
  WORD kind;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.inUse(index)) return 0;
    data = form.object(index).data();
    kind = form.object(index).kind();
  }
  // DialogBox takes no argument for the procedure, so the block travels in and out through this
  // shared variable, which is reset to 0 after the call.
  HGLOBAL& editing = state().editorBlock;
  editing = data;
  int result = DialogBox(task().host.instance, "EDITPOP", formWindow, EDITORDLGPROC);
  HGLOBAL edited = editing;
  editing = 0;
  if (result != 1) return 0;
  HANDLE lineIndex = 0;
  {
    FormView form(formOfWindow(formWindow));
    ObjectSlot object = form.object(index);
    object.setData(edited);
    // An emptied text leaves handle 0, and the format bits then become 0 as well rather than
    // kDataText.
    object.setDataFormat(static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | (edited ? kDataText : 0)));
    if (kind == kKindTable) {
      // A table keeps its line index in the palette slot. It describes the old text, so it is
      // detached here and freed once the form view is closed.
      lineIndex = object.palette();
      object.setPalette(0);
    }
  }
  if (lineIndex != 0) GlobalFree(lineIndex);
  return 1;
}

WORD OBJECTPROPERTIESDLG(int kind, HWND surface, HWND window, int index) {
  struct Dialog {
    int kind;
    const char* name;
    DLGPROC proc;
  };
  // List box and option list share one template and differ in their procedures; OPTLDLGPROC
  // relabels it.
  static const Dialog kDialogs[] = {{kKindButton, "BUTTONS", BUTDLGPROC},   {kKindComboBox, "COMBOS", COMBODLGPROC},
                                    {kKindListBox, "LISTS", LISTBDLGPROC},  {kKindOptionList, "LISTS", OPTLDLGPROC},
                                    {kKindEditBox, "EDITBOX", EDITDLGPROC}};
  // The spreadsheet is the only kind with a second page. Any other negative kind matches neither
  // the switch nor the table and returns 0.
  if (kind == kKindSpreadsheet || kind == -kKindSpreadsheet) return XTABLEPROPERTIES(surface, window, kind < 0);
  switch (kind) {
    case kKindScrollBar: return SCROLLBARPROPERTIESDIALOG(surface);
    case kKindTable: return TABLEDEFRUN(surface);
    case kKindDataField: return DATAFIELDRUN(surface);
    case kKindInputBox: return INPUTBOXPROPERTIESDLG(surface);
    case kKindCustomControl: return CUSTOMPROPERTIESDLG(surface);
    default: break;
  }
  const Dialog* dialog = nullptr;
  for (const Dialog& d : kDialogs)
    if (d.kind == kind) dialog = &d;
  if (dialog == nullptr) return 0;
  PropertyWork& w = work();
  // A full reset, so that a listEdited left from an earlier dialog cannot drop this object's
  // window on Cancel.
  w = PropertyWork{};
  w.surface = surface;
  w.index = index;
  HGLOBAL props;
  {
    FormView form(formOfWindow(surface));
    if (!form.inUse(index)) return 0;
    props = form.object(index).props();
  }
  // GlobalSize may report more than was asked for, so larger blocks are accepted; a missing or
  // shorter one is replaced by the defaults.
  if (platform::LockedBlock<> p{props}; p && GlobalSize(props) >= control::kSize) std::memcpy(block(), p.get(), control::kSize);
  else fillDefaults(kind);
  // Kept because the style in the working copy is rebuilt below, while the picture test needs the
  // old one.
  DWORD before = windowStyle();
  int result = DialogBox(task().host.instance, dialog->name, surface, dialog->proc);
  if (result != 1) {
    if (w.listEdited) destroyWindowOf(surface, index);
    return 0;
  }
  // The other kinds had their style built by their store function. The clamp keeps a stored option
  // byte above 4 inside the table.
  if (kind == kKindButton) setStyle(0x40010000 | kButtonStyles[std::min<int>(block()[control::kOptionByte], 4)]);
  // A picture button's picture goes with the change, whichever type is chosen now.
  HANDLE picture = 0, palette = 0;
  WORD pictureFormat = 0;
  {
    FormView form(formOfWindow(surface));
    ObjectSlot object = form.object(index);
    WORD format = object.dataFormat() & kDataFormatMask;
    // All three bits of 0xB must be set: 11 passes, while 3 and 9 each lack one, so only a former
    // picture button gives up its picture.
    if (kind == kKindButton && (before & 0xB) == 0xB && (format == kDataBitmap || format == kDataMetafile)) {
      picture = object.data();
      palette = object.palette();
      pictureFormat = format;
      object.setData(0);
      object.setPalette(0);
      object.setDataFormat(static_cast<WORD>(object.dataFormat() & ~kDataFormatMask));
    }
  }
  if (picture != 0) FREEOBJECTDATA(picture, palette, pictureFormat);
  // Has to come before destroyWindowOf, as text typed into the control would go with its window.
  // An option list keeps even an empty text.
  if ((kind == kKindEditBox || kind == kKindOptionList) && window != 0) keepCurrentText(surface, index, kind == kKindOptionList);
  bool stored;
  {
    FormView form(formOfWindow(surface));
    stored = storeSlotBlock(form.object(index), SlotBlock::props, control::kSize, block(), control::kSize);
  }
  // The window goes even when storing failed; the result then is 0.
  destroyWindowOf(surface, index);
  return stored ? 1 : 0;
}

PLT_API BOOL BUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    // Types 0 to 4 map to buttons 250 to 254, and a larger stored byte is shown as 4.
    CheckRadioButton(dialog, kButtonTypeFirst, kButtonTypeLast, kButtonTypeFirst + std::min<int>(block()[control::kOptionByte], 4));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // In 16-bit Windows wParam of WM_COMMAND is the control id alone, so it can be compared
  // directly.
  if (wParam >= kButtonTypeFirst && wParam <= kButtonTypeLast) {
    CheckRadioButton(dialog, kButtonTypeFirst, kButtonTypeLast, static_cast<int>(wParam));
    return TRUE;
  }
  return endCommand(dialog, wParam, storeButton);
}

PLT_API BOOL COMBODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    CheckDlgButton(dialog, kSorted, word(control::kSort) != 0 ? 1 : 0);
    CheckRadioButton(dialog, kDropDownEdit, kDropDownList, (windowStyle() & 3) == 2 ? kDropDownEdit : kDropDownList);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kDropDownEdit:
    case kDropDownList: CheckRadioButton(dialog, kDropDownEdit, kDropDownList, static_cast<int>(wParam)); return TRUE;
    case kEditItems: editItems(dialog); return TRUE;
    default: return endCommand(dialog, wParam, storeCombo);
  }
}

PLT_API BOOL LISTBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    CheckDlgButton(dialog, kSorted, word(control::kSort) != 0 ? 1 : 0);
    CheckDlgButton(dialog, kExtended, (windowStyle() & kExtendedBit) ? 1 : 0);
    // One of the two bits alone is just a border or a dialog frame, hence the comparison with the
    // full mask.
    CheckDlgButton(dialog, kCaption, (windowStyle() & kCaptionBits) == kCaptionBits ? 1 : 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (wParam == kEditItems) {
    editItems(dialog);
    return TRUE;
  }
  return endCommand(dialog, wParam, storeList);
}

PLT_API BOOL OPTLDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    char text[40] = {};
    LoadString(task().host.instance, kOptionListTitle, text, sizeof text);
    // Title and third check box get their own wording, since the template is worded for the list
    // box.
    SetWindowText(dialog, text);
    LoadString(task().host.instance, kOwnColoursLabel, text, sizeof text);
    SetDlgItemText(dialog, kCaption, text);
    CheckDlgButton(dialog, kSorted, word(control::kSort) != 0 ? 1 : 0);
    CheckDlgButton(dialog, kExtended, (windowStyle() & kExtendedBit) ? 1 : 0);
    CheckDlgButton(dialog, kCaption, (windowStyle() & kOwnColours) ? 1 : 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (wParam == kEditItems) {
    // Unlike the other lists, the items are edited as one text separated by semicolons.
    editOptionItems(dialog);
    return TRUE;
  }
  return endCommand(dialog, wParam, storeOptionList);
}

PLT_API BOOL EDITDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    CheckDlgButton(dialog, kBorder, word(control::kBorder) != 0 ? 1 : 0);
    CheckDlgButton(dialog, kVertical, word(control::kVScroll) != 0 ? 1 : 0);
    CheckDlgButton(dialog, kHorizontal, LOWORD(getU32(block(), control::kHScroll)) != 0 ? 1 : 0);
    SetDlgItemInt(dialog, kNumber, word(control::kSort), FALSE);
    // Three characters limit typed numbers to 999.
    SendDlgItemMessage(dialog, kNumber, EM_LIMITTEXT, 3, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  return endCommand(dialog, wParam, storeEditBox);
}
