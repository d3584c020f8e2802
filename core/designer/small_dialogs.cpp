// The small designer dialogs (see small_dialogs.h).
#include "designer/small_dialogs.h"

#include <cstring>

#include "commdlg.h"
#include "kernel/locked_block.h"
#include "user/dlgs.h"
#include "designer/attributes_dialog.h"
#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/slot_blocks.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Runs the about box, the colour chooser, the scroll bar properties and the new panel dialog.
// Their procedures exchange values with the calling functions through the shared DesignerState:
// the caller fills it, runs the modal dialog, and on OK writes the result to the form's object or
// back to the state. The scroll bar and panel dialogs can also open the attributes dialog on their
// target, so the target must be set before either is shown.
constexpr int kVersionText = 116;
constexpr int kSystemColour = 230;
constexpr int kHorizontal = 235, kVertical = 236, kMinimum = 202, kMaximum = 203, kAttributes = 280;
// Equal to kSystemColour, but the two ids belong to different templates and never meet in one
// dialog.
constexpr int kPanelName = 230;
constexpr DWORD kScrollBarDefaultStyle = 0x40000000;
// Minimum in the low word, maximum in the high word: 0 to 255.
constexpr DWORD kDefaultRange = MAKELONG(0, 255);
// Size of a newly made data block; the range itself takes the first 4 bytes.
constexpr size_t kRangeBlockSize = 16;

HINSTANCE instanceOf(HWND window) { return static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)); }


bool pointIn(HWND dialog, int id, POINT screen) {
  RECT r;
  HWND control = GetDlgItem(dialog, id);
  // A template without this control simply never matches.
  if (control == 0) return false;
  GetWindowRect(control, &r);
  return PtInRect(&r, screen) != 0;
}

UINT colourHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The hook reaches its record through the state, so it acts only while CHOOSEDESIGNERCOLOR has
  // one registered.
  CHOOSECOLOR* record = state().colourRecord;
  if (record == nullptr) return 0;
  switch (message) {
    case WM_INITDIALOG: CheckDlgButton(dialog, kSystemColour, record->lCustData != 0 ? 1 : 0); break;
    case WM_COMMAND:
      // lCustData carries the check box both ways: it sets the initial check and takes the final
      // one here. The hook still returns 0, so the common dialog goes on to handle OK itself.
      if (wParam == IDOK) record->lCustData = IsDlgButtonChecked(dialog, kSystemColour);
      // The grids are buttons here: picking a cell comes as their click.
      else if ((wParam == COLOR_BOX1 || wParam == COLOR_CUSTOM1) && HIWORD(lParam) == BN_CLICKED)
        CheckDlgButton(dialog, kSystemColour, 0);
      break;
    case WM_LBUTTONDOWN: {
      // The halves are signed, since client coordinates can be negative. They become screen
      // coordinates because pointIn compares with GetWindowRect.
      POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      ClientToScreen(dialog, &p);
      if (pointIn(dialog, COLOR_BOX1, p) || pointIn(dialog, COLOR_CUSTOM1, p)) CheckDlgButton(dialog, kSystemColour, 0);
      break;
    }
    default: break;
  }
  return 0;
}

// The panel object of the dialog's target, made when there is none yet; its index, -1 on failure.
int ensurePanel(HWND surface) {
  DialogTarget& t = state().target;
  // A panel made earlier in the same dialog is reused, so pressing Attributes and then OK gives
  // one panel, not two.
  if (t.index >= 0) return t.index;
  HGLOBAL record = formOfWindow(surface);
  int16_t index = ADDOBJECTWITHDEFAULTS(&record, 0, kKindPanel, POINT{-5, -5}, POINT{0, 0});
  // The add call takes the record handle by address and may replace it, so the window's word is
  // refreshed before anything looks the form up again.
  SetWindowWord(surface, kFormWindowWordRecord, record);
  if (index >= 0) {
    FormView form(record);
    form.object(index).setFlags(0);
  }
  t.index = index;
  return index;
}

void namePanel(HWND surface, int index) {
  FormView form(formOfWindow(surface));
  if (!form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  // A zero result leaves the object's old name in place.
  if (DWORD copy = _OPTILSTRCPY(object.name(), state().panelName)) object.setName(copy);
}

void readPanelName(HWND dialog) {
  // Clears the whole buffer, so no tail of a longer earlier name stays behind a shorter one.
  std::memset(state().panelName, 0, sizeof state().panelName);
  GetDlgItemText(dialog, kPanelName, state().panelName, sizeof state().panelName);
}

// Runs the attributes dialog over a disabled dialog and gives the focus back.
void attributesOver(HWND dialog, int index) {
  // GetFocus is evaluated as an argument, before overDisabled starts, so it names the control that
  // had the focus when the button was pressed.
  overDisabled(dialog, GetFocus(), [index] { ATTRIBUTESDLG(state().target.surface, index); });
}

}  // namespace

PLT_API WORD _ABOUTDLGCALL(HWND window) {
  PLT_ENTRY(1);
  DialogBox(instanceOf(window), "ABOUT", window, ABOUT);
  return 1;
}

PLT_API BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    SetDlgItemText(dialog, kVersionText, "Version 3.0");
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  // Cancel (Esc) and the system menu's Close do not end it: only the button does.
  return message == WM_COMMAND && wParam == IDCANCEL;
}

WORD CHOOSEDESIGNERCOLOR(HWND owner) {
  DesignerState& d = state();
  COLORREF custom[16];
  HDC dc = GetDC(owner);
  COLORREF background = GetBkColor(dc);
  ReleaseDC(owner, dc);
  // All 16 custom cells start in the owner's background colour. The array is local, so custom
  // colours last for one call.
  for (COLORREF& c : custom) c = background;
  CHOOSECOLOR record{};
  // The size of the 16-bit structure, two 2-byte handles and seven 4-byte members (4 + 28),
  // whatever sizeof would give here.
  record.lStructSize = 32;
  record.hwndOwner = owner;
  record.hInstance = static_cast<HWND>(task().host.instance);
  record.lpCustColors = custom;
  record.Flags = CC_ENABLEHOOK | CC_ENABLETEMPLATE;
  record.lpTemplateName = "COLORDLG";
  record.lpfnHook = colourHook;
  // The system colour is a marker, not an RGB value: it ticks the check box, and CC_RGBINIT stays
  // off so that it is not offered as a starting colour.
  if (d.colourSlot == kSystemColor) {
    record.lCustData = 1;
  } else {
    record.Flags |= CC_RGBINIT;
    record.rgbResult = d.colourSlot;
  }
  // The registered record is a local of this call. The previous pointer is put back before either
  // return, so the state never keeps one to a dead frame and a nested call leaves the outer record
  // usable.
  CHOOSECOLOR* outer = d.colourRecord;
  d.colourRecord = &record;
  BOOL chosen = ChooseColor(&record);
  d.colourRecord = outer;
  if (!chosen) return 0;
  // A ticked check box wins over whatever colour was picked in the grids.
  d.colourSlot = record.lCustData != 0 ? kSystemColor : record.rgbResult;
  return 1;
}

WORD SCROLLBARPROPERTIESDIALOG(HWND surface) {
  DesignerState& d = state();
  int index = currentObject(surface);
  // SCROLLDLGPROC takes the object for its Attributes button from this target.
  d.target = DialogTarget{surface, index};
  HGLOBAL props = 0, data = 0;
  {
    FormView form(formOfWindow(surface));
    if (!form.inUse(index)) return 0;
    props = form.object(index).props();
    data = form.object(index).data();
  }
  std::memset(d.scrollControl, 0, sizeof d.scrollControl);
  // Copies no more than the block holds; the memset above leaves the rest zero when the block is
  // shorter than control::kSize.
  if (platform::LockedBlock<> block{props})
    std::memcpy(d.scrollControl, block.get(), std::min<size_t>(control::kSize, GlobalSize(props)));
  else
    putU32(d.scrollControl, control::kWindowStyle, kScrollBarDefaultStyle);
  d.scrollRange = kDefaultRange;
  // A missing data block, or one under 4 bytes, leaves the default range of 0 to 255.
  if (platform::LockedBlock<> block{data}; block && GlobalSize(data) >= 4) d.scrollRange = getU32(block.get(), 0);
  if (DialogBox(instanceOf(surface), MAKEINTRESOURCE(399), surface, SCROLLDLGPROC) != 1) return 0;
  HWND window = 0;
  bool stored;
  {
    FormView form(formOfWindow(surface));
    // Looked up and checked again, because the attributes dialog may have run on this form while
    // the dialog was open.
    if (!form.inUse(index)) return 0;
    ObjectSlot object = form.object(index);
    uint8_t range[4];
    putU32(range, 0, d.scrollRange);
    stored = storeSlotBlock(object, SlotBlock::props, control::kSize, d.scrollControl, control::kSize);
    // The call stands before && so that the range is still stored when the control block failed;
    // the result is 1 only if both succeeded.
    stored = storeSlotBlock(object, SlotBlock::data, kRangeBlockSize, range, sizeof range) && stored;
    window = object.window();
    // The slot lets go of the window first and the window is destroyed after the block, so
    // messages sent during destruction do not find it in the slot.
    object.setWindow(0);
  }
  if (window != 0) DestroyWindow(window);
  return stored ? 1 : 0;
}

PLT_API BOOL SCROLLDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  DesignerState& d = state();
  // Read afresh for each message, so it includes an orientation chosen earlier in the same dialog.
  DWORD style = getU32(d.scrollControl, control::kWindowStyle);
  if (message == WM_INITDIALOG) {
    // Bit 0 of the style is the vertical flag: 235 + 0 checks horizontal, 235 + 1 checks vertical.
    CheckRadioButton(dialog, kHorizontal, kVertical, kHorizontal + static_cast<int>(style & 1));
    // Each half is sign-extended before display, so a stored 0xFFFB shows as -5 and not 65531.
    SetDlgItemInt(dialog, kMinimum, static_cast<UINT>(static_cast<int16_t>(LOWORD(d.scrollRange))), TRUE);
    SetDlgItemInt(dialog, kMaximum, static_cast<UINT>(static_cast<int16_t>(HIWORD(d.scrollRange))), TRUE);
    SendDlgItemMessage(dialog, kMinimum, EM_LIMITTEXT, 5, 0);
    SendDlgItemMessage(dialog, kMaximum, EM_LIMITTEXT, 5, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kHorizontal:
    case kVertical:
      // Changes bit 0 alone; the other style bits of the object survive the switch.
      putU32(d.scrollControl, control::kWindowStyle, wParam == kVertical ? style | 1 : style & ~DWORD{1});
      CheckRadioButton(dialog, kHorizontal, kVertical, static_cast<int>(wParam));
      return TRUE;
    case kAttributes: attributesOver(dialog, d.target.index); return TRUE;
    case IDOK: {
      auto number = [&](int id) { return static_cast<WORD>(static_cast<int16_t>(GetDlgItemInt(dialog, id, nullptr, TRUE))); };
      // Packs both bounds as 16-bit words: -5 and 100 become 0x0064FFFB. An empty edit reads as 0.
      d.scrollRange = MAKELONG(number(kMinimum), number(kMaximum));
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

WORD NEWPANELOBJECT(HWND surface) {
  DesignerState& d = state();
  // Index -1 marks that no panel exists yet, which is what lets ensurePanel create one.
  d.target = DialogTarget{surface, -1};
  d.panelName[0] = '\0';
  if (DialogBox(task().host.instance, MAKEINTRESOURCE(700), surface, PANELDLGPROC) != 1) return 0;
  // Returns the panel the Attributes button already made, or makes it now; it is then named from
  // the text read on OK.
  int index = ensurePanel(surface);
  if (index >= 0) namePanel(surface, index);
  return 1;
}

PLT_API BOOL PANELDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  DesignerState& d = state();
  if (message == WM_INITDIALOG) {
    SetDlgItemText(dialog, kPanelName, d.panelName);
    // One less than the buffer, leaving room for the NUL.
    SendDlgItemMessage(dialog, kPanelName, EM_LIMITTEXT, sizeof d.panelName - 1, 0);
    SetFocus(GetDlgItem(dialog, kPanelName));
    // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its default
    // control.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case IDOK:
      readPanelName(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case kAttributes: {
      HWND focus = GetFocus();
      // The name is read first because the panel is created and named before its attributes dialog
      // opens.
      readPanelName(dialog);
      overDisabled(dialog, focus, [&d] {
        int index = ensurePanel(d.target.surface);
        if (index >= 0) {
          namePanel(d.target.surface, index);
          ATTRIBUTESDLG(d.target.surface, index);
        }
      });
      return TRUE;
    }
    default: return FALSE;
  }
}
