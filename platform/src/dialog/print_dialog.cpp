// PrintDlg: the default printer of WIN.INI, the Print dialog (range, pages, copies, print to file,
// collation) and the Print Setup dialog, and the DC or IC of the printer when asked for.
#include <string>

#include "dialog/commdlg_common.h"
#include "dialog/template_writer.h"
#include "kernel/locked_block.h"

namespace commdlg {

namespace {

// Implements the Print and Print Setup dialogs for the default printer. PrintDlg reads the printer
// from WIN.INI, then either answers at once for PD_RETURNDEFAULT or runs one of two Handler
// classes over a template built here. PrintDialog writes the user's choices back into the caller's
// PRINTDLG, while SetupDialog only shows the printer. After OK, deliver fills hDevNames and opens
// the DC or IC if a flag asks for one.
struct Printer {
  std::string device, driver, port;
};

// [windows] device=name,driver,port (the layer's PDF printer when WIN.INI names none, as GDI's
// CreateDC does); false when the entry is malformed.
bool defaultPrinter(Printer* p) {
  char entry[256] = {};
  GetProfileString("windows", "device", "PDF Printer,PDF,FILE:", entry, sizeof entry);
  std::string s = entry;
  std::string parts[3];
  size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    // The third part takes the rest of the string, so a further comma stays in the port. "PDF
    // Printer,PDF,FILE:" splits at 11 and 15 into "PDF Printer", "PDF" and "FILE:".
    size_t comma = i < 2 ? s.find(',', from) : std::string::npos;
    parts[i] = s.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    while (!parts[i].empty() && parts[i].front() == ' ') parts[i].erase(0, 1);
    while (!parts[i].empty() && parts[i].back() == ' ') parts[i].pop_back();
    if (comma == std::string::npos && i < 2) return false;
    // In the last round comma is npos and this wraps to 0, but from is not read again.
    from = comma + 1;
  }
  // Blanks were trimmed first, so a part of spaces only also counts as missing. On failure *p is
  // left unchanged.
  if (parts[0].empty() || parts[1].empty() || parts[2].empty()) return false;
  *p = Printer{parts[0], parts[1], parts[2]};
  return true;
}

// The DEVNAMES block: four words, then the driver, device and output names.
HGLOBAL devNames(const Printer& p) {
  // Offsets count from the start of the block, past the 8 bytes of the four words. For driver
  // "PDF", device "PDF Printer" and port "FILE:" they are 8, 12 and 24, and the block is 30 bytes
  // long.
  size_t driverAt = 8, deviceAt = driverAt + p.driver.size() + 1, outputAt = deviceAt + p.device.size() + 1;
  size_t size = outputAt + p.port.size() + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  platform::LockedBlock<> b(h);
  if (!b) return 0;
  size_t words[4] = {driverAt, deviceAt, outputAt, DN_DEFAULTPRN};
  // The words are written low byte first, one byte at a time, as 16-bit values whatever the size
  // of size_t.
  for (int i = 0; i < 4; ++i) {
    b[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    b[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  // The names are copied without their terminators; GMEM_ZEROINIT has already put a zero in the
  // byte left after each.
  std::copy(p.driver.begin(), p.driver.end(), b.get() + driverAt);
  std::copy(p.device.begin(), p.device.end(), b.get() + deviceAt);
  std::copy(p.port.begin(), p.port.end(), b.get() + outputAt);
  return h;
}

std::string printerLine(const Printer& p) { return "Default Printer (" + p.device + " on " + p.port + ")"; }

std::vector<uint8_t> printTemplate(DWORD flags) {
  using dialog::TemplateWriter;
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 36, 52, 225, 130, "Print", 8, "MS Sans Serif");
  // Items are made in tab order. Only rad1 of the three range buttons has WS_GROUP, so they form
  // one group for the arrow keys, and the labels stand before their edit fields for the mnemonics.
  // stc1 is empty here and gets the printer line at WM_INITDIALOG; its SS_NOPREFIX keeps an & in a
  // printer name visible.
  t.Item(dialog::kStaticClass, "Printer:", 0xFFFF, SS_LEFT, 4, 6, 40, 9)
      .Item(dialog::kStaticClass, "", stc1, SS_LEFT | SS_NOPREFIX, 44, 6, 120, 18)
      .Item(dialog::kButtonClass, "Print Range", grp1, BS_GROUPBOX | WS_GROUP, 4, 27, 132, 67)
      .Item(dialog::kButtonClass, "&All", rad1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 39, 76, 12)
      .Item(dialog::kButtonClass, "S&election", rad2, BS_AUTORADIOBUTTON | ((flags & PD_NOSELECTION) ? WS_DISABLED : 0), 10, 52, 76, 12)
      .Item(dialog::kButtonClass, "&Pages", rad3, BS_AUTORADIOBUTTON | ((flags & PD_NOPAGENUMS) ? WS_DISABLED : 0), 10, 65, 76, 12)
      .Item(dialog::kStaticClass, "&From:", stc2, SS_RIGHT, 14, 80, 24, 9)
      .Item(dialog::kEditClass, "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP, 40, 78, 26, 12)
      .Item(dialog::kStaticClass, "&To:", stc3, SS_RIGHT, 68, 80, 16, 9)
      .Item(dialog::kEditClass, "", edt2, WS_BORDER | WS_TABSTOP | WS_GROUP, 86, 78, 26, 12)
      .Item(dialog::kStaticClass, "&Copies:", stc5, SS_LEFT, 153, 81, 29, 9)
      .Item(dialog::kEditClass, "", edt3, WS_BORDER | WS_TABSTOP | WS_GROUP, 184, 79, 22, 12)
      .Item(dialog::kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 4, 50, 14)
      .Item(dialog::kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 21, 50, 14)
      .Item(dialog::kButtonClass, "&Setup...", psh1, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 41, 50, 14)
      .Item(dialog::kButtonClass, "Collate Cop&ies", chx2, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 153, 96, 67, 12);
  // Added last so that the other items do not depend on the flag. With PD_HIDEPRINTTOFILE the
  // built-in dialog has no chx1 at all; with PD_DISABLEPRINTTOFILE it is there but greyed.
  if (!(flags & PD_HIDEPRINTTOFILE))
    t.Item(dialog::kButtonClass, "Print to Fi&le", chx1,
           BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | ((flags & PD_DISABLEPRINTTOFILE) ? WS_DISABLED : 0), 4, 100, 120, 12);
  return t.Bytes();
}

std::vector<uint8_t> setupTemplate() {
  using dialog::TemplateWriter;
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 30, 23, 225, 60, "Print Setup", 8, "MS Sans Serif");
  t.Item(dialog::kButtonClass, "Printer", grp1, BS_GROUPBOX | WS_GROUP, 4, 4, 160, 40)
      .Item(dialog::kButtonClass, "&Default Printer", rad3, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 14, 150, 12)
      .Item(dialog::kStaticClass, "", stc1, SS_LEFT | SS_NOPREFIX, 20, 28, 140, 9)
      .Item(dialog::kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 4, 50, 14)
      .Item(dialog::kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 21, 50, 14);
  return t.Bytes();
}

// Shows the default printer and waits for OK or Cancel. It has no choices to hand back, so it
// keeps its own copy of the Printer and never touches the PRINTDLG.
class SetupDialog : public Handler {
 public:
  explicit SetupDialog(const Printer& p) : printer_(p) {}
  BOOL Handle(HWND dlg, UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_INITDIALOG) {
      SetDlgItemText(dlg, stc1, ("(" + printer_.device + " on " + printer_.port + ")").c_str());
      CheckDlgButton(dlg, rad3, 1);
      return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
      EndDialog(dlg, static_cast<int>(wParam));
      return TRUE;
    }
    return FALSE;
  }

 private:
  Printer printer_;
};

int runSetup(PRINTDLG* pd, HWND owner, const Printer& printer) {
  // The run keeps only a pointer to the handler, so it must live until runDialog returns.
  SetupDialog handler(printer);
  Run run = makeRun(owner, pd->hInstance, pd->Flags, PD_ENABLESETUPTEMPLATE, PD_ENABLESETUPTEMPLATEHANDLE, PD_ENABLESETUPHOOK,
                    pd->lpSetupTemplateName, pd->hSetupTemplate, pd->lpfnSetupHook, reinterpret_cast<LPARAM>(pd));
  run.builtIn = setupTemplate();
  run.handler = &handler;
  return runDialog(run);
}

// Works directly on the caller's PRINTDLG: WM_INITDIALOG loads the controls from it, and collect
// writes them back on OK. Cancel ends the dialog without writing.
class PrintDialog : public Handler {
 public:
  PrintDialog(PRINTDLG* pd, const Printer& p) : pd_(pd), printer_(p) {}

  BOOL Handle(HWND dlg, UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_INITDIALOG) {
      SetDlgItemText(dlg, stc1, printerLine(printer_).c_str());
      // PD_PAGENUMS wins when PD_SELECTION is set too; with neither, All is checked.
      int range = (pd_->Flags & PD_PAGENUMS) ? rad3 : (pd_->Flags & PD_SELECTION) ? rad2 : rad1;
      CheckRadioButton(dlg, rad1, rad3, range);
      if (!(pd_->Flags & PD_NOPAGENUMS)) {
        SetDlgItemInt(dlg, edt1, pd_->nFromPage, FALSE);
        SetDlgItemInt(dlg, edt2, pd_->nToPage, FALSE);
      } else {
        // The labels are greyed with their fields, to match the disabled Pages button in the
        // template.
        for (int id : {edt1, edt2, stc2, stc3}) EnableWindow(GetDlgItem(dlg, id), FALSE);
      }
      // A count of 0 is shown as 1, because collect would refuse a 0 on OK.
      SetDlgItemInt(dlg, edt3, pd_->nCopies ? pd_->nCopies : 1, FALSE);
      CheckDlgButton(dlg, chx1, (pd_->Flags & PD_PRINTTOFILE) ? 1 : 0);
      CheckDlgButton(dlg, chx2, (pd_->Flags & PD_COLLATE) ? 1 : 0);
      return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (wParam) {
      case psh1:
        // Setup opens on top of this dialog, with dlg as its owner. Its result is dropped because
        // SetupDialog changes nothing that this dialog shows.
        runSetup(pd_, dlg, printer_);
        return TRUE;
      case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      case IDOK:
        // When collect refuses an entry it has already told the user why, and the dialog stays
        // open for a correction.
        if (collect(dlg)) EndDialog(dlg, IDOK);
        return TRUE;
      default:
        return FALSE;
    }
  }

 private:
  bool collect(HWND dlg) {
    // The four flags the dialog decides are cleared and then set again from the controls, while
    // the caller's other flags pass through. The work is done on a local copy, so a refused entry
    // leaves pd_->Flags as it was.
    DWORD flags = pd_->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    if (IsDlgButtonChecked(dlg, rad2)) flags |= PD_SELECTION;
    // The page fields are read only when Pages is checked; otherwise their content is ignored and
    // cannot block OK.
    if (IsDlgButtonChecked(dlg, rad3)) {
      BOOL okFrom = FALSE, okTo = FALSE;
      UINT from = GetDlgItemInt(dlg, edt1, &okFrom, FALSE), to = GetDlgItemInt(dlg, edt2, &okTo, FALSE);
      // A maximum of 0 is taken as no limit, which becomes 0xFFFF.
      UINT lo = pd_->nMinPage, hi = pd_->nMaxPage ? pd_->nMaxPage : 0xFFFF;
      // An empty or non-numeric field fails through okFrom or okTo. With limits 1 and 10, pages 3
      // to 12 fail on the upper limit, and 5 to 3 fail because the range runs backwards.
      if (!okFrom || !okTo || from < lo || to > hi || from > to) {
        std::string text = "This value is not within the page range.\nPlease type a number between " + std::to_string(lo) +
                           " and " + std::to_string(hi) + ".";
        MessageBox(dlg, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      pd_->nFromPage = from;
      pd_->nToPage = to;
      flags |= PD_PAGENUMS;
    }
    BOOL okCopies = FALSE;
    UINT copies = GetDlgItemInt(dlg, edt3, &okCopies, FALSE);
    if (!okCopies || copies < 1) {
      MessageBox(dlg, "The number of copies must be between 1 and 9999.", "Print", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    pd_->nCopies = copies;
    if (IsDlgButtonChecked(dlg, chx1)) flags |= PD_PRINTTOFILE;
    if (IsDlgButtonChecked(dlg, chx2)) flags |= PD_COLLATE;
    pd_->Flags = flags;
    return true;
  }

  PRINTDLG* pd_;
  Printer printer_;
};

// Fills hDevNames and the DC or IC asked for; false with the error set when they cannot be had.
bool deliver(PRINTDLG* pd, const Printer& p) {
  // A block left from an earlier call is freed and replaced, so the caller must not keep using the
  // old handle.
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevNames = devNames(p);
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    // A DC is made when both flags are set; PD_RETURNIC counts only without PD_RETURNDC.
    pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), nullptr)
                                         : CreateIC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), nullptr);
    if (!pd->hDC) {
      setError(PDERR_CREATEICFAILURE);
      return false;
    }
  }
  return true;
}

}  // namespace

}  // namespace commdlg

PLT_API BOOL PrintDlg(LPPRINTDLG pd) {
  using namespace commdlg;
  // These checks come before setError(0), so a call refused here does not clear the last error.
  if (!pd || !checkCall(pd->lStructSize, pd->Flags, 0, nullptr)) return FALSE;
  setError(0);
  Printer printer;
  // The printer is needed on every path, so a malformed WIN.INI entry fails the call before a
  // dialog opens.
  if (!defaultPrinter(&printer)) {
    setError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  if (pd->Flags & PD_RETURNDEFAULT) {
    // The caller must not hand in blocks of its own here.
    if (pd->hDevMode || pd->hDevNames) {
      setError(PDERR_RETDEFFAILURE);
      return FALSE;
    }
    return deliver(pd, printer);
  }
  int result;
  if (pd->Flags & PD_PRINTSETUP) {
    // Here Print Setup is the whole call and its result counts, unlike the Setup button inside the
    // Print dialog.
    result = runSetup(pd, pd->hwndOwner, printer);
  } else {
    PrintDialog handler(pd, printer);
    Run run = makeRun(pd->hwndOwner, pd->hInstance, pd->Flags, PD_ENABLEPRINTTEMPLATE, PD_ENABLEPRINTTEMPLATEHANDLE,
                      PD_ENABLEPRINTHOOK, pd->lpPrintTemplateName, pd->hPrintTemplate, pd->lpfnPrintHook,
                      reinterpret_cast<LPARAM>(pd));
    run.builtIn = printTemplate(pd->Flags);
    run.handler = &handler;
    result = runDialog(run);
  }
  // Without OK, nothing is delivered: hDevNames and hDC keep the values they had.
  if (result != IDOK) return FALSE;
  return deliver(pd, printer);
}
