// The PDF printer's driver entries: its device-mode function over the settings kept per printer,
// and its set-up dialog (paper and orientation).
#include <string>
#include <vector>

#include "dialog/dialog_internal.h"
#include "user/dlgs.h"
#include "dialog/template_writer.h"
#include "gdi/printer_settings.h"

namespace {

using gdi::PrinterSettings;

// Implements the device-mode entries of the PDF printer. EXTDEVICEMODE reads the stored settings,
// then merges, prompts, copies out and stores as the mode bits ask; DEVICEMODE is the same call
// with prompt and store only. runSetup shows the dialog over a copy of the settings, which
// setupProc reaches through g_shown, so that pointer must be set before the dialog is created.
constexpr int kPaperList = cmb2;
constexpr int kPortrait = rad1;
constexpr int kLandscape = rad2;

std::vector<uint8_t> setupTemplate(const std::string& caption) {
  using dialog::TemplateWriter;
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 40, 232, 76, caption, 8, "MS Sans Serif");
  // Each label with an & stands just before its control, so the mnemonic moves the focus on to
  // that control: Alt+S goes to the paper list.
  t.Item(dialog::kStaticClass, "Paper &Size:", stc2, SS_LEFT, 6, 8, 48, 9)
      .Item(dialog::kComboBoxClass, "", kPaperList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 56, 6, 112, 90)
      .Item(dialog::kButtonClass, "Orientation", grp1, BS_GROUPBOX, 6, 26, 162, 44)
      .Item(dialog::kButtonClass, "&Portrait", kPortrait, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 38, 80, 12)
      .Item(dialog::kButtonClass, "&Landscape", kLandscape, BS_AUTORADIOBUTTON, 14, 52, 80, 12)
      .Item(dialog::kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 176, 6, 50, 14)
      .Item(dialog::kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 176, 24, 50, 14);
  return t.Bytes();
}

// The settings the open set-up dialog shows and, after OK, holds. One dialog runs at a time
// (it is modal); a nested run keeps the outer one's.
PrinterSettings* g_shown = nullptr;

void showSettings(HWND dialog, const PrinterSettings& settings) {
  int count = 0;
  const gdi::Paper* papers = gdi::papers(&count);
  HWND list = GetDlgItem(dialog, kPaperList);
  // Papers are added in table order to a list without CBS_SORT, so a list index is also an index
  // into papers. takeSettings depends on this.
  for (int i = 0; i < count; ++i) {
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(papers[i].name));
    if (papers[i].code == settings.paper) SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  CheckRadioButton(dialog, kPortrait, kLandscape,
                   settings.orientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait);
}

void takeSettings(HWND dialog, PrinterSettings* settings) {
  int count = 0;
  const gdi::Paper* papers = gdi::papers(&count);
  LRESULT selected = SendDlgItemMessage(dialog, kPaperList, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected, as when the stored paper code
  // matched no entry. The paper then stays as it was.
  if (selected >= 0 && selected < count) settings->paper = papers[selected].code;
  settings->orientation = IsDlgButtonChecked(dialog, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

BOOL setupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    showSettings(dialog, *g_shown);
    return TRUE;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    if (wParam == IDOK) takeSettings(dialog, g_shown);
    EndDialog(dialog, static_cast<int>(wParam));
    return TRUE;
  }
  return FALSE;
}

// Shows the set-up dialog over `settings`; IDOK with the chosen ones in it, else IDCANCEL.
int runSetup(HWND owner, const std::string& device, const char* port, PrinterSettings* settings) {
  std::string caption = device + (port && *port ? std::string(" on ") + port : std::string());
  std::vector<uint8_t> bytes = setupTemplate(caption);
  // The dialog works on a copy, so Cancel or a failed creation leaves the caller's settings
  // untouched.
  PrinterSettings chosen = *settings;
  PrinterSettings* outer = g_shown;
  g_shown = &chosen;
  HWND dialog = PltCreateDialogFromBytes(0, bytes.data(), static_cast<DWORD>(bytes.size()), owner, setupProc, 0);
  // -1 stands for a dialog that could not be created; the caller gets IDCANCEL for it, as for a
  // real Cancel.
  int result = dialog ? dialog::runModal(dialog, owner) : -1;
  // Restored on both outcomes, because chosen goes out of scope when this function returns.
  g_shown = outer;
  if (result != IDOK) return IDCANCEL;
  *settings = chosen;
  return IDOK;
}

}  // namespace

PLT_API int EXTDEVICEMODE(HWND hwnd, HINSTANCE, LPDEVMODE out, LPSTR device, LPSTR port, LPDEVMODE in,
                          LPSTR profile, WORD mode) {
  // Mode 0 asks for the size of the buffer the caller must supply, so it is answered before the
  // arguments are checked.
  if (mode == 0) return sizeof(DEVMODE);
  // The in and out pointers are required only with the bit that uses them, which lets DEVICEMODE
  // pass null for both.
  if (!device || !*device || ((mode & DM_MODIFY) && !in) || ((mode & DM_COPY) && !out)) return -1;
  PrinterSettings settings = gdi::readPrinterSettings(device, profile);
  if (mode & DM_MODIFY) gdi::mergeDevMode(settings, *in);
  // The order matters: the caller's changes are merged first so the dialog shows them, and Cancel
  // returns before anything is copied out or stored.
  if ((mode & DM_PROMPT) && runSetup(hwnd, device, port, &settings) != IDOK) return IDCANCEL;
  if (mode & DM_COPY) gdi::fillDevMode(settings, device, out);
  // By now out may already be filled, so a -1 from here means only that storing failed.
  if ((mode & DM_UPDATE) && !gdi::writePrinterSettings(device, profile, settings)) return -1;
  return IDOK;
}

PLT_API BOOL DEVICEMODE(HWND hwnd, HINSTANCE driver, LPSTR device, LPSTR port) {
  return EXTDEVICEMODE(hwnd, driver, nullptr, device, port, nullptr, nullptr, DM_PROMPT | DM_UPDATE) == IDOK;
}
