// The object font choice (see font_choice.h).
#include "designer/font_choice.h"

#include <cstring>
#include <sstream>
#include <string>

#include "designer/designer_state.h"
#include "model/designer_link.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Lets the user pick an object's font and colour in the common font dialog. The caller's font
// height is in twips and is turned into pixels for the dialog and back afterwards. The dialog's
// hook adds a system colour entry to the colour list; hook and caller share the choice through
// fontSystemColour in the designer state.
constexpr int kColourCombo = 1139;
constexpr UINT kSystemColourName = 1535;

std::string trimmed(std::string text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // A non-blank character is known to exist here, so the search from the end cannot fail.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The printer named by WIN.INI's "device" value ("name,driver,port"); 0 when a part is missing.
HDC printerContext() {
  char device[128] = {};
  GetProfileString("windows", "device", "", device, sizeof device);
  std::stringstream parts(device);
  std::string name, driver, port;
  std::getline(parts, name, ',');
  std::getline(parts, driver, ',');
  std::getline(parts, port, ',');
  name = trimmed(name);
  driver = trimmed(driver);
  port = trimmed(port);
  if (name.empty() || driver.empty() || port.empty()) return 0;
  // CreateDC wants the driver first, while the profile value starts with the printer name.
  return CreateDC(driver.c_str(), name.c_str(), port.c_str(), nullptr);
}

}  // namespace

WORD CHOOSEOBJECTFONT(HWND owner, LOGFONT* font, COLORREF* colour, bool fromDefault, bool makeDefault) {
  DesignerStyle& d = task().designer;
  if (d.needsDefaultFont) BUILDDEFAULTFONT();
  HDC printer = printerContext();
  // Both sources hold twips, since defaultFont is only replaced below after the conversion back.
  // At 96 dpi, 240 twips are 16 pixels.
  d.chosenFont = fromDefault ? d.defaultFont : *font;
  int dpiY = task().screen.dpiY;
  d.chosenFont.lfHeight = DEVICEFROMTWIPS(d.chosenFont.lfHeight, dpiY);
  // A reference, because the hook changes the flag while ChooseFont runs and the result is read
  // from it afterwards.
  bool& systemColour = state().fontSystemColour;
  CHOOSEFONT record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner;
  record.hDC = printer;
  record.lpLogFont = &d.chosenFont;
  record.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  record.nFontType = SCREEN_FONTTYPE;
  record.lpfnHook = PLTFONTHOOKPROC;
  // kSystemColor is a marker, not a colour to display, so the dialog starts from the actual window
  // text colour instead.
  if (*colour == kSystemColor) {
    record.rgbColors = GetSysColor(COLOR_WINDOWTEXT);
    systemColour = true;
  } else {
    HDC screen = GetDC(owner);
    record.rgbColors = GetNearestColor(screen, *colour);
    ReleaseDC(owner, screen);
    systemColour = false;
  }
  BOOL chosen = ChooseFont(&record);
  // Deleted before the result is tested, so a cancelled dialog frees the context too. Cancelling
  // leaves the caller's font and colour unchanged.
  if (printer != 0) DeleteDC(printer);
  if (!chosen) return 0;
  *colour = systemColour ? kSystemColor : record.rgbColors;
  d.chosenFont.lfHeight = twipsFromDevice(d.chosenFont.lfHeight, dpiY);
  // Width 0 lets Windows choose the character width that suits the height.
  d.chosenFont.lfWidth = 0;
  *font = d.chosenFont;
  if (makeDefault) d.defaultFont = d.chosenFont;
  return 1;
}

PLT_API UINT PLTFONTHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(0);
  HWND combo = GetDlgItem(dialog, kColourCombo);
  if (message == WM_INITDIALOG && combo != 0) {
    char name[50] = {};
    LoadString(task().host.instance, kSystemColourName, name, sizeof name);
    LRESULT entry = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (state().fontSystemColour) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  } else if (message == WM_COMMAND && wParam == IDOK && combo != 0) {
    // The added entry is recognised by being last in the list: with 17 entries its index is 16. An
    // empty list gives -1, the same value as no selection, hence the test for last >= 0.
    LRESULT last = SendMessage(combo, CB_GETCOUNT, 0, 0) - 1;
    state().fontSystemColour = last >= 0 && SendMessage(combo, CB_GETCURSEL, 0, 0) == last;
  }
  // Zero lets the common dialog go on to process the message itself, including OK.
  return 0;
}
