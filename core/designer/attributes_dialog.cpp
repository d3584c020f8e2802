// The attributes and action choice dialogs (see attributes_dialog.h).
#include "designer/attributes_dialog.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>

#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/key_names.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// These numbers belong to "ATTRIBUTS". 232 and 233 are used again in "COMLIST" for help fields, so
// the dialog handle passed along decides which control is meant.
constexpr int kKeyword = 254, kChoose = 250, kFirst = 232, kSecond = 233, kShortcut = 238;
constexpr int kCtrl = 301, kShift = 302, kAlt = 303;
constexpr int kHidden = 256, kFlag2 = 231, kDraggable = 255, kCellEdit = 265, kTakesFocus = 266, kFlag128 = 268;
constexpr int kEvent1 = 257, kEvent2 = 258, kEvent4 = 259, kEvent8 = 260, kEvent16 = 261, kEvent64 = 262;
constexpr int kEvent512 = 119, kEvent1024 = 120, kEvent4000 = 269;
constexpr int kCommandList = 208, kHelpFirst = 232, kHelpSecond = 233, kHelpText = 239;
constexpr UINT kFirstHelpString = 100;

// The event boxes of a Panel stand for the panel events.
constexpr WORD kPanelEvent1 = 0x800, kPanelEvent2 = 0x1000, kPanelEvent64 = 0x2000;

// The one working copy shared by both dialogs. ATTRIBUTESDLG fills it, the dialog procedures
// change it, and the form sees nothing of that until ATTRIBUTESDLG writes it back after OK.
AttributesWork& work() { return state().attributes; }

// A view over the bytes of the working copy, so its setters change that copy and not the object in
// the form.
ObjectSlot workRecord() { return ObjectSlot(work().record.data()); }

// An object without a name gives "", which isMain then takes as not being Main.
std::string workName() {
  DWORD name = workRecord().name();
  return name != 0 ? FARTEXT(name) : "";
}

bool isPanel() { return workRecord().kind() == kKindPanel; }
bool isMain() { return strcasecmp(workName().c_str(), "Main") == 0; }


void disable(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) EnableWindow(GetDlgItem(dialog, id), FALSE);
}
void hide(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}
void show(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) ShowWindow(GetDlgItem(dialog, id), SW_SHOW);
}

// `size` counts the closing zero, so at most size - 1 characters come back; a string that is not
// in the resources gives "".
std::string hostString(UINT id, int size) {
  std::string text(static_cast<size_t>(size), '\0');
  int length = LoadString(task().host.instance, id, text.data(), size);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

void relabel(HWND dialog, int id, UINT string) { SetDlgItemText(dialog, id, hostString(string, 30).c_str()); }

// "string 25 / string 26": the label of a box that stands for both of the kind's first events.
void relabelBoth(HWND dialog, int id) {
  SetDlgItemText(dialog, id, (hostString(25, 30) + " / " + hostString(26, 30)).c_str());
}

// Called with the width of the target field, it returns at most width - 1 characters, just what
// putText can store.
std::string fieldText(HWND dialog, int id, int size) {
  std::string text(static_cast<size_t>(size), '\0');
  int length = GetDlgItemText(dialog, id, text.data(), size);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// Clearing the field first removes the tail of a longer earlier text, and copying at most width -
// 1 bytes keeps a closing zero.
void putText(uint8_t* block, size_t offset, size_t width, const std::string& text) {
  std::memset(block + offset, 0, width);
  std::memcpy(block + offset, text.data(), std::min(text.size(), width - 1));
}

// Reads at most width - 1 bytes, so a field without a closing zero does not run into the next one.
std::string getText(const uint8_t* block, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(block + offset), strnlen(reinterpret_cast<const char*>(block + offset), width - 1));
}

void showShortcut(HWND dialog) {
  ObjectSlot record = workRecord();
  // These two get no shortcut here: the controls are disabled and the name list is left unfilled.
  if (isPanel() || isMain()) {
    disable(dialog, {kShortcut, kCtrl, kShift, kAlt});
    return;
  }
  HWND combo = GetDlgItem(dialog, kShortcut);
  for (const auto& key : kShortcutKeys) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.name));
  WORD key = record.hotKeyKey();
  if (key != 0) {
    char name[16] = {};
    // A result of 0 or more is used as a position in the list, which holds as long as the list
    // keeps the order in which kShortcutKeys was added. For a negative one the name itself is put
    // in the field.
    int found = KEYCODETONAME(key, name);
    if (found < 0) SetWindowText(combo, name);
    else SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  }
  // The key code VK_CONTROL stands for Ctrl alone and is rewritten as bit 1, the form the boxes
  // and readShortcut use. This changes the working copy, so it reaches the form after OK.
  if (record.hotKeyModifier() == VK_CONTROL) record.setHotKeyModifier(1);
  WORD modifiers = record.hotKeyModifier();
  check(dialog, kCtrl, modifiers & 1);
  check(dialog, kShift, modifiers & 2);
  check(dialog, kAlt, modifiers & 4);
}

// Sets the boxes by the general meaning of the bits. For a Panel three of them mean something
// else, and adaptToKind sets those again.
void showBoxes(HWND dialog) {
  ObjectSlot record = workRecord();
  WORD flags = record.flags(), events = record.eventMask();
  check(dialog, kHidden, flags & 1);
  check(dialog, kFlag2, flags & 2);
  check(dialog, kDraggable, flags & 4);
  check(dialog, kCellEdit, flags & 8);
  check(dialog, kTakesFocus, flags & 16);
  check(dialog, kFlag128, flags & 128);
  const std::pair<int, WORD> events1[] = {{kEvent1, 1}, {kEvent2, 2}, {kEvent4, 4}, {kEvent8, 8}, {kEvent16, 16},
                                          {kEvent64, 64}, {kEvent512, 512}, {kEvent1024, 1024}, {kEvent4000, 0x4000}};
  for (auto [id, bit] : events1) check(dialog, id, events & bit);
}

// The per-kind labels, disabled, hidden and shown boxes.
void adaptToKind(HWND dialog) {
  ObjectSlot record = workRecord();
  // Disabling or hiding a box leaves its check mark alone. storeBoxes therefore writes the bit
  // behind such a box back as it was, and a kind does not lose bits that its dialog does not
  // offer.
  switch (record.kind()) {
    case kKindEditBox: case kKindInputBox: case kKindDataField:
      relabel(dialog, kEvent1, 25);
      relabel(dialog, kEvent2, 26);
      disable(dialog, {kEvent1024});
      break;
    case kKindTable:
      relabel(dialog, kEvent16, 48);
      disable(dialog, {kEvent4, kEvent8, kEvent1024});
      // openAttributes has hidden these two for all kinds, so they must be shown after that.
      show(dialog, {kCellEdit, kTakesFocus});
      break;
    case kKindMenuItem:
      if (isMain()) {
        relabel(dialog, kEvent1, 23);
        relabel(dialog, kEvent2, 24);
        relabel(dialog, kEvent16, 27);
        relabel(dialog, kEvent64, 28);
        disable(dialog, {kDraggable, kFlag2});
        show(dialog, {kEvent4000});
      } else {
        relabel(dialog, kEvent2, 1534);
        disable(dialog, {kEvent4, kEvent8, kHidden, kEvent16, kEvent64, kEvent512, kEvent1024, kDraggable, kFlag2});
      }
      break;
    case kKindButton: disable(dialog, {kEvent4, kEvent8, kEvent1024, kEvent16}); break;
    case kKindListBox: case kKindOptionList: disable(dialog, {kEvent1024, kEvent16}); break;
    case kKindComboBox:
      relabelBoth(dialog, kEvent2);
      disable(dialog, {kEvent1024, kDraggable, kFlag2});
      break;
    case kKindScrollBar:
      relabel(dialog, kEvent2, 98);
      disable(dialog, {kDraggable});
      hide(dialog, {kEvent1024, kEvent4, kEvent8, kEvent16, kEvent64});
      break;
    case kKindPanel: {
      relabel(dialog, kEvent1, 95);
      relabel(dialog, kEvent2, 96);
      relabel(dialog, kEvent64, 97);
      // Replaces the marks showBoxes made from bits 1, 2 and 64 with those of the panel events.
      WORD events = record.eventMask();
      check(dialog, kEvent1, events & kPanelEvent1);
      check(dialog, kEvent2, events & kPanelEvent2);
      check(dialog, kEvent64, events & kPanelEvent64);
      disable(dialog, {kEvent4, kEvent8, kHidden, kEvent16, kEvent512, kEvent1024, kDraggable, kFlag2});
      break;
    }
    case kKindSpreadsheet: disable(dialog, {kEvent1024}); break;
    case kKindCustomControl:
      relabel(dialog, kEvent1, 99);
      relabelBoth(dialog, kEvent2);
      hide(dialog, {kEvent4, kEvent8, kEvent1024, kEvent16, kEvent64});
      break;
    default: disable(dialog, {kEvent4, kEvent8, kEvent16, kEvent1024}); break;
  }
}

void openAttributes(HWND dialog) {
  AttributesWork& w = work();
  SetWindowText(dialog, workName().c_str());
  SetDlgItemText(dialog, kKeyword, getText(w.action, action::kKeyword, action::kKeywordWidth).c_str());
  SetDlgItemText(dialog, kFirst, getText(w.action, action::kFirst, action::kArgumentWidth).c_str());
  SetDlgItemText(dialog, kSecond, getText(w.action, action::kSecond, action::kArgumentWidth).c_str());
  showShortcut(dialog);
  showBoxes(dialog);
  // The limits hold for typing and leave room for the closing zero in the action fields.
  SendDlgItemMessage(dialog, kKeyword, EM_LIMITTEXT, action::kKeywordWidth - 1, 0);
  SendDlgItemMessage(dialog, kFirst, EM_LIMITTEXT, action::kArgumentWidth - 1, 0);
  SendDlgItemMessage(dialog, kSecond, EM_LIMITTEXT, action::kArgumentWidth - 1, 0);
  SendDlgItemMessage(dialog, kShortcut, CB_LIMITTEXT, 14, 0);
  // Must come before adaptToKind, which shows some of these again for a table or for Main.
  hide(dialog, {kCellEdit, kTakesFocus, kFlag128, kEvent4000});
  // Has to follow showBoxes, or the general event bits would overwrite a Panel's three boxes.
  adaptToKind(dialog);
}

// The shortcut from the name field and the modifier boxes; false (with the message) when the
// name is unknown or modifiers are checked without a name.
bool readShortcut(HWND dialog) {
  ObjectSlot record = workRecord();
  // Ctrl is 1, Shift 2 and Alt 4, so Ctrl with Alt gives 5.
  WORD modifiers = static_cast<WORD>((checked(dialog, kCtrl) ? 1 : 0) | (checked(dialog, kShift) ? 2 : 0) |
                                     (checked(dialog, kAlt) ? 4 : 0));
  AttributesWork& w = work();
  std::memset(w.keyName, 0, sizeof w.keyName);
  GetDlgItemText(dialog, kShortcut, w.keyName, sizeof w.keyName);
  WORD key = 0;
  bool valid = true;
  if (w.keyName[0] != '\0') {
    key = KEYNAMETOCODE(w.keyName);
    // KEYNAMETOCODE's 0 is taken as an unknown name, which also keeps 0 free to mean no shortcut.
    valid = key != 0;
  } else {
    // An empty name with no box checked is valid and clears the shortcut, storing 0 for both key
    // and modifiers.
    valid = modifiers == 0;
  }
  if (!valid) {
    MessageBox(dialog, "Invalid ShortCut Key ", "Error", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, kShortcut));
    return false;
  }
  // Written after the check, so a refused entry leaves the working record as it was.
  record.setHotKeyModifier(modifiers);
  record.setHotKeyKey(key);
  return true;
}

// Sets or clears `bit` and keeps the rest: withBit(5, 4, false) gives 1. The casts are needed
// because the operators work in int.
WORD withBit(WORD word, WORD bit, bool on) { return on ? static_cast<WORD>(word | bit) : static_cast<WORD>(word & ~bit); }

void storeBoxes(HWND dialog) {
  ObjectSlot record = workRecord();
  WORD events = record.eventMask();
  // A Panel stores its three event bits and nothing else. Going on would read the same boxes as
  // bits 1, 2 and 64 and also rewrite the flags.
  if (isPanel()) {
    events = withBit(events, kPanelEvent1, checked(dialog, kEvent1));
    events = withBit(events, kPanelEvent2, checked(dialog, kEvent2));
    events = withBit(events, kPanelEvent64, checked(dialog, kEvent64));
    record.setEventMask(events);
    return;
  }
  WORD flags = record.flags();
  flags = withBit(flags, 1, checked(dialog, kHidden));
  flags = withBit(flags, 2, checked(dialog, kFlag2));
  flags = withBit(flags, 4, checked(dialog, kDraggable));
  // The draggable box is kept in two places, flag 4 and event bit 32. showBoxes reads the flag, so
  // on OK the event bit follows the flag's box.
  events = withBit(events, 32, checked(dialog, kDraggable));
  const std::pair<int, WORD> boxes[] = {{kEvent1, 1}, {kEvent2, 2}, {kEvent4, 4}, {kEvent8, 8}, {kEvent16, 16}};
  for (auto [id, bit] : boxes) events = withBit(events, bit, checked(dialog, id));
  flags = withBit(flags, 16, checked(dialog, kTakesFocus));
  flags = withBit(flags, 128, checked(dialog, kFlag128));
  // Cell editing brings the focus flag with it: checked, it sets 8 and 16 even if the focus box is
  // clear. It must therefore come after the line that stores bit 16; unchecked, it clears 8 and
  // leaves 16 to that box.
  flags = checked(dialog, kCellEdit) ? static_cast<WORD>(flags | 8 | 16) : withBit(flags, 8, false);
  events = withBit(events, 64, checked(dialog, kEvent64));
  events = withBit(events, 512, checked(dialog, kEvent512));
  events = withBit(events, 1024, checked(dialog, kEvent1024));
  events = withBit(events, 0x4000, checked(dialog, kEvent4000));
  record.setFlags(flags);
  record.setEventMask(events);
}

void storeAction(HWND dialog) {
  AttributesWork& w = work();
  putText(w.action, action::kKeyword, action::kKeywordWidth, fieldText(dialog, kKeyword, action::kKeywordWidth));
  putText(w.action, action::kFirst, action::kArgumentWidth, fieldText(dialog, kFirst, action::kArgumentWidth));
  putText(w.action, action::kSecond, action::kArgumentWidth, fieldText(dialog, kSecond, action::kArgumentWidth));
}

// The length leaves out the closing zero that LB_GETTEXT writes, hence one byte more in the
// buffer. A position that does not exist gives a negative length and so "".
std::string listText(HWND list, int index) {
  LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

// Works on copies while the dialog is open and holds no view of the form during that time. Both
// the record and the action block are copied in and, after OK, copied back.
WORD ATTRIBUTESDLG(HWND formWindow, int index) {
  AttributesWork& w = work();
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid() || !form.inUse(index)) return 0;
    ObjectSlot object = form.object(index);
    // An object with no action block, or a short one, then opens with empty fields instead of
    // leftovers from the object edited before.
    std::memset(w.action, 0, sizeof w.action);
    if (platform::LockedBlock<> action{object.actionBlock()})
      std::memcpy(w.action, action.get(), std::min<size_t>(sizeof w.action, GlobalSize(object.actionBlock())));
    w.record = object.copy();
  }
  // Covers Cancel (0) and also a dialog that could not be opened (-1).
  if (DialogBox(task().host.instance, "ATTRIBUTS", formWindow, ATTRIBDLGPROC) != 1) return 0;
  // The dialog ran its own message loop, so the form is looked up again and the object may be
  // gone. Then nothing is written, though the result is still 1.
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index)) return 1;
  ObjectSlot object = form.object(index);
  // Goes before the new block is made: the copied record carries the old block handle, and
  // assigning it later would overwrite the new one with 0.
  object.assign(w.record);
  if (object.actionBlock() == 0) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, action::kSize);
    object.setActionBlock(block);
  }
  if (platform::LockedBlock<> action{object.actionBlock()})
    std::memcpy(action.get(), w.action, std::min<size_t>(action::kSize, GlobalSize(object.actionBlock())));
  return 1;
}

PLT_API BOOL ATTRIBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    openAttributes(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // Messages have the 16-bit layout: wParam is the control's id alone, and the notification code
  // is in the high word of lParam.
  switch (wParam) {
    case kChoose:
      CHOOSEACTIONCOMMAND(dialog);
      SetFocus(GetDlgItem(dialog, kKeyword));
      return TRUE;
    case IDOK:
      // Checked before anything else is stored. On failure the dialog stays open, with the focus
      // already on the shortcut field.
      if (!readShortcut(dialog)) return TRUE;
      storeBoxes(dialog);
      storeAction(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

bool CHOOSEACTIONCOMMAND(HWND attributesDialog) {
  EnableWindow(attributesDialog, FALSE);
  int result = DialogBox(task().host.instance, "COMLIST", attributesDialog, COMLISTDLG);
  // The caller next sets the focus to a field of this dialog, which a disabled window could not
  // take.
  EnableWindow(attributesDialog, TRUE);
  return result == 1;
}

// Each help string holds keyword, first label, second label and help text, parted by semicolons.
// The search ends at a missing string or one starting with '$', and a keyword that is not found
// leaves the help shown before.
void SHOWACTIONHELP(HWND dialog, LPCSTR keyword) {
  for (UINT id = kFirstHelpString;; ++id) {
    char text[200] = {};
    if (LoadString(task().host.instance, id, text, sizeof text) <= 0 || text[0] == '$') return;
    std::string fields[4];
    size_t field = 0;
    for (const char* c = text; *c != '\0'; ++c) {
      // After the third semicolon the rest belongs to the help text: "A;b;c;d;e" gives "A", "b",
      // "c" and "d;e".
      if (*c == ';' && field < 3) ++field;
      else fields[field] += *c;
    }
    if (strcasecmp(fields[0].c_str(), keyword) != 0) continue;
    SetDlgItemText(dialog, kHelpFirst, fields[1].c_str());
    SetDlgItemText(dialog, kHelpSecond, fields[2].c_str());
    SetDlgItemText(dialog, kHelpText, fields[3].c_str());
    return;
  }
}

PLT_API BOOL COMLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  AttributesWork& w = work();
  HWND list = GetDlgItem(dialog, kCommandList);
  if (message == WM_INITDIALOG) {
    // No choice yet; the value is left from the last time the dialog ran.
    w.chosen = -1;
    for (WORD i = 0;; ++i) {
      LPCSTR name = _GETCOMMANDES(i);
      if (name == nullptr || name[0] == '$') break;
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    for (LPCSTR name : {"SCRIPT", "SHARED"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (task().settings.fidGen) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CSCRIPT"));
    SetFocus(list);
    // FALSE tells the dialog manager to keep the focus just set; with TRUE it would move it to the
    // first control.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kCommandList:
      if (HIWORD(lParam) == LBN_SELCHANGE) {
        w.chosen = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        // The keyword is read back from the list by position, so it is right even if the list
        // sorts its entries.
        if (w.chosen >= 0) SHOWACTIONHELP(dialog, listText(list, w.chosen).c_str());
      } else if (HIWORD(lParam) == LBN_DBLCLK) {
        w.chosen = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        // Posted, so the list finishes handling its double click before the dialog closes, by the
        // same path as the OK button.
        if (w.chosen != -1) PostMessage(dialog, WM_COMMAND, IDOK, 0);
      }
      return TRUE;
    case IDOK:
      // OK without a choice counts as Cancel, and the keyword field keeps its text.
      if (w.chosen < 0) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      // The owner is the attributes dialog that CHOOSEACTIONCOMMAND passed to DialogBox, so the
      // choice goes straight into its field and not through the working copy.
      SetDlgItemText(GetWindow(dialog, GW_OWNER), kKeyword, listText(list, w.chosen).c_str());
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
